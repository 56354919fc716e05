/*
 * Turns raw weapon tables into plain values that the weapon screens can show, compare or send.
 * entryOf comes first: it reads a stored record into an Entry, and the main lines, secondary lines
 * and pending check then take their numbered fields from it. The attribute functions share one
 * lookup from number to name, which decides whether a label, a percent format or a main line
 * exists. The skill, material and recast functions work from design rows or plain numbers. No
 * state is kept between calls, and missing or mistyped values end in a default or an empty result.
 */
#include "views/city/weapon/weapon_rules.h"

#include <fmt/format.h>
#include <algorithm>

#include "base/format.h"
#include "base/number.h"
#include "config/weapon_skill.h"
#include "def/game_def.h"
#include "engine/resource_manifest.h"
#include "utils/langtool.h"

namespace weapon {

namespace {

constexpr std::string_view kFigurePicture = "res/spine/weapon/%s/%s.astc";
constexpr std::string_view kSkillIconPath = "res/img/skill_icon/%s.astc";
constexpr std::string_view kAstc = ".astc";

// Lowest and highest quality by wash level 1 to 6.
constexpr std::pair<int64_t, int64_t> kRecastQualities[] = {{2, 3}, {2, 4}, {3, 4},
                                                            {3, 5}, {4, 5}, {4, 6}};

std::optional<std::string_view> attrName(const Value& attrId) {
    if (!attrId.isNumber()) return std::nullopt;
    const auto name = game::ATTR_NUM.find(attrId.toInt());
    if (!name) return std::nullopt;
    return *name;
}

// Empty both for a number that names no attribute and for an attribute without a rule. attrSuffix
// and attrValueText read an empty format as "not a percentage".
std::string_view percentFormat(const Value& attrId) {
    const auto name = attrName(attrId);
    if (!name) return {};
    const auto rule = game::ATTRS.find(*name);
    return rule ? rule->format : std::string_view{};
}

// Only the keys 1 to count are tested, so a longer table passes as well.
bool numbers(const Value& v, int count) {
    if (!v.isTable()) return false;
    for (int i = 1; i <= count; ++i)
        if (!v.get(i).isNumber()) return false;
    return true;
}

}  // namespace

Entry entryOf(const Value& weapons, const Value& weaponId) {
    Entry e;
    const Value record = weapons.isTable() ? weapons.get(weaponId) : Value();
    if (!record.isTable()) {
        // Later functions call get on the record without testing it, so a weapon without an entry
        // still needs a table here.
        e.record = makeTable();
        return e;
    }
    e.record = record;
    e.level = std::max<int64_t>(0, record.get(1).toInt(0));
    // A missing or zero wash level becomes 1, the first row of the recast table. There is no upper
    // limit here; recastQualities deals with levels above the table.
    e.washLevel = std::max<int64_t>(1, record.get(2).toInt(1));
    e.washExp = record.get(3).toInt(0);
    e.wearer = record.get(4).toInt(0);
    return e;
}

std::string attrLabel(const Value& attrId) {
    const auto name = attrName(attrId);
    return name ? langtool::getStr(Value(std::string(*name))) : std::string();
}

std::string attrSuffix(const Value& attrId) {
    return percentFormat(attrId).empty() ? std::string() : std::string("%");
}

std::string attrValueText(const Value& attrId, const Value& value) {
    // A value that is not a number shows as 0. The number becomes text before it goes into a
    // percent format, so both kinds of attribute show the same digits.
    const std::string number = numberToText(value.isNumber() ? value : Value(int64_t{0}));
    const std::string_view format = percentFormat(attrId);
    return format.empty() ? number : formatText(format, number);
}

std::optional<std::string> attrText(const Value& attrId, const Value& value) {
    if (!attrName(attrId)) return std::nullopt;
    return attrLabel(attrId) + " +" + attrValueText(attrId, value);
}

std::string figureName(const Value& weaponId) {
    // The name serves as folder and as file: id 12001 looks for
    // "res/spine/weapon/weapon_12001/weapon_12001.astc". Only the picture is looked up, not the
    // skeleton.
    const std::string own = "weapon_" + textOrNumberText(weaponId);
    if (engine::ResourceManifest::instance().hasPicture(formatText(kFigurePicture, own, own)))
        return own;
    return std::string(kFallbackFigure);
}

std::string figurePath(std::string_view format, std::string_view name) {
    return formatText(format, name, name);
}

SecondaryLines secondaryLines(const Value& row, const Entry& entry) {
    SecondaryLines lines;
    const Value held = entry.record.get(5);
    const Value pending = entry.record.get(6);
    const int64_t maxLevel = row.getInt("maxLevel", 0);
    for (int n = 1; n <= kMaxSecAttr; ++n) {
        SecondaryLine& line = lines[n - 1];
        const Value open = row.get(fmt::format("attrOpenLevel{}", n));
        line.openLevel = open.toInt(0);
        line.fixed = n == 2 && row.get("attr2").toNumber(0) > 0;
        const Value triple = held.isTable() ? held.get(n) : Value();
        // A line opens only when its level is reached and its triple is complete. With open level
        // 20, weapon level 25 and no triple, it falls through to the next branch and counts as
        // Locked if maxLevel is at least 20, else it stays Absent.
        if (open.isNumber() && line.openLevel <= entry.level && numbers(triple, 3)) {
            line.state = LineState::Open;
            line.attr = triple.get(1);
            line.value = triple.get(2);
            line.ceiling = triple.get(3);
            const Value result = pending.isTable() ? pending.get(n - 1) : Value();
            if (numbers(result, 2)) line.pending = Pending{result.get(1), result.get(2)};
        } else if (open.isNumber() && maxLevel >= line.openLevel) {
            line.state = LineState::Locked;
            if (line.fixed) line.attr = row.get("attr2");
        }
    }
    return lines;
}

int shownLineCount(const SecondaryLines& lines) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const SecondaryLine& l) {
        return l.state != LineState::Absent;
    }));
}

