#pragma once
// The one build of the derived structures: alterConfigs, then accConfigs, then calcAttrHelper,
// which captures the other two. Start-up builds them as steps of its preload task
// (uieasy::preloadCfgEasy), any other task that needs them takes the same steps, and desktop
// builds make them at once.
//
// Model. The build is absent, running or built. A caller holds a DerivedBuild and calls step()
// once per frame until it answers Done. The first caller that finds the build absent runs it:
// a frame before each structure and one after the last, each structure made only when it is
// missing. A caller that finds the build running waits (Yield) until it is built, so no caller
// goes on while accConfigs or calcAttrHelper is still missing. A runner dropped before its end
// (its task destroyed with its screen) hands the build back and the next caller runs the rest.
// resetDerivedLookups (reload) makes the build absent again; a runner of the earlier build then
// counts as a new caller. One thread; step() is called from tasks on the main thread only.

#include <cstdint>

class CalcAttrHelper;

namespace easy {

class DerivedBuild {
public:
    enum class Step { Yield, Done };

    DerivedBuild() = default;
    ~DerivedBuild();
    DerivedBuild(const DerivedBuild&) = delete;
    DerivedBuild& operator=(const DerivedBuild&) = delete;

    // Yield: give up the frame and call again. Done: the three structures exist.
    [[nodiscard]] Step step();

private:
    bool runs() const;

    int next_ = 0;  // the runner's next step
    uint64_t generation_ = 0;
    bool runner_ = false;
};

// Makes whatever is missing at once and counts the build as done (desktop builds).
void buildDerivedNow();

// The attribute calculator, built at once with whatever else is missing (buildDerivedNow) when
// it is absent: the one way in for the readers that cannot wait for a build task (a hero's
// attributes, the background battle).
const CalcAttrHelper& calcAttrHelperNow();

// The build is absent again (resetDerivedLookups).
void forgetDerivedBuild();

}  // namespace easy
