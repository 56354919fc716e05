#include "hero_tabs_replies.h"

#include <string>

namespace demo {
namespace {

constexpr int64_t kHero = 1;
constexpr int64_t kWornSkin = 8014;
constexpr int64_t kHeldSkin = 8011;
constexpr int64_t kSkinSlot = 13;

Value ok(const Value& autoStore) {
    return makeMap({{"code", 0}, {"message", ""}, {"data", makeMap({{"autoStore", autoStore}})}});
}

Value when(const Value& fields, const Value& reply) {
    Value r = reply.deepCopy();
    r.set("when", fields);
    return r;
}

// Hero 1's array as the login sends it, wearing that skin.
Value heroWearing(const Value& loginData, int64_t skin) {
    Value hero = loginData.get("autoStore").get("2").get(std::to_string(kHero)).deepCopy();
    if (hero.isTable()) hero.set(kSkinSlot, skin);
    return makeMap({{"2", makeMap({{std::to_string(kHero), hero}})}});
}

}  // namespace

void addHeroTabsVeteran(const Value& loginData) {
    const Value store = loginData.get("autoStore");
    if (Value hero = store.get("2").get(std::to_string(kHero)); hero.isTable())
        hero.set(kSkinSlot, kWornSkin);
    store.get("3").set("24", makeMap({{std::to_string(kWornSkin), 1}}));
    store.get("1").set("18013", 80);
    const Value player = store.get("0");
    if (player.getNumber("silver", 0) < 100000) player.set("silver", 500000);
}

void addHeroTabsReplies(const Value& actions, const Value& loginData) {
    actions.set("skin/active",
                makeList({when(makeMap({{"skinId", kHeldSkin}}),
                               ok(makeMap({{"3", makeMap({{"24", makeMap({{"8011", 1}})}})},
                                           {"1", makeMap({{"8011", 0}})}}))),
                          makeMap({{"code", 5}, {"message", "this skin is not held"}})}));
    actions.set(
        "skin/wear",
        makeList({when(makeMap({{"skinId", kHeldSkin}}), ok(heroWearing(loginData, kHeldSkin))),
                  when(makeMap({{"skinId", kWornSkin}}), ok(heroWearing(loginData, kWornSkin)))}));
    actions.set("skin/unWear", ok(heroWearing(loginData, 0)));
}

Value heroTabsDrive() {
    constexpr const char* kHub = "city.card.card_info.card_info";
    const std::string panel = std::string(kHub) + "/city.card.card_info.card_info_1/";
    const std::string detail = panel + "city.card.card_detail_star_skin.card_detail";
    const std::string skins = panel + "city.card.card_detail_star_skin.card_skin";
    return makeList({
        makeMap({{"wait", "city.view/btn_wujiang"}}),
        makeMap({{"open", kHub}, {"args", makeList({makeList({kHero}), 1})}}),
        makeMap({{"wait", detail + "/node_btns/btn_skin"}}),
        makeMap({{"tap", detail + "/node_btns/btn_skin"}}),
        makeMap({{"wait", skins + "/panel_wear"}}),
        makeMap({{"tap", skins + "/img_left_arrow"}}),
        makeMap({{"wait", skins + "/panel_unwear/btn_xiangqing"}}),
        makeMap({{"tap", skins + "/img_left_arrow"}}),
        makeMap({{"frames", 20}}),
        makeMap({{"tap", skins + "/img_left_arrow"}}),
        makeMap({{"frames", 20}}),
        makeMap({{"tap", skins + "/panel_scroll"}}),
        makeMap({{"wait", skins + "/panel_wear"}}),
        makeMap({{"expect", skins + "/panel_unwear"}, {"visible", false}}),
        makeMap({{"tap", std::string(kHub) + "/btn_end"}}),
        makeMap({{"expect", kHub}, {"visible", false}}),
    });
}

}  // namespace demo
