/*
 * Builds the page from three records (activity info, row table, exchange progress) that initData
 * reads together. onCreate starts a load that clones the hidden row template for each row and
 * keeps the clone with its position in built_. What depends on progress is set in
 * setListItemState, which serves both a new row and a refresh. After an exchange, resetShow reads
 * the records again and runs that method over built_, so the row widgets stay and only their
 * contents change.
 */
#include "views/activity/activity29.h"

#include <algorithm>
#include <string>

#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/number.h"
#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/activity_easy_days.h"
#include "uieasy/activity_easy_rows.h"
#include "uieasy/box_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/item_easy.h"
#include "utils/foo/func.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "views/activity/event_pieces.h"

namespace {

const mvc::ViewRegistration<Activity29> kRegistration{Activity29::kViewName};

constexpr std::string_view kSourceView = "common.obtain_way.obtain_way";
constexpr std::string_view kCostName = "need_item_";
constexpr double kIconScale = 0.95;
constexpr double kIconGap = 7;
constexpr int64_t kOutline = 13;

// Render tags of a row's parts.
constexpr int kTagBackground = 1;
constexpr int kTagLine = 2;
constexpr int kTagButton = 3;
constexpr int kTagClaimed = 4;
constexpr int kTagArrow = 4;
constexpr int kTagCaption = 5;
constexpr int kTagText = 6;
constexpr int kTagIcons = 10;

using nodetool::setShown;

// Copies the pairs of a cost or reward cell into a vector in index order, so that callers can loop
// over them and number them. A cell without pairs gives an empty vector.
std::vector<Value> pairsOf(const Value& cell) {
    std::vector<Value> out;
    checkTable2Data(cell).data.asTable().forEachIndex(
        [&](int64_t, const Value& pair) { out.push_back(pair); });
    return out;
}

}  // namespace

void Activity29::bindNodes() {
    list_ = bind<engine::ListView>("list");
    panelItem_ = bind<engine::Widget>("panel_item");
    arrow_ = bind<engine::Widget>("temp_img_arrow");
    leftCount_ = bind<engine::Text>("lab_left_count");
}

// Reads all three records by the page's id, so onCreate has to take the page arguments first. The
// counts and conditions combine rows_ with progress_, which is why they are refreshed together.
void Activity29::initData() {
    info_ = uieasy::activityRecord(activityId());
    rows_ = uieasy::activityRows(activityId());
    progress_ = uieasy::activityProgress(activityId());
}

// The floor at 0 keeps the label from going negative: with a limit of 10 and 12 exchanges made,
// the pair is 0 and 10.
std::pair<double, double> Activity29::totalLeft() const {
    const double limit = uieasy::exchangeTotalLimit(rows_);
    return {std::max(0.0, limit - uieasy::exchangesMade(progress_)), limit};
}

bool Activity29::checkReceiveCondition(int64_t position) const {
    return uieasy::canExchange(rows_, progress_, position);
}

void Activity29::onCreate(Args args) {
    takePageArgs(args);
    initData();
    countdown_.start(*this, getResourceNode("panel_time"), info_.get("endTime"));
    const ui::Color o = ui::OUTLINE_COLOR[kOutline];
    for (const char* name : {"sm_today_left_count", "lab_left_count"})
        if (auto* t = dynamic_cast<engine::Text*>(nodetool::get(*getResourceNode(), name)))
            t->enableOutline({o.r, o.g, o.b, o.a}, 2);
    const auto [left, limit] = totalLeft();
    if (leftCount_)
        leftCount_->setString(
            formatText("%s/%s", numberToText(Value(left)), numberToText(Value(limit))));

    list_->removeAllItems();
    list_->setScrollBarEnabled(false);
    list_->setPadding(0, 5, 0, 0);
    list_->setItemsMargin(3);
    activity::drawRowsGrouped(*list_);
    // The template itself is never shown; buildRow makes each clone visible. The claimed mark
    // hidden next must be hidden before the first clone, because the clones inherit that state.
    panelItem_->setVisible(false);
    setShown(nodetool::get(*panelItem_, "img_get"), false);
    if (arrow_) arrow_->setVisible(false);
    // The load length passed below is at least 1, even for a table without rows.
    const int64_t count = uieasy::activity_rows::rowCount(rows_);
    asyncFor([this] { return buildRows(); },
             [this](double, AsyncLoad::Reason reason) {
                 if (reason == AsyncLoad::Reason::Finished && list_) list_->jumpToTop();
             },
             static_cast<int>(std::max<int64_t>(count, 1)), 2);
}

