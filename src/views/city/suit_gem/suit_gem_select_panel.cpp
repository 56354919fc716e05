/*
 * Lists the player's gems under quality titles and puts the chosen one into the socket of the
 * treasure given to resetView. build makes a cell per usable gem once, hidden or shown later by
 * layout, which runs on a filter press or a checkbox change and places the cells that pass. Cells,
 * click handlers and filter results all refer to gems by their index in items_, so its order must
 * stay fixed between builds. equip sends one request, while exchange asks first, unwears the gem
 * and then joins equip's path in wear.
 */
#include "views/city/suit_gem/suit_gem_select_panel.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/log.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/gem_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/item_easy_art.h"
#include "uieasy/tips_easy.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/city/suit_gem/gem_panel_parts.h"
#include "views/city/suit_gem/suit_request.h"
#include "views/city/suit_gem/suit_rules.h"

namespace {

const mvc::ViewRegistration<SuitGemSelectPanel> kRegistration{SuitGemSelectPanel::kViewName};

constexpr std::string_view kTag = "[Suit]";
// Indexed by quality minus 1: quality 1 reads "?", quality 6 reads "SS".
constexpr std::array<std::string_view, 6> kQualityName{"?", "A", "B", "C", "S", "SS"};
constexpr int64_t kSocket = 1;
constexpr int kPerRow = 4;
constexpr double kNameFont = 28;
constexpr double kIconScale = 0.95;
constexpr double kSelectScale = 0.67;
constexpr double kCellWidth = 150;
constexpr double kCellHeight = 190;
constexpr double kTitleHeight = 60;
constexpr double kIconLift = 15;
constexpr double kScrollSeconds = 0.1;

}  // namespace

void SuitGemSelectPanel::bindNodes() {
    content_ = bind<engine::Widget>("panel_content");
    // The buttons' order here matters just for the first one, which onCreate presses; the filter
    // value comes from the tag of the button.
    for (int i = 0; i <= 3; ++i)
        filterButtons_.push_back(
            bind<engine::Widget>("panel_content.panel_attr.btn_" + std::to_string(i)));
    chkHide_ = bind<engine::CheckBox>("panel_content.chk_hide_equip");
    labHide_ = bind<engine::Node>("panel_content.sm_hide_equip_gem");
    scItems_ = bind<engine::ScrollView>("panel_content.sc_items");
    panelNothing_ = bind<engine::Widget>("panel_content.panel_nothing");
    btnEquip_ = bind<engine::Button>("panel_content.btn_equip");
    btnExchange_ = bind<engine::Button>("panel_content.btn_exchange");
    nodeTip_ = bind<engine::Node>("panel_content.node_show_tip");
    tplSelect_ = bind<engine::Node>("img_select_hero");
    tplTitle_ = bind<engine::Node>("panel_title");
}

void SuitGemSelectPanel::onCreate(Args args) {
    tplSelect_->setVisible(false);
    tplTitle_->setVisible(false);
    for (engine::Widget* button : filterButtons_)
        widgetex::onClick(*button,
                          [this, button](const widgetex::ClickPayload&) { pressFilter(button); });
    chkHide_->setSelected(false);
    chkHide_->addEventListener([this](engine::CheckBox&, engine::CheckBoxEventType) { layout(); });
    widgetex::onClick(*btnEquip_, [this](const widgetex::ClickPayload&) { equip(); });
    widgetex::onClick(*btnExchange_, [this](const widgetex::ClickPayload&) { exchange(); });
    // The order counts: build fills items_ and titles_, and pressFilter then runs layout over
    // them, which also makes the first selection.
    resetView(args);
    build();
    pressFilter(filterButtons_.front());
}

// Stores the target treasure and leaves list, filter and choice as they are, since the id is first
// needed when wear sends its request.
void SuitGemSelectPanel::resetView(Args args) {
    treasureId_ = args.empty() ? Value() : args[0];
    if (!treasureId_.isNumber())
        logf(LogLevel::Warn, kTag, "{}: a treasure instance id expected", kViewName);
}

