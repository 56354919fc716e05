#pragma once
// select_heros_battle: the battle launcher, the one start of every battle mode. A screen that
// fires a battle (the hero selection, the position placement, the world boss lobby) hands a
// FightLaunchContext to goFight. The launcher picks the mode by the `dungeonType` of the
// instance row, builds the own side as a playerData snapshot of the player, sends the mode's
// start request and, from a successful reply, completes the battleData and opens the battle
// behind the preloading screen (uieasy::enterBattle, the way into every battle).
//
// Model:
// - Nothing is kept between launches. A launch lives in its reply callback and then in the
//   loading task; the context stays referenced until that task has run its onClose2, so the
//   caller's close (and func2) always runs. The reply callbacks hold no screen: a context's
//   onClose2 holds its screen weakly (closeForLaunch).
// - A selection-screen launch: the team saved (by the caller); the start request; its reply
//   merged into the model; the reply's members checked; the battleData completed; a collection
//   ("HerosPage"); the preloading screen (budget 250, at least 2 s) over everything, whose task
//   runs onClose2, closes the city root (onClean2BattleAsync) and loads the battle's
//   resources; then "battle.view" becomes the root with the battleData as its only argument.
// - The tower runs onClose2 at reply time and posts "onBattleStartPrev"(tower type, continue);
//   only continue opens the battle, and its load has no onClose2 step. The guild boss
//   simulation (params.isTest) sends no request and opens at once without a battleId.
// - A refused start (an error code) shows the shared server error; a reply of code 0 whose
//   members have the wrong kind is logged and shows the generic server error. Either way no
//   loading screen opens, nothing is posted and the calling screens stay open.
// Engine thread only; the reply callbacks run from the server link's dispatch.

#include <cstdint>
#include <functional>
#include <string_view>

#include "base/value.h"

class ViewBase;

// What a launching screen hands to goFight (the world boss lobby builds one).
struct FightLaunchContext {
    // The `instance` row that names the battle; its `dungeonType` picks the mode and its
    // `chapter` is the tower type.
    Value instanceId;
    // The selectHerosParams of the selection screen, or the world boss lobby's battle parameters
    // {bossId, hp, hpNow, addData, level, weather, killTimes}; nil counts as empty.
    Value params;
    // Entries 1 to 9: the player's own hero ids; gaps are allowed (the placement screen fills it
    // by stage point).
    Value choiceTeam;
    // Garrison ids of rented heroes ("<owner player id>_<card id>"); only the first is used.
    // NOTE: the client's spelling.
    Value chioceZJTeam;
    // {trick id} of the chosen team plan, or empty.
    Value choosePlan;
    // The chosen ids in position order (the unit at index i stands at position i); nil:
    // choiceTeam serves.
    Value posIds;
    // World boss: the set of the reserve heroes' ids.
    Value reinforcements;
    // Closes the caller: run inside the loading task before the city is cleared, at reply time
    // for the tower. Empty: nothing to close.
    std::function<void()> onClose2;
};

namespace select_heros_battle {

// Messages of the launch and the team screens.
inline constexpr std::string_view kOnBattleStartPrev = "onBattleStartPrev";
inline constexpr std::string_view kMsgResetTeamsAttackCards = "MsgResetTeamsAttackCards";
inline constexpr std::string_view kMsgResetTeamsDefenceCards = "MsgResetTeamsDefenceCards";

// The launch's budget of resumes and minimum seconds on the preloading screen.
inline constexpr int kLoadingBudget = 250;
inline constexpr double kLoadingMinSeconds = 2;
// The collection tag of a launch.
inline constexpr std::string_view kCollectTag = "HerosPage";

// Starts the battle that the context's instance names; returns at once, the battle opens once
// the start reply has come. An instance id without a row, or a row without `dungeonType`, does
// nothing (logged); so does a call without a data model. Without a server link nothing is sent.
void goFight(FightLaunchContext context);

// The player's own side {playerId, name, level, cp, heros, plan, ext, posIds}: the heroes of
// choiceTeam entries 1 to 9 (for the world boss 1 to 3 + min(6, world bosses killed today)),
// each its server array, gaps, the excluded id, ids not owned and entries that are no whole
// number (logged) left out; entries past the world boss limit are named in a warning.
Value getPlayer1Data(const FightLaunchContext& context, const Value& excludedHeroId,
                     int64_t dungeonType);

// The rented hero as a partial side {heros = {hero id -> copy of the garrison's hero array},
// ext, posIds} and its hero id (the part of the garrison id after the first "_"). Without a
// rented hero, with a garrison record that is gone or a hero array shorter than 14 slots, an
// empty record and no id.
struct RentedPart {
    Value side;
    Value heroId;
};
RentedPart getZJPlayerData(const FightLaunchContext& context);

// Merges the rented result into the own battleData: every unit of its wave 1 marked
// `isZhuJunCard` and appended to the own wave 1, which is then numbered again in position order
// (units without a position after the others, by hero id).
void getPlayer1DataAll(Value& ownBattleData, const Value& rentedBattleData);

// The opponent's playerData: `enemyData` of the context's params.
Value getPlayer2Data(const FightLaunchContext& context);

// The own side before the battle: {level, exp, cards = hero id -> CardKVData}.
Value getPlay1PreData(const Value& side);

// An onClose2 for a launching screen: closeScreen on it while it lives (the screen is held
// weakly; one already gone is skipped), then func2 when it is a function, whatever happened to
// the screen.
std::function<void()> closeForLaunch(ViewBase& screen, std::function<void(ViewBase&)> closeScreen,
                                     Value func2);

}  // namespace select_heros_battle
