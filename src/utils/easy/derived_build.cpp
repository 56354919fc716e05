/*
 * Shares one build state among all DerivedBuild holders: the one that claims an absent build makes
 * a structure per step while the others yield. The generation ties a runner to the build it
 * claimed.
 */
#include "utils/easy/derived_build.h"

#include "utils/easy/calc_attr.h"
#include "utils/easy/config.h"
#include "utils/easy/config_acc.h"

namespace easy {

namespace {

enum class State { Absent, Running, Built };

State gState = State::Absent;
// Counts the resets, so that a runner of an earlier build is told apart.
uint64_t gGeneration = 0;

}  // namespace

DerivedBuild::~DerivedBuild() {
    // A waiting holder, or a runner from before a reset, must not release a build that another one
    // runs.
    if (runs()) gState = State::Absent;
}

bool DerivedBuild::runs() const {
    return runner_ && generation_ == gGeneration && gState == State::Running;
}

DerivedBuild::Step DerivedBuild::step() {
    if (runs()) {
        // From an absent build the runner sees four Yields, the claim and three structures, and
        // then Done.
        switch (next_++) {
            case 0:
                if (!alterConfigs) loadConfig();
                return Step::Yield;
            case 1:
                if (!accConfigs) loadConfigAcc();
                return Step::Yield;
            default:
                if (!calcAttrHelper) loadCalcAttr();
                gState = State::Built;
                return Step::Yield;
        }
    }
    runner_ = false;
    if (gState == State::Built) return Step::Done;
    if (gState == State::Running) return Step::Yield;
    // The frame before the first structure.
    gState = State::Running;
    runner_ = true;
    generation_ = gGeneration;
    next_ = 0;
    return Step::Yield;
}

void buildDerivedNow() {
    if (!alterConfigs) loadConfig();
    if (!accConfigs) loadConfigAcc();
    if (!calcAttrHelper) loadCalcAttr();
    // A runner still under way stops running here, and its next step answers Done.
    gState = State::Built;
}

const CalcAttrHelper& calcAttrHelperNow() {
    if (!calcAttrHelper) buildDerivedNow();
    return *calcAttrHelper;
}

void forgetDerivedBuild() {
    gState = State::Absent;
    ++gGeneration;
}

}  // namespace easy
