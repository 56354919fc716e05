/*
 * Shows one goods record and buys it. The record drives everything: onCreate draws the icon, owned
 * count, price and description from it and may open a side view, while buy and send read it again
 * for the purchase. A click passes through buy, which checks the kind of goods, the VIP level and
 * the currency, and then send, which makes the server request. sent_ blocks a second request, and
 * either reply closes the panel together with its side view.
 */
#include "views/city/shop/shop_buy_panel.h"

#include <cmath>
#include <string>

#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "config/tsv.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/screen_host.h"
#include "uieasy/tips_easy.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/nodetool.h"

namespace {

const mvc::ViewRegistration<ShopBuyPanel> kRegistration{ShopBuyPanel::kViewName};

constexpr std::string_view kHeroPreview = "city.shop.shop_buy_jh";
constexpr std::string_view kNeedEquip = "city.shop.shop_buy_hero_need_equip";
constexpr std::string_view kRecharge = "city.chongzhi.chongzhi";
constexpr std::string_view kCorner = "res/ui/Resources/shop_yq/shop_zhekou.astc";
constexpr std::string_view kCornerFont = "res/font/hd_ziti_new.fnt";
constexpr int64_t kCard = 1;
constexpr int64_t kCardFragments = 2;
constexpr int64_t kPlanFragments = 9;
constexpr int64_t kShenBingFragments = 18;
constexpr int64_t kTreasureFragments = 21;
constexpr int64_t kEquipmentFragments = 27;
constexpr double kShift = 10;
constexpr double kDetailPad = 35;
constexpr double kDetailWrap = 30;

std::string countText(const Value& v) {
    // A nil count becomes a question mark, so a description with a missing config number still
    // reads as a sentence.
    return v.isNil() ? std::string("?") : textOrNumberText(v);
}

}  // namespace

void ShopBuyPanel::bindNodes() {
    panelGoods_ = bind<engine::Widget>("panel_goods");
    nodeIcon_ = bind<engine::Node>("panel_goods.node_icon");
    labName_ = bind<engine::Text>("panel_goods.lab_name");
    nodeOwn_ = bind<engine::Node>("panel_goods.node_own");
    smBuy_ = bind<engine::Text>("panel_goods.sm_buy");
    imgDetailBg_ = bind<engine::ImageView>("panel_goods.img_detail_bg");
    labDetail_ = bind<engine::Text>("panel_goods.lab_detail");
    nodeEquip_ = bind<engine::Node>("panel_goods.node_equip");
    nodePrice_ = bind<engine::Node>("panel_goods.node_price");
    btnBuy_ = bind<engine::Button>("panel_goods.btn_buy");
    attrTemplate_ = bind<engine::Widget>("panel_attr");
}

void ShopBuyPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

Value ShopBuyPanel::priceOf(const Value& goods) {
    // The display and the currency check both take their price from here, so the player is tested
    // against the same amount the panel shows.
    const Value discounted = goods.get("discountCost");
    return discounted.isTable() ? discounted : goods.get("cost");
}