engine::Task Activity29::buildRows() {
    return buildRowsInTurn(rows_,
                           [this](int64_t position, const Value& row) { buildRow(position, row); });
}

// Adds the icon of cost number j, built with the owned count of this moment. The name
// "need_item_<j>" is the link to the other methods: buildRow finds the icon by it to measure its
// width, and setListItemState to replace it. When no icon can be made, nothing is added and the
// name stays absent.
void Activity29::putCostIcon(engine::Node& holder, int64_t j, const Value& cost, engine::Vec2 at) {
    const Value id = cost.get(1);
    uieasy::ItemIconParams params;
    params.cmp = true;
    params.total = numberOf(cost.get(2)).value_or(0);
    params.renderTag = kTagIcons;
    Ref<engine::Node> icon =
        uieasy::createItem(id, Value(uieasy::getCurrencyOrItemCount(id)), Value(0), params);
    if (!icon) return;
    icon->setScale(kIconScale);
    icon->setName(std::string(kCostName) + std::to_string(j));
    icon->setPosition(at);
    if (auto* w = dynamic_cast<engine::Widget*>(icon.get()))
        widgetex::onClick2(*w, [id](const widgetex::ClickPayload&) {
            stackFromControl(kCostName, kSourceView, {id});
        });
    holder.addChild(icon);
}

void Activity29::buildRow(int64_t position, const Value& row) {
    Ref<engine::Widget> node = refCast<engine::Widget>(panelItem_->clone());
    if (!node) return;
    node->setName("panel_item_" + std::to_string(position));
    node->setVisible(true);
    if (engine::Node* awards = nodetool::get(*node, "node_awards")) {
        // x is where the next part goes; step is the distance between icons, taken from the first
        // icon that exists. An icon 100 wide gives 100 * 0.95 + 7 = 102, so the parts stand at 0,
        // 102 and 204.
        double x = 0;
        double step = 0;
        int64_t j = 0;
        for (const Value& cost : pairsOf(row.get(3))) {
            ++j;
            putCostIcon(*awards, j, cost, {x, 0});
            // The icon is looked up because putCostIcon may have added none. While step is still
            // 0, such a cost takes no room.
            engine::Node* icon = awards->getChildByName(std::string(kCostName) + std::to_string(j));
            if (icon && step == 0) step = icon->getContentSize().width * kIconScale + kIconGap;
            x += step;
        }
        if (arrow_) {
            Ref<engine::Widget> arrow = refCast<engine::Widget>(arrow_->clone());
            arrow->setVisible(true);
            arrow->setAnchorPoint({0, 0.5});
            arrow->setPosition({x, 0});
            activity::setPartTag(arrow.get(), kTagArrow);
            awards->addChild(arrow);
            // The arrow takes the room of one icon; in a row without cost icons it takes its own
            // width plus the gap.
            x += step > 0 ? step : arrow->getContentSize().width + kIconGap;
        }
        uieasy::ItemIconParams params;
        params.light1 = true;
        params.renderTag = kTagIcons;
        for (const Value& reward : pairsOf(row.get(5))) {
            Ref<engine::Node> icon = activity::tipItemIcon(reward.get(1), reward.get(2), params);
            // A reward without an icon is skipped before x moves, so it leaves no hole.
            if (!icon) continue;
            icon->setScale(kIconScale);
            icon->setPosition({x, 0});
            if (step == 0) step = icon->getContentSize().width * kIconScale + kIconGap;
            x += step;
            awards->addChild(icon);
        }
    }
    // The handler keeps only the position, so a tap after a refresh is checked against the current
    // records and not against the row as it was built.
    if (auto* button = dynamic_cast<engine::Button*>(nodetool::get(*node, "btn_lingqu")))
        widgetex::onClick(*button,
                          [this, position](const widgetex::ClickPayload&) { exchange(position); });
    setListItemState(*node, position);
    activity::setPartTag(nodetool::get(*node, "img_bg"), kTagBackground);
    activity::setPartTag(nodetool::get(*node, "img_line"), kTagLine);
    activity::setPartTag(nodetool::get(*node, "btn_lingqu"), kTagButton);
    activity::setPartTag(nodetool::get(*node, "img_get"), kTagClaimed);
    activity::setPartTag(nodetool::get(*node, "lab_desc"), kTagText);
    if (engine::Node* caption = node->getChildByPath("btn_lingqu.sm_receive"))
        caption->setDrawTag(kTagCaption);
    built_.push_back({position, node});
    list_->pushBackCustomItem(node);
}

