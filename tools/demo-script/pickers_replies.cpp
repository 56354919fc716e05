/*
 * Prepares the answers for putting a weapon on and taking it off, and the steps that drive the
 * weapon and trick pickers over them. The replies are derived from the login data given, so the
 * login's weapons and power have to be complete before addPickersReplies runs. Each accepted reply
 * carries the new state of the weapon entries it touches, and the drive checks that the screens
 * follow it.
 */
#include "pickers_replies.h"

#include <string>

#include "reply_helpers.h"

namespace demo {
namespace {

constexpr int64_t kHero = 1;
// Also the tile the drive taps, which is written there as tile_2; change both together.
constexpr int64_t kWornWeapon = 2;
constexpr int64_t kPowerGain = 500;

// A weapon entry of the login with field 4 set; the merge replaces an entry whole.
Value wornBy(const Value& weapons, int64_t id, int64_t hero) {
    // The copy keeps the login data unchanged, since a Value shares its table and the set below
    // would otherwise alter the login's own entry.
    Value entry = weapons.get(std::to_string(id)).deepCopy();
    if (!entry.isTable()) entry = makeTable();
    // As an entry is replaced whole, fields 1 to 3 must be present: a weapon the login lacks
    // becomes 0, 0, 0 and the hero, while fields already there keep their values.
    for (int64_t field = 1; field <= 3; ++field)
        if (entry.get(field).isNil()) entry.set(field, 0);
    entry.set(4, hero);
    return entry;
}

}  // namespace

void addPickersReplies(const Value& actions, const Value& loginData) {
    const Value store = loginData.get("autoStore");
    const Value weapons = store.get("3").get("20");
    const double cp = store.get("0").getNumber("cp", 0);
    const std::string worn = std::to_string(kWornWeapon);
    // Weapon 1 goes back to hero 0, nobody, in the same reply, so hero 1 does not end up with two.
    // The power is sent as the new total and not as a gain: a login cp of 1000 would give 1500.
    Value wear =
        makeMap({{"3", makeMap({{"20", makeMap({{worn, wornBy(weapons, kWornWeapon, kHero)},
                                                {"1", wornBy(weapons, 1, 0)}})}})},
                 {"0", makeMap({{"cp", cp + kPowerGain}})}});
    // The refusal has no condition, so it stands last as the answer for requests that match
    // nothing before it.
    actions.set(
        "weapon/wear",
        makeList({when(makeMap({{"weaponId", kWornWeapon}, {"heroId", kHero}}), okStore(wear)),
                  refused("weapon request refused")}));
    Value unWear = makeTable();
    // Both elements must have one type for the list to be deduced, hence int64_t{1} instead of a
    // plain 1.
    for (int64_t id : {kWornWeapon, int64_t{1}})
        unWear.asTable().append(when(
            makeMap({{"weaponId", id}}),
            okStore(makeMap({{"3", makeMap({{"20", makeMap({{std::to_string(id),
                                                             wornBy(weapons, id, 0)}})}})}}))));
    unWear.asTable().append(refused("weapon request refused"));
    actions.set("weapon/unWear", unWear);
}

// Wearing closes the weapon choice by itself, so the drive checks it hidden and opens it again;
// taking off leaves it open, so that part ends with a tap beside it. The wait for btn_wear after
// the take-off shows that the reply was applied before the holder's panel is checked.
Value pickersDrive() {
    constexpr const char* kHub = "city.card.card_info.card_info";
    constexpr const char* kChoose = "city.weapon.weapon_choose";
    constexpr const char* kSelect = "common.select_heros.select_heros";
    constexpr const char* kTricks = "city.trick.trick_select";
    const std::string hub = std::string(kHub) + "/";
    const std::string choose = std::string(kChoose) + "/";
    const std::string weaponTab = hub + "city.card.card_info.card_info_1/city.card.card_weapon";
    const std::string tricks = std::string(kTricks) + "/";
    auto step = [](const char* kind, const std::string& path) { return makeMap({{kind, path}}); };
    auto hidden = [](const std::string& path) {
        return makeMap({{"expect", path}, {"visible", false}});
    };
    return makeList({
        step("wait", "city.view/btn_wujiang"),
        makeMap({{"open", kHub}, {"args", makeList({makeList({kHero}), 1})}}),
        step("wait", hub + "btn_end"),
        // The choice opens on weapon 3, the first of the highest group, worn by nobody.
        makeMap({{"open", kChoose}, {"args", makeList({kHero})}}),
        step("wait", choose + "panel_detail/btn_wear"),
        step("tap", choose + "tile_2"),
        step("wait", choose + "panel_detail/btn_wear"),
        step("tap", choose + "panel_detail/btn_wear"),
        hidden(kChoose),
        // The hub redrew: its weapon tab shows weapon 2 on hero 1.
        step("tap", hub + "node_btlist/btn_shenbing"),
        step("wait", weaponTab + "/panel_weapon/btn_remove"),
        makeMap({{"open", kChoose}, {"args", makeList({kHero})}}),
        step("wait", choose + "tile_2"),
        step("tap", choose + "tile_2"),
        step("wait", choose + "panel_detail/btn_unwear"),
        makeMap({{"expect", choose + "tile_2/lab_holder"}, {"text", "Ironwall Guard"}}),
        step("tap", choose + "panel_detail/btn_unwear"),
        step("wait", choose + "panel_detail/btn_wear"),
        hidden(choose + "tile_2/panel_holder"),
        step("tapOutside", kChoose),
        hidden(kChoose),
        step("tap", hub + "btn_end"),
        hidden(kHub),
        // The trick selection over the hero selection: trick 1 carried, trick 3 equipped.
        makeMap({{"open", kSelect}, {"args", makeList({10101, makeMap({{"fight", true}})})}}),
        step("wait", std::string(kSelect) + "/btn_fire"),
        makeMap({{"open", kTricks}, {"args", makeList({1})}}),
        step("wait", tricks + "panel_board/btn_unload"),
        step("tap", tricks + "cell_3"),
        step("wait", tricks + "panel_board/btn_equip"),
        step("tap", tricks + "panel_board/btn_equip"),
        hidden(kTricks),
        step("wait", std::string(kSelect) + "/panel_bottom/node_trick"),
        step("wait", std::string(kSelect) + "/panel_bottom/node_trick/node_stars/spStar5"),
    });
}

}  // namespace demo
