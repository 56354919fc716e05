/*
 * Turns a reply's table of battle summaries into sorted lines, and one summary into the texts its
 * line shows. A caller settles the player's side with playerSide first, because the result, the
 * names and the fields read all depend on it. lineTexts then works out whether the player won and
 * hands over to the function of the line's kind. The small readers at the top turn missing or
 * wrongly typed data into nil, empty text or 0, so the text functions carry no checks of their
 * own. Nothing is kept between calls.
 */
#include "views/city/pvp/replay_rules.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "base/number.h"
#include "utils/langtool.h"

namespace replay_rules {

namespace {

constexpr std::string_view kTag = "[PVP]";
constexpr std::string_view kStrelo = "strelo";

// Infinity and NaN are turned away first because casting them to an integer is undefined in C++. A
// fraction is cut towards zero, so 3.9 gives 3 and -3.9 gives -3.
int64_t whole(const Value& v) {
    if (!v.isNumber() || !std::isfinite(v.asNumber())) return 0;
    return static_cast<int64_t>(v.asNumber());
}

// Callers read on from the result unchecked: without the record, `win` counts as the challenger's
// loss and the numbers as 0.
Value serverData(const Value& summary) {
    const Value data = summary.get("serverData");
    return data.isTable() ? data : Value();
}

Value sideRecord(const Value& summary, const char* member) {
    const Value side = summary.get(member);
    return side.isTable() ? side : Value();
}

std::string nameOf(const Value& player) {
    const Value name = player.get("name");
    return name.isString() ? std::string(name.asString()) : std::string();
}

// name1 and name2, the player's own side shown as "ni".
struct Names {
    // Belongs to playerData1, the challenger; `second` belongs to playerData2.
    std::string first;
    std::string second;
};
// Exactly one of the two names becomes "ni"; the other comes from its player record and is empty
// when that holds no text.
Names names(const Value& summary, Side side) {
    const std::string you = langtool::getStr("ni");
    return {side == Side::Challenger ? you : nameOf(sideRecord(summary, "playerData1")),
            side == Side::Challenged ? you : nameOf(sideRecord(summary, "playerData2"))};
}

// The key is the same either way, so its language text has to fit one name in "strelo" and two
// elsewhere.
std::string challengeText(const Names& n, std::string_view channel) {
    return channel == kStrelo ? langtool::formatStr("fyyw_challenge", n.second)
                              : langtool::formatStr("fyyw_challenge", n.first, n.second);
}

LineTexts ranked(const Value& summary, Side side, bool won, std::string_view channel) {
    LineTexts t;
    const Names n = names(summary, side);
    // The rank named in the challenge text is the challenged player's own, not the rank after the
    // battle.
    const int64_t rank = whole(sideRecord(summary, "playerData2").get("rank"));
    t.challenge = channel == kStrelo
                      ? langtool::formatStr("lab_zhanbao_challenge", n.second, rank)
                      : langtool::formatStr("lab_zhanbao_challenge", n.first, n.second, rank);
    const Value data = serverData(summary);
    const int64_t oldRank = whole(data.get("oldRank"));
    const int64_t newRank = whole(data.get("newRank"));
    // A smaller rank is the better one. A winning challenger going from 50 to 30 gets the rank-up
    // text with 30; a beaten defender going from 30 to 50 gets the rank-down text with 50. Equal
    // ranks, or both missing and so 0, give the texts without a rank.
    if (side == Side::Challenger)
        t.result = !won                ? langtool::getStr("lab_zhanbao_lose_rankno")
                   : newRank < oldRank ? langtool::formatStr("lab_zhanbao_win_rankup", newRank)
                                       : langtool::getStr("lab_zhanbao_win_rankno");
    else
        t.result = won                 ? langtool::getStr("lab_zhanbao_win_rankno")
                   : newRank > oldRank ? langtool::formatStr("lab_zhanbao_lose_rankdown", newRank)
                                       : langtool::getStr("lab_zhanbao_lose_rankno");
    return t;
}

LineTexts weather(const Value& summary, Side side, bool won, std::string_view channel) {
    LineTexts t;
    // This is the one kind that clears the flag; the others keep the default true.
    t.playable = false;
    t.challenge = challengeText(names(summary, side), channel);
    const Value data = serverData(summary);
    const bool first = side == Side::Challenger;
    // The A fields go with the challenger and the B fields with the challenged player.
    const int64_t score = whole(data.get(first ? "scoreA" : "scoreB"));
    const int64_t gain = whole(data.get(first ? "aGetScore" : "bGetScore"));
    // The text shows the total after the battle: a score of 1200 with a gain of -15 reads 1185.
    t.result =
        langtool::formatStr(won ? "fyyw_challenge_win" : "fyyw_challenge_fail", score + gain);
    // The plus sign is added by hand, while a negative number brings its own: 12 gives "+12", -7
    // gives "-7".
    if (gain > 0)
        t.number = Number{"+" + std::to_string(gain), 10};
    else if (gain < 0)
        t.number = Number{std::to_string(gain), 18};
    else
        t.number = Number{"0", 16};
    return t;
}

LineTexts official(const Value& summary, Side side, bool won, std::string_view channel) {
    LineTexts t;
    t.challenge = challengeText(names(summary, side), channel);
    const Value data = serverData(summary);
    int64_t renown = 0;
    // The challenger's costRenown is used only when getRenown is absent; a getRenown of 0 stays 0.
    if (side == Side::Challenger)
        renown =
            whole(data.get("getRenown").isNil() ? data.get("costRenown") : data.get("getRenown"));
    else
        renown = whole(data.get("costRenown"));
    // `won` is already seen from the player's side. The arrow needs a change of renown as well, so
    // a win with 0 renown gets the text without a rank change.
    if (side == Side::Challenger && won && renown != 0) {
        t.result = langtool::getStr("guanpin_challenge_win_rankup");
        t.arrow = Arrow::Up;
    } else if (side == Side::Challenged && !won && renown != 0) {
        t.result = langtool::getStr("guanpin_challenge_lose_rankdown");
        t.arrow = Arrow::Down;
    } else {
        t.result = langtool::getStr(won ? "guanpin_challenge_win_rankno"
                                        : "guanpin_challenge_lose_rankno");
    }
    // The number shows for any renown but 0, even where no arrow is set, such as a challenger's
    // loss.
    if (renown != 0) t.number = Number{std::to_string(renown), std::nullopt};
    return t;
}

}  // namespace

std::vector<Line> lines(const Value& data) {
    std::vector<Line> out;
    const ::Table* t = data.tablePtr();
    if (!t) return out;
    t->forEach([&](const Value& rawKey, const Value& summary) {
        // The key is converted before the check, so the text "12" counts as 12, while 7.5 is
        // dropped.
        const Value key = numericKey(rawKey);
        if (!key.isIntegral()) {
            logf(LogLevel::Warn, kTag, "replay list: key {} is no whole number, skipped",
                 rawKey.describe());
            // Leaves only this entry out; the walk goes on with the next.
            return;
        }
        if (!summary.isTable()) {
            logf(LogLevel::Warn, kTag, "replay list: line {} is no record ({}), skipped",
                 rawKey.describe(), summary.kindName());
            return;
        }
        out.push_back({key.asInt(), summary});
    });
    // Different raw keys can convert to the same number; the stable sort then keeps them in the
    // order they were visited.
    std::stable_sort(out.begin(), out.end(),
                     [](const Line& a, const Line& b) { return a.key > b.key; });
    return out;
}

// Takes the first line without searching, so the list must still be in the order lines() gave it.
int64_t newestKey(const std::vector<Line>& lines) {
    return lines.empty() ? 0 : lines.front().key;
}

// Both ids must be numbers. Two missing ids therefore do not match, and the player counts as
// challenged.
Side playerSide(const Value& summary, const Value& myPlayerId) {
    const Value id = sideRecord(summary, "playerData1").get("playerId");
    const bool mine =
        id.isNumber() && myPlayerId.isNumber() && id.asNumber() == myPlayerId.asNumber();
    return mine ? Side::Challenger : Side::Challenged;
}

// `win` is written from the challenger's view, so the challenged player's result is its opposite.
bool playerWon(const Value& summary, Side side) {
    const Value win = serverData(summary).get("win");
    const bool challengerWon = win.isNumber() && win.asNumber() == 1;
    return side == Side::Challenger ? challengerWon : !challengerWon;
}

std::string timeSince(const Value& time, double now) {
    const double at =
        time.isNumber() && std::isfinite(time.asNumber()) ? now - time.asNumber() : kNoTimeSeconds;
    // A time ahead of `now` would give a negative span; it is raised to 0 and reads as 0 seconds.
    const auto seconds = static_cast<int64_t>(std::max(0.0, std::floor(at)));
    // Each unit is what remains after the larger one: 93784 seconds are 1 day, 2 hours, 3 minutes
    // and 4 seconds, and only the 1 day is shown.
    const int64_t days = seconds / 86400;
    const int64_t hours = seconds % 86400 / 3600;
    const int64_t minutes = seconds % 3600 / 60;
    if (days > 0) return langtool::formatStr("tian_qian", days);
    if (hours > 0) return langtool::formatStr("xiaoshi_qian", hours);
    if (minutes > 0) return langtool::formatStr("fenzhong_qian", minutes);
    return langtool::formatStr("miao_qian", seconds % 60);
}

LineTexts lineTexts(int64_t kind, const Value& summary, Side side, std::string_view channel) {
    const bool won = playerWon(summary, side);
    if (kind == kRanked) return ranked(summary, side, won, channel);
    if (kind == kWeather) return weather(summary, side, won, channel);
    if (kind == kOfficial) return official(summary, side, won, channel);
    // An unknown kind also keeps the defaults: playable, no arrow and no number.
    return {};
}

}  // namespace replay_rules