void ShopBuyPanel::onCreate(Args args) {
    goods_ = args.empty() ? Value() : args[0];
    if (onFirstInitFlag()) {
        addSwallowTouchLayer();
        if (gGameUI) gGameUI->showUniqueDarkBGLayer(1);
        doEnterAni();
    }
    // The attribute widget serves as a template handed to createEquipAttrs in drawDetail and
    // should not be seen itself.
    attrTemplate_->setVisible(false);
    const Value itemId = goods_.get("itemId");
    const Value row = tsv::commonRow("item", itemId);
    const int64_t itemType = row.getInt("itemType");

    // Heroes and hero fragments show the hero beside the goods.
    if (!side_ && gGameUI &&
        (itemType == kCard || itemType == kCardFragments || goods_.get("need").truthy())) {
        // A truthy need takes precedence over the item type: the placeholder view opens even for a
        // hero, and it gets a nil card id.
        const bool need = goods_.get("need").truthy();
        // A hero item's own id is the card id, while a fragment names its hero in attribute1.
        const Value cardId = itemType == kCard ? itemId : row.get("attribute1");
        // With neither a need nor a card id there is nothing to show beside the goods, so the
        // goods panel stays where it is.
        if (need || !cardId.isNil()) {
            // The goods panel moves left by half its width less kShift: 600 wide gives 300 - 10 =
            // 290. The side view gets true as its second argument and shifts right. The !side_
            // test above keeps a repeated init from moving the panel again while a side view
            // exists.
            panelGoods_->setPositionX(panelGoods_->getPositionX() -
                                      (panelGoods_->getContentSize().width / 2 - kShift));
            side_ = gGameUI->createView(need ? kNeedEquip : kHeroPreview, getResourceNode());
            if (side_) side_->init({need ? Value() : cardId, Value(true)});
        }
    }
    widgetex::onClick(*btnBuy_, [this](const widgetex::ClickPayload&) { buy(); });
    // An item without a config row skips the drawing below, although the buy button is already
    // connected by then.
    if (!row.isTable()) return;

    nodeIcon_->removeAllChildren();
    if (Ref<engine::Node> icon = uieasy::createItem(itemId, Value(0))) {
        nodeIcon_->addChild(icon);
        // The corner needs a discountCost as well as the mystery flag, so a fraction that does not
        // lower the price gets no badge.
        if (goods_.get("smsd").truthy() && goods_.get("discountCost").isTable()) {
            const engine::Size box = icon->getContentSize();
            if (Ref<engine::Node> corner = engine::Sprite::create(kCorner)) {
                corner->setName("img_discount_corner");
                corner->setPosition(box.width / 2 - 32, box.height / 2 + 32);
                icon->addChild(corner);
            }
            // The badge shows whole tenths of the price, rounded down: 0.85 becomes 8, followed by
            // the localised suffix.
            const std::string text = formatText(
                "%d%s", static_cast<int64_t>(std::floor(goods_.getNumber("discount") * 10)),
                langtool::getStr("discount_1"));
            if (Ref<engine::Node> label = labeltool::newLabelBMF(text, 18, kCornerFont)) {
                label->setName("lab_discount_corner");
                label->setScale(1.2);
                label->setRotation(-45);
                label->setPosition(28, box.height / 2 + 36);
                icon->addChild(label);
            }
        }
    }
    labName_->setString(uieasy::getCurrencyName(itemId));
    nodeOwn_->removeAllChildren();
    Ref<engine::Text> own = engine::Text::create(langtool::getStr("shop_own"), "", 36);
    own->setName("lab_own");
    own->setAnchorPoint({0, 0.5});
    nodeOwn_->addChild(own);
    Ref<engine::Text> owned = engine::Text::create(
        formatText(" %d", static_cast<int64_t>(uieasy::hostItemCount(itemId))), "", 36);
    owned->setName("lab_own_count");
    owned->setAnchorPoint({0, 0.5});
    // The count starts where the caption ends: a caption 120 wide puts it at x = 120. Both are
    // anchored at their left middle, so they share a line.
    owned->setPositionX(own->getContentSize().width);
    nodeOwn_->addChild(owned);
    smBuy_->setString(
        langtool::formatStr("buy_something_times", textOrNumberText(goods_.get("count"))));
    nodePrice_->removeAllChildren();
    if (Ref<engine::Node> price = uieasy::createShopCost(
            priceOf(goods_), makeTable(),
            makeMap({{"fontSize", 40}, {"scale", 0.7}, {"offset", makeList({8, -1})}})))
        nodePrice_->addChild(price);
    drawDetail(row, itemType);
}

void ShopBuyPanel::drawDetail(const Value& row, int64_t itemType) {
    const Value itemId = goods_.get("itemId");
    nodeEquip_->removeAllChildren();
    const engine::Size bg = imgDetailBg_->getContentSize();
    // Equipment shows attribute rows instead of a description. An empty answer from the check
    // counts as not equipment and falls through to the text.
    if (uieasy::type26IsEquipment(itemId).value_or(false)) {
        uieasy::EquipAttrsOptions options;
        options.beginPos = {10, 0};
        options.gap = {220, 10};
        const std::optional<double> depth =
            uieasy::createEquipAttrs(itemId, attrTemplate_, nodeEquip_, options);
        labDetail_->setString("");
        // The depth may come back with either sign, so its size is used: -180 gives a background
        // 180 + 35 = 215 high. An empty depth leaves just the padding.
        imgDetailBg_->setContentSize({bg.width, std::abs(depth.value_or(0)) + kDetailPad});
        return;
    }
    std::string text;
    const Value owned(uieasy::hostItemCount(itemId));
    switch (itemType) {
        case kCardFragments: {
            const Value hero = row.get("attribute1");
            const Value key = tsv::commonRow("card", hero).get("cardName");
            const std::string heroName = key.isNil() ? std::string() : langtool::getStr(key);
            // The hero's name is passed twice because the format takes it in two places; a card
            // without a name key gives an empty string.
            text = langtool::formatStr("card_frag_desc",
                                       countText(uieasy::getFragCountAccCardId(hero)), heroName,
                                       heroName);
            break;
        }
        case kShenBingFragments:
            text =
                langtool::formatStr("shop_shen_bing_frag_detail", uieasy::getCurrencyName(itemId));
            break;
        case kPlanFragments:
            text = langtool::formatStr("shop_plan_frag_detail", uieasy::getCurrencyName(itemId));
            break;
        case kTreasureFragments: {
            const Value treasure = row.get("attribute1");
            const Value treasureRow = tsv::commonRow("treasure", treasure);
            // Both the treasure row and its item row must exist, otherwise the description stays
            // empty. The name shown is that of the finished treasure, not of the fragment.
            if (treasureRow.isTable() && tsv::commonRow("item", treasure).isTable())
                text = langtool::formatStr(
                    "shop_treasure_frag_detail_1", uieasy::getCurrencyName(treasure),
                    textOrNumberText(owned), countText(treasureRow.get("composeFragmentNum")));
            break;
        }
        case kEquipmentFragments:
            // Equipment fragments point to their equip row through attribute3, unlike hero and
            // treasure fragments, which use attribute1.
            text = langtool::formatStr(
                "shop_equip_frag_detail", uieasy::getCurrencyName(itemId), textOrNumberText(owned),
                countText(tsv::commonRow("equip", row.get("attribute3")).get("fusionFragmentNum")));
            break;
        default: {
            const Value desc = row.get("itemDesc");
            text = desc.isNil() ? std::string() : langtool::getStr(desc);
        }
    }
    // The wrapping width must be set before the text height is read, since the height depends on
    // where lines break. A background 400 wide wraps text at 370, and text 90 high makes the
    // background 90 + 35 = 125 high. The background's width is kept, so drawing again does not
    // change it.
    labDetail_->setTextAreaSize({bg.width - kDetailWrap, 0});
    labDetail_->setString(text);
    imgDetailBg_->setContentSize({bg.width, labDetail_->getContentSize().height + kDetailPad});
    imgDetailBg_->setVisible(true);
}

