/*
 * Lets the player fix one featured item for a draw activity, or shows the progress towards the one
 * already fixed. resetView picks the panel from the activity's progress and not from the last
 * click, so opening the screen and an answered request share one path. A choice goes through
 * select into selected_ and is sent by the OK button; cancelling sends item 0 after a
 * confirmation. changed_ records an answered request until onClose announces it.
 */
#include "views/city/pub/pub_anchor_panel.h"

#include <algorithm>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_view.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/item_easy_widgets.h"
#include "utils/easy/config.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/richtext.h"
#include "views/city/pub/pub_rules.h"

namespace {

const mvc::ViewRegistration<PubAnchorPanel> kRegistration{PubAnchorPanel::kViewName};

constexpr double kDescSize = 30;
constexpr double kProgressSize = 36;
constexpr double kTipSize = 30;
constexpr double kChoiceGap = 30;

}  // namespace

void PubAnchorPanel::bindNodes() {
    listDesc_ = bind<engine::ListView>("panel_bg.li_desc");
    panelChoice_ = bind<engine::Widget>("panel_bg.panel_choice");
    svChoice_ = bind<engine::ScrollView>("panel_bg.panel_choice.sv_choice");
    nodeSelectTip_ = bind("panel_bg.panel_choice.node_select_tip");
    btnOk_ = bind<engine::Button>("panel_bg.panel_choice.btn_ok");
    panelAnchor_ = bind<engine::Widget>("panel_bg.panel_anchor");
    nodeAnchorItem_ = bind("panel_bg.panel_anchor.node_anchor_item");
    nodeProgressText_ = bind("panel_bg.panel_anchor.node_progress_text");
    barAnchor_ = bind<engine::LoadingBar>("panel_bg.panel_anchor.bar_anchor");
    btnCancel_ = bind<engine::Button>("panel_bg.panel_anchor.btn_canel");
}

void PubAnchorPanel::onCreate(Args args) {
    drawCardId_ = args.size() > 0 ? args[0] : Value();
    activityId_ = args.size() > 1 ? args[1] : Value();
    const Value page = args.size() > 2 ? args[2] : Value();
    const Value extra = args.size() > 3 ? args[3] : Value();
    closed_ = false;
    if (onFirstInitFlag()) {
        addSwallowTouchLayer();
        if (gGameUI) gGameUI->showUniqueDarkBGLayer();
        doEnterAni();
        widgetex::onClick(*btnOk_, [this](const widgetex::ClickPayload&) {
            // selected_ is nil when there was nothing to choose from, and the button then does
            // nothing.
            if (!selected_.isNil()) sendAnchor(selected_);
        });
        widgetex::onClick(*btnCancel_, [this](const widgetex::ClickPayload&) {
            // The message box is separate from this view and may be answered after it is gone, so
            // its callback holds the view weakly.
            WeakRef<ViewBase> weak = weakSelf();
            uieasy::showMessageBox(makeMap({{"content", langtool::getStr("cancel_anchor_tip")},
                                            {"yesCb", Value::function([weak](Args) {
                                                 if (auto* self =
                                                         dynamic_cast<PubAnchorPanel*>(weak.get()))
                                                     self->sendAnchor(Value(0));
                                                 return Value();
                                             })},
                                            {"noCb", true}}));
        });
    }
    // The featured items to choose from: the activity's first list, else the plan's.
    choices_.clear();
    choices_ =
        pub::hasEntries(extra.get("up1"))
            ? pub::itemIds(extra.get("up1"))
            : pub::itemIds(pub::featuredPlan(tsv::commonRow("draw_card", drawCardId_)).get(2));
    listDesc_->removeAllItems();
    // The description comes from group 1 of the page's detail rows. Without one, an empty string
    // still builds a block, so the list gets its item either way.
    const Value group = alterConfigs ? alterConfigs->draw_card_detal.get(page).get(1) : Value();
    const Value desire = group.get("desire");
    const richtext::RichBlock desc =
        richtext::createWithWidth(desire.isNil() ? std::string() : langtool::getStr(desire),
                                  kDescSize, listDesc_->getContentSize().width - 10);
    desc.widget->setName("rich_desc");
    listDesc_->pushBackCustomItem(desc.widget);
    // Has to come after choices_ is filled, because resetSelect builds its cells from it.
    resetView();
}

// An item id of 0 or less means nothing is fixed, so exactly one of the two panels is visible and
// only that one is filled.
void PubAnchorPanel::resetView() {
    const pub::Anchor a =
        pub::anchorOf(uieasy::activityRows(activityId_), uieasy::activityProgress(activityId_));
    panelChoice_->setVisible(a.itemId <= 0);
    panelAnchor_->setVisible(a.itemId > 0);
    if (a.itemId > 0)
        resetAnchor(a.itemId, a.rounds, a.maximum);
    else
        resetSelect();
}

