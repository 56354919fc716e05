/*
 * Lists the experience items passed in, shows how much experience they add up to, and spends them
 * all with one request. onCreate filters the argument into entries_, and the icons, the total and
 * the request are all made from that one list, so what is shown matches what is sent. The popup
 * closes only when the reply arrives.
 */
#include "views/city/card/card_detail_star_skin/card_items_exchange.h"

#include <string>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/item_easy.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"

namespace {

const mvc::ViewRegistration<CardExchangePanel> kRegistration{CardExchangePanel::kViewName};

constexpr int kDarkType = 0;

}  // namespace

void CardExchangePanel::bindNodes() {
    list_ = bind<engine::ListView>("list_items");
    labExp_ = bind<engine::Widget>("sm_can_use_exp");
    btnUseAll_ = bind<engine::Button>("btn_use_all");
}

// Each entry adds attribute2 times its count: 2 items of 100 and 3 of 500 give 1700. An entry
// whose row has no numeric attribute2 adds nothing.
double CardExchangePanel::totalExp(const Value& entries) {
    double total = 0;
    if (!entries.isTable()) return total;
    entries.asTable().forEachIndex([&](int64_t, const Value& e) {
        const Value per = tsv::commonRow("item", e.get("id")).get("attribute2");
        if (per.isNumber() && e.get("count").isNumber())
            total += per.asNumber() * e.get("count").asNumber();
    });
    return total;
}

Value CardExchangePanel::requestItems(const Value& entries) {
    Value items = makeTable();
    if (entries.isTable())
        entries.asTable().forEachIndex([&](int64_t, const Value& e) {
            items.set(Value(numberToText(e.get("id"))), e.get("count"));
        });
    return items;
}

void CardExchangePanel::onCreate(Args args) {
    entries_ = makeTable();
    if (!args.empty() && args[0].isTable())
        args[0].asTable().forEachIndex([&](int64_t, const Value& e) {
            if (e.isTable() && e.get("id").isNumber() && e.get("count").isNumber())
                entries_.asTable().append(e);
        });
    addSwallowTouchLayer();
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(kDarkType);
    list_->setScrollBarEnabled(false);
    list_->setItemsMargin(kItemsMargin);
    list_->removeAllItems();
    entries_.asTable().forEachIndex([&](int64_t, const Value& e) {
        Ref<engine::Node> icon = uieasy::createItem(e.get("id"), e.get("count"));
        // An entry without an icon gets no cell, yet it stays in entries_ and so still counts in
        // the total and the request.
        if (!icon) return;
        Ref<engine::Widget> cell = engine::Widget::create();
        cell->setContentSize(icon->getContentSize());
        // The cell has the icon's size, and the icon is placed at the cell's middle.
        icon->setPosition({icon->getContentSize().width / 2, icon->getContentSize().height / 2});
        cell->addChild(icon);
        list_->pushBackCustomItem(cell);
    });
    // The label's own text is the pattern for the total. It is saved first because the next
    // statement overwrites it.
    if (expFormat_.empty())
        if (auto* t = dynamic_cast<engine::Text*>(labExp_)) expFormat_ = t->getString();
    labeltool::setString(*labExp_, formatText(expFormat_, numberToText(totalExp(entries_))));
    widgetex::onClick(*btnUseAll_, [this](const widgetex::ClickPayload&) {
        if (!gGameNet) return;
        gGameNet->doServerLogic(
            "items/useManyItems",
            [this](const Value&) {
                onClose();
                postMsg("MsgGuideClick", Value("btn_use_all"));
            },
            {requestItems(entries_)}, ReplyOwner(this));
    });
    doEnterAni();
}
