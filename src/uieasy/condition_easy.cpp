/*
 * Compares the cost row of a weapon's strengthening step with what the player holds, silver first,
 * then chips, then items, and stops at the first shortage, whose name becomes the reason. The same
 * check is put in the function table for callers that pass loose values.
 */
#include "uieasy/condition_easy.h"

#include "config/tsv.h"
#include "uieasy/currency_easy.h"
#include "uieasy/host.h"
#include "uieasy/member_args.h"
#include "utils/easy/config.h"

namespace uieasy {

namespace {

constexpr int64_t kSilver = 10001;

}  // namespace

StrengthenCheck checkWeaponStrengthen(const Value& weaponId, const Value& level) {
    // A nil level reads row 0; with no config loaded the row is nil.
    const Value row = alterConfigs ? alterConfigs->weapon_strengthen.get(weaponId).get(
                                         level.isNil() ? Value(int64_t{0}) : level)
                                   : Value();
    if (getCurrencyCount(Value(kSilver)) < row.getNumber("silver")) return {false, "silver"};
    const double chips = row.getNumber("chipNum");
    if (chips > 0) {
        // The chip is found in two steps: weapon row to weaponItemId, then that item's attribute1.
        const Value weaponItem = tsv::commonRow("weapon", weaponId).get("weaponItemId");
        const Value chip = tsv::commonRow("item", weaponItem).get("attribute1");
        if (ownedItemCount(chip) < chips) return {false, "chip"};
    }
    for (int n = 1; n <= 3; ++n) {
        const Value id = row.get("itemId" + std::to_string(n));
        if (!id.isNil() && ownedItemCount(id) < row.getNumber("itemNum" + std::to_string(n)))
            return {false, "item"};
    }
    return {};
}

void addConditionEasy(Table& table) {
    table.setFunction("condition_easy", "checkWeaponStrengthen", [](Args args) {
        const StrengthenCheck c = checkWeaponStrengthen(margs::at(args, 0), margs::at(args, 1));
        return c.ok ? makeList({true}) : makeList({false, c.reason});
    });
}

}  // namespace uieasy
