/*
 * Turns guild records, settings and the clock into button states, waits, texts and name verdicts.
 * The functions keep no state between calls, and time, level and wait settings come in as
 * arguments where a decision needs them. An application runs through waitSettings and applyWait
 * and, if a wait comes back, through waitText, which uses durationText for the cool-down.
 */
#include "views/city/guild/guild_join_rules.h"

#include <cmath>
#include <string>

#include "base/format.h"
#include "def/app_def.h"
#include "uieasy/process_data_easy_lookups.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils/wordtool.h"

namespace guild_join {

namespace {

constexpr int64_t kAny = 0;
constexpr int64_t kNo = 2;
constexpr int64_t kDay = 86400;

int64_t setting(std::string_view name) {
    const Value v = easy::settingInForce(name);
    return v.isNumber() ? static_cast<int64_t>(v.toNumber()) : 0;
}

}  // namespace

// The order of the tests decides the label: a full guild is reported before a level that is too
// low. With 30/30 members and level 5 against a minLevel of 10, an open guild shows
// "ui_guild_num_enough".
RowButton rowButton(const Value& entry, int64_t playerLevel) {
    RowButton b;
    const Value verify = entry.get("verify");
    const int64_t condition = verify.isNumber() ? verify.toInt() : 1;
    if (condition == kAny) {
        b.labelKey = "ui_guild_join_immediately";
    } else if (condition == kNo) {
        b.labelKey = "ui_guild_condition3";
        b.enabled = false;
    } else {
        b.labelKey = "ui_guild_immediately";
    }
    const Value members = entry.get("membersNum");
    const Value capacity = entry.get("maxMembersNum");
    if (!members.isNumber() || !capacity.isNumber()) {
        b.members = "?";
        b.enabled = false;
        return b;
    }
    b.members = formatText("%s/%s", members.toInt(), capacity.toInt());
    // A guild closed by its condition keeps that label even when it is also full; its members text
    // is already filled in here.
    if (!b.enabled) return b;
    if (capacity.toNumber() <= members.toNumber()) {
        b.labelKey = "ui_guild_num_enough";
        b.enabled = false;
    } else if (playerLevel < entry.getNumber("minLevel", 0)) {
        b.labelKey = "ui_guild_level_not_enough";
        b.enabled = false;
    }
    return b;
}

WaitSettings waitSettings() {
    return {setting("EXIT_GUILD_COOL"), setting("EXIT_GUILD_OLD_COOL"), setting("APPLY_TIME")};
}

std::optional<Wait> applyWait(int64_t guildId, const Value& personal, double now,
                              const WaitSettings& settings) {
    const Value old = personal.get("oldGuildId");
    const Value left = personal.get("exitTimer");
    if (old.isNumber() && old.toNumber() != 0 && left.isNumber() && left.toNumber() != 0) {
        const bool same = old.toInt() == guildId;
        const int64_t coolDown = (same ? settings.exitOldCool : settings.exitCool) * 60;
        // The settings are minutes, the timers seconds. With exitTimer 1000, a cool-down of 10
        // minutes and now = 1300 the wait is 1000 + 600 - 1300 = 300. At 1600 it is 0 and still
        // blocks; at 1600.5 the floor gives -1 and the check moves on to the application wait.
        const auto wait = static_cast<int64_t>(std::floor(left.toNumber() + coolDown - now));
        if (wait >= 0) return Wait{same ? "ui_guild_wait1" : "ui_guild_wait2", coolDown, wait};
    }
    const Value applied = personal.get("applyList");
    Value end = applied.get(Value(guildId)).get("endTimer");
    // The guild id may be a number key or a text key in the list; the text form is tried when the
    // number form finds nothing.
    if (end.isNil()) end = applied.get(Value(std::to_string(guildId))).get("endTimer");
    if (end.isNumber()) {
        const auto wait = static_cast<int64_t>(std::floor(end.toNumber() - now));
        if (wait >= 0) return Wait{"ui_guild_wait3", settings.applyTime * 60, wait};
    }
    return std::nullopt;
}

std::string durationText(int64_t seconds) {
    // Whole days drop out: 90000 seconds leave 3600, one hour. Adding kDay before the second
    // remainder keeps a negative input in range, so -60 becomes 86340, 23 hours and 59 minutes.
    const int64_t dayPart = ((seconds % kDay) + kDay) % kDay;
    const int64_t hours = dayPart / 3600;
    const int64_t minutes = dayPart % 3600 / 60;
    std::string text;
    if (hours > 0) text += langtool::formatStr(Value("ui_guild_join_time1"), hours);
    if (minutes > 0) text += langtool::formatStr(Value("ui_guild_join_time2"), minutes);
    return text;
}

std::string waitText(const Wait& wait) {
    const std::string clock = timetool::number2FormatClock(Value(wait.left));
    if (app::LANGUAGE == "vn") return langtool::formatStr(Value(wait.tipKey), clock);
    return langtool::formatStr(Value(wait.tipKey), durationText(wait.coolDown), clock);
}

std::optional<size_t> longestName() {
    const Value n = easy::settingInForce("CREATE_PLAYER_NAME_LENGTH");
    // A limit below 1 counts as no limit, which also keeps negative numbers away from the cast to
    // size_t.
    if (!n.isNumber() || n.toNumber() < 1) return std::nullopt;
    return static_cast<size_t>(n.toNumber());
}

std::optional<std::string> nameRefusal(std::string_view name) {
    // The first test that fails gives the tip, from emptiness through length to content; the last
    // one also quotes the name as wordtool::replacewordtool returns it.
    if (uieasy::isStringAllSpaceOrEmpty(Value(std::string(name))))
        return langtool::getStr("pvp_change_memo_tip_1");
    if (!wordtool::checkWordNum(name, kShortestName, longestName()).ok)
        return langtool::getStr("guild_name_count_tip");
    if (!wordtool::checkValidWord(name)) return langtool::getStr("name_with_sensitive_word");
    if (!wordtool::checkStrValid(name, wordtool::FindAll::Yes).ok)
        return formatText("%s “%s”。", langtool::getStr("name_with_sensitive_word"),
                          wordtool::replacewordtool(name));
    return std::nullopt;
}

// The overshoot is not carried over: in [1, 10], 9 with a step of 5 gives 14 and so returns 1, not
// 4.
int64_t wrapStep(int64_t value, int64_t step, int64_t low, int64_t high) {
    const int64_t next = value + step;
    if (next < low) return high;
    if (next > high) return low;
    return next;
}

}  // namespace guild_join
