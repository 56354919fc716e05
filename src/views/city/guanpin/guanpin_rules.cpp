#include "views/city/guanpin/guanpin_rules.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"

namespace guanpin_rules {

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kUpperReward = 10;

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

bool needsMet(const Value& nextRow, int64_t playerLevel, int64_t renown) {
    return playerLevel >= rowNumber(nextRow, "needLevel") &&
           renown >= rowNumber(nextRow, "needRenown");
}

Markers markers(int64_t held, bool met, int64_t trainingLevel) {
    Markers m;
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
        if (!id.isNumber()) continue;
        const Value count = row.get(formatText("itemNum%d", k));
        out.emplace_back(id, count.isNumber() ? count : Value(0));
    }
    return out;
}

}  // namespace guanpin_rules