void PubAnchorPanel::resetSelect() {
    selected_ = Value();
    // The frame belongs to the cells removed below, so it is forgotten first; select would
    // otherwise pass on a frame from the old set.
    frame_ = nullptr;
    nodeSelectTip_->removeAllChildren();
    engine::Node* inner = svChoice_->getInnerContainer();
    inner->removeAllChildren();
    icons_.clear();
    uieasy::Nodes nodes;
    for (size_t i = 0; i < choices_.size(); ++i) {
        Ref<engine::Node> icon = uieasy::createItem(choices_[i], Value(0));
        if (!icon) continue;
        Ref<engine::Layout> cell = engine::Layout::create();
        cell->setName("choice_" + std::to_string(i + 1));
        cell->setContentSize(icon->getContentSize());
        cell->setAnchorPoint({0.5, 0.5});
        cell->setTouchEnabled(true);
        // The cell has the icon's size and the icon sits at its lower left corner, so the touch
        // area and the picture cover the same space.
        icon->setAnchorPoint({0, 0});
        cell->addChild(icon);
        widgetex::onClick2(*cell, [this, i](const widgetex::ClickPayload&) { select(i); });
        inner->addChild(cell);
        icons_.push_back(cell.get());
        nodes.push_back(cell.get());
    }
    const engine::Size area = svChoice_->getContentSize();
    // Up to kOneRowChoices cells stand in one centred row without scrolling. The inner size is set
    // back to the visible area, since an earlier grid may have left it larger.
    if (nodes.size() <= static_cast<size_t>(kOneRowChoices)) {
        svChoice_->setDirection(engine::ScrollDirection::None);
        svChoice_->setInnerContainerSize(area);
        uieasy::centerDistributeItems(nodes, {area.width / 2, area.height / 2}, {kChoiceGap, 0});
    } else {
        svChoice_->setDirection(engine::ScrollDirection::Vertical);
        uieasy::ScrollArrangeParams p;
        p.node = svChoice_;
        p.items = nodes;
        p.oneLine = kGridLine;
        p.gap = {kChoiceGap, kChoiceGap};
        p.changeSize = true;
        p.maxSize = area;
        uieasy::arrangeItemsForScrollView(p);
    }
    // The first choice is selected at once, so the OK button has something to send. An empty list
    // leaves selected_ nil.
    if (!icons_.empty()) select(0);
}

void PubAnchorPanel::select(size_t index) {
    if (index >= icons_.size()) return;
    selected_ = choices_[index];
    // The previous frame is handed in and the returned one kept for the next call, so the marking
    // moves from cell to cell.
    frame_ = uieasy::changeSelectedOnlyOneItem(icons_[index], frame_);
    nodeSelectTip_->removeAllChildren();
    const Value row = tsv::commonRow("item", selected_);
    // The quality is clamped to 0 to 6 before the lookup, and a quality without a colour of its
    // own falls back to entry 9 of TEXT_COLOR.
    const ui::Color c =
        ui::ITEM_QUALITY_COLOR_DARK.find(std::clamp<int64_t>(row.getInt("itemQuality"), 0, 6))
            .value_or(ui::TEXT_COLOR[9]);
    const std::string colour = uieasy::rgbToHex(engine::Color3B{c.r, c.g, c.b});
    // The name goes into a rich text string, so it is escaped; markup characters in it would
    // otherwise be read as tags.
    Ref<engine::RichText> tip = richtext::createByStr(
        langtool::formatStr("anchor_item", colour,
                            richtext::escape(langtool::getStr(row.get("itemName")))),
        kTipSize);
    tip->setName("rich_select");
    nodeSelectTip_->addChild(tip);
}

// Clears both nodes before filling them, as it runs again after requests. The bar's share is
// divided as double: 30 rounds of 80 give 37.5, where whole numbers would give 0.
void PubAnchorPanel::resetAnchor(int64_t itemId, int64_t rounds, int64_t maximum) {
    nodeAnchorItem_->removeAllChildren();
    if (Ref<engine::Node> icon = uieasy::createItem(Value(itemId), Value(0))) {
        icon->setAnchorPoint({0.5, 0.5});
        nodeAnchorItem_->addChild(icon);
    }
    nodeProgressText_->removeAllChildren();
    Ref<engine::RichText> text = richtext::createByStr(
        langtool::formatStr("anchor_progress", rounds, maximum), kProgressSize);
    text->setName("rich_progress");
    nodeProgressText_->addChild(text);
    // A maximum of 0 gives no share: the bar stays empty.
    barAnchor_->setPercent(maximum > 0 ? static_cast<double>(rounds) / maximum * 100 : 0);
}

// Sends the item to fix, or 0 to cancel. Nothing changes on screen until the reply comes, when
// resetView reads the progress anew and may switch panels.
void PubAnchorPanel::sendAnchor(const Value& itemId) {
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "drawCardUp/anchor",
        [this](const Value&) {
            changed_ = true;
            resetView();
        },
        {drawCardId_, activityId_, itemId}, ReplyOwner(this));
}

// Announces a change once, however many requests were answered, and clears the flag so that a
// later close without a change stays silent. The extra reference keeps the view alive while
// listeners react.
void PubAnchorPanel::onClose() {
    if (closed_) return;
    closed_ = true;
    Ref<ViewBase> keep(this);
    if (changed_) message::postMessage("draw_card_anchor_change");
    changed_ = false;
    ViewBase::onClose();
}
