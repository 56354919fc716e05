/*
 * Opens on one prepared goods row, draws its bundle as icons and then takes one of two buying
 * paths. A plain row gets a single button that buys one; a batch row gets count controls whose
 * label is itself the stored count, read back by count() and rewritten by addOrSub(). Both paths
 * end in buy(), whose callback sets change_ and closes the panel. onClose() turns that flag into
 * the shop_mall_buy_goods message, so a close without a purchase posts nothing.
 */
#include "views/city/shop/shop_mall_buy_common_panel.h"

#include <string>
#include <vector>

#include "app/game_ui.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/close_soon.h"
#include "mvc/view_registry.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/shop_easy_mall.h"
#include "uieasy/tips_easy.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/spritetool.h"
#include "views/city/shop/mall_panel_parts.h"
#include "views/city/shop/mall_rules.h"

namespace {

const mvc::ViewRegistration<ShopMallBuyCommonPanel> kRegistration{
    ShopMallBuyCommonPanel::kViewName};

constexpr double kIconScale = 0.9;
constexpr double kAcross = 93;
constexpr double kDown = 41;
constexpr double kCostShift = 10;

}  // namespace

void ShopMallBuyCommonPanel::bindNodes() {
    labName_ = bind<engine::Text>("panel_bg.lab_name");
    scrollItems_ = bind<engine::ScrollView>("panel_bg.sc_items");
    btnBuy_ = bind<engine::Button>("panel_bg.btn_buy");
    labTip_ = bind<engine::Text>("panel_bg.lab_tip");
    panelBatch_ = bind<engine::Widget>("panel_bg.panel_batch");
    btnAdd_ = bind<engine::Button>("panel_bg.panel_batch.btn_add");
    btnSub_ = bind<engine::Button>("panel_bg.panel_batch.btn_sub");
    btnAddTen_ = bind<engine::Button>("panel_bg.panel_batch.btn_add_ten");
    btnAddMax_ = bind<engine::Button>("panel_bg.panel_batch.btn_add_max");
    labCount_ = bind<engine::Text>("panel_bg.panel_batch.lab_count");
    btnBatchBuy_ = bind<engine::Button>("panel_bg.panel_batch.btn_buy");
    smBuy_ = bind<engine::Text>("panel_bg.panel_batch.btn_buy.sm_buy");
    panelCost_ = bind<engine::Widget>("panel_bg.panel_batch.btn_buy.panel_cost");
    imgIcon_ = bind<engine::ImageView>("panel_bg.panel_batch.btn_buy.panel_cost.img_icon");
    labCost_ = bind<engine::Text>("panel_bg.panel_batch.btn_buy.panel_cost.lab_value");
}

void ShopMallBuyCommonPanel::onBeforeInit() {
    useParentAsBg_ = 1;
}

void ShopMallBuyCommonPanel::onCreate(Args args) {
    // A missing argument or one that is no table becomes an empty row, so the reads below work on
    // a table in either case.
    row_ = !args.empty() && args[0].isTable() ? args[0] : makeTable();
    if (onFirstInitFlag()) {
        addSwallowTouchLayer();
        if (gGameUI) gGameUI->showUniqueDarkBGLayer();
        doEnterAni();
    }
    change_ = false;
    labName_->setString(textOrNumberText(row_.get("name")));
    labName_->enableOutline({0, 0, 0, 255}, 2);
    drawGoods();
    mall::showRechargeNote(labTip_, row_);

    const Value price = row_.get("price");
    // A row's price is a pair with the currency id first. When the price is no table there is no
    // currency, and the allowance below is computed with a balance of 0.
    const Value currency = price.isTable() ? price.get(int64_t{1}) : Value();
    const std::optional<double> one = uieasy::getMallPrice(row_);
    // A row without a readable price is treated like one that costs 0: the coin icon is hidden and
    // the cost text reads as free.
    free_ = !one || *one == 0;
    buyMaxTimes_ = mall::allowance(row_, uieasy::hostModule(uieasy::mallGetConfig().ModuleId),
                                   currency.isNil() ? 0 : uieasy::getCurrencyCount(currency));
    imgIcon_->setVisible(!free_);

    // Both conditions are needed: batch set to 1 on a row with another payType still gets the
    // single button.
    const bool batch = row_.getInt("batch", 0) == 1 &&
                       row_.getInt("payType", 0) == uieasy::mallGetConfig().Pay.Game;
    panelBatch_->setVisible(batch);
    btnBuy_->setVisible(!batch);
    if (!batch) {
        uieasy::mallCreateCost(btnBuy_, row_, {ui::TEXT_COLOR[19], ui::OUTLINE_COLOR[9]});
        widgetex::onClick(*btnBuy_, [this](const widgetex::ClickPayload&) { buy(1); });
        // Leaving here keeps the coin texture, the step buttons and the first count to batch rows,
        // the ones that show panel_batch.
        return;
    }
    const std::string coin = tsv::commonRow("item", currency).getString("itemIconCoin");
    spritetool::setAltasTexture(imgIcon_, coin + ".astc");
    widgetex::onClick(*btnAdd_, [this](const widgetex::ClickPayload&) { addOrSub(1); });
    widgetex::onClick(*btnSub_, [this](const widgetex::ClickPayload&) { addOrSub(-1); });
    widgetex::onClick(*btnAddTen_, [this](const widgetex::ClickPayload&) { addOrSub(10); });
    widgetex::onClick(*btnAddMax_, [this](const widgetex::ClickPayload&) { addOrSub(0, true); });
    widgetex::onClick(*btnBatchBuy_, [this](const widgetex::ClickPayload&) { buy(count()); });
    // The first step runs last because it reads row_, free_ and buyMaxTimes_, and measures the
    // coin icon loaded above. It also sets the cost, the layout and the enabled state of the
    // buttons for the first time.
    addOrSub(1);
}

