#pragma once
// The battle scene: one battle from its input record (`battleData`, built by calcAttrHelper) to
// its result, advanced by elapsed time in fixed logic steps of game::FRAME_TICK.
//
// NOTE: this is a deterministic stand-in that the real battle engine replaces; it keeps the
// scene's interface (init, update, isBattleEnd, gate, getFactionNum, sceneCfg) so the background
// battle and the formulas can run against it. Model: init deep-copies the battle data, seeds the
// scene's own generator from `randSeed` and draws, in this order, the step at which the battle
// is decided (3 to 20 seconds of battle time), the result (side 1 wins with the share of its
// strength in both sides' strength) and how many of the winner's units fall. The units are the
// cards of every wave of `roleData` (side 1) and `roleData2` (side 2); a unit's strength comes
// from its `dataTb`. Nothing else reads the generator, so the same input gives the same steps
// and result at any frame rate. The scene never calls out of itself: a display reaches it only
// through the proxy it was given.

#include <cstdint>
#include <string>
#include <vector>

#include "base/random.h"
#include "base/ref.h"
#include "base/value.h"
#include "utils/mvproxy.h"

namespace battle {

// The battle mode of a scene and its outcome.
struct Gate {
    std::string result;  // "win" / "fail", empty while running
    int gateType = 100;
};

class Scene {
public:
    // The seed used when the battle data has none.
    static constexpr int64_t kDefaultSeed = 1234;
    // The gate type used when neither the battle data nor its stage row names one.
    static constexpr int kDefaultGateType = 100;

    Scene();

    // Starts the battle over: seed, stage row (`sceneID`, else `instanceID`; kept as sceneCfg,
    // empty when missing), gate type (`gateType`, else the row's `dungeonType`, else 100) and
    // units. Without a proxy the scene uses one without a view.
    void init(const Value& battleData, ViewProxy* proxy = nullptr);
    // Advances the battle by ms of battle time; nothing for ms <= 0 or once the battle is over.
    void update(double ms);

    bool isBattleEnd() const { return ended_; }
    const Gate& gate() const { return gate_; }
    // The living units of side 1 for side 1, of side 2 for any other value.
    int getFactionNum(int side) const;
    const Value& sceneCfg() const { return sceneCfg_; }

    // Logic steps run so far, and the step at which the battle is decided.
    int64_t tick() const { return tick_; }
    int64_t endTick() const { return endTick_; }
    // Battle time in ms, the sum of the steps run.
    double battleTime() const { return battleTime_; }
    ViewProxy& proxy() const { return *proxy_; }

private:
    struct Unit {
        int faction = 1;
        double strength = 0;
        bool alive = true;
    };

    void addUnits(const Value& side, int faction);
    void step();
    void finish();

    Random random_;
    Ref<ViewProxy> proxy_;
    Value battleData_;
    Value sceneCfg_;
    Gate gate_;
    std::vector<Unit> units_;
    int64_t tick_ = 0;
    int64_t endTick_ = 0;
    double elapsed_ = 0;  // battle time not yet stepped
    double battleTime_ = 0;
    bool ended_ = false;
    bool sideOneWins_ = false;
    int64_t winnerLosses_ = 0;
};

}  // namespace battle
