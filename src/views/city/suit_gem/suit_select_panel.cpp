/*
 * Lists the treasures that fit one position as touchable cells and sends the request that puts the
 * chosen one on. A new position rebuilds the sorted items, the quality tag and the checkbox then
 * narrow which cells show, and the first shown cell becomes the selection that wearing and
 * exchanging read. Cells refer to their item by index, so items and cells are built and dropped
 * together. An exchange is two requests in a row, unwear then wear, and a refusal of the second
 * draws the list afresh.
 */
#include "views/city/suit_gem/suit_select_panel.h"

#include <algorithm>

#include "base/log.h"
#include "config/tsv.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/scroll_view.h"
#include "mvc/view_registry.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/item_easy_art.h"
#include "uieasy/sound_easy.h"
#include "uieasy/treasure_easy.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/suit_gem/suit_request.h"
#include "views/city/suit_gem/suit_rules.h"
#include "views/city/suit_gem/suit_side_panel.h"

namespace {

const mvc::ViewRegistration<SuitSelectPanel> kRegistration{SuitSelectPanel::kViewName};

constexpr std::string_view kTag = "[Suit]";
constexpr double kIconScale = 0.95;
constexpr double kNameFont = 28;
constexpr double kSelectScale = 0.67;
constexpr double kVoiceDelay = 0.3;
constexpr double kScrollSeconds = 0.1;

}  // namespace

void SuitSelectPanel::bindNodes() {
    content_ = bind<engine::Widget>("panel_content");
    panelQuality_ = bind<engine::Widget>("panel_content.panel_quality");
    chkHide_ = bind<engine::CheckBox>("panel_content.chk_hide_equip");
    labHide_ = bind<engine::Node>("panel_content.sm_hide_equip_tz");
    scItems_ = bind<engine::ScrollView>("panel_content.sc_items");
    panelNothing_ = bind<engine::Widget>("panel_content.panel_nothing");
    btnEquip_ = bind<engine::Button>("panel_content.btn_equip");
    btnExchange_ = bind<engine::Button>("panel_content.btn_exchange");
    tplSelect_ = bind<engine::Node>("img_select_hero");
}

void SuitSelectPanel::onCreate(Args args) {
    tplSelect_->setVisible(false);
    qualityButtons_.clear();
    // Each child that is a widget acts as a filter button; its tag is the quality it lets through.
    for (const Ref<engine::Node>& child : panelQuality_->getChildren())
        if (auto* button = dynamic_cast<engine::Widget*>(child.get())) {
            qualityButtons_.push_back(button);
            widgetex::onClick(
                *button, [this, button](const widgetex::ClickPayload&) { pressQuality(button); });
        }
    chkHide_->setSelected(false);
    chkHide_->addEventListener(
        [this](engine::CheckBox&, engine::CheckBoxEventType) { refilter(); });
    widgetex::onClick(
        *btnEquip_, [this](const widgetex::ClickPayload&) { wear(suit::playerCp(), Step::Wear); });
    widgetex::onClick(*btnExchange_, [this](const widgetex::ClickPayload&) { exchange(); });
    resetView(args);
}

void SuitSelectPanel::onClose() {
    scItems_->removeAllChildren();
    items_.clear();
    ViewBase::onClose();
}

// Serves both the first show and a later re-pointing by showSidePanel. Bad arguments hide the
// content but leave the stored hero and position alone, so a later valid call for the same
// position shows the old list again without a rebuild.
void SuitSelectPanel::resetView(Args args) {
    const Value position = args.size() > 0 ? args[0] : Value();
    const Value hero = args.size() > 1 ? args[1] : Value();
    if (!position.isNumber() || !hero.isNumber()) {
        logf(LogLevel::Warn, kTag, "{}: a position and a hero id expected", kViewName);
        content_->setVisible(false);
        return;
    }
    content_->setVisible(true);
    heroId_ = hero;
    // The list is built from the position alone, so another hero with the same position keeps the
    // cells, the filter and the selection; what changes is the hero that wear sends. relist clears
    // position_ to get past this line.
    if (deepEquals(position, position_)) return;
    position_ = position;
    rebuild();
}

