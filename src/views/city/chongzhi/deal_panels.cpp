/*
 * Fills two pop-up panels from the host's player data and turns their buttons into actions. The
 * silver panel works out its offer each time it is created and sends no request itself: confirming
 * closes it and hands count and gold to the function it was opened with. In the convert panel,
 * rebuild lists the held items and choose picks one, which sets the maximum and puts the count
 * back to 1. Later count changes go through step, either from a tap or from a held button that
 * onViewUpdate advances frame by frame. A successful use runs rebuild again.
 */
#include "views/city/chongzhi/deal_panels.h"

#include <algorithm>
#include <string>

#include "app/game_ui.h"
#include "base/format.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/btn_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/common/host_request.h"

namespace {

// These static objects register each panel under its kViewName, the name DealView passes to
// stackUI to open it.
const mvc::ViewRegistration<DealSilverPanel> kSilverRegistration{DealSilverPanel::kViewName};
const mvc::ViewRegistration<StaminaConvertPanel> kConvertRegistration{
    StaminaConvertPanel::kViewName};

// The host module with the buy counters: one row per counter id, with the number used in field 1.
constexpr int64_t kTimesRecord = 40;
// Must equal the silver tab's timesId in deal_rules.cpp; with another id the offer would start at
// the wrong buy number.
constexpr int64_t kSilverTimes = 10057;
constexpr double kCellSize = 163;
constexpr double kIconScale = 0.85;
constexpr int kGainColour = 22;
// The item list bounces from this many cells on; shorter lists stay still.
constexpr size_t kBounceFrom = 5;

}  // namespace

// ---- DealSilverPanel -------------------------------------------------------------------------

void DealSilverPanel::bindNodes() {
    labCount_ = bind<engine::Text>("panel_box.lab_count");
    labGold_ = bind<engine::Text>("panel_box.lab_gold");
    labSilver_ = bind<engine::Text>("panel_box.lab_silver");
    btnOk_ = bind<engine::Button>("panel_box.btn_ok");
    btnCancel_ = bind<engine::Button>("panel_box.btn_cancel");
}

// The callback and the offer are taken anew on each creation, while the listeners are attached
// once, under the first-init flag.
void DealSilverPanel::onCreate(Args args) {
    onConfirm_ = args.empty() ? Value() : args[0];
    if (onFirstInitFlag()) {
        addSwallowTouchLayer();
        if (gGameUI) gGameUI->showUniqueDarkBGLayer(1);
        doEnterAni();
        widgetex::onClick(*btnCancel_, [this](const widgetex::ClickPayload&) { onClose(); });
        widgetex::onClick(*btnOk_, [this](const widgetex::ClickPayload&) {
            // Both values are copied to locals before onClose, so the call that follows reads no
            // member of a panel that is already closing.
            const Value onConfirm = onConfirm_;
            const buy_silver::Offer offer = offer_;
            onClose();
            if (onConfirm.isFunction()) onConfirm(offer.count, offer.gold);
        });
    }
    const Value player = uieasy::hostPlayer();
    const Value used = uieasy::hostModule(kTimesRecord).get(kSilverTimes).get(1);
    // Buys are numbered from 1, so the next one is the used count plus one; a missing counter
    // counts as 0 and gives buy 1.
    const int64_t next = (used.isNumber() ? used.toInt() : 0) + 1;
    offer_ = buy_silver::severalPurchases(next, player.getInt("level", 1),
                                          buy_silver::dailyAllowance(player.getInt("vip", 0)));
    labCount_->setString(std::to_string(offer_.count));
    labGold_->setString(uieasy::getCommaNumber(Value(offer_.gold)));
    labSilver_->setString(uieasy::getCommaNumber(Value(offer_.silver)));
}

// ---- StaminaConvertPanel ---------------------------------------------------------------------

void StaminaConvertPanel::bindNodes() {
    listItems_ = bind<engine::ListView>("panel_box.list_items");
    labStamina_ = bind<engine::Text>("panel_box.lab_stamina");
    btnJian_ = bind<engine::Button>("panel_box.btn_jian");
    btnJia_ = bind<engine::Button>("panel_box.btn_jia");
    btnJia10_ = bind<engine::Button>("panel_box.btn_jia10");
    btnMax_ = bind<engine::Button>("panel_box.btn_max");
    labCount_ = bind<engine::Text>("panel_box.lab_count");
    btnUse_ = bind<engine::Button>("panel_box.btn_use");
}

