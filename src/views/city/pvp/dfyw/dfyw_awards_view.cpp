/*
 * Draws two peak arena popups, one for rewards and one for exchanges, and sends their claims. Each
 * draw method goes from the player record through the rules to the nodes, and clears a holder
 * before filling it, so it can run again after a reply. A tap first checks sending_ and the rules,
 * then sets the flag and sends; the reply clears the flag, redraws what the claim changed and
 * shows the reward. tapTier works from the offer that drawTierReward stored, so that method has to
 * run before the tier button can claim anything.
 */
#include "views/city/pvp/dfyw/dfyw_awards_view.h"

#include <string>

#include "base/format.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "uieasy/tips_easy.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/spritetool.h"
#include "views/city/pvp/arena_request.h"
#include "views/city/pvp/dfyw/dfyw_rules.h"

namespace {

// Constructed during static initialisation, which registers both views under their names without a
// call from elsewhere.
const mvc::ViewRegistration<DFYWAwardsView> kAwardsRegistration{DFYWAwardsView::kViewName};
const mvc::ViewRegistration<DFYWExchangeView> kExchangeRegistration{DFYWExchangeView::kViewName};

constexpr std::string_view kPoolReward = "pvpPeak/getPoolReward";
constexpr std::string_view kTierReward = "pvpPeak/getBreakStarReward";
constexpr std::string_view kExchange = "pvpPeak/exchange";
constexpr int64_t kPeakArenaModule = 18;
constexpr int kBlackShade = 1;
constexpr double kItemGap = 16;
constexpr double kCoinGap = 8;
constexpr double kPoolItemScale = 0.8;

namespace rules = dfyw_report_rules;

// Fetched again on each call and not kept in a member, so a redraw after a reply reads the record
// as it stands then.
Value peakRecord() {
    return uieasy::hostModule(kPeakArenaModule);
}

std::string tipOf(std::string_view key) {
    return langtool::getStr(Value(key));
}

std::string amountText(double n) {
    return Value(n).describe();
}

// Does nothing for a node that is not a widget, because only widgets take touches. The id and
// count are captured by value, so the tip keeps the figures the icon was drawn with.
void itemTipOnTap(engine::Node* icon, int64_t id, double count) {
    auto* widget = dynamic_cast<engine::Widget*>(icon);
    if (!widget) return;
    widget->setTouchEnabled(true);
    widgetex::onClick(*widget, [widget, id, count](const widgetex::ClickPayload&) {
        uieasy::showTipsView(Value(ui::TIPS_TYPE["item"]),
                             makeMap({{"itemId", id}, {"count", count}}), widget);
    });
}

// Item widgets side by side from the holder's origin, each showing its tip on a tap.
void drawItems(engine::Node* holder, const std::vector<std::pair<int64_t, double>>& items,
               double scale) {
    if (!holder) return;
    // Clearing first lets the same holder be redrawn after a claim without old icons staying
    // underneath.
    holder->removeAllChildren();
    double x = 0;
    for (const auto& [id, count] : items) {
        Ref<engine::Node> icon = uieasy::createItem(Value(id), Value(count));
        // An item without a widget is skipped before x moves, so it leaves no gap in the row.
        if (!icon) continue;
        icon->setName("item_" + std::to_string(id));
        icon->setScale(scale);
        // x is the left edge of the next icon, while the position set is the icon's centre. With a
        // width of 100 and scale 0.8, w is 80: the first icon sits at 40, x becomes 96 and the
        // second sits at 136.
        const double w = icon->getContentSize().width * scale;
        icon->setPosition({x + w / 2, 0});
        x += w + kItemGap;
        itemTipOnTap(icon.get(), id, count);
        holder->addChild(icon);
    }
}

// Coin-style icons followed by "x" and the count, in list order.
void drawCoins(engine::Node* holder, const Value& rewards) {
    if (!holder) return;
    holder->removeAllChildren();
    double x = 0;
    int n = 0;
    if (const ::Table* t = rewards.tablePtr())
        t->forEachIndex([&](int64_t, const Value& pair) {
            // Each entry is expected as a pair of id and count. An entry of another shape yields a
            // nil id and is dropped by the check below.
            const Value id = pair.isTable() ? pair.get(int64_t{1}) : Value();
            const Value count = pair.isTable() ? pair.get(int64_t{2}) : Value();
            if (!dfyw_rules::isWhole(id)) return;
            // Counted only after the id check, so the node names run 1, 2, 3 without holes even
            // when entries are dropped.
            ++n;
            // An item without a coin picture still gets its count label; only the icon is left
            // out.
            const Value coin = tsv::commonRow("item", id).get("itemIconCoin");
            if (coin.isString())
                if (Ref<engine::Node> icon =
                        spritetool::create(formatText(ui::IMG_PLIST_PATH, coin.asString()))) {
                    icon->setName(formatText("coin_%s", n));
                    icon->setScale(DFYWAwardsView::kCoinScale);
                    icon->setAnchorPoint({0, 0.5});
                    icon->setPositionX(x);
                    // The icon is anchored at its left edge, so x moves by the full scaled width
                    // plus the gap. A picture 50 wide takes 40 at scale 0.8, which puts the label
                    // at 48 when the icon started at 0.
                    x += icon->getContentSize().width * DFYWAwardsView::kCoinScale + kCoinGap;
                    holder->addChild(icon);
                }
            // A count that is no number is shown as "x0".
            Ref<engine::Text> label = engine::Text::create(
                "x" + amountText(count.isNumber() ? count.asNumber() : 0), "", 24);
            label->setName(formatText("lab_count_%s", n));
            label->setAnchorPoint({0, 0.5});
            label->setPositionX(x);
            x += label->getContentSize().width + kItemGap;
            holder->addChild(label);
        });
}

// Stays silent when the reply has no reward table or an empty one, so a claim that brings nothing
// opens no empty popup.
void showReward(const Value& data) {
    const Value reward = data.isTable() ? data.get("reward") : Value();
    if (reward.isTable() && !reward.asTable().empty()) uieasy::showAwards(reward);
}

// Shows the list's rows inside its visible window and hides the others.
void hideRowsOutside(engine::ScrollView& view) {
    (void)uieasy::hideListItemsOnScroll(
        makeMap({{"name", "CONTAINER_MOVED"},
                 {"target", uieasy::margs::handle(Ref<engine::Node>(&view))}}));
}

}  // namespace

