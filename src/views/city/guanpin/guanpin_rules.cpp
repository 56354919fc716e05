/*
 * Works out what the ladder screen draws and allows from its arguments alone: records, config
 * rows, levels and times come in, and text, percentages, flags or tip keys go out. Nothing is kept
 * between calls and no control is touched, so a caller passes fresh values whenever the record or
 * the clock moves. Input of the wrong kind reads as 0, empty or nothing instead of failing. Times
 * are in whole seconds, and a held level of 0 means no rank yet.
 */
#include "views/city/guanpin/guanpin_rules.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/number.h"
#include "config/official_rank.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"

namespace guanpin_rules {

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kUpperReward = 10;
// The slot of a server hero array that holds its combat power.
constexpr int64_t kPowerSlot = 9;

// Anything that is not a number counts as 0, so callers cannot tell a missing number from a real
// 0.
int64_t wholeOf(const Value& v) {
    return v.isNumber() ? v.toInt() : 0;
}

}  // namespace

int64_t recordNumber(const Value& record, const char* key) {
    return record.isTable() ? wholeOf(record.get(key)) : 0;
}

int64_t rowNumber(const Value& row, const char* key) {
    return row.isTable() ? wholeOf(row.get(key)) : 0;
}

int64_t nextLevel(int64_t held) {
    return std::min(held + 1, kMaxLevel);
}

// A missing row has needs of 0, which a player level and renown of 0 or more meet.
bool needsMet(const Value& nextRow, int64_t playerLevel, int64_t renown) {
    return playerLevel >= rowNumber(nextRow, "needLevel") &&
           renown >= rowNumber(nextRow, "needRenown");
}

Markers markers(int64_t held, bool met, int64_t trainingLevel) {
    Markers m;
    // From level 14 up no marker shows at all. Below that, with training opening at level 5: held
    // 3 gives the training marker, held 4 gives neither unless the needs are met, and held 5 with
    // needs unmet gives both.
    if (held >= kMaxLevel - 1) return m;
    m.nextMet = met;
    m.next = held >= trainingLevel || met;
    const bool trainingOnLadder = trainingLevel >= 1 && trainingLevel <= kMaxLevel;
    m.training = trainingOnLadder && (held < trainingLevel - 1 || (held == trainingLevel && !met));
    return m;
}

double scrollPercent(double y, double h, double contentHeight) {
    const double span = contentHeight - h;
    if (span <= 0) return 0;
    // Heights count from the bottom, hence the subtraction. With h 720 and content 2200 the span
    // is 1480: y 1100 gives 100 - 100 * 740 / 1480 = 50, while y 300 gives over 100 and is clamped
    // to the bottom.
    return std::clamp(100 - 100 * (y - h / 2) / span, 0.0, 100.0);
}

std::optional<int64_t> protectionEnd(const Value& ladderData, double protectHours) {
    const Value timer = ladderData.isTable() ? ladderData.get("levelUpTimer") : Value();
    if (!timer.isNumber() || timer.asNumber() <= 0) return std::nullopt;
    return timer.toInt() + static_cast<int64_t>(std::llround(protectHours * 3600));
}

std::optional<std::string> protectionText(int64_t held, std::optional<int64_t> end, int64_t now) {
    if (held != kMaxLevel || !end || *end <= now) return std::nullopt;
    const int64_t left = *end - now;
    // Days are rounded down: 90000 seconds left show as 1 day, and 3725 show as 01:02:05.
    if (left >= kDay)
        return langtool::getStr("protect_time") + std::to_string(left / kDay) +
               langtool::getStr("tian");
    return langtool::getStr("protect_time") +
           timetool::formatClock(left / 3600, left % 3600 / 60, left % 60);
}

std::string resetClock(int64_t secondsLeft) {
    const int64_t left = std::max<int64_t>(secondsLeft, 0);
    return timetool::formatClock(left % kDay / 3600, left % 3600 / 60, left % 60);
}

