#pragma once
// The end of a watched battle, shared by the battle view and the result panels: which screen
// follows the end, the peak-arena series step, the text of a failed result request, and the way
// back to the city behind the preloading screen.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "base/ref.h"
#include "base/value.h"
#include "engine/node.h"

namespace battleview {

inline constexpr std::string_view kNormalEndPanel = "battle.end_panels.normal_end";
inline constexpr std::string_view kPvpEndPanel = "battle.end_panels.pvp_end";
inline constexpr std::string_view kCoinEndPanel = "battle.end_panels.cbdk_end";
inline constexpr std::string_view kGuildBossEndPanel = "battle.end_panels.guild_boss_end";
inline constexpr std::string_view kSeriesEndPanel = "battle.end_panels.dfyw_end_before";

// What follows the end of a battle.
enum class EndRoute {
    TapToReturn,  // the tap-to-return label: test, record and server-run battles
    City,         // straight back to the city (the world boss)
    Panel,        // the result panel of the dungeon type
};
struct EndChoice {
    EndRoute route = EndRoute::Panel;
    std::string panel;  // for Panel
};
// The dungeon type and the battle record's flags (isBattleRecord, isTest, isServerRunBattle)
// decide; a guild-boss battle always gets its panel.
EndChoice chooseEnd(int64_t dungeonType, const Value& battleData);
// The result panel of a dungeon type; the normal panel for every type without its own.
std::string_view endPanelOf(int64_t dungeonType);

// The peak-arena series after this battle, from `matchScore` {own wins, enemy wins} of preData
// (entries that are missing or not numbers count 0).
struct SeriesScore {
    int64_t own = 0;
    int64_t enemy = 0;
    bool decided() const { return own >= 2 || enemy >= 2; }
};
SeriesScore seriesAfter(const Value& preData, bool won);

// The text of a failed result request: "net_server_error_" + code, the code -9999 when it is
// missing or no whole number; a code without its own text shows "net_server_error" with it.
std::string endErrorText(const Value& code);

// The record's guide-relevant check: a PVE battle or an official-rank promotion fight.
bool isGuideRelevant(int64_t dungeonType);

// The way back to the city: the preloading screen ("common.preloading", message layer, z 1,
// budget 100, at least 1 s) runs the UI kit's battle clean-up with the battle view and the root
// view's name, then stacks thenStack over the city when it is given; done runs once the screen
// has closed. A failure inside the load ends in the load-error box, whose OK reloads the game.
// False when there is no preloading screen to run it (logged).
// The story's way out asks a longer load that builds the derived tables first.
struct BackToCity {
    WeakRef<engine::Node> battleView;
    std::string rootName;
    std::string thenStack;
    std::function<void()> done;
    int budget = 100;
    double minSeconds = 1;
    bool buildTables = false;
};
bool backToCity(BackToCity way);

}  // namespace battleview