// --- Rewards -----------------------------------------------------------------------------------

void DFYWAwardsView::bindNodes() {
    bind("panel_box");
    labLevel_ = bind<engine::Text>("panel_box.lab_level");
    nodeDaily_ = bind("panel_box.panel_daily.node_daily_reward");
    nodeWin_ = bind("panel_box.panel_daily.node_win_reward");
    labWinCount_ = bind<engine::Text>("panel_box.panel_daily.lab_win_count");
    nodePool_ = bind("panel_box.panel_daily.node_pool");
    btnPool_ = bind<engine::Button>("panel_box.panel_daily.btn_lingqu");
    labTitle_ = bind<engine::Text>("panel_box.panel_tier.lab_title");
    labTierName_ = bind<engine::Text>("panel_box.panel_tier.lab_tier_name");
    nodeTier_ = bind("panel_box.panel_tier.node_tier_reward");
    btnTier_ = bind<engine::Button>("panel_box.panel_tier.btn_lingqu");
}

void DFYWAwardsView::onBeforeInit() {
    useParentAsBg_ = 0;
}

void DFYWAwardsView::onCreate(Args) {
    sending_ = false;
    // Added only when no layer of that name exists yet, so running onCreate again does not stack a
    // second one.
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer();
    showDarkBackGroundLayer_(true, 0);
    widgetex::onClick(*btnPool_, [this](const widgetex::ClickPayload&) { tapPool(); });
    widgetex::onClick(*btnTier_, [this](const widgetex::ClickPayload&) { tapTier(); });
    drawTier();
    drawPool();
    drawTierReward();
}

void DFYWAwardsView::drawTier() {
    const Value record = peakRecord();
    const int64_t star = static_cast<int64_t>(dfyw_rules::number(record, "star"));
    const Value row = tsv::common("pvp_peak_star").get(star);
    const Value level = row.isTable() ? row.get("level") : Value();
    // Tier 5 is the fallback when the star has no row or the row has no whole level, so a label
    // key can be built in every case.
    const int64_t tier = dfyw_rules::isWhole(level) ? level.asInt() : 5;
    labLevel_->setString(tipOf("dfyw_level" + std::to_string(tier)));
    // drawCoins takes nil and then just clears the holder, which is how a star without a row ends
    // up with no rewards shown.
    drawCoins(nodeDaily_, row.isTable() ? row.get("dailyReward") : Value());
    drawCoins(nodeWin_, row.isTable() ? row.get("beFightWinReward") : Value());
    labWinCount_->setString(langtool::formatStr(
        "dfyw_beida_win_count", amountText(dfyw_rules::number(record, "beFightDailyTimes")),
        amountText(dfyw_rules::number(record, "beFightDailyWinTimes"))));
}