void SuitSelectPanel::rebuild() {
    std::vector<uieasy::TreasureEntry> list = uieasy::treasureGetBWDataAccPos(position_);
    std::stable_sort(list.begin(), list.end(),
                     [](const uieasy::TreasureEntry& a, const uieasy::TreasureEntry& b) {
                         return uieasy::treasureSort(a.id, b.id);
                     });
    scItems_->removeAllChildren();
    // The mark was a child of a cell just removed; without this reset selectItem would call
    // removeFromParent on a node that went with it.
    selection_ = nullptr;
    items_.clear();
    chosen_ = chosenTreasure_ = chosenWearer_ = Value();
    for (const uieasy::TreasureEntry& e : list) {
        uieasy::ItemIconParams params;
        params.showHero = true;
        params.showName = true;
        params.showNameColorBright = true;
        params.fontSize = kNameFont;
        params.iconScale = kIconScale;
        Ref<engine::Node> icon = uieasy::createItem(e.data.get(2), e.id, Value(0), params);
        // A treasure without an icon gets no item either, which is why the index below comes from
        // items_.size() and not from a count over the list.
        if (!icon) continue;
        Ref<engine::Widget> cell = engine::Widget::create();
        cell->setName("item_" + e.id.describe());
        cell->setContentSize(icon->getContentSize());
        cell->setAnchorPoint({0.5, 0.5});
        cell->setTouchEnabled(true);
        icon->setName("icon");
        icon->setPosition({icon->getContentSize().width / 2, icon->getContentSize().height / 2});
        cell->addChild(icon);
        const size_t index = items_.size();
        widgetex::onClick2(*cell,
                           [this, index](const widgetex::ClickPayload&) { selectItem(index); });
        scItems_->addChild(cell);
        const Value wearer = e.data.get(3);
        // A wearer that is no number is stored as 0 and so counts as free. A missing quality
        // becomes 0, which shows just while the filter is 0.
        items_.push_back({e.id, e.data.get(2), wearer.isNumber() ? wearer : Value(0),
                          tsv::commonRow("item", e.data.get(2)).getInt("itemQuality", 0),
                          cell.get()});
    }
    applyEmptyState(items_.size());
    if (items_.empty()) return;
    // The quality picked earlier survives a rebuild; before any pick the first button stands in.
    // Either way this ends in refilter, which makes the selection.
    pressQuality(chosenButton_ ? chosenButton_
                               : (qualityButtons_.empty() ? nullptr : qualityButtons_.front()));
}

void SuitSelectPanel::pressQuality(engine::Widget* button) {
    if (!button) {
        refilter();
        return;
    }
    chosenButton_ = button;
    for (engine::Widget* b : qualityButtons_) {
        b->setEnabled(b != button);
        b->setBright(b != button);
    }
    filter_ = button->getTag();
    refilter();
}

// Hides the controls that make no sense for an empty list. The checkbox stays when it is what
// emptied the list, or the player could not untick it.
void SuitSelectPanel::applyEmptyState(size_t count, bool keepCheckbox) {
    const bool empty = count == 0;
    panelNothing_->setVisible(empty);
    chkHide_->setVisible(!empty || keepCheckbox);
    labHide_->setVisible(!empty || keepCheckbox);
    btnEquip_->setVisible(!empty);
    btnExchange_->setVisible(!empty);
}

// Narrows in two steps, quality first and then the checkbox, so an empty result can be traced to
// its cause: with filter 3 and no item of quality 3 the checkbox is hidden too, but if all items
// of quality 3 are worn it stays.
void SuitSelectPanel::refilter() {
    std::vector<size_t> visible;
    for (size_t i = 0; i < items_.size(); ++i) {
        const bool match = filter_ == 0 || items_[i].quality == filter_;
        items_[i].cell->setVisible(match);
        if (match) visible.push_back(i);
    }
    applyEmptyState(visible.size());
    if (visible.empty()) return;
    if (chkHide_->isSelected()) {
        std::erase_if(visible, [&](size_t i) {
            const bool worn = items_[i].wearer.toNumber(0) != 0;
            if (worn) items_[i].cell->setVisible(false);
            return worn;
        });
        applyEmptyState(visible.size(), true);
        if (visible.empty()) return;
    }
    uieasy::ScrollArrangeParams params;
    params.node = scItems_;
    uieasy::Nodes nodes;
    for (size_t i : visible)
        nodes.push_back(items_[i].cell);
    params.items = nodes;
    params.oneLine = 4;
    params.gap = {10, 53};
    params.changeSize = true;
    params.maxSize = scItems_->getContentSize();
    params.addHeight = 10;
    params.topPadding = 25;
    params.bottomPadding = 10;
    uieasy::arrangeItemsForScrollView(params);
    // Must come after applyEmptyState, which shows both buttons; selectItem then hides the one
    // that does not fit the wearer.
    selectItem(visible.front());
    scItems_->scrollToTop(kScrollSeconds, engine::Attenuate::Yes);
}

