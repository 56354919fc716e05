/*
 * Answers the requests for recasting a treasure, dismantling fragments and strengthening a hero's
 * treasures, and walks through the screens that send them. The replies are computed once from the
 * player's login values and hold new totals, with removed entries named separately under
 * autoStoreDel. The recast has to come before the dismantling, because the iron paid for the
 * fragments already counts the ones it returns.
 */
#include "workshop_replies.h"

#include <string>

#include "reply_helpers.h"

namespace demo {
namespace {

constexpr int64_t kHero = 1;
constexpr int64_t kRecast = 10;
// 170 + 60 + 1200 = 1430, the number the drive expects after quick select. The 17 is the stock of
// 50001 after the recast, 12 + 5, so changing either number there changes this sum too.
constexpr double kIron = 10 * 17 + 20 * 3 + 40 * 30;

// Positional entry: level first, then the treasure's id, then the hero wearing it.
Value treasure(int64_t id, int64_t level, int64_t hero) {
    return makeList({level, id, hero, 0, makeList({})});
}

}  // namespace

// The player's table must already be in loginData. Power, silver and iron are read once here, so
// later changes to the login values do not reach the replies.
void addWorkshopReplies(const Value& actions, const Value& loginData) {
    const Value player = loginData.get("autoStore").get("0");
    const double cp = player.getNumber("cp", 0);
    const double silver = player.getNumber("silver", 0);
    const double iron = player.getNumber("iron", 0);

    // The same gain appears twice: reward holds what was received (5 fragments, 22000 silver),
    // autoStore the totals afterwards. The 12 is the number of 50001 assumed to be owned before.
    // Entry 10 goes by being named under autoStoreDel, since the store part only sets values.
    Value recast =
        ok(makeMap({{"reward", makeMap({{"50001", 5}, {"10001", 22000}})},
                    {"autoStoreDel",
                     makeMap({{"3", makeMap({{"22", makeMap({{std::to_string(kRecast), 1}})}})}})},
                    {"autoStore", makeMap({{"0", makeMap({{"silver", silver + 22000}})},
                                           {"1", makeMap({{"50001", 12 + 5}})}})}}));
    actions.set("treasure/dismantling", makeList({when(makeMap({{"treasureId", kRecast}}), recast),
                                                  refused("this treasure cannot be recast now")}));

    const Value kinds = makeList({50001, 50005, 50013});
    // The three kinds are removed outright instead of being set to 0, and the iron is the login's
    // plus 1430.
    Value dismantled = ok(makeMap(
        {{"autoStoreDel", makeMap({{"1", makeMap({{"50001", 1}, {"50005", 1}, {"50013", 1}})}})},
         {"autoStore", makeMap({{"0", makeMap({{"iron", iron + kIron}})}})}}));
    actions.set("items/dismantlingManyItems",
                makeList({when(makeMap({{"items", kinds}}), dismantled),
                          refused("these fragments cannot be dismantled now")}));

    // Entry 3 is sent again in full at level 20, the level the drive awaits first as the next and
    // then as the current one. The silver is 20000 below the login's and does not include the
    // 22000 of the recast.
    actions.set(
        "treasure/whileStrengthen",
        makeList({when(makeMap({{"heroId", kHero}}),
                       okStore(makeMap(
                           {{"3", makeMap({{"22", makeMap({{"3", treasure(40003, 20, kHero)}})}})},
                            {"0", makeMap({{"cp", cp + 300}, {"silver", silver - 20000}})}}))),
                  refused("these treasures cannot be strengthened now")}));
}

// Three parts in a row, each closing its screens before the next begins: the workshop, the bag and
// the suit screen. The workshop is reached by tapping its building in the city, the other two are
// opened by name.
Value workshopDrive() {
    constexpr const char* kWorkshop = "city.baowu.chongzhu";
    constexpr const char* kBag = "city.bag.bag";
    constexpr const char* kEffects = "city.baowu.baowu_suit_effect";
    constexpr const char* kSuit = "city.suit_gem.suit";
    constexpr const char* kOneClick = "city.baowu.baowu_qh";
    auto at = [](const char* view, const std::string& path) {
        return std::string(view) + "/" + path;
    };
    auto step = [](const char* kind, const std::string& path) { return makeMap({{kind, path}}); };
    // Expects a path to be gone. It follows the closing of a view, so that the next tap does not
    // land on one still on screen.
    auto hidden = [](const std::string& path) {
        return makeMap({{"expect", path}, {"visible", false}});
    };
    // cz_10 is the cell of entry 10, and its absence after the award shows that the deletion was
    // applied. The dismantling part relies on that recast: with 12 fragments of 50001 instead of
    // 17 the count would be 1380, not 1430.
    return makeList({
        step("wait", "city.view/btn_chongzhu_1"),
        step("scrollTo", "city.view/btn_chongzhu_1"),
        step("tap", "city.view/btn_chongzhu_1"),
        step("wait", at(kWorkshop, "panel_cz/btn_recast")),
        step("tap", at(kWorkshop, "cz_10")),
        step("wait", at(kWorkshop, "panel_preview/return_10001")),
        step("tap", at(kWorkshop, "panel_cz/btn_recast")),
        step("wait", "common.awards_display"),
        makeMap({{"frames", 90}}),  // the display takes taps after a second
        step("tapOutside", "common.awards_display"),
        hidden("common.awards_display"),
        hidden(at(kWorkshop, "cz_10")),
        // Dismantle: all three kinds, 50013 asks first.
        step("tap", at(kWorkshop, "btn_fj")),
        step("wait", at(kWorkshop, "panel_fj/btn_quick")),
        step("tap", at(kWorkshop, "panel_fj/btn_quick")),
        makeMap({{"expect", at(kWorkshop, "panel_award/lab_count")}, {"text", "1430"}}),
        step("tap", at(kWorkshop, "panel_fj/btn_dismantle")),
        step("wait", "common.message_box/btn_confirm"),
        step("tap", "common.message_box/btn_confirm"),
        hidden("common.message_box"),
        step("wait", at(kWorkshop, "panel_nothing")),
        makeMap({{"expect", at(kWorkshop, "panel_award/lab_count")}, {"text", "0"}}),
        makeMap({{"frames", 90}}),
        step("tap", at(kWorkshop, "btn_end")),
        hidden(kWorkshop),
        // The bag's treasure panel and its suit effects.
        makeMap({{"open", kBag}}),
        step("wait", at(kBag, "btn_baowu")),
        step("tap", at(kBag, "btn_baowu")),
        step("wait", at(kBag, "item_t1")),
        step("tap", at(kBag, "item_t1")),
        step("wait", at(kBag, "city.bag.bag_panel_baowu/btn_rule")),
        step("tap", at(kBag, "city.bag.bag_panel_baowu/btn_rule")),
        step("wait", at(kEffects, "block_2")),
        step("tapOutside", kEffects),
        hidden(kEffects),
        step("tap", at(kBag, "btn_end")),
        hidden(kBag),
        // The suit screen's one-click strengthen.
        makeMap({{"open", kSuit}, {"args", makeList({kHero})}}),
        step("wait", at(kSuit, "city.suit_gem.suit_info/btn_strengthen")),
        step("tap", at(kSuit, "city.suit_gem.suit_info/btn_strengthen")),
        step("wait", at(kOneClick, "btn_strengthen")),
        makeMap({{"expect", at(kOneClick, "panel_equip_3/panel_level/lab_next_level")},
                 {"text", "Lv.20"}}),
        step("tap", at(kOneClick, "btn_strengthen")),
        makeMap(
            {{"expect", at(kOneClick, "panel_equip_3/panel_level/lab_level")}, {"text", "Lv.20"}}),
        step("tapOutside", kOneClick),
        hidden(kOneClick),
        step("tap", at(kSuit, "btn_end")),
        hidden(kSuit),
    });
}

}  // namespace demo