void DFYWAwardsView::drawPool() {
    const std::vector<std::pair<int64_t, double>> pool =
        rules::rewardItems(peakRecord().get("rewardPool"));
    drawItems(nodePool_, pool, kPoolItemScale);
    // The button is shown only while the pool holds items. After a claim the same method runs
    // again and takes it away if the pool is now empty.
    btnPool_->setVisible(!pool.empty());
}

void DFYWAwardsView::drawTierReward() {
    const Value record = peakRecord();
    const Value table = tsv::common("pvp_peak_star");
    // Kept in offer_ because tapTier later reads the star to send, the claimable flag and the tip
    // from it. Skipping this redraw after a claim would leave the old offer in place.
    offer_ = rules::tierOffer(table, static_cast<int64_t>(dfyw_rules::number(record, "star")),
                              record.isTable() ? record.get("breakStarRewardLine") : Value());
    // Star 0 means there is no tier reward to offer: the name, items and button are cleared and
    // only the tip text remains.
    if (offer_.star == 0) {
        labTitle_->setString(tipOf("dfyw_tip13"));
        labTierName_->setString("");
        nodeTier_->removeAllChildren();
        btnTier_->setVisible(false);
        return;
    }
    const Value row = table.get(offer_.star);
    const Value level = row.isTable() ? row.get("level") : Value();
    labTitle_->setString(tipOf("dfyw_tier_reward"));
    labTierName_->setString(
        tipOf("dfyw_level" + std::to_string(dfyw_rules::isWhole(level) ? level.asInt() : 5)));
    drawItems(nodeTier_, rules::rewardItems(row.isTable() ? row.get("breakStarReward") : Value()),
              kPoolItemScale);
    btnTier_->setVisible(true);
}

void DFYWAwardsView::tapPool() {
    if (sending_) return;
    // Checked against the record at the time of the tap, not against what was drawn, since the
    // pool may have changed in between.
    if (rules::rewardItems(peakRecord().get("rewardPool")).empty()) {
        uieasy::showTip(tipOf("dfyw_no_awards_get_tip"));
        return;
    }
    // Set before sending so a second tap is ignored. Both callbacks must clear it, or the pool and
    // tier buttons would stay dead until the view is created again.
    sending_ = true;
    arena_request::send<DFYWAwardsView>(
        *this, kPoolReward, {},
        [](DFYWAwardsView& s, const Value& data) {
            s.sending_ = false;
            s.drawPool();
            showReward(data);
        },
        [](DFYWAwardsView& s) {
            s.sending_ = false;
            return true;
        });
}

void DFYWAwardsView::tapTier() {
    if (sending_) return;
    // An offer that cannot be claimed yet still has its button; the tap then explains why through
    // the tip the rules picked.
    if (!offer_.claimable) {
        uieasy::showTip(tipOf(offer_.tip));
        return;
    }
    sending_ = true;
    arena_request::send<DFYWAwardsView>(
        *this, kTierReward, {Value(offer_.star)},
        [](DFYWAwardsView& s, const Value& data) {
            s.sending_ = false;
            s.drawTierReward();
            showReward(data);
        },
        [](DFYWAwardsView& s) {
            s.sending_ = false;
            return true;
        });
}

// --- Exchange ----------------------------------------------------------------------------------

void DFYWExchangeView::bindNodes() {
    bind("panel_box");
    btnClose_ = bind<engine::Button>("panel_box.btn_close");
    nodeCost_ = bind("panel_box.node_cost_icon");
    labCostNum_ = bind<engine::Text>("panel_box.lab_cost_num");
    list_ = bind<engine::ListView>("panel_box.list_exchange");
    template_ = bind<engine::Widget>("temp_row");
}

void DFYWExchangeView::onBeforeInit() {
    useParentAsBg_ = 0;
}

