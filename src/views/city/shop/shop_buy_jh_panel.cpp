/*
 * Fills the two views that stand beside the goods in the buy panel. The hero view draws a figure
 * for the given card, then reads the config tables for its rating, stars, combo and position
 * signs. The other view just plays its entrance and moves aside. Both treat their second argument
 * as a request to shift right, making room for the goods panel.
 */
#include "views/city/shop/shop_buy_jh_panel.h"

#include <optional>

#include "app/uieasy_link.h"
#include "config/tsv.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/card_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/star_easy.h"
#include "utils/easy/config.h"
#include "utils_ui/extends/widget_ex.h"

namespace {

const mvc::ViewRegistration<ShopBuyJHPanel> kHeroRegistration{ShopBuyJHPanel::kViewName};
const mvc::ViewRegistration<ShopBuyHNEPanel> kNeedRegistration{ShopBuyHNEPanel::kViewName};

constexpr std::string_view kHandbook = "city.card.handbookitem";
constexpr double kShift = 10;
constexpr double kStarGap = 15;

void abilityStars(engine::Node* node, const Value& v) {
    // Old stars are removed first, so a repeated init does not pile new ones on top. A value that
    // is no number is passed on as an empty optional, not as zero.
    node->removeAllChildren();
    uieasy::createHeroAbilityStars(
        node, v.isNumber() ? std::optional<double>(v.asNumber()) : std::nullopt, 1, {kStarGap, 0});
}

}  // namespace

void ShopBuyJHPanel::bindNodes() {
    panel_ = bind<engine::Widget>("panel_jh");
    btnHandbook_ = bind<engine::Button>("panel_jh.btn_handbook");
    nodeHero_ = bind<engine::Node>("panel_jh.node_hero");
    imgQualification_ = bind<engine::ImageView>("panel_jh.img_qualification");
    survive_ = bind<engine::Node>("panel_jh.node_survive_stars");
    damage_ = bind<engine::Node>("panel_jh.node_damage_stars");
    assist_ = bind<engine::Node>("panel_jh.node_assist_stars");
    heroType_ = bind<engine::Node>("panel_jh.node_hero_type");
    heroPos_ = bind<engine::Node>("panel_jh.node_hero_pos");
}

void ShopBuyJHPanel::onCreate(Args args) {
    const Value cardId = args.empty() ? Value() : args[0];
    const bool shifted = args.size() > 1 && args[1].truthy();
    // The move is relative to the current position, so it is tied to the first init; repeating it
    // would push the panel further each time. A width of 400 moves it right by 200 - 10 = 190.
    if (shifted && onFirstInitFlag())
        panel_->setPositionX(panel_->getPositionX() + panel_->getContentSize().width / 2 - kShift);
    // The card id is captured by value because the click comes long after this method has
    // returned.
    widgetex::onClick(*btnHandbook_, [cardId](const widgetex::ClickPayload&) {
        stackFromControl("btn_handbook", kHandbook, {cardId});
    });
    nodeHero_->removeAllChildren();
    uieasy::SpineParams params;
    params.scale = 0.8;
    if (Ref<engine::SkeletonAnimation> figure = uieasy::createBigHeroSpine(cardId, params))
        nodeHero_->addChild(figure);
    const Value attrs = alterConfigs ? alterConfigs->card_attr.get(cardId) : Value();
    // A card without attributes keeps its figure and handbook button, which are set up above; the
    // rating, stars, combo and positions are left untouched.
    if (!attrs.isTable()) return;
    uieasy::loadQualificationImage(imgQualification_, attrs.get(1).get("qualification"));
    const Value handbook = tsv::commonRow("card_handbook", cardId);
    abilityStars(survive_, handbook.get("live"));
    abilityStars(damage_, handbook.get("output"));
    abilityStars(assist_, handbook.get("auxiliary"));
    heroType_->removeAllChildren();
    uieasy::createHeroCombo(heroType_, tsv::commonRow("card", cardId).get("comboType"), 0.8);
    heroPos_->removeAllChildren();
    uieasy::createHeroPosSign(heroPos_, cardId, 0.7);
}

void ShopBuyHNEPanel::bindNodes() {
    panel_ = bind<engine::Widget>("panel_need");
}

void ShopBuyHNEPanel::onCreate(Args args) {
    const bool shifted = args.size() > 1 && args[1].truthy();
    // Everything this view does belongs to the first init, so a later one neither replays the
    // entrance nor shifts the panel again. The first argument is not read.
    if (!onFirstInitFlag()) return;
    doEnterAni();
    if (shifted) panel_->setPositionX(panel_->getPositionX() + panel_->getContentSize().width / 2);
}
