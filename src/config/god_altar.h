#pragma once
// Altar rules over the gods record (numbered module 13, `god`: god id -> {level, attribute
// levels, respec count}) and the tables `jisi` and `jisi_skill`: the state of one god, the action
// its button offers, the spar pips of an attribute, the respec count and the value texts.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "base/value.h"

namespace config {

// The god tables in the shapes of the derived lookups.
struct GodTables {
    Value jisi;       // god id -> god level -> `jisi` row
    Value jisiSkill;  // attribute id -> attribute level -> `jisi_skill` row
};

inline constexpr int64_t kGodAttrCount = 5;
// The attribute levels one god level adds to each cap: the pips of an attribute node.
inline constexpr int64_t kGodPipCount = 5;

struct GodAttr {
    Value id;             // the attribute id of the slot's pair
    int64_t attrMax = 0;  // the cap at the reference level
    int64_t attrLv = 0;
    bool isEnough = false;  // attrLv >= attrMax
};

struct GodState {
    int64_t godLv = 0;
    int64_t resetTimes = 0;
    bool isActive = false;
    bool canActive = false;
    bool isMax = false;
    // By slot 1 to 5 (index 0 to 4); empty where the reference row has no pair for the slot.
    std::array<std::optional<GodAttr>, kGodAttrCount> attr;
    bool canUp = false;
};

// The state of one god from the record's `god` map. The reference level is the god's level, 1
// for a god that is not active. Nothing when the map is not a table or the id is nil.
std::optional<GodState> currGodDataHandler(const Value& gods, const Value& godId,
                                           const GodTables& tables);

enum class GodAction { None, Activate, Break };
// What the action button offers, in the order: no state or at the top level, nothing to do,
// activation, breakthrough.
GodAction godAction(const std::optional<GodState>& state);
// Whether the offered action can be taken: an activation needs spar above 0 (its cost row is not
// compared); a breakthrough checks nothing.
bool godActionAvailable(GodAction action, double sparCount);

// The levels an attribute gained within the god's current level, 0 to kGodPipCount.
int64_t godAttrPips(const GodAttr& attr);

// The attribute's row at its level; at level 0 a copy of the level 1 row with `upValue` 0 and
// `level` 0; nil without a row.
Value godAttrRow(const GodTables& tables, const GodAttr& attr);
// The attribute's row at a level (nil without one).
Value godAttrRowAt(const GodTables& tables, const Value& attrId, int64_t level);

// The spar a respec is counted from: one for the activation and one per attribute level.
int64_t godRespecCount(const GodState& state);

// The integer part of a fraction as a percentage, after rounding value x 100 to six decimals,
// so that 2.3 gives 230 and 0.125 gives 12.
int64_t godPercent(double fraction);
// The god skill's value at a level: `upValue` x level, as "%d%%" for `valueType` 2, else the
// number as it is.
std::string godSkillValueText(const Value& skillRow, int64_t level);
// An attribute bonus line: "+" and the row's `upValue`, or "+%d%%" for `valueType` 2.
std::string godAttrBonusText(const Value& attrRow);

}  // namespace config
