/*
 * Prepares hero 1 for a tour of its detail tabs, from skins and bonds to training, treasures and
 * weapon: starting records in the login, answers to the tabs' requests, and the UI steps. Several
 * replies copy the hero out of `loginData` when they are built, so they send back what the login
 * holds at that moment. Changes of cp and silver also count from the login's values, not from one
 * reply to the next. The treasure answer joins a list that must already be in `actions`, so the
 * gear's replies have to be added first.
 */
#include "hero_tabs_replies.h"

#include <string>

#include "reply_helpers.h"

namespace demo {
namespace {

constexpr int64_t kHero = 1;
constexpr int64_t kWornSkin = 8014;
constexpr int64_t kHeldSkin = 8011;
// The three slots are positions in the hero's list: the worn skin, the bond levels and the saved
// training result.
constexpr int64_t kSkinSlot = 13;
constexpr int64_t kBondSlot = 10;
constexpr int64_t kTrainedSlot = 11;
constexpr int64_t kWeapon = 3;

// Hero 1's array as the login sends it with one slot changed.
Value heroWith(const Value& loginData, int64_t slot, const Value& value) {
    // The copy keeps reply and login apart: a table is shared between Values, so setting the slot
    // on the original would change the hero the login sends.
    Value hero = loginData.get("autoStore").get("2").get(std::to_string(kHero)).deepCopy();
    if (hero.isTable()) hero.set(slot, value);
    return makeMap({{"2", makeMap({{std::to_string(kHero), hero}})}});
}

// Skin 0 means that none is worn, which is how the unWear reply uses it.
Value heroWearing(const Value& loginData, int64_t skin) {
    return heroWith(loginData, kSkinSlot, Value(skin));
}

// Numbers the values with string keys from "0", unlike `makeList`, which counts from 1: {3, 0, -2,
// 1, 0} becomes "0": 3, "1": 0, "2": -2, "3": 1, "4": 0. The pending training results in record 46
// take this form.
Value changes(std::initializer_list<int64_t> c) {
    Value v = makeTable();
    int64_t k = 0;
    for (int64_t x : c)
        v.set(std::to_string(k++), x);
    return v;
}

// Weapon 3 at level 12 with two secondary lines, worn by that hero.
Value weapon(int64_t hero) {
    // The fourth entry is the wearer: hero 1 in the login, 0 once the weapon is off. Building both
    // from here keeps the level and the secondary lines the same.
    return makeMap({{std::to_string(kWeapon),
                     makeList({12, 0, 0, hero,
                               makeList({makeList({4, 120, 500}), makeList({5, 30, 100})})})}});
}

}  // namespace

void addHeroTabsVeteran(const Value& loginData) {
    const Value store = loginData.get("autoStore");
    // `hero` shares its table with the login, so the set takes effect there. A login without hero
    // 1 is left as it is.
    if (Value hero = store.get("2").get(std::to_string(kHero)); hero.isTable())
        hero.set(kSkinSlot, kWornSkin);
    // Replaces the whole record, so 8014 is the only active skin and 8011 is left for the drive to
    // activate. Records 0, 1 and 3 of the store are used without a check and must exist by now.
    store.get("3").set("24", makeMap({{std::to_string(kWornSkin), 1}}));
    if (Value hero = store.get("2").get(std::to_string(kHero)); hero.isTable())
        hero.set(kBondSlot, makeMap({{"101", 2}}));
    // Bond 101's partners, heroes 4 and 7, stand at the third star its next level asks.
    if (Value partner = store.get("2").get("4"); partner.isTable()) {
        // Only hero 4 is written here; hero 7 stays as the login has it.
        partner.set(2, 3);
        partner.set(3, 0);
    }
    // A result not yet saved, with a loss of 2 as its third value, so the training tab opens with
    // the retrain and save buttons and not with the train button.
    store.get("3").set("46", makeMap({{std::to_string(kHero), changes({3, 0, -2, 1, 0})}}));
    store.get("3").set("20", weapon(kHero));
    store.get("1").set("18013", 80);
    const Value player = store.get("0");
    // The bond reply takes 100000 off the login's silver, which must not fall below zero: 40000 is
    // raised to 500000 and ends at 400000, while exactly 100000 is kept and ends at 0.
    if (player.getNumber("silver", 0) < 100000) player.set("silver", 500000);
}

void addHeroTabsReplies(const Value& actions, const Value& loginData) {
    // Marks the skin active in record 24 and sets its item in the bag to 0. The two "8011" keys
    // repeat `kHeldSkin`, so they must change with it.
    actions.set("skin/active",
                makeList({when(makeMap({{"skinId", kHeldSkin}}),
                               okStore(makeMap({{"3", makeMap({{"24", makeMap({{"8011", 1}})}})},
                                                {"1", makeMap({{"8011", 0}})}}))),
                          makeMap({{"code", 5}, {"message", "this skin is not held"}})}));
    // Both skins have a case, so the hero can change back to 8014 as well; no refusal closes this
    // list.
    actions.set(
        "skin/wear",
        makeList(
            {when(makeMap({{"skinId", kHeldSkin}}), okStore(heroWearing(loginData, kHeldSkin))),
             when(makeMap({{"skinId", kWornSkin}}), okStore(heroWearing(loginData, kWornSkin)))}));
    actions.set("skin/unWear", okStore(heroWearing(loginData, 0)));

    const Value player = loginData.get("autoStore").get("0");
    const double cp = player.getNumber("cp", 0);
    const double silver = player.getNumber("silver", 0);
    // Bond 101 goes from level 2 to 3. The player's part is then added to the same merge, so the
    // cost in silver and the gain of 300 cp arrive together with the new level.
    Value bonded = heroWith(loginData, kBondSlot, makeMap({{"101", 3}}));
    bonded.set("0", makeMap({{"cp", cp + 300}, {"silver", silver - 100000}}));
    actions.set("heros/connectLevelUp", okStore(bonded));
    // Replaces the pending result by one without a loss. The reply has no condition, so either way
    // of training gets the same numbers.
    actions.set(
        "heros/culture",
        okStore(makeMap(
            {{"3", makeMap({{"46", makeMap({{std::to_string(kHero), changes({2, 1, 0, 0, 1})}})}})},
             {"1", makeMap({{"925", 0}})}})));
    // Saves the five numbers the retrain gave, here as a list in slot 11, so the two must be
    // changed together. Emptying the hero's entry in record 46 ends the pending state, and the
    // drive then finds the train button again.
    Value saved = heroWith(loginData, kTrainedSlot, makeList({2, 1, 0, 0, 1}));
    saved.set("3", makeMap({{"46", makeMap({{std::to_string(kHero), makeTable()}})}}));
    saved.set("0", makeMap({{"cp", cp + 120}}));
    actions.set("heros/cultureEnd", okStore(saved));
    Value removed =
        makeMap({{"3", makeMap({{"20", weapon(0)}})}, {"0", makeMap({{"cp", cp - 400}})}});
    actions.set("weapon/unWear", okStore(removed));
    // The first treasure of hero 1 comes off; the gear's replies refuse the next.
    if (Value unwear = actions.get("treasure/unWear"); unwear.isTable()) {
        // Index 1 puts this case ahead of the gear's own, so treasure 6 is matched before their
        // refusal. `unwear` shares its table with `actions`, so no set is needed afterwards.
        Value first = when(
            makeMap({{"treasureId", 6}}),
            okStore(
                makeMap({{"3", makeMap({{"22", makeMap({{"6", makeList({100, 40013, 0, 0,
                                                                        makeList({4})})}})}})}})));
        unwear.asTable().insertAt(1, first);
    }
}

Value heroTabsDrive() {
    constexpr const char* kHub = "city.card.card_info.card_info";
    // The tabs are views nested in the hub's panel, so their paths start with `panel`, while the
    // buttons that switch tabs start with `hub`.
    const std::string hub = std::string(kHub) + "/";
    const std::string panel = hub + "city.card.card_info.card_info_1/";
    const std::string detail = panel + "city.card.card_detail_star_skin.card_detail";
    const std::string skins = panel + "city.card.card_detail_star_skin.card_skin";
    const std::string bonds = panel + "city.card.card_jiban.card_jiban";
    const std::string training = panel + "city.card.card_peiyang.card_peiyang";
    const std::string treasures = panel + "city.card.card_baowu.card_baowu";
    // Hides the function `weapon` for the rest of this drive.
    const std::string weapon = panel + "city.card.card_weapon";
    auto step = [](const char* kind, const std::string& path) { return makeMap({{kind, path}}); };
    auto hidden = [](const std::string& path) {
        return makeMap({{"expect", path}, {"visible", false}});
    };
    // The same message box serves twice: first to confirm the bond's cost, later to show the
    // refusal that stops the taking off at the second treasure. By then one position is free, so
    // the wear-all button is expected back.
    return makeList({
        step("wait", "city.view/btn_wujiang"),
        makeMap({{"open", kHub}, {"args", makeList({makeList({kHero}), 1})}}),
        // Skins: 8014 worn; back through 8013 (makeable) and 8012 to 8011, activated and worn.
        step("wait", detail + "/node_btns/btn_skin"),
        step("tap", detail + "/node_btns/btn_skin"),
        step("wait", skins + "/panel_wear"),
        step("tap", skins + "/img_left_arrow"),
        step("wait", skins + "/panel_unwear/btn_xiangqing"),
        // The arrow takes one tap per guard interval.
        makeMap({{"frames", 45}}),
        step("tap", skins + "/img_left_arrow"),
        makeMap({{"frames", 45}}),
        step("tap", skins + "/img_left_arrow"),
        makeMap({{"frames", 45}}),
        makeMap({{"expect", skins + "/node_grade/lab_grade"}, {"text", "Fine"}}),
        step("tap", skins + "/panel_scroll"),
        step("wait", skins + "/panel_wear"),
        hidden(skins + "/panel_unwear"),
        // Bonds: bond 101 from level 2 to 3, after which it asks a fourth star.
        step("tap", hub + "btn_jiban"),
        step("wait", bonds + "/list_jiban/panel_item_101/btn_up"),
        step("tap", bonds + "/list_jiban/panel_item_101/btn_up"),
        step("wait", "common.message_box/btn_confirm"),
        step("tap", "common.message_box/btn_confirm"),
        hidden(bonds + "/list_jiban/panel_item_101/btn_up"),
        // Training: the pending result with a loss, trained again in the silver way, saved.
        step("tap", hub + "node_btlist/btn_peiyang"),
        step("wait", training + "/btn_retrain"),
        step("tap", training + "/node_way_2/cb_way"),
        step("tap", training + "/btn_retrain"),
        hidden(training + "/btn_retrain"),
        step("tap", training + "/btn_save"),
        step("wait", training + "/btn_train"),
        // Treasures: three worn; wear all fills position 4, take all off stops at the refusal.
        step("tap", hub + "node_btlist/btn_baowu"),
        step("wait", treasures + "/node_btns/btn_wear_all"),
        step("tap", treasures + "/node_btns/btn_wear_all"),
        step("wait", treasures + "/node_btns/btn_unload_all"),
        makeMap({{"frames", 40}}),
        step("tap", treasures + "/node_btns/btn_unload_all"),
        // The refusal's standard error panel.
        step("wait", "common.message_box/btn_confirm"),
        step("tap", "common.message_box/btn_confirm"),
        step("wait", treasures + "/node_btns/btn_wear_all"),
        // The weapon: weapon 3 taken off.
        step("tap", hub + "node_btlist/btn_shenbing"),
        step("wait", weapon + "/panel_weapon/btn_remove"),
        step("tap", weapon + "/panel_weapon/btn_remove"),
        step("wait", weapon + "/panel_none/btn_equip"),
        step("tap", hub + "btn_end"),
        hidden(kHub),
    });
}

}  // namespace demo
