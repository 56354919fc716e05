#pragma once
// The replay list's rules over a "replayList/getList" reply and its summaries: the line keys
// newest first, which side the player is and whether the player won, the time since a battle and
// the texts of a ranked, weather or official rank line. Pure functions of the values given; a
// rank, score, gain or renown of the wrong kind counts 0.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"

namespace replay_rules {

inline constexpr int64_t kRanked = 1;
inline constexpr int64_t kWeather = 2;
inline constexpr int64_t kOfficial = 4;
// What a summary without `time` counts as: 104 days and a little.
inline constexpr double kNoTimeSeconds = 9000000;

// The lines of the reply data, newest (largest key) first. A key counts in its key form (a text
// that reads as a number is that number, as a reply's keys are made); a key that is no whole
// number or a summary that is no record is left out, logged.
struct Line {
    int64_t key = 0;
    Value summary;
};
std::vector<Line> lines(const Value& data);
// The largest key, 0 without a line.
int64_t newestKey(const std::vector<Line>& lines);

// The player is the challenger when playerData1 holds the player's id, else the challenged one.
enum class Side { Challenger, Challenged };
Side playerSide(const Value& summary, const Value& myPlayerId);
// The challenger won when `win` of serverData is 1; anything else, or no serverData, is the
// challenger's loss.
bool playerWon(const Value& summary, Side side);

// "tian_qian", "xiaoshi_qian", "fenzhong_qian" or "miao_qian" with the largest unit above 0 of
// the seconds from time to now (kNoTimeSeconds without a time, never below 0).
std::string timeSince(const Value& time, double now);

enum class Arrow { None, Up, Down };
// The number behind the result text: its text and its TEXT_COLOR entry; no colour: the result
// text's own.
struct Number {
    std::string text;
    std::optional<int64_t> colour;
    bool operator==(const Number&) const = default;
};
struct LineTexts {
    std::string challenge;
    std::string result;
    Arrow arrow = Arrow::None;
    std::optional<Number> number;
    bool playable = true;
};
// The texts of a line of the kind (kRanked, kWeather or kOfficial; any other gives empty texts);
// in the channel "strelo" the challenge text leaves the challenger's name out.
LineTexts lineTexts(int64_t kind, const Value& summary, Side side, std::string_view channel);

}  // namespace replay_rules