void DFYWExchangeView::onCreate(Args args) {
    sending_ = false;
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    showDarkBackGroundLayer_(true, kBlackShade);
    widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) {
        // Holds a reference through onClose, so the view cannot be destroyed while its own handler
        // is still running.
        Ref<ViewBase> keep(this);
        onClose();
    });
    template_->setVisible(false);
    // The rows come from the first argument of the opener; without one the rules get nil.
    rows_ = rules::exchangeRows(args.empty() ? Value() : args[0]);
    costItem_ = rules::costItemOf(rows_);
    nodeCost_->removeAllChildren();
    if (costItem_ != 0)
        if (Ref<engine::Node> icon = uieasy::createItem(Value(costItem_), Value(0))) {
            icon->setName("item_cost");
            icon->setScale(kCostIconScale);
            nodeCost_->addChild(icon);
        }
    drawOwned();
    list_->removeAllItems();
    list_->setScrollBarEnabled(false);
    // rowNodes_ holds raw pointers to widgets in the list, so it must be emptied together with the
    // list's items.
    rowNodes_.clear();
    for (size_t i = 0; i < rows_.size(); ++i) {
        const rules::ExchangeRow& row = rows_[i];
        Ref<engine::Widget> node = refCast<engine::Widget>(template_->clone());
        if (!node) continue;
        node->setName(formatText("row_%s", row.id));
        // Starting visibility until scrolling takes over: a row with id 5 is shown, one with id 6
        // is hidden.
        node->setVisible(row.id <= kShownUpTo);
        if (engine::Node* holder = nodetool::get(*node, "node_item"))
            if (Ref<engine::Node> icon = uieasy::createItem(Value(row.item), Value(row.count))) {
                icon->setName("item_" + std::to_string(row.item));
                itemTipOnTap(icon.get(), row.item, row.count);
                holder->addChild(icon);
            }
        if (auto* name = dynamic_cast<engine::Text*>(nodetool::get(*node, "lab_item_name")))
            name->setString(
                langtool::getStr(tsv::commonRow("item", Value(row.item)).get("itemName")));
        if (engine::Node* holder = nodetool::get(*node, "node_cost"))
            if (Ref<engine::Node> icon = uieasy::createItem(Value(row.costItem), Value(0))) {
                icon->setName("item_cost");
                icon->setScale(kCostIconScale);
                holder->addChild(icon);
            }
        if (auto* cost = dynamic_cast<engine::Text*>(nodetool::get(*node, "lab_cost")))
            cost->setString("x" + amountText(row.cost));
        if (auto* button = dynamic_cast<engine::Button*>(nodetool::get(*node, "btn_duihuan")))
            widgetex::onClick(*button,
                              [this, i](const widgetex::ClickPayload&) { tapExchange(i); });
        list_->pushBackCustomItem(node);
        rowNodes_.push_back(node.get());
        // Runs after the push because drawRowCount looks the row up in rowNodes_ and returns early
        // for an index that is not there yet.
        drawRowCount(rowNodes_.size() - 1);
    }
    list_->addEventListener([](engine::ScrollView& view, engine::ScrollEventType type) {
        if (type == engine::ScrollEventType::ContainerMoved) hideRowsOutside(view);
    });
    // The first event only marks the list; later ones show the rows in view.
    hideRowsOutside(*list_);
}

void DFYWExchangeView::drawOwned() {
    labCostNum_->setString(costItem_ == 0 ? std::string("0")
                                          : amountText(uieasy::hostItemCount(Value(costItem_))));
}

void DFYWExchangeView::drawRowCount(size_t row) {
    // Both vectors are checked, so an index without a row or without a widget is ignored.
    if (row >= rowNodes_.size() || row >= rows_.size()) return;
    if (auto* times = dynamic_cast<engine::Text*>(nodetool::get(*rowNodes_[row], "lab_times")))
        times->setString(rules::exchangeCount(rows_[row], peakRecord().get("exchangeLine")));
}

void DFYWExchangeView::tapExchange(size_t row) {
    if (sending_ || row >= rows_.size()) return;
    // Exchanges left are worked out from the current record, so a row used up since it was drawn
    // ends in a tip and not in a request.
    if (rules::exchangesLeft(rows_[row], peakRecord().get("exchangeLine")) <= 0) {
        uieasy::showTip(tipOf("dfyw_tip6"));
        return;
    }
    sending_ = true;
    // The row's id is sent as text, not its place in the list. The place is captured by the reply
    // handler to redraw just that row's count.
    arena_request::send<DFYWExchangeView>(
        *this, kExchange, {Value(std::to_string(rows_[row].id))},
        [row](DFYWExchangeView& s, const Value& data) {
            s.sending_ = false;
            // The owned amount and the row's count are redrawn before the reward popup opens, so
            // the screen behind it already shows the new figures.
            s.drawOwned();
            s.drawRowCount(row);
            showReward(data);
        },
        [](DFYWExchangeView& s) {
            s.sending_ = false;
            return true;
        });
}
