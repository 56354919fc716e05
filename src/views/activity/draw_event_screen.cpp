/*
 * Provides what the draw event screens share: the score chests with their bar, the rewards per
 * rank and the ranking list. bindShared must run before openShared, which reads the event record
 * into config_, rankList_ and claimed_; the drawing methods work from these three. buildChests
 * makes the chest nodes, and setBaoxiangShow afterwards gives them their states and fills the bar.
 * Taps and server replies find a chest by its position from 1, while the server is told its row
 * index.
 */
#include "views/activity/draw_event_screen.h"

#include <utility>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/log.h"
#include "base/number.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "uieasy/activity_easy.h"
#include "uieasy/activity_easy_rows.h"
#include "uieasy/common_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "uieasy/tips_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"

namespace {

constexpr std::string_view kTag = "[activity]";
constexpr std::string_view kRatioView = "city.pub.draw_card_ratio";
constexpr int64_t kRatioPage = 2;
constexpr double kChestTapInterval = 0.5;
constexpr double kChestLabelScale = 0.8;
constexpr double kRankIconScale = 0.6;
constexpr double kRankIconGap = 5;
constexpr double kRankTopMargin = 8;
// In a cooperative ranking list this many lines start out visible; setRank creates the others
// hidden.
constexpr int kVisibleRankLines = 4;
constexpr ui::Color kLayerColour{0, 0, 0, 200};

// A missing child and a child of another type both give null, so callers have to test the result.
template <class T = engine::Node>
T* part(engine::Node& node, std::string_view name) {
    return dynamic_cast<T*>(node.getChildByPath(name));
}

void setText(engine::Node& node, std::string_view name, const std::string& text) {
    if (auto* t = part<engine::Text>(node, name)) t->setString(text);
}

}  // namespace

// The pointers are stored without a check here, and openShared and the drawing methods use most of
// them directly. A layout for these screens therefore has to contain these nodes under these
// paths.
void DrawEventScreen::bindShared() {
    btnEnd_ = bind<engine::Button>("btn_end");
    btnRatio_ = bind<engine::Button>("panel_left.btn_ratio");
    btnGet_ = bind<engine::Button>("btn_get");
    panelLeft_ = bind<engine::Widget>("panel_left");
    panelRight_ = bind<engine::Widget>("panel_right");
    chestHolder_ = bind("panel_left.panel_score.node_baoxiang_pos");
    chestTemplate_ = bind<engine::Widget>("node_baoxiang");
    bar_ = bind<engine::LoadingBar>("panel_left.panel_score.bar_score");
    nowScore_ = bind<engine::Text>("lab_now_score");
    nodeDesc_ = bind("node_desc");
    labTime_ = bind<engine::Text>("lab_time");
    listAwards_ = bind<engine::ListView>("panel_right.list_awards");
    listRank_ = bind<engine::ListView>("panel_right.list_rank");
    myRank_ = bind<engine::Text>("lab_my_rank");
    rankAwardTemplate_ = bind<engine::Widget>("node_rank_awards");
    rankTemplate_ = bind<engine::Widget>("node_rank");
}

