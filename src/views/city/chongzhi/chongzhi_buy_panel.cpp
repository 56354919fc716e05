/*
 * Fills a confirmation popup from one recharge row: the texts first, then a centred row of item
 * icons, then the buy button. The product id and a callback arrive as arguments of onCreate; the
 * id selects the row and feeds the bonus calculation, while the callback waits in onBuy_ until the
 * button is pressed. No purchase is made here, since the button only closes the popup and hands
 * control back to the caller.
 */
#include "views/city/chongzhi/chongzhi_buy_panel.h"

#include <string>
#include <vector>

#include "app/game_ui.h"
#include "base/number.h"
#include "config/recharge.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/recharge_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/tips_easy.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"

namespace {

const mvc::ViewRegistration<ChongzhiBuyPanel> kRegistration{ChongzhiBuyPanel::kViewName};

constexpr int64_t kRechargeGold = 10011;
constexpr int64_t kVipExp = 10017;
constexpr int64_t kFlagsRecord = 3;
constexpr double kItemGap = 5;
constexpr std::string_view kBonusMark = "res/ui/Resources/chongzhi_yq/bonus_mark.astc";

}  // namespace

void ChongzhiBuyPanel::bindNodes() {
    labTip_ = bind<engine::Text>("panel_box.lab_tip");
    labPrice_ = bind<engine::Text>("panel_box.lab_price");
    panelItems_ = bind<engine::Widget>("panel_box.panel_items");
    btnBuy_ = bind<engine::Button>("panel_box.btn_buy");
}

void ChongzhiBuyPanel::onCreate(Args args) {
    const Value productId = args.empty() ? Value() : args[0];
    onBuy_ = args.size() > 1 ? args[1] : Value();
    if (onFirstInitFlag()) {
        addSwallowTouchLayer();
        if (gGameUI) gGameUI->showUniqueDarkBGLayer(1);
        doEnterAni();
    }
    const Value row = tsv::commonRow("recharge", productId);
    const Value gold = row.get("gold");
    labTip_->setString(
        langtool::formatStr("recharge_buy_tip", gold.isNil() ? "???" : textOrNumberText(gold)));
    labPrice_->setString(langtool::getStr("currency_symbol") + textOrNumberText(row.get("price")));

    // packBonus takes an integer id, so a product id that is not integral is passed as 0.
    const config::PackBonus bonus =
        config::packBonus(row, productId.isIntegral() ? productId.asInt() : 0,
                          uieasy::getRechargeMul(productId), uieasy::hostModule(kFlagsRecord));
    struct Shown {
        int64_t itemId;
        Value count;
        bool bonus;
    };
    std::vector<Shown> shown = {{kRechargeGold, gold, false}, {kVipExp, row.get("exp"), false}};
    if (bonus.kind != config::BonusKind::None)
        shown.push_back({kRechargeGold, bonus.extraGold, true});
    // Icons left by an earlier run of onCreate would otherwise pile up. Items are measured before
    // any is placed, because the start of a centred row depends on its total width.
    panelItems_->removeAllChildren();
    std::vector<Ref<engine::Node>> items;
    double width = 0;
    for (const Shown& s : shown) {
        Ref<engine::Node> item = uieasy::createItem(Value(s.itemId), s.count);
        if (!item) continue;
        item->setName(s.bonus ? "item_bonus" : "item_" + std::to_string(s.itemId));
        if (s.bonus) {
            if (Ref<engine::Node> mark = engine::Sprite::create(kBonusMark)) {
                mark->setName("img_bonus_mark");
                mark->setPosition(item->getContentSize().width - 20,
                                  item->getContentSize().height - 20);
                item->addChild(mark);
            }
        }
        if (auto* w = dynamic_cast<engine::Widget*>(item.get())) {
            const int64_t id = s.itemId;
            widgetex::onClick(*w, [id, w](const widgetex::ClickPayload&) {
                uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]), makeMap({{"itemId", id}}), w);
            });
        }
        width += item->getContentSize().width * item->getScale();
        items.push_back(item);
    }
    // The empty list is handled apart because size() - 1 is unsigned and would wrap. Two items 100
    // wide give 205 with the gap; in a box 505 wide the row starts at 150 and the items sit at 200
    // and 305.
    width += kItemGap * (items.empty() ? 0 : static_cast<double>(items.size() - 1));
    const engine::Size box = panelItems_->getContentSize();
    double x = (box.width - width) / 2;
    for (const Ref<engine::Node>& item : items) {
        const double w = item->getContentSize().width * item->getScale();
        item->setPosition(x + w / 2, box.height / 2);
        x += w + kItemGap;
        panelItems_->addChild(item);
    }

    widgetex::onClick(*btnBuy_, [this](const widgetex::ClickPayload&) {
        // The local copy keeps the callback usable even if closing releases the panel, so nothing
        // after onClose() touches a member.
        const Value onBuy = onBuy_;
        onClose();
        if (onBuy.isFunction()) onBuy.call({});
    });
}
