/*
 * Shows one claimable row per reward line, with text, title and claim rule chosen by activity id
 * from one table. onCreate reads the records and starts a load in which buildRow clones the row
 * template and decides its button through checkReceiveCondition. That method joins the table's
 * rule, the row and a fresh Standing, and claim runs it again before sending the request. claimed_
 * holds the positions already rewarded; buildRow reads it and a granted claim adds to it, so a row
 * built after the grant also comes out as claimed.
 */
#include "views/activity/activity3.h"

#include <algorithm>
#include <map>
#include <utility>

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/activity_easy_rows.h"
#include "uieasy/box_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/screen_host.h"
#include "uieasy/tips_easy.h"
#include "utils/foo/func.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/spritetool.h"
#include "views/activity/event_pieces.h"

namespace {

const mvc::ViewRegistration<Activity3> kRegistration{Activity3::kViewName};

constexpr std::string_view kTag = "[activity]";
constexpr std::string_view kRecheckTip = "unsatisfied_receiving_condition";
// Need of a row whose field 1 is no number; it is set high so that ordinary days and levels do not
// reach it.
constexpr double kNoNeed = 9999;
constexpr double kListTopPadding = 5;
constexpr double kRowGap = 3;
constexpr double kIconScale = 0.95;
constexpr double kIconGap = 5;
// Rows past this one are hidden as they are added; the scroll handler shows them in view.
constexpr int64_t kFirstShownRows = 5;

// Render tags of a row's parts.
constexpr int kTagBackground = 1;
constexpr int kTagLine = 2;
constexpr int kTagClaimed = 3;
constexpr int kTagClaim = 4;
constexpr int kTagText = 5;

using nodetool::setShown;

// One icon per {item id, count} of the cell, left to right 5 apart from the holder's origin.
void fillAwards(engine::Node& holder, const Value& rewards) {
    // Clears the holder first, so icons that came with the cloned template do not stay under the
    // new ones.
    holder.removeAllChildren();
    uieasy::ItemIconParams params;
    params.light1 = true;
    params.renderTag = kTagText;
    double x = 0;
    checkTable2Data(rewards).data.asTable().forEachIndex([&](int64_t, const Value& pair) {
        Ref<engine::Node> icon = activity::tipItemIcon(pair.get(1), pair.get(2), params);
        // Leaves only this pair: x has not moved, so the next icon closes up.
        if (!icon) return;
        icon->setScale(kIconScale);
        icon->setName("item_" + pair.get(1).describe());
        const double width = icon->getContentSize().width * kIconScale;
        // x is the left edge, so the anchor's share of the width is added. An icon 100 wide scales
        // to 95; with anchor 0.5 it is placed at 47.5, and the next left edge is 95 + 5 = 100.
        icon->setPosition({x + width * icon->getAnchorPoint().x, 0});
        x += width + kIconGap;
        holder.addChild(icon);
    });
}

}  // namespace

