/*
 * Checks the constant tables while compiling and defines the few functions that work on them at
 * run time. A changed entry count or a repeated key stops the build, so adding a row to a counted
 * table means updating its number here.
 */
#include "def/game_def.h"

namespace game {

using def::uniqueKeys;

// ATTR_NUM is the reversed table, so its unique keys prove that no two attributes share a number.
static_assert(ATTR_TYPE.size() == 39 && uniqueKeys(ATTR_TYPE) && uniqueKeys(ATTR_NUM));
// The two names beyond the 39 of ATTR_TYPE are dmg2Mp and staggerTime.
static_assert(ATTRS.size() == 41 && uniqueKeys(ATTRS));
static_assert(ITEM_TYPE.size() == 30 && uniqueKeys(ITEM_TYPE) &&
              uniqueKeys(def::reverse(ITEM_TYPE)));
static_assert(GENERIC_CURRENCY_TYPES.size() == 30 && uniqueKeys(GENERIC_CURRENCY_TYPES));
static_assert(DUNGEON_TYPE_NAME.size() == 21 && uniqueKeys(DUNGEON_TYPE_NAME) &&
              uniqueKeys(DUNGEON_TYPE));
static_assert(RANK_TYPE.size() == 21 && uniqueKeys(RANK_TYPE));
static_assert(RED_DOT_TYPE.size() == 35 && uniqueKeys(RED_DOT_TYPE) &&
              uniqueKeys(def::reverse(RED_DOT_TYPE)));
static_assert(Price_ID.size() == 36 && uniqueKeys(Price_ID) && uniqueKeys(def::reverse(Price_ID)));
static_assert(uniqueKeys(BATTLE_STATE_ID_HASH) && uniqueKeys(COMBO_NAME));

std::span<const Point> BattleSceneSettings::list(std::string_view name) const {
    const std::pair<std::string_view, std::span<const Point>> lists[] = {
        {"lStartPosChosenTb", lStartPosChosenTb},
        {"rStartPosChosenTb", rStartPosChosenTb},
        {"lRun2PosChosenTb", lRun2PosChosenTb},
        {"rRun2PosChosenTb", rRun2PosChosenTb},
        {"lStartPosTb", lStartPosTb},
        {"rStartPosTb", rStartPosTb},
        {"lRun2PosTb", lRun2PosTb},
        {"rRun2PosTb", rRun2PosTb},
        {"lStartPosTb2", lStartPosTb2},
        {"rStartPosTb2", rStartPosTb2},
        {"lRun2PosTb2", lRun2PosTb2},
        {"rRun2PosTb2", rRun2PosTb2},
    };
    for (const auto& [n, l] : lists) {
        // The span points into this object's arrays and is valid only as long as the object.
        if (n == name) return l;
    }
    return {};
}

Value defaultAttrs() {
    Value out = makeTable();
    for (const auto& [name, rule] : ATTRS) {
        double v = rule.min.value_or(0);
        // A whole minimum is stored as an integer, so 0.0 becomes 0, while 0.5 would stay a
        // double.
        out.set(name, v == static_cast<int64_t>(v) ? Value(static_cast<int64_t>(v)) : Value(v));
    }
    return out;
}

Value genericCurrencyKey(int64_t id) {
    std::optional<std::string_view> field = GENERIC_CURRENCY_TYPES.find(id);
    if (!field) return {};
    if (field->empty()) return Value(id);
    return Value(*field);
}

void reset() {
    IS_IN_BATTLE = false;
    // Assigning {} brings back the member defaults, so a switch added to BattleUiShow is reset
    // too.
    BATTLE_UI_SHOW = {};
}

}  // namespace game