// Press arms the shared repeat and lifting the finger adds one last step, so a short tap moves the
// count by one. A hold of 0.35 s makes three steps: at 0.2 s, at 0.3 s and on release.
void StaminaConvertPanel::holdable(engine::Button* button, int64_t delta) {
    button->addTouchEventListener([this, delta](engine::Widget&, engine::TouchEventType type) {
        switch (type) {
            case engine::TouchEventType::Began:
                repeatDelta_ = delta;
                repeat_.press();
                break;
            case engine::TouchEventType::Ended:
            case engine::TouchEventType::Canceled:
                // Minus and plus share one StepRepeat. If the other button was pressed in the
                // meantime, repeatDelta_ no longer matches and this release is ignored, leaving
                // the newer hold running.
                if (repeatDelta_ == delta && repeat_.release() > 0) step(delta);
                break;
            case engine::TouchEventType::Moved:
                break;
        }
    });
}

void StaminaConvertPanel::onCreate(Args args) {
    currency_ = !args.empty() && args[0].isNumber() ? args[0].toInt() : deal::kStamina;
    if (onFirstInitFlag()) {
        addSwallowTouchLayer();
        if (gGameUI) gGameUI->showUniqueDarkBGLayer(1);
        doEnterAni();
        holdable(btnJian_, -1);
        holdable(btnJia_, 1);
        widgetex::onClick(*btnJia10_, [this](const widgetex::ClickPayload&) {
            step(std::min<int64_t>(10, maximum_ - count_));
        });
        widgetex::onClick(*btnMax_,
                          [this](const widgetex::ClickPayload&) { step(maximum_ - count_); });
        widgetex::onClick(*btnUse_, [this](const widgetex::ClickPayload&) { use(); });
    }
    rebuild();
}

// Late in a hold the wait is shorter than a frame, so one frame can owe several steps; the rest
// are dropped once a step leaves the count unchanged.
void StaminaConvertPanel::onViewUpdate(double dt) {
    const int steps = repeat_.advance(dt);
    for (int i = 0; i < steps; ++i) {
        const int64_t before = count_;
        step(repeatDelta_);
        if (count_ == before) break;  // at a bound
    }
}

void StaminaConvertPanel::rebuild() {
    items_.clear();
    // Maps the currency id to the ids of the items that convert into it; without the table the
    // list stays empty.
    const Value lookup = alterConfigs ? alterConfigs->item.get(currency_) : Value();
    if (const Table* t = lookup.tablePtr())
        t->forEachIndex([&](int64_t, const Value& id) {
            if (id.isNumber() && uieasy::hostItemCount(id) > 0) items_.push_back(id.toInt());
        });
    // Sorting makes the default choice the lowest id, and removing duplicates leaves one cell per
    // item, which choose needs to find a cell by its position in items_.
    std::sort(items_.begin(), items_.end());
    items_.erase(std::unique(items_.begin(), items_.end()), items_.end());

    listItems_->removeAllItems();
    cells_.clear();
    // The old frame sat in a cell that has just been removed; clearing it makes choose create a
    // new one.
    frame_ = nullptr;
    listItems_->setBounceEnabled(items_.size() >= kBounceFrom);
    for (int64_t id : items_) {
        Ref<engine::Widget> cell = engine::Widget::create();
        cell->setContentSize({kCellSize, kCellSize + 40});
        cell->setTouchEnabled(true);
        Ref<engine::Node> icon =
            uieasy::createItem(Value(id), Value(uieasy::hostItemCount(Value(id))));
        if (icon) {
            icon->setScale(kIconScale);
            icon->setPosition({kCellSize / 2, 40 + kCellSize / 2});
            cell->addChild(icon);
        }
        Ref<engine::Text> gain = engine::Text::create();
        gain->setName("lab_gain");
        gain->setFontSize(22);
        gain->setString(
            langtool::formatStr("ui_use_item_add_stamina_num",
                                tsv::commonRow("item", Value(id)).getNumber("attribute2", 0)));
        gain->setTextColor(uieasy::parts::color4(ui::TEXT_COLOR[kGainColour]));
        gain->setPosition({kCellSize / 2, 18});
        cell->addChild(gain);
        widgetex::onClick2(*cell, [this, id](const widgetex::ClickPayload&) { choose(id); });
        listItems_->pushBackCustomItem(cell);
        cells_.push_back(cell.get());
    }
    // The item chosen before may have been used up; in that case the choice falls to the first one
    // still held.
    const bool keep = std::find(items_.begin(), items_.end(), chosen_) != items_.end();
    const int64_t pick = keep ? chosen_ : (items_.empty() ? 0 : items_.front());
    // Cleared so that choose does not take the kept item for an unchanged choice and return before
    // recomputing the maximum and count.
    chosen_ = 0;
    if (pick != 0)
        choose(pick);
    else {
        // With nothing held the maximum and count are both 1, which turns all four count buttons
        // off, and the stamina label is still updated.
        recomputeMaximum();
        count_ = 1;
        showCount();
    }
}

