#pragma once
// The weapon screens' readings of their data, without nodes: a weapon's entry (record 20), the
// attribute text, the figure, the secondary lines with their pending results, the order the
// weapon screen steps through, the forge materials, the skill shown, the recast's quality range
// and cost, and the lines a recast sends.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/value.h"

namespace weapon {

inline constexpr int kMaxMainAttr = 3;
inline constexpr int kMaxSecAttr = 5;
inline constexpr int64_t kWashStone = 657;
inline constexpr std::string_view kFallbackFigure = "weapon_11011";

// The fields of one weapon entry. A value that is not a record counts as no entry (level 0).
struct Entry {
    Value record;           // an empty table without an entry
    int64_t level = 0;      // field 1
    int64_t washLevel = 1;  // field 2, at least 1
    int64_t washExp = 0;    // field 3
    int64_t wearer = 0;     // field 4
};
Entry entryOf(const Value& weapons, const Value& weaponId);

// The attribute's label text ("attack" names its own string row), its "%" suffix when the
// attribute is a percentage, and the line "label +value%". Values show as stored.
std::string attrLabel(const Value& attrId);
std::string attrSuffix(const Value& attrId);
std::string attrValueText(const Value& attrId, const Value& value);
// Nothing for an attribute number that names no attribute.
std::optional<std::string> attrText(const Value& attrId, const Value& value);

// The weapon's figure name: its own "weapon_<id>" when its picture ships, else the fallback.
std::string figureName(const Value& weaponId);
// The skeleton path of a figure name under the folder format ("res/spine/weapon/%s/%s.skel").
std::string figurePath(std::string_view format, std::string_view name);

// One secondary line of the shown weapon.
enum class LineState { Open, Locked, Absent };
struct Pending {
    Value attr;
    Value value;
};
struct SecondaryLine {
    LineState state = LineState::Absent;
    int64_t openLevel = 0;
    bool fixed = false;  // line 2 of a weapon whose `attr2` is above 0
    Value attr;          // open: the line's attribute; locked fixed line: `attr2`
    Value value;
    Value ceiling;
    std::optional<Pending> pending;  // field 6 at the line number minus one
};
using SecondaryLines = std::array<SecondaryLine, kMaxSecAttr>;
// Field 5 lines that are not number triples, and field 6 results that are not number pairs,
// count as missing.
SecondaryLines secondaryLines(const Value& row, const Entry& entry);
// Open and locked lines.
int shownLineCount(const SecondaryLines& lines);
// Whether field 6 holds anything.
bool hasPending(const Entry& entry);

// The weapon choice's groups: group n (1 to 4) holds the weapons of the record whose design row
// has quality grade 13 + n, in ascending id. Hidden weapons are listed; entries without a row
// (or with a key that is no id) are not.
inline constexpr int kChooseGroups = 4;
inline constexpr int64_t kGroupGradeBase = 13;
using ChooseGroups = std::array<std::vector<int64_t>, kChooseGroups>;
ChooseGroups chooseGroups(const Value& weapons, const Value& weaponTable);
// The first weapon of the highest group that holds one.
std::optional<int64_t> firstChosen(const ChooseGroups& groups);

// Whether the entry holds field 1: the weapon then stands in its forged pose and its main values
// come from `weapon_attr` at its level.
bool hasLevelField(const Entry& entry);
// A main line of the choice's detail: with field 1 the value of `levelAttrs` (the `weapon_attr`
// record of the weapon at its level, by attribute name), else the row's `baseAttrNum<n>`.
// Nothing for a line whose attribute is absent or names no attribute.
struct MainLine {
    Value attr;
    Value value;
};
std::array<std::optional<MainLine>, kMaxMainAttr> mainLines(const Value& row, const Entry& entry,
                                                            const Value& levelAttrs);

// Every weapon with a design row whose `hide` is not 1, by qualification then id.
std::vector<int64_t> cycleList(const Value& weaponTable);
// The index of the weapon in the list; 0 when it is not there.
size_t cycleIndex(const std::vector<int64_t>& list, int64_t weaponId);
// One step back (-1) or on (+1), wrapping at both ends.
size_t stepIndex(size_t index, size_t size, int delta);

// A material of a strengthen row: `itemId1` to `itemId3`, then the chip item with `chipNum`.
// An entry without an id or a count is left out.
struct Material {
    Value itemId;
    double count = 0;
};
std::vector<Material> materials(const Value& strengthenRow, const Value& chipItem);

// The skill level the weapon has and the row shown for it (the level-1 row below the first).
struct ShownSkill {
    int64_t level = 0;
    Value row;
};
std::optional<ShownSkill> shownSkill(const Value& skillLevels, int64_t weaponLevel);
// The icon path of a skill row's `icon`: ".astc" is added only to a bare name.
std::string skillIconPath(const Value& icon);

// The lowest and highest quality a recast at the wash level can give; {1, 1} off the table.
std::pair<int64_t, int64_t> recastQualities(int64_t washLevel);
// The count of item 657 a recast of that many lines asks; a `washCost` that is not a number
// counts 0.
int64_t recastCost(const Value& row, int selected);

// Why the recast button does not send, in the order the checks run.
enum class RecastCheck { Send, NoLine, NoneChosen, ShortOfStones };
RecastCheck checkRecast(int visible, int selected, int64_t cost, int64_t owned);
// The line numbers minus one of the lines whose checkbox is visible and selected.
std::vector<int64_t> attrIds(const std::array<bool, kMaxSecAttr>& visible,
                             const std::array<bool, kMaxSecAttr>& selected);

}  // namespace weapon