// Rebuilds cells and titles from the current gems, without placing them; layout has to follow. The
// selection mark is a child of a cell and goes with the old children, so its pointer is cleared
// here too.
void SuitGemSelectPanel::build() {
    scItems_->removeAllChildren();
    items_.clear();
    // One slot more than there are names, so a quality from 1 to 6 is the index itself and slot 0
    // stays null.
    titles_.assign(kQualityName.size() + 1, nullptr);
    selection_ = nullptr;
    chosen_ = Value();
    std::vector<gem::Entry> entries = gem::choiceEntries();
    // Highest quality first, ties settled by gem::sortGems. layout starts a new title whenever the
    // quality changes, so gems of one quality must be neighbours.
    std::stable_sort(entries.begin(), entries.end(), [](const gem::Entry& a, const gem::Entry& b) {
        if (a.quality != b.quality) return a.quality > b.quality;
        return gem::sortGems(a.gemId, b.gemId);
    });
    for (gem::Entry& e : entries) {
        // Guards two lookups below: kQualityName[quality - 1] and titles_[quality].
        if (e.quality < 1 || e.quality > static_cast<int64_t>(kQualityName.size())) {
            logf(LogLevel::Warn, kTag, "gem {}: item quality {} has no group", e.gemId.describe(),
                 e.quality);
            continue;
        }
        uieasy::ItemIconParams params;
        params.showHero = true;
        params.showName = true;
        params.showNameColorBright = true;
        params.fontSize = kNameFont;
        params.iconScale = kIconScale;
        Ref<engine::Node> icon = uieasy::createItem(e.itemId, e.gemId, Value(0), params);
        if (!icon) continue;
        Ref<engine::Widget> cell = engine::Widget::create();
        cell->setName("gem_" + e.gemId.describe());
        cell->setContentSize({kCellWidth, kCellHeight});
        cell->setAnchorPoint({0.5, 0.5});
        cell->setTouchEnabled(true);
        icon->setName("icon");
        icon->setPosition({kCellWidth / 2, kCellHeight / 2 + kIconLift});
        cell->addChild(icon);
        // The position this gem takes in items_ at the end of the pass. Both skips come earlier,
        // so a gem left out uses up no index.
        const size_t index = items_.size();
        widgetex::onClick2(*cell,
                           [this, index](const widgetex::ClickPayload&) { selectItem(index); });
        scItems_->addChild(cell);
        // A title is cloned on the first gem of its quality; qualities without gems keep a null
        // slot, which layout has to test for.
        if (!titles_[e.quality]) {
            Ref<engine::Node> title = tplTitle_->clone();
            title->setName("title_" + std::to_string(e.quality));
            if (auto* lab = dynamic_cast<engine::Text*>(title->getChildByName("lab_title")))
                lab->setString(std::string(kQualityName[e.quality - 1]) +
                               langtool::getUIStr(Value("sm_zizhi")));
            scItems_->addChild(title);
            titles_[e.quality] = title.get();
        }
        // The entry is moved out here, so its quality and ids must be read before this line. The
        // raw cell pointer stays valid because scItems_ holds the cell as a child.
        items_.push_back({std::move(e), cell.get()});
    }
}

// Disables the pressed button and enables the others, so the active filter cannot be pressed
// twice, then lays out by the button's tag.
void SuitGemSelectPanel::pressFilter(engine::Widget* button) {
    for (engine::Widget* b : filterButtons_) {
        b->setEnabled(b != button);
        b->setBright(b != button);
    }
    filter_ = button->getTag();
    layout();
}

// keepBox leaves the checkbox and its label visible on an empty list. When the box itself hid the
// last gems, the player needs it to bring them back.
void SuitGemSelectPanel::showEmpty(bool empty, bool keepBox) {
    panelNothing_->setVisible(empty);
    chkHide_->setVisible(!empty || keepBox);
    labHide_->setVisible(!empty || keepBox);
    btnEquip_->setVisible(!empty);
    btnExchange_->setVisible(!empty);
}

// Filters the gems and places the visible ones in rows of four under their titles. The entries are
// copied in items_ order, so the indexes in shown.afterBox are also valid for items_.
void SuitGemSelectPanel::layout() {
    std::vector<gem::Entry> entries;
    for (const Item& item : items_)
        entries.push_back(item.entry);
    const gem::Shown shown = gem::filterEntries(entries, filter_, chkHide_->isSelected());
    for (const Item& item : items_)
        item.cell->setVisible(false);
    for (engine::Node* title : titles_)
        if (title) title->setVisible(false);
    if (selection_) selection_->removeFromParent();
    selection_ = nullptr;
    // Clearing the choice with the mark keeps equip and exchange from acting on a gem that the new
    // filter hides.
    chosen_ = Value();
    // An empty byAttr means no gem fits the filter, so the box goes as well; if just afterBox is
    // empty, the box stays.
    if (shown.byAttr.empty() || shown.afterBox.empty()) {
        showEmpty(true, !shown.byAttr.empty());
        return;
    }
    showEmpty(false, false);
    // The groups from the top: items_ already run from quality 6 down.
    struct Placed {
        engine::Node* node;
        double x, y;
    };
    std::vector<Placed> placed;
    const double width = scItems_->getContentSize().width;
    // Centre of the first column, with the four columns centred as a block: a width of 640 gives
    // (640 - 600) / 2 + 75 = 95.
    const double left = (width - kCellWidth * kPerRow) / 2 + kCellWidth / 2;
    // Measured from the top edge, so it falls below zero as rows are added. It marks the top of
    // the current row until the container height is known.
    double y = 0;
    int64_t group = 0;
    int column = 0;
    for (size_t i : shown.afterBox) {
        const Item& item = items_[i];
        // Quality 0 cannot occur in items_, so the first gem opens a group without closing a row.
        // Take five gems of quality 6 and one of quality 5: the first title is at -60, the first
        // row centred at -155, the fifth gem at -345, the second title at -500 and its gem at
        // -595.
        if (item.entry.quality != group) {
            if (group != 0) y -= kCellHeight;
            group = item.entry.quality;
            column = 0;
            placed.push_back({titles_[group], 0, y - kTitleHeight});
            y -= kTitleHeight;
        } else if (column == kPerRow) {
            column = 0;
            y -= kCellHeight;
        }
        placed.push_back({item.cell, left + kCellWidth * column, y - kCellHeight / 2});
        ++column;
    }
    // Closes the last row; in the example above y ends at -690, so the content is 690 high.
    y -= kCellHeight;
    // At least the height of the view, so a short list still starts at the top.
    const double height = std::max(-y, scItems_->getContentSize().height);
    scItems_->setInnerContainerSize({width, height});
    for (const Placed& p : placed) {
        p.node->setVisible(true);
        // Turns the distance from the top into a container position: with a height of 690, a cell
        // at -155 lands at 535.
        p.node->setPosition({p.x, height + p.y});
    }
    selectItem(shown.afterBox.front());
    scItems_->scrollToTop(kScrollSeconds, engine::Attenuate::Yes);
}