namespace activity3 {

// The settings and the table are static, so the returned reference stays valid for the rest of the
// run and callers may keep it. Several ids share one entry, so an edit to "recorded", for example,
// changes 57, 130 and 131 together.
const Display& display(int64_t activityId) {
    static const Display today{"activity3_item_text", std::nullopt, Rule::Today};
    static const Display recorded{"activity3_item_text", "activity/fuli/fl_57.astc",
                                  Rule::Recorded};
    static const Display furthest140{"activity140_item_text", "activity_yq/huodong/hd_140.astc",
                                     Rule::UpToFurthest};
    static const Display furthest141{"activity140_item_text", "activity_yq/fuli/fl_141.astc",
                                     Rule::UpToFurthest};
    static const Display festival{"activity3_item_text", "activity_yq/jieri/hd_201.astc",
                                  Rule::UpToFurthest};
    static const Display level{"activity51_item_text", "activity_yq/fuli/fl_51.astc", Rule::Level};
    static const Display unknown{"activity3_item_text", std::nullopt, Rule::None};
    static const std::map<int64_t, const Display*> table = {
        {3, &today},      {57, &recorded},     {130, &recorded},
        {131, &recorded}, {140, &furthest140}, {141, &furthest141},
        {201, &festival}, {401, &festival},    {51, &level},
    };
    const auto it = table.find(activityId);
    return it == table.end() ? unknown : *it->second;
}

// Works because no entry of the table uses Rule::None; an id added with that rule would count as
// unknown.
bool known(int64_t activityId) {
    return display(activityId).rule != Rule::None;
}

double rowNeed(const Value& row) {
    return uieasy::activity_rows::fieldOr(row, 1, kNoNeed);
}

// Decides by the rule alone whether the row's need is met. With recorded days {1, 2, 5} and today
// 5, a row of day 2 fails Today but passes Recorded, and a row of day 3 fails Recorded but passes
// UpToFurthest, since 3 <= 5.
bool canClaim(Rule rule, const Value& row, const Standing& standing) {
    const double need = rowNeed(row);
    switch (rule) {
        case Rule::Today:
            // Both parts are needed: a recorded day can no longer be claimed once it has passed,
            // and today's day cannot be claimed until it is recorded.
            return standing.recordedDays.contains(need) &&
                   need == static_cast<double>(standing.today);
        case Rule::Recorded:
            return standing.recordedDays.contains(need);
        case Rule::UpToFurthest: {
            // The set is sorted, so its last element is the furthest day. An empty set has no last
            // element to read and counts as 0, which rows from day 1 on do not meet.
            const double furthest =
                standing.recordedDays.empty() ? 0 : *standing.recordedDays.rbegin();
            return need <= furthest;
        }
        case Rule::Level:
            return need <= standing.level;
        case Rule::None:
            return false;
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return false;
}

// For 51, a third row with level 20 in field 1 gives 20; for another id the third row gives 3. A
// fractional level loses its fraction.
int64_t rowNumber(int64_t activityId, const Value& row, int64_t position) {
    if (activityId != 51) return position;
    const std::optional<double> level = uieasy::activity_rows::field(row, 1);
    return level ? static_cast<int64_t>(*level) : position;
}

}  // namespace activity3

void Activity3::bindNodes() {
    imgTitle_ = bind<engine::ImageView>("img_title");
    list_ = bind<engine::ListView>("list");
    panelTime_ = bind<engine::Widget>("panel_time");
    panelItem_ = bind<engine::Widget>("panel_item");
}

// An id that is not integral becomes 0, which is not in the table, so the page falls back to the
// unknown settings. Requests still send the original activityId().
int64_t Activity3::id() const {
    return activityId().isIntegral() ? activityId().asInt() : 0;
}

void Activity3::onCreate(Args args) {
    takePageArgs(args);
    info_ = uieasy::activityRecord(activityId());
    itemInfoTb_ = uieasy::activityRows(activityId());
    serverData_ = uieasy::activityProgress(activityId());
    // Positions are kept as doubles, so lookups and inserts cast the row position to double as
    // well.
    claimed_ = uieasy::activity_rows::numberSet(serverData_.get("rewardLine"));
    if (!activity3::known(id()))
        logf(LogLevel::Warn, kTag, "activity {}: no login-day rule for this id, nothing claimable",
             activityId().describe());

    if (const std::optional<std::string>& title = activity3::display(id()).title)
        spritetool::loadTextureEx(imgTitle_, *title);
    imgTitle_->setVisible(true);
    countdown_.start(*this, panelTime_, info_.get("endTime"));

    rows_.clear();
    list_->removeAllItems();
    list_->setBounceEnabled(true);
    list_->setScrollBarEnabled(false);
    list_->setPadding(0, kListTopPadding, 0, 0);
    list_->setItemsMargin(kRowGap);
    activity::drawRowsGrouped(*list_);
    uieasy::hideListItemsWhileScrolling(*list_);
    // Paired with endAsyncListFill in the completion handler below; it has to come before the
    // first row is added.
    uieasy::beginAsyncListFill(*list_);
    panelItem_->setVisible(false);
    // Hidden on the template before cloning, so a row starts without the mark and buildRow turns
    // it on only for claimed positions.
    setShown(*panelItem_, "img_get", false);
    // The load length passed below is at least 1, even for a table without rows.
    const int64_t count = uieasy::activity_rows::rowCount(itemInfoTb_);
    asyncFor([this] { return buildRows(); },
             [this](double, AsyncLoad::Reason reason) {
                 // The fill is ended only by a load that ran to its end, and only while the list
                 // is there.
                 if (reason != AsyncLoad::Reason::Finished || !list_) return;
                 uieasy::endAsyncListFill(*list_);
             },
             static_cast<int>(std::max<int64_t>(count, 1)), 2);
}

// Computed anew for each check. The recorded days come from the record read at creation, but the
// day number follows the current time and the level the current player, so the answer for a row
// can change while the page is open.
activity3::Standing Activity3::standing() const {
    activity3::Standing s;
    s.recordedDays = uieasy::activity_rows::numberSet(serverData_.get("recordDay"));
    s.today = timetool::getTodayWhatDay(timetool::getTime() -
                                        uieasy::activity_rows::memberOr(info_, "beginTime"));
    s.level = uieasy::activity_rows::memberOr(uieasy::hostPlayer(), Value("level"));
    return s;
}

bool Activity3::checkReceiveCondition(int64_t idx) const {
    const Value row = itemInfoTb_.get(idx);
    // A position without a row gives no table and so is never claimable.
    return row.isTable() && activity3::canClaim(activity3::display(id()).rule, row, standing());
}

engine::Task Activity3::buildRows() {
    return buildRowsInTurn(itemInfoTb_,
                           [this](int64_t position, const Value& row) { buildRow(position, row); });
}

void Activity3::buildRow(int64_t position, const Value& data) {
    Ref<engine::Widget> node = refCast<engine::Widget>(panelItem_->clone());
    if (!node) return;
    node->setName("panel_item_" + std::to_string(position));
    activity::setPartTag(nodetool::get(*node, "img_bg"), kTagBackground);
    activity::setPartTag(nodetool::get(*node, "img_line"), kTagLine);
    activity::setPartTag(nodetool::get(*node, "img_get"), kTagClaimed);
    activity::setPartTag(nodetool::get(*node, "btn_lingqu"), kTagClaim);
    activity::setPartTag(nodetool::get(*node, "lab_desc"), kTagText);
    if (engine::Node* label = node->getChildByPath("btn_lingqu.sm_receive"))
        label->setDrawTag(kTagText);
    if (auto* desc = dynamic_cast<engine::Text*>(nodetool::get(*node, "lab_desc"))) {
        // A named variable because Args is given its address, which must stay valid during the
        // formatText call.
        const Value number(activity3::rowNumber(id(), data, position));
        desc->setString(formatText(langtool::getStr(Value(activity3::display(id()).rowKey)),
                                   Args(&number, 1), MissingArg::Empty));
    }
    if (engine::Node* awards = nodetool::get(*node, "node_awards"))
        fillAwards(*awards, data.get(5));

    auto* button = dynamic_cast<engine::Button*>(nodetool::get(*node, "btn_lingqu"));
    // A claimed position is settled first and its rule is not looked at: the mark replaces the
    // button. Otherwise the rule decides, and the tap handler is attached only to a claimable row.
    // This state is set once; resetShow does nothing, so returning to the tab does not re-evaluate
    // it.
    if (claimed_.contains(static_cast<double>(position))) {
        if (button) button->setVisible(false);
        setShown(*node, "img_get", true);
    } else if (button) {
        const bool claimable = checkReceiveCondition(position);
        button->setEnabled(claimable);
        button->setBright(claimable);
        if (claimable)
            widgetex::onClick(*button,
                              [this, position](const widgetex::ClickPayload&) { claim(position); });
    }
    rows_.push_back({position, node});
    list_->pushBackCustomItem(node);
    // Counts the rows built, this one included, which is why it follows the push: the fifth row
    // gives 5 <= 5 and shows, the sixth is hidden.
    node->setVisible(static_cast<int64_t>(rows_.size()) <= kFirstShownRows);
}

// The check is repeated because the button was enabled when the row was built. Under Rule::Today,
// a page left open past the change of day still shows an enabled button for yesterday's row; the
// tap then ends in the tip and sends nothing.
void Activity3::claim(int64_t position) {
    if (!checkReceiveCondition(position)) {
        uieasy::showTip(langtool::getStr(Value(kRecheckTip)));
        return;
    }
    WeakRef<ViewBase> weak = weakSelf();
    uieasy::getActivityReward(activityId(), Value(position), [weak, this, position](const Value&) {
        // The reply may arrive after the page is gone, so the weak reference is tested before any
        // member is touched through this.
        if (!weak.get()) return;
        // Recorded before the widget lookup, so the claim is remembered even when the row has no
        // widget.
        claimed_.insert(static_cast<double>(position));
        if (engine::Widget* node = rowWidget(position)) {
            setShown(*node, "btn_lingqu", false);
            setShown(*node, "img_get", true);
        }
    });
}

engine::Widget* Activity3::rowWidget(int64_t position) const {
    for (const Row& row : rows_)
        if (row.position == position) return row.node.get();
    return nullptr;
}

// The local reference keeps the page alive until the function returns. rows_ is emptied together
// with the list, so rowWidget gives null from then on.
void Activity3::onClose() {
    Ref<ViewBase> keep(this);
    rows_.clear();
    if (list_) list_->removeAllItems();
    ViewBase::onClose();
}
