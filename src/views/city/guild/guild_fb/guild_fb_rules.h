#pragma once
// The guild boss screens' rules over the event records (uieasy/guild_fb_easy.h): the states of
// the five boss slots, the fight unlock, the bottom counters, the battle record's rows and its
// panel toggle, the kill log's rows, the damage bars and the reward places.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/value.h"

namespace guild_fb {

inline constexpr int kCount = 5;
inline constexpr double kOriHeight = 203;
inline constexpr double kOriLiHeight = 151;
inline constexpr size_t kRecordRows = 20;

// The guild's round in guild record 12: `roundId`, else the fallback.
int64_t guildRound(const Value& state, int64_t fallback);

// One slot of the main screen.
struct SlotState {
    bool shown = false;     // the lookup round has a boss of this id
    double percent = 0;     // remaining HP, 0 to 100
    bool alive = false;     // HP above 0
    bool current = false;   // the first living boss
    int nameOpacity = 255;  // 150 for a living boss after the current one
    bool grey = false;      // the figure tinted grey
    std::string animation;  // "stand" looping, "die" once
};
std::array<SlotState, kCount> slotStates(const Value& bosses, const Value& state);

// A boss can be fought when it lives and it is boss 1 or the boss before it is dead.
bool canFight(const Value& state, int64_t bossId);

// The fight is refused when module record 68 counts no challenges left; without a count the
// server decides.
bool noChallengesLeft(const Value& personal);

// The bottom counters of both full screens, from module record 68 and the configuration.
struct Counters {
    std::string challenges;     // "times/maxChallengeTimes"
    double staminaPercent = 0;  // costPveStamina / max(1, total) x 100
    std::string stamina;        // "costPveStamina/total"
    int64_t marks = 0;          // one per challenge
};
Counters counters(const Value& personal, const Value& config);
// The x of the i-th mark (1-based) on a stamina bar of that width.
double markX(int64_t i, int64_t marks, double barWidth);

// The battle record: entries of the guild's round and configuration that carry pkData, at most
// 20, newest first.
std::vector<Value> battleRecord(const Value& log, const Value& state);
// The newest logEndTimer of the whole log; nothing for a log without times.
std::optional<double> newestLogTime(const Value& log);

// The battle record panel's geometry, expanded or collapsed, from the layout's own positions.
struct RecordGeometry {
    double panelHeight = 0;
    double listHeight = 0;
    double touchY = 0;
    double titleY = 0;
    double extendY = 0;
    double extendRotation = 0;
};
RecordGeometry recordGeometry(bool expanded, double touchLayoutY, double titleLayoutY);

// "%Y-%m-%d %H:%M:%S" of a Unix time in the device's zone.
std::string deviceTimeText(double unixSeconds);

// The kill log's rows in the list's order: a header (round set, entry nil) before the first
// entry and before every entry whose round differs from the one before.
struct KillLogRow {
    std::optional<int64_t> header;
    Value entry;  // [round, boss id, kill time]
};
std::vector<KillLogRow> killLogRows(const Value& logs);

// The damage bar: score / hp x 100, 0 without a positive hp.
double damagePercent(double score, double hp);

// The place text argument of a reward row: "max" when min equals max, else "min-max".
std::string placeRange(const Value& row);

}  // namespace guild_fb