// Moves the single selection mark to this cell, stores the gem for equip and exchange, and shows
// one of the two buttons: exchange for a bound gem, equip for another.
void SuitGemSelectPanel::selectItem(size_t index) {
    if (index >= items_.size()) return;
    const Item& item = items_[index];
    if (selection_) selection_->removeFromParent();
    selection_ = suit::markBehind(*tplSelect_, *item.cell, "img_selected",
                                  {kCellWidth / 2, kCellHeight / 2 + kIconLift}, kSelectScale);
    chosen_ = item.entry.gemId;
    btnEquip_->setVisible(!item.entry.bound());
    btnExchange_->setVisible(item.entry.bound());
    // The gem's tip stands in the panel's own tip node, so it covers nothing of the panel.
    nodeTip_->removeAllChildren();
    uieasy::showTipsPopup(
        Value(ui::TIPS_TYPE["gem"]),
        makeMap({{"itemId", item.entry.itemId}, {"gemId", item.entry.gemId}}), nodeTip_, nodeTip_,
        [](engine::Node& tip, engine::Node&, engine::Node& parent) {
            tip.setName("gem_tip");
            parent.addChild(Ref<engine::Node>(&tip));
        },
        uieasy::NoAnim::Yes);
}

// Last step of both equip and exchange. fromCp is handed in, because after an exchange's unwear a
// fresh reading would already lack the gem.
void SuitGemSelectPanel::wear(const Value& gemId, const Value& fromCp, bool afterUnwear) {
    if (!treasureId_.isNumber()) return;
    suit::send<SuitGemSelectPanel>(
        *this, "treasure/wearGem", {treasureId_, gemId, Value(kSocket)},
        [fromCp](SuitGemSelectPanel& p, const Value&) { gem::postSocketChanged(p, fromCp); },
        // After an exchange's first step the gem is free: the list shows it so.
        [afterUnwear](SuitGemSelectPanel& p) {
            if (!afterUnwear) return;
            // build comes first because it replaces the cells and their indexes; layout then
            // applies the filter and checkbox still in force.
            p.build();
            p.layout();
        });
}

void SuitGemSelectPanel::equip() {
    if (chosen_.isNil()) return;
    // A gem socketed in a treasure nobody wears moves in one request.
    wear(chosen_, suit::playerCp(), false);
}

// Swaps a worn gem over in two requests, the wear being sent from the reply to the unwear. An
// unbound or vanished choice ends here without a dialog.
void SuitGemSelectPanel::exchange() {
    auto it = std::find_if(items_.begin(), items_.end(),
                           [&](const Item& i) { return deepEquals(i.entry.gemId, chosen_); });
    if (it == items_.end() || !it->entry.bound()) return;
    const std::string gemName = uieasy::getGemUIRes(chosen_).value_or(uieasy::GemUIRes{}).name;
    const std::string heroName = uieasy::cardNameText(it->entry.boundHero).value_or("");
    // The dialog's callback may run after the panel is gone, so it holds a weak reference; the id
    // is copied because chosen_ changes with each selection.
    const WeakRef<ViewBase> weak = weakSelf();
    const Value gemId = chosen_;
    uieasy::showMessageBox(makeMap(
        {{"content", langtool::formatStr(Value("change_suit_equip_card"), gemName, heroName)},
         {"yesText", "sm_confirm"},
         {"noText", "sm_cancel"},
         {"yesCb", Value::function([weak, gemId](Args) -> Value {
              Ref<ViewBase> self = weak.lock();
              auto* p = dynamic_cast<SuitGemSelectPanel*>(self.get());
              if (!p) return Value();
              // Read before the unwear, so the value handed on to wear dates from before both
              // steps.
              const Value fromCp = suit::playerCp();
              suit::send<SuitGemSelectPanel>(
                  *p, "treasure/unWearGem", {gemId},
                  [gemId, fromCp](SuitGemSelectPanel& panel, const Value&) {
                      panel.wear(gemId, fromCp, true);
                  });
              return Value();
          })},
         {"noCb", Value::function([](Args) { return Value(); })}}));
}
