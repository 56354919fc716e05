#pragma once
// BattleModel: what a driver (the battle screen, a headless run) holds to run one battle. It
// owns the scene, turns elapsed milliseconds into whole ticks and maps each operation code of
// the screen and the battle story to one scene operation. It has no battle logic of its own and
// never draws from the battle's generator.
//
// update(elapsed): elapsed time is capped at 500 ms and added to the remainder; floor(remainder /
// FRAME_TICK) ticks run, each taking FRAME_TICK off the remainder, and what is left below one
// tick carries to the next call. So 500 ms from an empty remainder run 29 ticks, not 30: the
// division gives just below 30 in doubles.
//
// The pass run (code 6) runs the scene tick after tick to its end within one call and shows the
// end view; it posts no result. It stops, with an error in the log, after kMaxHeadlessTicks.
// While it runs, update of this model runs exactly one tick per call; the flag is the model's
// own, so two models never share it.
//
// Operations may be sent between init and initScene: they reach the scene before it starts.
// Codes of developer aids (11 ppp, 12 killAll, 14 addData, 15 roleInfo) exist only in a developer
// build; in a release build they are ignored like a code without an entry.

#include <cstdint>
#include <memory>

#include "base/value.h"
#include "battle/forward.h"
#include "battle/result_link.h"
#include "battle/view.h"
#include "def/const_map.h"

namespace battle {

inline constexpr auto BattleOperate = def::nameIds({
    {"manual", 1},
    {"auto", 2},
    {"skill", 3},
    {"pause", 4},
    {"speed", 5},
    {"pass", 6},
    {"addCard", 7},
    {"delCard", 8},
    {"move", 10},
    {"ppp", 11},
    {"killAll", 12},
    {"addMp", 13},
    {"addData", 14},
    {"roleInfo", 15},
    {"objSpecialState", 16},
    {"objAddBuff", 17},
    {"objPlayAni", 18},
    {"objFaceTo", 19},
    {"objShow", 20},
    {"objInFightCtrl", 21},
    {"objSetPos", 22},
    {"objAddMp", 23},
    {"battleStoryCtrl", 30},
    {"gateOpeArgs", 31},
    {"roundLimit", 32},
    {"addOriginRoles", 33},
    {"clearAll", 34},
    {"resetMapRes", 40},
    {"goNextState", 999},
});
static_assert(def::uniqueKeys(BattleOperate));

class BattleModel {
public:
    static constexpr double kMaxElapsedMs = 500;

    BattleModel();
    ~BattleModel();
    BattleModel(const BattleModel&) = delete;
    BattleModel& operator=(const BattleModel&) = delete;

    // Starts over with a fresh scene that is not started yet; the record is copied.
    void init(const Value& battleData, ViewProxy viewProxy = ViewProxy(), SceneLinks links = {});
    // The first call after init starts the scene; later calls do nothing.
    void initScene();
    void update(double elapsedMs);
    // Ignored without a scene and for a code without an entry.
    void operateToModel(int64_t code, Args args = {});
    void onClean();
    void reset();

    Scene* getScene() const { return scene_.get(); }
    bool isStarted() const { return started_; }
    double updateDelta() const { return updateDelta_; }
    bool isPassModel() const { return passModel_; }

private:
    void pass();
    // The ticks of a remainder of two ticks or more: floor(remainder / FRAME_TICK) of them.
    void runWholeTicks();

    std::unique_ptr<Scene> scene_;
    Value battleData_;
    ViewProxy viewProxy_;
    SceneLinks links_;
    double updateDelta_ = 0;
    bool started_ = false;
    bool passModel_ = false;
};

}  // namespace battle