void ShopMallBuyCommonPanel::drawGoods() {
    // Icons from an earlier onCreate are dropped first, otherwise a second run would stack new
    // ones over them.
    scrollItems_->getInnerContainer()->removeAllChildren();
    std::vector<Ref<engine::Node>> icons;
    const ::Table* goods = row_.get("goods").tablePtr();
    if (goods)
        goods->forEachIndex([&](int64_t i, const Value& pair) {
            uieasy::ItemIconParams params;
            params.bottomName = true;
            params.nameColor = true;
            params.colorStyle = uieasy::NameColors::Dark;
            // The id is taken out of the pair as a value of its own because the click handler uses
            // it long after this loop has ended.
            const Value id = pair.get(int64_t{1});
            Ref<engine::Node> icon = uieasy::createItem(id, pair.get(int64_t{2}), Value(0), params);
            // An item for which no icon could be made is left out, and layoutIcons gets just the
            // icons that exist.
            if (!icon) return;
            icon->setName("item_" + std::to_string(i));
            icon->setScale(kIconScale);
            if (auto* w = dynamic_cast<engine::Widget*>(icon.get())) {
                w->setTouchEnabled(true);
                widgetex::onClick(*w, [id, w](const widgetex::ClickPayload&) {
                    uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]), id, w);
                });
            }
            icons.push_back(icon);
        });
    mall::layoutIcons(scrollItems_, icons, kAcross, kDown);
}

// Parses the label's text, cutting off a fraction; text that is no number counts as 0. Whatever
// writes the label therefore changes what the batch button buys.
int64_t ShopMallBuyCommonPanel::count() const {
    const std::optional<double> n = numberOrNumericText(Value(labCount_->getString()));
    return n ? static_cast<int64_t>(*n) : 0;
}

// Works from the number now in the label, lets mall::batchStep find the next one within
// buyMaxTimes_, then redraws all that depends on it. With a unit price of 50 and a next count of 3
// the cost reads 150.
void ShopMallBuyCommonPanel::addOrSub(int64_t step, bool toMax) {
    const int64_t next =
        mall::batchStep(count(), step, buyMaxTimes_, toMax ? mall::Step::ToMax : mall::Step::By);
    labCount_->setString(std::to_string(next));
    // Plus stops at the allowance and minus at 1. The +10 and max buttons stay enabled at any
    // count and rely on batchStep, which is given the allowance.
    btnAdd_->setEnabled(next < buyMaxTimes_);
    btnSub_->setEnabled(next > 1);
    btnAddTen_->setEnabled(true);
    btnAddMax_->setEnabled(true);
    const std::optional<double> one = uieasy::getMallPrice(row_);
    labCost_->setString(free_ ? langtool::getUIStr(Value("sm_free"))
                              : numberToText(static_cast<double>(next) * one.value_or(0)));
    // The cost box follows its text and sits 10 px right of the button's centre.
    const double iconWidth = imgIcon_->isVisible() ? imgIcon_->getContentSize().width : 0;
    // With a 40 px icon and a 60 px text the box is 40 + 10 + 60 = 110 wide and the text starts at
    // 50. For a free row the icon is hidden and counts as 0.
    const double width = iconWidth + 10 + labCost_->getContentSize().width;
    panelCost_->setContentSize({width, panelCost_->getContentSize().height});
    labCost_->setPositionX(iconWidth + 10);
    const engine::Size button = btnBatchBuy_->getContentSize();
    panelCost_->setPosition(button.width / 2 + kCostShift, button.height / 2);
    // Puts the caption 10 px left of the cost box, assuming centred anchors. In a 300 px button
    // the 110 px box is centred at 160 and begins at 105; an 80 px caption then goes to 160 - 55 -
    // 10 - 40 = 55 and ends at 95.
    smBuy_->setPositionX(panelCost_->getPositionX() - width / 2 - 10 -
                         smBuy_->getContentSize().width / 2);
}

void ShopMallBuyCommonPanel::buy(int64_t count) {
    // The purchase can finish after the panel has gone, so the callback holds a weak reference and
    // does nothing when the panel is destroyed or no longer has a parent.
    const WeakRef<ViewBase> weak = weakSelf();
    uieasy::mallBuyGoods(row_, count, [weak] {
        Ref<ViewBase> self = weak.lock();
        auto* panel = dynamic_cast<ShopMallBuyCommonPanel*>(self.get());
        if (!panel || !panel->getParent()) return;
        // Must be set before onClose(), which reads it to decide whether the mall is told.
        panel->change_ = true;
        panel->onClose();
    });
}

void ShopMallBuyCommonPanel::onClose() {
    // The flag and the goods id are copied before the base class closes the view, and the message
    // goes out after that. Clearing change_ keeps a second close from posting again.
    const bool changed = change_;
    const Value goodsId = row_.get("goodsId");
    change_ = false;
    ViewBase::onClose();
    if (changed) message::postMessage("shop_mall_buy_goods", goodsId);
}