// Looks only at whether the table is empty. It can therefore be true while secondaryLines, which
// wants number pairs on open lines, reports no pending result.
bool hasPending(const Entry& entry) {
    const Value pending = entry.record.get(6);
    const Table* t = pending.tablePtr();
    return t && !t->empty();
}

ChooseGroups chooseGroups(const Value& weapons, const Value& weaponTable) {
    ChooseGroups groups;
    const Table* t = weapons.tablePtr();
    if (!t || !weaponTable.isTable()) return groups;
    t->forEach([&](const Value& key, const Value&) {
        const std::optional<double> id = numberOrNumericText(key);
        // Keys may be numbers or numeric text; one with a fraction, such as 12.5, is no id and is
        // skipped.
        if (!id || *id != static_cast<double>(static_cast<int64_t>(*id))) return;
        const Value row = weaponTable.get(static_cast<int64_t>(*id));
        if (!row.isTable()) return;
        // Grade 14 gives group 1 and grade 17 gives group 4. A row without a grade gives -13 and
        // is dropped by the range test.
        const int64_t group = row.getInt("weaponQualification", 0) - kGroupGradeBase;
        if (group < 1 || group > kChooseGroups) return;
        groups[group - 1].push_back(static_cast<int64_t>(*id));
    });
    for (auto& g : groups) {
        // The number 12001 and the text "12001" yield the same id. std::unique removes only
        // neighbouring duplicates, so the sort must come first.
        std::sort(g.begin(), g.end());
        g.erase(std::unique(g.begin(), g.end()), g.end());
    }
    return groups;
}

std::optional<int64_t> firstChosen(const ChooseGroups& groups) {
    // Groups are sorted, so the front of a group is its lowest id.
    for (int g = kChooseGroups; g >= 1; --g)
        if (!groups[g - 1].empty()) return groups[g - 1].front();
    return std::nullopt;
}

bool hasLevelField(const Entry& entry) {
    return !entry.record.get(1).isNil();
}

std::array<std::optional<MainLine>, kMaxMainAttr> mainLines(const Value& row, const Entry& entry,
                                                            const Value& levelAttrs) {
    std::array<std::optional<MainLine>, kMaxMainAttr> out;
    const bool levelled = hasLevelField(entry);
    for (int n = 1; n <= kMaxMainAttr; ++n) {
        const Value attr = row.get(fmt::format("baseAttrId{}", n));
        const auto name = attrName(attr);
        if (!name) continue;
        const Value value = levelled ? Value(levelAttrs.getNumber(std::string(*name), 0))
                                     : row.get(fmt::format("baseAttrNum{}", n));
        out[n - 1] = MainLine{attr, value.isNumber() ? value : Value(int64_t{0})};
    }
    return out;
}