void DrawEventScreen::openShared(const Value& activityId, const Value& info) {
    // The layer is looked up by name first, so opening the same screen again does not darken it
    // with a second one.
    if (!getChildByName(kSwallowLayerName))
        addSwallowTouchLayer(SwallowTap::ignore(), kLayerColour, UseColour::Yes);
    widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) { onClose(); });

    activityId_ = activityId;
    info_ = info.isTable() ? info : makeTable();
    // config_ and rankList_ are both taken from info_, so info_ has to be replaced before them.
    config_ = draw_event::readConfig(info_);
    rankList_ = draw_event::tableMember(info_, "rankList");
    const Value record = uieasy::activityRecord(activityId_);
    // Holds the reward row indexes already claimed, in the form chestState looks them up.
    claimed_ =
        uieasy::activity_rows::numberSet(uieasy::activityProgress(activityId_).get("rewardLine"));

    // The rate table is read from config_ at the moment of the tap, so the button follows a later
    // openShared.
    widgetex::onClick(*btnRatio_, [this](const widgetex::ClickPayload&) {
        stackOn("btn_ratio", kRatioView, {Value(kRatioPage), config_.ratioTable});
    });

    // The ranking side shows unless a first row says otherwise.
    const Value first = record.get("itemDatas").get(int64_t{1});
    // Field 2 of the first row decides: zero or less hides the ranking side, and with no first row
    // it stays visible.
    noPanelRight_ = first.isTable() && uieasy::activity_rows::fieldOr(first, 2, 0) <= 0;
    panelRight_->setVisible(!noPanelRight_);
    if (noPanelRight_ && getResourceNode()) {
        const engine::Size screen = getResourceNode()->getContentSize();
        const engine::Size left = panelLeft_->getContentSize();
        const engine::Vec2 anchor = panelLeft_->getAnchorPoint();
        // Centres the left panel whatever its anchor. With a screen width of 1280, a panel width
        // of 600 and an anchor of 0.5, x is 340 + 300 = 640; an anchor of 0 would give 340.
        panelLeft_->setPosition(
            {(screen.width - left.width) / 2 + left.width * anchor.x, panelLeft_->getPositionY()});
    }

    // The three templates are only cloned from, so they stay hidden and each clone is handled
    // separately.
    chestTemplate_->setVisible(false);
    rankAwardTemplate_->setVisible(false);
    rankTemplate_->setVisible(false);
    nodeDesc_->removeAllChildren();
    time_.start(*this, nodeDesc_, labTime_, record.get("endTime"), "activity79_time_desc");
}

void DrawEventScreen::stackOn(std::string_view control, std::string_view view,
                              std::vector<Value> args) {
    stackFromControl(control, view, std::move(args));
}

// Two numbers identify a chest: k, its place in the row counted from 1, and rowIndex, its row in
// the reward table. With chestRows 1, 3, 4 the second chest has k = 2 and rowIndex 3. The new
// chests get their state only when setBaoxiangShow runs.
void DrawEventScreen::buildChests() {
    chestHolder_->removeAllChildren();
    chests_.clear();
    const size_t n = config_.chestRows.size();
    chests_.reserve(n);
    for (size_t k = 1; k <= n; ++k) {
        const int64_t rowIndex = config_.chestRows[k - 1];
        const Value row = draw_event::rewardRow(config_, rowIndex);
        Ref<engine::Widget> node = refCast<engine::Widget>(chestTemplate_->clone());
        if (!node) continue;
        node->setName("chest_" + std::to_string(k));
        node->setVisible(true);
        node->setPosition({chestX(k, n, row), 0});
        if (auto* label = part<engine::Text>(*node, "lab_score")) {
            label->setString(numberToText(draw_event::chestNeed(row)));
            label->setScale(kChestLabelScale);
        }
        Chest chest;
        chest.rowIndex = rowIndex;
        chest.node = node;
        engine::Node* figureHolder = node->getChildByName("node_chest");
        // A template without node_chest has the figure built directly on the clone.
        chest.figure.create(figureHolder ? *figureHolder : *node, row.get("rewardBoxStyle"));
        node->setTouchEnabled(true);
        widgetex::onClick(
            *node, [this, k](const widgetex::ClickPayload&) { onChestTapped(k); },
            kChestTapInterval);
        chestHolder_->addChild(node);
        chests_.push_back(std::move(chest));
    }
}

void DrawEventScreen::tapChest(size_t k) {
    onChestTapped(k);
}

void DrawEventScreen::onChestTapped(size_t k) {
    if (k < 1 || k > chests_.size()) return;
    Chest& chest = chests_[k - 1];
    // A chest with a request under way or already opened ignores taps, which prevents a second
    // claim. Of the others, a claimable one is claimed and the rest show a preview of their
    // rewards.
    if (chest.sending || chest.opened) return;
    if (chest.figure.state() == draw_event::ChestState::Claimable) {
        claimChest(k);
        return;
    }
    showBaoxiangAwards(chest.rowIndex);
}