std::string topOfficialName(const Value& dominate) {
    if (!dominate.isTable() || dominate.get("playerId").isNil())
        return langtool::getStr("ui_military_no_top_level");
    const Value name = dominate.get("name");
    return name.isNil() ? std::string() : name.describe();
}

std::optional<std::string> promotionAnimation(const Value& levelBefore) {
    if (!levelBefore.isNumber()) return std::nullopt;
    const double level = levelBefore.asNumber();
    if (level < 11) return "up_dj";
    if (level < 14) return "up_gj";
    return "up_r";
}

std::vector<std::pair<Value, Value>> rewardPairs(const Value& row) {
    std::vector<std::pair<Value, Value>> out;
    if (!row.isTable()) return out;
    for (int64_t k = 1; k <= kUpperReward; ++k) {
        const Value id = row.get(formatText("itemId%d", k));
        // A gap in the numbering does not end the scan, so a row with itemId1 and itemId3 still
        // gives two rewards.
        if (!id.isNumber()) continue;
        const Value count = row.get(formatText("itemNum%d", k));
        out.emplace_back(id, count.isNumber() ? count : Value(0));
    }
    return out;
}

std::string levelDisplayName(const Value& row) {
    if (!row.isTable()) return {};
    std::string out;
    for (const char* key : {"levelSuperName", "levelName"}) {
        const Value text = row.get(key);
        if (text.isString()) out += langtool::getStr(text.asString());
    }
    return out;
}

PromotionView promotionView(int64_t shown, int64_t held, bool possible) {
    if (shown < held) return {PromoteButton::Hidden, false, true};
    PromotionView v = possible ? PromotionView{PromoteButton::Enabled, false, true}
                               : PromotionView{PromoteButton::Disabled, true, false};
    // At the held level the button goes away, but the condition and cost flags still follow
    // `possible`.
    if (shown == held) v.button = PromoteButton::Hidden;
    return v;
}

bool promotionPossible(const Value& shownRow, int64_t shown, int64_t held, int64_t playerLevel,
                       int64_t renown, std::optional<int64_t> protectEnd, int64_t now) {
    // Only a holder of level 14 waits for the top official's protection to end.
    const bool protectedTop = held == kMaxLevel - 1 && protectEnd && *protectEnd > now;
    // The check takes a table of rows by level, so the single row is wrapped under its own level.
    Value rows = makeTable();
    rows.set(Value(shown), shownRow);
    return config::promotionCheck(rows, shown, playerLevel, renown, held, protectedTop).allowed;
}

std::optional<std::string> challengeRefusal(bool ownEntry, int64_t held, int64_t shown) {
    if (ownEntry) return "ui_military_operate_can_not_ziji";
    // The limit is three levels either way: a holder of level 5 may challenge levels 3 to 7, while
    // 2 and 8 are refused.
    if (held - shown >= 3) return "ui_military_can_not_challenge";
    if (shown - held >= 3) return "ui_military_can_not_challenge_1";
    return std::nullopt;
}

int64_t teamPower(const Value& heros) {
    if (!heros.isTable()) return 0;
    int64_t sum = 0;
    heros.asTable().forEach([&](const Value&, const Value& hero) {
        if (hero.isTable()) sum += wholeOf(hero.get(kPowerSlot));
    });
    return sum;
}

Value heroList(const Value& heros) {
    Value out = makeTable();
    if (!heros.isTable()) return out;
    std::vector<std::pair<double, Value>> byId;
    heros.asTable().forEach([&](const Value& id, const Value& hero) {
        // Ids read as numbers whether the map kept them as numbers or as their text.
        const Value n = numericKey(id);
        // Sorting by number puts hero 9 before hero 10, which text order would reverse. An id that
        // does not read as a number sorts as 0.
        if (hero.isTable()) byId.emplace_back(n.isNumber() ? n.asNumber() : 0, hero);
    });
    std::stable_sort(byId.begin(), byId.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : byId)
        out.asTable().append(entry.second);
    return out;
}

int64_t entryNumber(const Value& entry, const char* key) {
    return entry.isTable() ? wholeOf(entry.get(key)) : 0;
}

}  // namespace guanpin_rules
