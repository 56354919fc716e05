/*
 * Derives the altar's state, button and texts from a gods record and two lookup tables supplied by
 * the caller. currGodDataHandler comes first: godAction picks the button from its result,
 * godActionAvailable then judges that pick, and the pips, attribute rows and respec count work on
 * the attributes it filled in. Percentage texts go through godPercent.
 */
#include "config/god_altar.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/number.h"

namespace config {

namespace {

constexpr int64_t kPercentType = 2;

int64_t wholeOr0(const Value& v) {
    return v.isNumber() ? v.toInt() : 0;
}

// A slot's {attribute id, cap} pair of a `jisi` row; nothing when the cell is no pair.
std::optional<std::pair<Value, int64_t>> attrPair(const Value& row, int64_t slot) {
    const Value cell = row.get("attr" + std::to_string(slot));
    if (!cell.isTable()) return std::nullopt;
    const Value id = cell.get(int64_t{1});
    const Value cap = cell.get(int64_t{2});
    if (!id.isNumber() || !cap.isNumber()) return std::nullopt;
    return std::pair{id, cap.toInt()};
}

std::string plainNumber(double v) {
    return numberToText(v);
}

}  // namespace

std::optional<GodState> currGodDataHandler(const Value& gods, const Value& godId,
                                           const GodTables& tables) {
    if (!gods.isTable() || godId.isNil()) return std::nullopt;
    const Value entry = gods.get(godId);
    // A god missing from the record is no error: it yields an inactive state at level 0 that can
    // be activated.
    const bool listed = entry.isTable();
    GodState s;
    s.godLv = listed ? std::max<int64_t>(0, wholeOr0(entry.get(int64_t{1}))) : 0;
    s.resetTimes = listed ? std::max<int64_t>(0, wholeOr0(entry.get(int64_t{3}))) : 0;
    s.isActive = s.godLv > 0;
    s.canActive = !s.isActive;

    const Value levels = tables.jisi.get(godId);
    const int64_t reference = s.isActive ? s.godLv : 1;
    const Value row = levels.get(reference);
    // With rows for levels 1 to 10, a god at 10 is at the top. A god whose own row is missing does
    // not count as such.
    s.isMax = row.isTable() && !levels.get(reference + 1).isTable();

    const Value attrLevels = listed ? entry.get(int64_t{2}) : Value();
    // `all` starts true, so `any` is needed to keep a god without a single pair from counting as
    // ready.
    bool any = false, all = true;
    for (int64_t slot = 1; slot <= kGodAttrCount; ++slot) {
        const auto pair = attrPair(row, slot);
        if (!pair) continue;
        GodAttr a;
        a.id = pair->first;
        a.attrMax = pair->second;
        a.attrLv = attrLevels.isTable() ? std::max<int64_t>(0, wholeOr0(attrLevels.get(slot))) : 0;
        a.isEnough = a.attrLv >= a.attrMax;
        any = true;
        all = all && a.isEnough;
        s.attr[static_cast<size_t>(slot - 1)] = a;
    }
    // A slot without a pair neither blocks nor allows the breakthrough.
    s.canUp = any && all;
    return s;
}

GodAction godAction(const std::optional<GodState>& state) {
    // The top level is tested first, so filled attributes offer no breakthrough there.
    if (!state || state->isMax) return GodAction::None;
    if (!state->canActive && !state->canUp) return GodAction::None;
    return state->canActive ? GodAction::Activate : GodAction::Break;
}

bool godActionAvailable(GodAction action, double sparCount) {
    switch (action) {
        case GodAction::Activate:
            return sparCount > 0;
        case GodAction::Break:
            return true;
        case GodAction::None:
            break;
    }
    return false;
}

int64_t godAttrPips(const GodAttr& attr) {
    // With a cap of 15 the current god level covers attribute levels 11 to 15: level 12 shows 12 -
    // 10 = 2 pips, and level 10 or below shows none.
    return std::clamp<int64_t>(attr.attrLv - (attr.attrMax - kGodPipCount), 0, kGodPipCount);
}

Value godAttrRowAt(const GodTables& tables, const Value& attrId, int64_t level) {
    const Value row = tables.jisiSkill.get(attrId).get(level);
    return row.isTable() ? row : Value();
}

Value godAttrRow(const GodTables& tables, const GodAttr& attr) {
    if (attr.attrLv > 0) return godAttrRowAt(tables, attr.id, attr.attrLv);
    const Value first = godAttrRowAt(tables, attr.id, 1);
    if (first.isNil()) return first;
    // The zeros go into a copy so that the level 1 row in the table keeps its values.
    Value copy = first.deepCopy();
    copy.set("upValue", int64_t{0});
    copy.set("level", int64_t{0});
    return copy;
}

int64_t godRespecCount(const GodState& state) {
    // Attribute levels of 3 and 2 give 1 + 3 + 2 = 6.
    int64_t count = 1;
    for (const auto& a : state.attr)
        if (a) count += a->attrLv;
    return count;
}

int64_t godPercent(double fraction) {
    constexpr double kSixDecimals = 1e6;
    // Without this step binary fractions would lose a point: 0.29 x 100 comes out just under 29
    // and would truncate to 28.
    const double rounded = std::round(fraction * 100 * kSixDecimals) / kSixDecimals;
    return static_cast<int64_t>(std::trunc(rounded));
}

std::string godSkillValueText(const Value& skillRow, int64_t level) {
    // Multiplying before the percentage is truncated keeps the fractions of each level: 0.015 at
    // level 3 is 0.045 and shows 4%, not three times 1%.
    const double value = skillRow.getNumber("upValue") * static_cast<double>(level);
    if (skillRow.getInt("valueType") == kPercentType) return formatText("%d%%", godPercent(value));
    return plainNumber(value);
}

std::string godAttrBonusText(const Value& attrRow) {
    const double value = attrRow.getNumber("upValue");
    if (attrRow.getInt("valueType") == kPercentType) return formatText("+%d%%", godPercent(value));
    return "+" + plainNumber(value);
}

}  // namespace config
