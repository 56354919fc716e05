/*
 * Fills the promotion from the reply it was opened with, then waits for a tap on close, rank or
 * go. onCreate keeps the reply and the popup flag, wires the buttons and draws through resetView.
 * Currency and item messages run resetView again, so it clears the list and the pedestal node
 * before it fills them. Both ways out, the close button and a go that passed its two locks, meet
 * in closeWith, where closed_ lets just the first one through. The ranking board is stacked on top
 * and leaves the promotion open.
 */
#include "views/city/pvp/fyyw_activity_view.h"

#include <string>

#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/shop_easy.h"
#include "uieasy/tips_easy.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/pvp/fyyw_rules.h"

namespace {

const mvc::ViewRegistration<FYYWActivityView> kRegistration{FYYWActivityView::kViewName};

constexpr std::string_view kRankView = "city.rank.rank";
constexpr std::string_view kPedestal = "circle_card_activity";
constexpr std::string_view kPedestalAnim = "animation";
constexpr int64_t kArenaHub = 41;
constexpr int64_t kWeatherArena = 43;
constexpr int kDarkStyle = 1;

void enterWeatherArena() {
    uieasy::functionEnterMainView(Value(kWeatherArena));
}

// The handler holds its own copy of the reward, because the list it comes from is gone once
// resetView returns. The tapped widget goes along to the tip call.
void tipsOnTap(engine::Widget& w, const fyyw_rules::Reward& reward) {
    engine::Widget* at = &w;
    widgetex::onClick(w, [reward, at](const widgetex::ClickPayload&) {
        uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]),
                             makeMap({{"itemId", reward.first}, {"count", reward.second}}), at);
    });
}

}  // namespace

void FYYWActivityView::bindNodes() {
    liReward_ = bind<engine::ListView>("panel_main.li_reward");
    templateItem_ = bind<engine::Widget>("panel_main.template_item");
    nodeReward_ = bind("panel_main.node_reward");
    btnClose_ = bind<engine::Button>("panel_main.btn_close");
    btnRank_ = bind<engine::Button>("panel_main.btn_rank");
    btnGo_ = bind<engine::Button>("panel_main.btn_go");
}

void FYYWActivityView::onBeforeInit() {
    useParentAsBg_ = 1;
}

void FYYWActivityView::onCreate(Args args) {
    // Opened without arguments, config_ is nil: rewardRows then finds no table, and the list and
    // the showcase stay empty.
    config_ = args.empty() ? Value() : args[0];
    isPopUP_ = args.size() > 1 && args[1].truthy();
    // Looking the layer up by name first keeps a repeated create from adding a second one.
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(kDarkStyle);
    templateItem_->setVisible(false);
    widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) { closeWith(Go::No); });
    widgetex::onClick(*btnRank_, [](const widgetex::ClickPayload&) {
        stackFromControl("btn_rank", kRankView, {Value(game::RANK_TYPE["FYYWWorld"])});
    });
    widgetex::onClick(*btnGo_, [this](const widgetex::ClickPayload&) { tapGo(); });
    regMsg("currencyRefresh", [this](std::string_view, Args) { resetView(); });
    regMsg("itemRefresh", [this](std::string_view, Args) { resetView(); });
    resetView();
}

void FYYWActivityView::resetView() {
    // A reply without a reward table and one with an empty table are drawn alike here, as no rows.
    rewardData_ = fyyw_rules::rewardRows(config_).value_or(std::vector<Value>{});
    liReward_->removeAllItems();
    int line = 0;
    for (const Value& row : rewardData_) {
        Ref<engine::Widget> item = refCast<engine::Widget>(templateItem_->clone());
        if (!item) continue;
        // Counted after the clone succeeded, so the names run item_1, item_2 without a gap.
        ++line;
        item->setVisible(true);
        item->setName(formatText("item_%d", line));
        if (auto* t = dynamic_cast<engine::Text*>(nodetool::get(*item, "lab_no")))
            t->setString(langtool::formatStr("which_place", fyyw_rules::bracketText(row)));
        if (engine::Node* holder = nodetool::get(*item, "node_items")) {
            double x = 0;
            for (const fyyw_rules::Reward& reward :
                 fyyw_rules::rewardPlaces(row, fyyw_rules::FreePlace::Stop)) {
                Ref<engine::Node> icon = uieasy::createItem(reward.first, reward.second);
                if (!icon) continue;
                icon->setName("item_" + reward.first.describe());
                icon->setScale(kItemScale);
                // The content size is the unscaled one, so the scale has to be applied by hand. x
                // is the left edge of the next icon: with icons 100 wide, w is 60, the first
                // stands at 30, x moves to 68 and the second stands at 98.
                const double w = icon->getContentSize().width * kItemScale;
                icon->setPosition({x + w / 2, 0});
                x += w + kItemGap;
                if (auto* widget = dynamic_cast<engine::Widget*>(icon.get()))
                    tipsOnTap(*widget, reward);
                holder->addChild(icon);
            }
        }
        liReward_->pushBackCustomItem(item);
    }

    // Drops the pedestal and the showcase of the previous draw, since both are added anew below.
    nodeReward_->removeAllChildren();
    uieasy::SpineParams pedestal;
    pedestal.anim = std::string(kPedestalAnim);
    pedestal.loop = true;
    pedestal.name = "spine_pedestal";
    // The pedestal goes in at order -1 so that the showcase, added at the default order, is drawn
    // over it.
    if (Ref<engine::SkeletonAnimation> circle = uieasy::createCommonSpine(
            formatText(ui::SPINE_COMMON_PATH, kPedestal, kPedestal), pedestal))
        nodeReward_->addChild(circle, -1);
    // The showcase is the first-place reward, as the weather arena shows it; none without one.
    if (std::optional<fyyw_rules::Reward> first = fyyw_rules::firstPlaceReward(rewardData_)) {
        uieasy::ShowcaseItem shown = uieasy::shopShowItemLogic(first->first, first->second);
        if (shown.node) {
            shown.node->setName("node_showcase");
            if (auto* widget = dynamic_cast<engine::Widget*>(shown.node.get()))
                tipsOnTap(*widget, *first);
            nodeReward_->addChild(shown.node);
        }
    }
}

// The hub's lock is asked before the arena's own, so with both shut the player sees the hub's tip
// alone. closeWith is reached after both have passed.
void FYYWActivityView::tapGo() {
    if (!uieasy::functionOn(Value(kArenaHub), uieasy::ShowTip::Yes).open) return;
    if (!uieasy::functionOn(Value(kWeatherArena), uieasy::ShowTip::Yes).open) return;
    closeWith(Go::Yes);
}

void FYYWActivityView::closeWith(Go go) {
    // A second tap, or a close after a go, ends here; otherwise the popup chain could get two
    // messages.
    if (closed_) return;
    closed_ = true;
    const bool popup = isPopUP_;
    // onClose may drop the last other reference, so this one keeps the view alive to the end of
    // the call.
    Ref<ViewBase> keep(this);
    onClose();
    if (popup) {
        if (go == Go::Yes)
            message::postMessage("msgOnClosePopUp", Value::function([](Args) -> Value {
                                     enterWeatherArena();
                                     return Value();
                                 }));
        else
            message::postMessage("msgOnNextPopUp");
        return;
    }
    // Outside the popup chain nobody waits for a message, so the arena is entered directly.
    if (go == Go::Yes) enterWeatherArena();
}