void SuitSelectPanel::selectItem(size_t index) {
    if (index >= items_.size()) return;
    const Item& item = items_[index];
    if (selection_) selection_->removeFromParent();
    selection_ = suit::markBehind(
        *tplSelect_, *item.cell, "img_selected",
        {item.cell->getContentSize().width / 2, item.cell->getContentSize().height / 2},
        kSelectScale);
    chosen_ = item.instanceId;
    chosenTreasure_ = item.treasureId;
    chosenWearer_ = item.wearer;
    const bool free = item.wearer.toNumber(0) == 0;
    btnEquip_->setVisible(free);
    btnExchange_->setVisible(!free);
}

// Forces a rebuild for the same position: with position_ emptied, the equality test in resetView
// fails. The position is copied first because it is still needed as the argument.
void SuitSelectPanel::relist() {
    const Value pos = position_;
    position_ = Value();
    const std::vector<Value> args{pos, heroId_};
    resetView(args);
}

// An unknown answer from the level check counts as no. fromCp comes from the caller because an
// exchange must measure from before its first step.
void SuitSelectPanel::wear(const Value& fromCp, Step step) {
    if (chosen_.isNil()) return;
    if (!uieasy::treasureCheckEuqipLevel(chosenTreasure_, heroId_, uieasy::ShowTip::Yes)
             .value_or(false)) {
        if (step == Step::AfterUnwear) relist();
        return;
    }
    suit::send<SuitSelectPanel>(
        *this, "treasure/wear", {chosen_, heroId_},
        [fromCp](SuitSelectPanel& p, const Value&) {
            uieasy::playCardSound(p.heroId_, "updateVoice", kVoiceDelay, uieasy::StopAll::No,
                                  uieasy::WaitPlayDone::Yes);
            p.postMsg(suit::kShowCp, makeMap({{"fromCp", fromCp}}));
            p.postMsg(suit::kRefreshOneSign);
            p.postMsg(suit::kResetCenter);
        },
        // After an exchange's first step the treasure is free: the list shows it so.
        [step](SuitSelectPanel& p) {
            if (step == Step::AfterUnwear) p.relist();
        });
}

void SuitSelectPanel::exchange() {
    if (chosen_.isNil()) return;
    // Checked before anything is sent, so the other hero does not lose a treasure this hero could
    // not put on.
    if (!uieasy::treasureCheckEuqipLevel(chosenTreasure_, heroId_, uieasy::ShowTip::Yes)
             .value_or(false))
        return;
    const std::string itemName =
        langtool::getStr(tsv::commonRow("item", chosenTreasure_).get("itemName"));
    const std::string heroName = uieasy::cardNameText(chosenWearer_).value_or("");
    const WeakRef<ViewBase> weak = weakSelf();
    const Value instance = chosen_;
    const Value wearer = chosenWearer_;
    uieasy::showMessageBox(makeMap(
        {{"content", langtool::formatStr(Value("change_suit_equip_card"), itemName, heroName)},
         {"yesText", "sm_confirm"},
         {"noText", "sm_cancel"},
         {"yesCb", Value::function([weak, instance, wearer](Args) -> Value {
              Ref<ViewBase> self = weak.lock();
              auto* p = dynamic_cast<SuitSelectPanel*>(self.get());
              // The box may be answered late: if the panel is gone or another treasure is chosen
              // by then, nothing is sent.
              if (!p || !deepEquals(p->chosen_, instance)) return Value();
              // Read before the unwear so the change covers both steps: 1000 now, 900 after the
              // unwear and 1100 after the wear shows as a change from 1000, not from 900.
              const Value fromCp = suit::playerCp();
              suit::send<SuitSelectPanel>(*p, "treasure/unWear", {instance},
                                          [fromCp, wearer](SuitSelectPanel& panel, const Value&) {
                                              panel.postMsg(suit::kRefreshOneSign, wearer);
                                              panel.chosenWearer_ = Value(0);
                                              panel.wear(fromCp, Step::AfterUnwear);
                                          });
              return Value();
          })},
         {"noCb", Value::function([](Args) { return Value(); })}}));
}