void DrawEventScreen::claimChest(size_t k) {
    // Leaving before sending is set matters: with no request there would be no reply to clear the
    // flag, and the chest would stay blocked.
    if (!gGameNet) return;
    Chest& chest = chests_[k - 1];
    chest.sending = true;
    // The handlers capture the position and row index by value, because a reference into chests_
    // would dangle once buildChests clears the vector.
    const int64_t rowIndex = chest.rowIndex;
    gGameNet->doServerLogicWithErrorHandle(
        "activity/getReward",
        [this, k, rowIndex](const Value& reply) {
            // The chests may have been rebuilt while the request was under way. The reply is
            // applied only if position k still exists and still stands for the same reward row.
            if (k > chests_.size() || chests_[k - 1].rowIndex != rowIndex) return;
            Chest& c = chests_[k - 1];
            c.sending = false;
            c.opened = true;
            // Recording the claim locally makes the next setBaoxiangShow count this chest as
            // claimed, without a new event record.
            claimed_.insert(static_cast<double>(rowIndex));
            if (c.node) c.node->setTouchEnabled(false);
            c.figure.open(*this, reply.get("data").get("reward"));
        },
        [this, k, rowIndex](std::optional<int64_t>, const std::optional<std::string>&,
                            const Value&) {
            // A failed claim clears only the sending flag, so the chest can be tapped again.
            if (k <= chests_.size() && chests_[k - 1].rowIndex == rowIndex)
                chests_[k - 1].sending = false;
            return true;
        },
        {activityId_, Value(rowIndex)}, ReplyOwner(this));
}

void DrawEventScreen::showBaoxiangAwards(int64_t rowIndex) {
    activity::previewChest(draw_event::rewardMap(draw_event::rewardRow(config_, rowIndex)));
}

void DrawEventScreen::setScore() {
    nowScore_->setString(numberToText(draw_event::standing(rankList_).score));
}

void DrawEventScreen::setBaoxiangShow() {
    const double points = draw_event::standing(rankList_).score;
    std::vector<draw_event::ChestState> states;
    for (Chest& chest : chests_) {
        const draw_event::ChestState state = draw_event::chestState(
            chest.rowIndex, draw_event::rewardRow(config_, chest.rowIndex), claimed_, points);
        states.push_back(state);
        // An opened chest still counts towards the bar, but its figure is left as the opening put
        // it.
        if (!chest.opened) chest.figure.setState(state);
    }
    bar_->setPercent(barPercent(states, points));
}

// Only stores the new ranking. The score, chests, bar and ranking list change on screen when
// setScore, setBaoxiangShow and setRank are called afterwards.
void DrawEventScreen::applyRankList(const Value& rankList) {
    rankList_ = rankList.isTable() ? rankList : makeTable();
}

// Returns null when the template cannot be cloned, and both loops in setPanelRight skip such a
// row.
Ref<engine::Widget> DrawEventScreen::rankAwardRow(int64_t rowIndex) {
    const Value row = draw_event::rewardRow(config_, rowIndex);
    Ref<engine::Widget> node = refCast<engine::Widget>(rankAwardTemplate_->clone());
    if (!node) return node;
    node->setVisible(true);
    node->setName("rank_awards_" + std::to_string(rowIndex));
    auto* range = part<engine::Text>(*node, "lab_rank_range");
    const std::optional<draw_event::RankRange> r = draw_event::rankRange(row.get("rank"));
    if (range && r) {
        range->setString(
            r->first == r->last
                ? langtool::formatStr(Value("activity79_list_rank"), r->first)
                : langtool::formatStr(Value("activity79_list_rank2"), r->first, r->last));
    } else if (!r) {
        logf(LogLevel::Warn, kTag, "rank reward row {} has no rank range", rowIndex);
    }
    uieasy::ItemIconParams params;
    params.light1 = true;
    // x is the left edge of the next icon, while each icon is placed by its middle. With a start
    // of 200 and icons 100 wide, the scaled width is 60: the first sits at 230, x moves on to 265
    // and the second sits at 295.
    double x = rankLook().firstIconX;
    const double y = range ? range->getPositionY() : 0;
    int i = 0;
    for (const draw_event::RewardPair& pair : draw_event::rewardPairs(row)) {
        Ref<engine::Node> icon = activity::tipItemIcon(pair.itemId, pair.count, params);
        // A pair without an icon is skipped before x moves, so it leaves no gap in the row.
        if (!icon) continue;
        icon->setScale(kRankIconScale);
        icon->setName("item_" + std::to_string(++i));
        const double width = icon->getContentSize().width * kRankIconScale;
        icon->setPosition({x + width / 2, y});
        x += width + kRankIconGap;
        node->addChild(icon);
    }
    return node;
}

