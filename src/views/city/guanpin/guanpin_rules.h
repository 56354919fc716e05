#pragma once
// The official rank ladder's rules: pure functions of the official rank record, the `guanpin`
// rows, the ladder data of "official/clientGetData" and the clock, which the ladder screen draws.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/value.h"

namespace guanpin_rules {

inline constexpr int64_t kMaxLevel = 15;
// The ladder's content height; the scroll jump centres the held level in it.
inline constexpr double kContentHeight = 2200;

// A whole number of the record, 0 when it is missing or of another kind (`level`, `renown`).
int64_t recordNumber(const Value& record, const char* key);
// A field of a `guanpin` row, 0 when the row lacks it or holds another kind.
int64_t rowNumber(const Value& row, const char* key);

// The level whose needs count next: one above the held level, the top level at the top.
int64_t nextLevel(int64_t held);
// The player's level and renown reach the `needLevel` and `needRenown` of the row.
bool needsMet(const Value& nextRow, int64_t playerLevel, int64_t renown);

struct Markers {
    bool next = false;      // `node_next_lv` above level nextLevel(held)
    bool nextMet = false;   // `img_tip_1` when true, `img_tip_2` when false
    bool training = false;  // `node_py_tip` above level trainingLevel
};
// The markers of the held level, whether the next level's needs are met and the level that
// opens training. The training marker shows while the held level is below that level less one,
// or at that level with the needs unmet; only a level of the ladder has a marker.
Markers markers(int64_t held, bool met, int64_t trainingLevel);

// The vertical percentage (0 top, 100 bottom) that centres height y of the ladder on a screen
// of height h, clamped to 0..100.
double scrollPercent(double y, double h, double contentHeight = kContentHeight);

// The protection end of the top official: `levelUpTimer` plus the hours, when it is a number
// above 0.
std::optional<int64_t> protectionEnd(const Value& ladderData, double protectHours);
// The protection label: "protect_time" with the whole days and "tian" when at least one day is
// left, else with "%02d:%02d:%02d"; nothing once it ended or below the top level.
std::optional<std::string> protectionText(int64_t held, std::optional<int64_t> end, int64_t now);

// The reset countdown "%02d:%02d:%02d": the hours past whole days, minutes and seconds; 0 and
// below show zeros.
std::string resetClock(int64_t secondsLeft);

// The top official's name, or "ui_military_no_top_level" when the record is none or lacks
// `playerId`.
std::string topOfficialName(const Value& dominate);

// The promotion animation of the level held before the battle: "up_dj" below 11, "up_gj" from
// 11 to 13, "up_r" from 14; nothing when the level is no number.
std::optional<std::string> promotionAnimation(const Value& levelBefore);

// The rewards of a row: {itemIdk, itemNumk} for k = 1 to 10 where the id is a number; a count
// that is no number is 0.
std::vector<std::pair<Value, Value>> rewardPairs(const Value& row);

// --- The level info panel -----------------------------------------------------------------------

// The display name of a level's row: the text of `levelSuperName` (when it has one) followed by
// the text of `levelName`; empty for no row.
std::string levelDisplayName(const Value& row);

enum class PromoteButton { Hidden, Enabled, Disabled };
struct PromotionView {
    PromoteButton button = PromoteButton::Hidden;
    bool condition = false;  // `lab_des` naming the level below the shown one
    bool cost = false;       // "node_desc.node_cost_renown"
};
// The promotion part for the shown and held levels and whether the promotion is possible.
PromotionView promotionView(int64_t shown, int64_t held, bool possible);
// Whether a promotion to the shown level is possible: the row's needs are met, it is at most one
// above the held level, and not (held 14 while the top official's protection runs).
bool promotionPossible(const Value& shownRow, int64_t shown, int64_t held, int64_t playerLevel,
                       int64_t renown, std::optional<int64_t> protectEnd, int64_t now);

// The tip that refuses a challenge of the entry at the shown level, in the order: the player's
// own entry, a level three or more below the held one, three or more above; nothing when
// allowed.
std::optional<std::string> challengeRefusal(bool ownEntry, int64_t held, int64_t shown);

// The sum of slot 9 (combat power) of every hero array of `heros` (hero id to array); heroes,
// slots or a map of the wrong kind count 0.
int64_t teamPower(const Value& heros);
// The hero arrays of `heros` as a list in ascending hero id, for the team tips; entries that are
// no list are left out.
Value heroList(const Value& heros);
// A whole number of an entry (`renown`, `score`), 0 when missing or of another kind.
int64_t entryNumber(const Value& entry, const char* key);

}  // namespace guanpin_rules
