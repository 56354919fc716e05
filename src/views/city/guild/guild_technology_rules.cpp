/*
 * Turns guild technology config rows into what the screen prints: skills grouped by the tree level
 * that opens them, the current and next values of a skill in one shared style, and the tree
 * header. State is passed in by the caller, so the results can be rebuilt on each redraw.
 */
#include "views/city/guild/guild_technology_rules.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/format.h"
#include "base/number.h"
#include "def/game_def.h"
#include "utils/langtool.h"

namespace guild_technology {

namespace {

// Both bounds are excluded: 0.05 counts as a fraction, while 1 stays a plain number and is not
// shown as 100%.
bool fraction(const Value& v) {
    return v.isNumber() && v.toNumber() > 0 && v.toNumber() < 1;
}

std::string attrFormat(const Value& funcId) {
    if (!funcId.isNumber() || funcId.toNumber() == 0) return {};
    const auto name = game::ATTR_NUM.find(funcId.toInt());
    if (!name) return {};
    const auto rule = game::ATTRS.find(*name);
    return rule && !rule->format.empty() ? std::string(rule->format) : std::string("%s");
}

// The first match wins: limit text, attribute format, percentage, plain number. As a percentage
// 0.1234 becomes round(1234) / 100, so "12.34%".
std::string oneValue(const Value& row, const std::string& format, bool percent) {
    const std::string key = row.getString("upLimit");
    if (!key.empty()) return langtool::getStr(Value(key));
    const double v = row.getNumber("value", 0);
    if (!format.empty()) return formatText(format, numberToText(v));
    if (percent) return numberToText(std::round(v * 10000) / 100) + "%";
    return numberToText(v);
}

}  // namespace

std::vector<SkillLine> skillLines(const Value& treeSkills) {
    std::map<int64_t, std::vector<int64_t>> byLevel;
    if (const ::Table* t = treeSkills.tablePtr())
        t->forEach([&](const Value& skill, const Value& rows) {
            const Value first = rows.get(0);
            if (!skill.isNumber() || !first.isTable() || first.getInt("show") != 1) return;
            byLevel[first.getInt("openTLevel")].push_back(skill.toInt());
        });
    std::vector<SkillLine> lines;
    for (auto& [level, skills] : byLevel) {
        std::sort(skills.begin(), skills.end());
        // Sorting comes first so that the cut keeps the lowest numbers: 9, 2, 7, 5 becomes 2, 5,
        // 7.
        if (skills.size() > kOneLine) skills.resize(kOneLine);
        lines.push_back({level, std::move(skills)});
    }
    return lines;
}

ValueTexts valueTexts(const Value& row, const Value& nextRow) {
    const std::string format = attrFormat(row.get("funcId"));
    // Decided once for both rows so the two texts match: a value of 0 followed by 0.02 reads "0%"
    // and "2%".
    const bool percent =
        format.empty() && (fraction(row.get("value")) || fraction(nextRow.get("value")));
    return {oneValue(row, format, percent), oneValue(nextRow, format, percent)};
}

std::string progressText(int64_t level, int64_t maxLevel) {
    if (level >= maxLevel) return langtool::getStr("max_level_1");
    return formatText("%s/%s", level, maxLevel);
}

TreeHeader treeHeader(const Value& treeRows, int64_t treeLevel, double contribution) {
    TreeHeader h;
    // Missing rows give a top of 0, which takes the maximum branch below.
    const int64_t top = std::max<int64_t>(0, treeRows.get(0).getInt("maxLevel"));
    const int64_t level = std::clamp<int64_t>(treeLevel, 0, top);
    h.atMax = level >= top;
    if (h.atMax) {
        h.level = h.progress = langtool::getStr("max_level_1");
        h.percent = 100;
        return h;
    }
    const Value exp = treeRows.get(level).get("exp");
    const double price = exp.isNumber() && exp.toNumber() > 0 ? exp.toNumber() : 1;
    const int64_t held = static_cast<int64_t>(std::floor(contribution));
    h.level = formatText("%s/%s", treeLevel, top);
    h.progress = formatText("%s/%s", held, numberToText(exp.isNumber() ? exp.toNumber() : 0));
    // Holding 150 of a price of 400 gives 37.5, floored to 37; the clamp caps a surplus at 100.
    h.percent = std::floor(std::clamp(held / price * 100, 0.0, 100.0));
    return h;
}

}  // namespace guild_technology
