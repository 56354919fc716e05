#pragma once
// What the technology screen shows of the `guild_keji_item` and `guild_keji_exp` rows: the
// skill lines of a tree, the texts of a skill's values and the tree header.

#include <cstdint>
#include <string>
#include <vector>

#include "base/value.h"

namespace guild_technology {

// Skills per line.
inline constexpr size_t kOneLine = 3;

// One line: the skills that open at one tree level, at most kOneLine, lowest numbers first.
struct SkillLine {
    int64_t openLevel = 0;
    std::vector<int64_t> skills;
};
// treeSkills: skill -> level -> row. A skill is listed when its level-0 row has `show` 1.
std::vector<SkillLine> skillLines(const Value& treeSkills);

// A skill's values as the detail panel shows them: in the attribute's format when `funcId`
// names one, as percentages when either lies strictly between 0 and 1, else as numbers; a row
// with an `upLimit` key shows that key's text.
struct ValueTexts {
    std::string current;
    std::string next;
};
ValueTexts valueTexts(const Value& row, const Value& nextRow);

// A level as "level/maximum", or the "max_level_1" text at the maximum.
std::string progressText(int64_t level, int64_t maxLevel);

// The tree header: level text, progress text and bar percent (full at the maximum).
struct TreeHeader {
    bool atMax = false;
    std::string level;
    std::string progress;
    double percent = 0;
};
TreeHeader treeHeader(const Value& treeRows, int64_t treeLevel, double contribution);

}  // namespace guild_technology