void DrawEventScreen::setPanelRight() {
    if (noPanelRight_) return;
    setRank();
    listAwards_->removeAllItems();
    listAwards_->setBounceEnabled(true);
    listAwards_->setScrollBarEnabled(false);
    if (!rankLook().cooperative) {
        for (int64_t rowIndex : config_.rankRows)
            if (Ref<engine::Widget> row = rankAwardRow(rowIndex))
                listAwards_->pushBackCustomItem(row);
        return;
    }
    // The indexes are copied because the loop below pauses between rows, and openShared could
    // replace config_ in the meantime.
    const std::vector<int64_t> rows = config_.rankRows;
    asyncFor(
        [this, rows]() -> engine::Task {
            for (int64_t rowIndex : rows) {
                if (Ref<engine::Widget> row = rankAwardRow(rowIndex))
                    listAwards_->pushBackCustomItem(row);
                // Gives up control after each row, so a long reward list is not built in one go.
                co_await asyncYeild();
            }
        },
        [this](double, AsyncLoad::Reason) {
            if (listAwards_) listAwards_->jumpToTop();
        },
        static_cast<int>(rows.size()) + 1, 2);
}

// Can be called alone to redraw the ranking after applyRankList, without rebuilding the reward
// rows; it therefore checks for the hidden right side itself.
void DrawEventScreen::setRank() {
    if (noPanelRight_) return;
    const RankLook look = rankLook();
    listRank_->removeAllItems();
    listRank_->setBounceEnabled(true);
    listRank_->setScrollBarEnabled(false);
    listRank_->setPadding(0, kRankTopMargin, 0, 0);
    const Value ownId = uieasy::hostPlayer().get("playerId");
    int added = 0;
    for (const draw_event::RankLine& line : draw_event::rankLines(rankList_, config_)) {
        Ref<engine::Widget> node = refCast<engine::Widget>(rankTemplate_->clone());
        if (!node) continue;
        node->setName("rank_" + std::to_string(line.position));
        node->setVisible(!look.cooperative || ++added <= kVisibleRankLines);
        setText(*node, "lab_rank",
                langtool::formatStr(Value("activity79_list_rank"), line.position));
        setText(*node, "lab_name", draw_event::lineName(line, look.tag));
        setText(*node, "lab_score",
                line.score.isNil() ? std::string()
                                   : langtool::formatStr(Value("activity79_list_score"),
                                                         textOrNumberText(line.score)));
        // Ids are compared as numbers, so 12 and "12" match. The nil test is needed because two
        // missing ids would both convert to an empty optional and compare equal, which would mark
        // a stranger's line as the player's own.
        const bool own = !line.placeholder && !ownId.isNil() &&
                         numberOrNumericText(line.playerId) == numberOrNumericText(ownId);
        const engine::Color4B colour =
            uieasy::parts::color4(ui::TEXT_COLOR[own ? look.ownColour : look.otherColour]);
        for (const char* label : {"lab_rank", "lab_name", "lab_score"})
            if (auto* t = part<engine::Text>(*node, label)) t->setTextColor(colour);
        listRank_->pushBackCustomItem(node);
    }
    if (look.cooperative) {
        // From here the list helper looks after the lines hidden above, so this runs once they
        // have all been added.
        uieasy::hideListItemsWhileScrolling(*listRank_);
        listRank_->jumpToTop();
    }
    myRank_->setString(draw_event::myRankText(draw_event::standing(rankList_)));
}

void DrawEventScreen::onClose() {
    // The lists are emptied while the view still stands, before the base class closes it; the null
    // tests cover a screen whose lists were not bound.
    if (listAwards_) listAwards_->removeAllItems();
    if (listRank_) listRank_->removeAllItems();
    ViewBase::onClose();
}