std::vector<int64_t> cycleList(const Value& weaponTable) {
    std::vector<std::pair<int64_t, int64_t>> keyed;
    if (const Table* t = weaponTable.tablePtr())
        t->forEach([&](const Value& id, const Value& row) {
            if (!id.isIntegral() || !row.isTable() || row.getInt("hide", 0) == 1) return;
            keyed.emplace_back(row.getInt("weaponQualification", 0), id.asInt());
        });
    // Pairs compare by grade first and id second: (14, 12002), (13, 13001), (14, 12001) come out
    // as 13001, 12001, 12002.
    std::sort(keyed.begin(), keyed.end());
    std::vector<int64_t> out;
    out.reserve(keyed.size());
    for (const auto& [grade, id] : keyed)
        out.push_back(id);
    return out;
}

// The result 0 also stands for "not found" and for an empty list, so a caller must check the size
// before indexing with it.
size_t cycleIndex(const std::vector<int64_t>& list, int64_t weaponId) {
    const auto it = std::find(list.begin(), list.end(), weaponId);
    return it == list.end() ? 0 : static_cast<size_t>(it - list.begin());
}

size_t stepIndex(size_t index, size_t size, int delta) {
    if (size == 0) return 0;
    const auto n = static_cast<int64_t>(size);
    // The remainder of a negative number is negative in C++, hence the added n: index 0, delta -1
    // and size 5 give -1, then 4. The signed cast keeps 0 - 1 from wrapping to a huge unsigned
    // value.
    return static_cast<size_t>(((static_cast<int64_t>(index) + delta) % n + n) % n);
}

std::vector<Material> materials(const Value& strengthenRow, const Value& chipItem) {
    std::vector<Material> out;
    if (!strengthenRow.isTable()) return out;
    for (int n = 1; n <= 3; ++n) {
        const Value id = strengthenRow.get(fmt::format("itemId{}", n));
        const Value count = strengthenRow.get(fmt::format("itemNum{}", n));
        // A count of 0 is kept here, whereas the chips below are listed only when their count is
        // above 0.
        if (id.isNumber() && count.isNumber()) out.push_back({id, count.toNumber()});
    }
    const Value chips = strengthenRow.get("chipNum");
    if (chips.toNumber(0) > 0 && chipItem.isNumber()) out.push_back({chipItem, chips.toNumber()});
    return out;
}

std::optional<ShownSkill> shownSkill(const Value& skillLevels, int64_t weaponLevel) {
    const Table* t = skillLevels.tablePtr();
    if (!t || t->empty()) return std::nullopt;
    ShownSkill s;
    s.level = config::weaponSkillLevel(skillLevels, weaponLevel);
    // The level stays 0 when no skill level is reached, though the row comes from level 1, so the
    // caller can still tell the two cases apart.
    s.row = skillLevels.get(s.level > 0 ? s.level : 1);
    if (!s.row.isTable()) return std::nullopt;
    return s;
}

std::string skillIconPath(const Value& icon) {
    std::string name = textOrNumberText(icon);
    // The path format adds the extension itself, so "fire" and "fire.astc" both end as
    // "res/img/skill_icon/fire.astc".
    if (name.size() >= kAstc.size() && name.ends_with(kAstc))
        name.resize(name.size() - kAstc.size());
    return formatText(kSkillIconPath, name);
}

std::pair<int64_t, int64_t> recastQualities(int64_t washLevel) {
    // The table is indexed from 0: wash level 4 reads index 3, {3, 5}. Levels such as 0 or 7 must
    // not reach the array.
    if (washLevel < 1 || washLevel > static_cast<int64_t>(std::size(kRecastQualities)))
        return {1, 1};
    return kRecastQualities[washLevel - 1];
}

int64_t recastCost(const Value& row, int selected) {
    const Value cost = row.get("washCost");
    return cost.isNumber() ? selected * cost.toInt() : 0;
}

RecastCheck checkRecast(int visible, int selected, int64_t cost, int64_t owned) {
    // The order matters: with nothing selected the cost is 0 too, so testing the cost first would
    // report missing stones instead of a missing choice.
    if (visible == 0) return RecastCheck::NoLine;
    if (selected == 0) return RecastCheck::NoneChosen;
    // A cost of 0, which recastCost gives for an unusable washCost, is refused even if the player
    // owns stones.
    if (cost <= 0 || cost > owned) return RecastCheck::ShortOfStones;
    return RecastCheck::Send;
}

std::vector<int64_t> attrIds(const std::array<bool, kMaxSecAttr>& visible,
                             const std::array<bool, kMaxSecAttr>& selected) {
    std::vector<int64_t> out;
    for (int n = 0; n < kMaxSecAttr; ++n)
        if (visible[n] && selected[n]) out.push_back(n);
    return out;
}

}  // namespace weapon