// Ids not in the list are ignored. Tapping the chosen item again keeps its count; another item
// starts at 1.
void StaminaConvertPanel::choose(int64_t itemId) {
    const auto at = std::find(items_.begin(), items_.end(), itemId);
    if (at == items_.end()) return;
    // cells_ is filled in the order of items_, so the same index gives the item's cell.
    engine::Widget* cell = cells_[static_cast<size_t>(at - items_.begin())];
    if (!frame_) {
        frame_ = engine::ImageView::create();
        frame_->setName("img_select_frame");
        frame_->loadTexture(kFramePicture);
        frame_->setScale9Enabled(true);
        frame_->ignoreContentAdaptWithSize(false);
        frame_->setContentSize({kCellSize, kCellSize});
    }
    // A node has one parent at a time, so the frame leaves its old cell first; frame_ holds a
    // reference that keeps it alive during the move.
    if (frame_->getParent() != cell) {
        frame_->removeFromParent();
        frame_->setPosition({kCellSize / 2, 40 + kCellSize / 2});
        cell->addChild(frame_);
    }
    if (chosen_ == itemId) return;
    chosen_ = itemId;
    recomputeMaximum();
    count_ = 1;
    showCount();
}

// The level's pve_stamina_max is just the second figure of the label; the count is limited by
// kStaminaCeiling inside conversionMaximum.
void StaminaConvertPanel::recomputeMaximum() {
    const Value player = uieasy::hostPlayer();
    const double stamina = player.getNumber("pveStamina", 0);
    const Value max = tsv::commonRow("levelup_stamina", player.get("level")).get("pve_stamina_max");
    labStamina_->setString(
        formatText("%s/%s", static_cast<int64_t>(stamina), max.isNumber() ? max.toInt() : 0));
    if (chosen_ == 0) {
        maximum_ = 1;
        return;
    }
    // With 380 stamina, an item worth 50 and five held, the room of 120 fits two items, so the
    // maximum is 2.
    maximum_ = deal::conversionMaximum(
        stamina, tsv::commonRow("item", Value(chosen_)).getNumber("attribute2", 0),
        uieasy::hostItemCount(Value(chosen_)));
}

void StaminaConvertPanel::step(int64_t delta) {
    // The inner max keeps the upper bound at 1 or more, because std::clamp is undefined when the
    // bounds cross.
    count_ = std::clamp<int64_t>(count_ + delta, 1, std::max<int64_t>(1, maximum_));
    showCount();
}

void StaminaConvertPanel::showCount() {
    labCount_->setString(std::to_string(count_));
    const deal::CountButtons b = deal::countButtons(count_, maximum_);
    auto set = [](engine::Button* button, bool on) {
        button->setEnabled(on);
        button->setBright(on);
    };
    set(btnJian_, b.minus);
    set(btnJia_, b.plus);
    set(btnJia10_, b.plusTen);
    set(btnMax_, b.maximum);
}

void StaminaConvertPanel::use() {
    if (chosen_ == 0) return;
    const Value each = tsv::commonRow("item", Value(chosen_)).get("attribute2");
    if (!each.isNumber()) return;
    const double stamina = uieasy::hostPlayer().getNumber("pveStamina", 0);
    // The maximum is at least 1 even without room, so this check is what refuses a use near the
    // ceiling: at 480 stamina an item worth 50 would reach 530, above 500.
    if (stamina + each.asNumber() > static_cast<double>(deal::kStaminaCeiling)) {
        uieasy::showTip(langtool::getStr(Value("ui_pve_tili_max")));
        return;
    }
    // Count and gain are fixed before sending, since the reply handler's rebuild sets count_ back
    // to 1 before the tip is shown.
    const int64_t count = count_;
    const int64_t gain = count * each.toInt();
    views::sendFromScreen<StaminaConvertPanel>(
        weakSelf(), kUseRequest, {Value(chosen_), Value(count)},
        [gain](StaminaConvertPanel& panel, const Value&) {
            panel.rebuild();
            uieasy::showTip(langtool::formatStr("ui_item_pve_tili_add", gain,
                                                uieasy::hostPlayer().getInt("pveStamina", 0)));
        });
}