void ShopBuyPanel::buy() {
    // The plain cost must be a table even when a discounted price will be used. Once a request has
    // gone out, further clicks end here.
    if (!goods_.isTable() || !goods_.get("cost").isTable() || sent_) return;
    const Value price = priceOf(goods_);
    const bool mystery = goods_.get("smsd").truthy();
    // Goods must carry one of the two shop flags; a record with neither is not bought.
    if (!mystery && !goods_.get("jishi").truthy()) return;
    if (mystery) {
        const double vipLimit = goods_.getNumber("vipLimit", 0);
        // A limit of 0 or a missing one means no VIP condition. With a limit of 5, a player at
        // level 3 gets a message box whose yes button opens the recharge screen, and the purchase
        // stops here. A player without a vip value counts as level 0.
        if (vipLimit > 0 && uieasy::hostPlayer().getNumber("vip", 0) < vipLimit) {
            Value params = makeMap({{"content", langtool::getStr("shop_buy_goods_vip_limit_tip")},
                                    {"autoClose", true},
                                    {"yesText", "sm_confirm"},
                                    {"noText", "sm_cancel"},
                                    {"noCb", true}});
            params.set("yesCb", Value::function([](Args) {
                           stackFromControl("btn_buy", kRecharge);
                           return Value();
                       }));
            uieasy::showMessageBox(params);
            return;
        }
    }
    const WeakRef<ViewBase> weak = weakSelf();
    // The callback holds a weak reference, so a panel closed during the check is not kept alive. A
    // dead reference makes the cast give null, and a panel without a parent is skipped too.
    uieasy::checkCurrencyEnoughAndCall(price.get("itemId"), price.get("price"), [weak] {
        Ref<ViewBase> self = weak.lock();
        if (auto* panel = dynamic_cast<ShopBuyPanel*>(self.get()); panel && panel->getParent())
            panel->send();
    });
}

void ShopBuyPanel::send() {
    const uieasy::ScreenHost& host = uieasy::screenHost();
    // sent_ is tested again because several clicks can pass buy before the first currency check
    // calls back; whichever gets here first sets the flag.
    if (!host.doServerLogicWithErrorHandle || sent_) return;
    const bool mystery = goods_.get("smsd").truthy();
    // Positions in the record count from 1 and the request counts from 0, so index 1 is sent as 0.
    const Value index(goods_.getInt("index") - 1);
    // Set before the call so that a reply or another click arriving during it already sees the
    // flag. Nothing here clears it, because success and failure both close the panel.
    sent_ = true;
    const WeakRef<ViewBase> weak = weakSelf();
    // The reply works on its own handle to the record, since the panel may be gone when it
    // arrives.
    const Value goods = goods_;
    host.doServerLogicWithErrorHandle(
        mystery ? "shopMystery/buy" : "shop/buy", {goods_.get("id"), index, goods_.get("sign")},
        [weak, goods](const Value&) {
            goods.set("isSoldOut", true);
            // The callback is taken out of the record before it runs, so it receives goods marked
            // as sold out and no longer carrying cb. It runs after the panel has closed, and still
            // runs if the panel had already gone. The guide message follows last, on success only.
            const Value cb = goods.get("cb");
            goods.set("cb", Value());
            if (Ref<ViewBase> self = weak.lock()) self->onClose();
            if (cb.isFunction()) cb(goods);
            message::postMessage("MsgGuideClick", Value("btn_buy"));
        },
        [weak](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            // A failed purchase closes the panel as well, but does not mark the goods as sold out
            // or run their callback.
            if (Ref<ViewBase> self = weak.lock()) self->onClose();
            return true;
        });
}

void ShopBuyPanel::onClose() {
    // The side view is closed before its owner, and the reference is then dropped so a second
    // close does not reach it again.
    if (side_) side_->onClose();
    side_.reset();
    ViewBase::onClose();
}