// Sets the parts that change with progress: the count text, the owned amounts of the costs and the
// button. It takes the row from rows_ by position, so initData must have run before a refresh. A
// row without a limit in field 2 counts as limit 0, which leaves 0.
void Activity29::setListItemState(engine::Widget& node, int64_t position) {
    const Value row = rows_.get(position);
    const double limit = uieasy::activity_rows::fieldOr(row, 2, 0);
    const double left = std::max(0.0, limit - uieasy::exchangesMade(progress_, position));
    if (auto* desc = dynamic_cast<engine::Text*>(nodetool::get(node, "lab_desc"))) {
        const std::vector<Value> both{Value(left), Value(limit)};
        desc->setString(formatText(langtool::getStr(Value("activity29_item_text")),
                                   Args(both.data(), both.size()), MissingArg::Empty));
    }
    // An icon carries the owned count it was made with, so each is replaced by a new one at the
    // same place. The new icon gets the same name, which lets the next refresh find it again.
    if (engine::Node* awards = nodetool::get(node, "node_awards")) {
        int64_t j = 0;
        for (const Value& cost : pairsOf(row.get(3))) {
            ++j;
            const std::string name = std::string(kCostName) + std::to_string(j);
            engine::Node* old = awards->getChildByName(name);
            if (!old) continue;
            const engine::Vec2 at = old->getPosition();
            old->removeFromParent();
            putCostIcon(*awards, j, cost, at);
        }
    }
    if (auto* button = dynamic_cast<engine::Button*>(nodetool::get(node, "btn_lingqu"))) {
        const bool can = checkReceiveCondition(position);
        button->setEnabled(can);
        button->setBright(can);
    }
}

// The condition is handed over as a function, so it is evaluated on the records of the moment it
// is called. The second function refreshes the whole page, since one exchange can change the total
// and the owned items of other rows.
void Activity29::exchange(int64_t position) {
    activity::claimWithRecheck(
        *this, position, [this, position] { return checkReceiveCondition(position); },
        [this] { resetShow(); });
}

// The records are read first because both the total and the rows are computed from them. Rows
// still waiting to be built are not in built_; they pick up the new records when buildRow calls
// setListItemState.
void Activity29::resetShow() {
    initData();
    const auto [left, limit] = totalLeft();
    if (leftCount_)
        leftCount_->setString(
            formatText("%s/%s", numberToText(Value(left)), numberToText(Value(limit))));
    for (const auto& [position, node] : built_)
        setListItemState(*node, position);
}

// Null for a position that has not been built yet, and for every position once onClose has emptied
// built_.
engine::Widget* Activity29::rowWidget(int64_t position) const {
    for (const auto& [p, node] : built_)
        if (p == position) return node.get();
    return nullptr;
}

// The local reference keeps the page alive until the function returns, even if closing drops the
// last other one. The rows are released from both holders, built_ and the list.
void Activity29::onClose() {
    Ref<ViewBase> keep(this);
    built_.clear();
    if (list_) list_->removeAllItems();
    ViewBase::onClose();
}
