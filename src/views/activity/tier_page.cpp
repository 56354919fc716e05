/*
 * Fills a list with one clone of a hidden template per tier and keeps each clone in rows_ with its
 * position and data, so a refresh restyles the same widgets instead of building new ones. Rows are
 * drawn from record copies that readRecords takes, and the check made at a claim reads those
 * copies too. Subclasses supply values, texts and the go target through virtual methods. From
 * these setListItemState picks one of four looks: claimed, claimable, go button, or disabled claim
 * button.
 */
#include "views/activity/tier_page.h"

#include <set>
#include <string_view>
#include <utility>

#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/number.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "uieasy/activity_easy.h"
#include "uieasy/activity_easy_rows.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/spritetool.h"

namespace {

constexpr double kListTopPadding = 5;
constexpr double kRowGap = 3;
constexpr std::string_view kGoControl = "btn_go";
constexpr std::string_view kRechargeView = "city.chongzhi.chongzhi";
constexpr std::string_view kTaskView = "city.task.task";
constexpr std::string_view kRecruitView = "city.pub.pub_new";

// Render tags of a row's parts.
constexpr int kTagBackground = 1;
constexpr int kTagLine = 2;
constexpr int kTagClaimed = 3;
constexpr int kTagClaim = 4;
constexpr int kTagGo = 5;

// Gives null both when the row has no part of that name and when the part is of another type, so
// callers test the result before use.
template <class T = engine::Node>
T* part(engine::Node& row, std::string_view name) {
    return dynamic_cast<T*>(nodetool::get(row, name));
}

using nodetool::setShown;

}  // namespace

void TierPage::bindNodes() {
    imgTitle_ = bind<engine::ImageView>("img_title");
    labGold_ = bind<engine::Text>("lab_gold");
    list_ = bind<engine::ListView>("list");
    panelTime_ = bind<engine::Widget>("panel_time");
    panelItem_ = bind<engine::Widget>("panel_item");
}

void TierPage::onCreate(Args args) {
    takePageArgs(args);
    readRecords();
    // Both values start equal, so a currency refresh that brings the same progress redraws nothing
    // on pages that skip unchanged values.
    totalRecharge_ = lastTotalRecharge_ = progressValue(serverData_);

    if (const std::optional<std::string> title = titlePicture())
        spritetool::loadTextureEx(imgTitle_, *title);
    imgTitle_->setVisible(true);
    countdown_.start(*this, panelTime_, info_.get("endTime"));
    showTotal(*labGold_);

    rows_.clear();
    list_->removeAllItems();
    list_->setBounceEnabled(true);
    list_->setScrollBarEnabled(false);
    list_->setPadding(0, kListTopPadding, 0, 0);
    list_->setItemsMargin(kRowGap);
    activity::drawRowsGrouped(*list_);
    // Only the clones are shown; buildRow makes each one visible again after cloning.
    panelItem_->setVisible(false);
    setShown(*panelItem_, "img_get", false);
    const int64_t count = uieasy::activity_rows::rowCount(itemInfoTb_);
    asyncFor([this] { return buildRows(); },
             [this](double, AsyncLoad::Reason) {
                 if (list_) list_->jumpToTop();
             },
             static_cast<int>(count) + 1, 2);

    // A refresh may arrive while rows are still being built. It then restyles those already in
    // rows_, and the later ones take the new records when buildRow reaches them.
    if (hearsCurrency()) regMsg("currencyRefresh", [this](std::string_view, Args) { resetShow(); });
}

void TierPage::readRecords() {
    info_ = uieasy::activityRecord(activityId());
    itemInfoTb_ = uieasy::activityRows(activityId());
    serverData_ = uieasy::activityProgress(activityId());
}

engine::Task TierPage::buildRows() {
    return buildRowsInTurn(itemInfoTb_,
                           [this](int64_t position, const Value& row) { buildRow(position, row); });
}

void TierPage::buildRow(int64_t position, const Value& data) {
    Ref<engine::Widget> node = refCast<engine::Widget>(panelItem_->clone());
    if (!node) return;
    node->setVisible(true);
    node->setName("panel_item_" + std::to_string(position));
    // The same part carries the same tag in each row, so that the list set up by drawRowsGrouped
    // can draw like parts together.
    activity::setPartTag(nodetool::get(*node, "img_bg"), kTagBackground);
    activity::setPartTag(nodetool::get(*node, "img_line"), kTagLine);
    activity::setPartTag(nodetool::get(*node, "img_get"), kTagClaimed);
    activity::setPartTag(nodetool::get(*node, "btn_lingqu"), kTagClaim);
    activity::setPartTag(nodetool::get(*node, "btn_go"), kTagGo);
    for (const char* text : {"lab_desc", "lab_progress"})
        activity::setPartTag(nodetool::get(*node, text), textTag());
    for (const char* label : {"btn_lingqu.sm_receive", "btn_go.sm_qianwang_1"})
        if (engine::Node* n = node->getChildByPath(label)) n->setDrawTag(textTag());
    if (auto* desc = part<engine::Text>(*node, "lab_desc")) desc->setString(rowText(data));
    if (engine::Node* awards = nodetool::get(*node, "node_awards"))
        activity::fillRewardRow(*awards, data.get(5), textTag());
    // The row goes into rows_ before its state is set, because setListItemState works on the
    // stored Row.
    list_->pushBackCustomItem(node);
    rows_.push_back({position, data, node});
    // rewardLine lists the claimed row positions: with 1 and 3 in it, the first and third rows are
    // drawn as claimed.
    const std::set<double> claimed =
        uieasy::activity_rows::numberSet(serverData_.get("rewardLine"));
    setListItemState(rows_.back(), claimed.contains(static_cast<double>(position)));
}

// By default the rows share the page's progress value; a subclass whose tiers count separately
// overrides this and uses the row.
double TierPage::rowValue(const Value&, const Value& progress) const {
    return progressValue(progress);
}

std::optional<double> TierPage::threshold(const Value& row) const {
    return uieasy::activity_rows::field(row, 1);
}

std::string TierPage::thresholdText(std::optional<double> threshold) {
    return threshold ? numberToText(*threshold) : std::string("???");
}

std::string TierPage::progressText(const Value& row, double value) const {
    return formatText("(%s/%s)", numberToText(value), thresholdText(threshold(row)));
}

// Meeting the threshold exactly is enough: 100 of 100 is reached. A row without a readable
// threshold is never reached, whatever the progress.
bool TierPage::reached(const Value& row, const Value& progress) const {
    const std::optional<double> need = threshold(row);
    return need && rowValue(row, progress) >= *need;
}

// A row can pass from one look to another on the same widget, so each branch sets both buttons
// rather than relying on the layout. Claimed is tested first because a claimed row normally still
// meets its threshold and would otherwise offer the claim again.
void TierPage::setListItemState(Row& row, bool claimed) {
    engine::Widget& node = *row.node;
    auto* progressLabel = part<engine::Text>(node, "lab_progress");
    auto* claim = part<engine::Button>(node, "btn_lingqu");
    auto* goButton = part<engine::Button>(node, "btn_go");
    if (progressLabel)
        progressLabel->setString(progressText(row.data, rowValue(row.data, serverData_)));
    if (claimed) {
        if (goButton) goButton->setVisible(false);
        if (claim) claim->setVisible(false);
        if (progressLabel) progressLabel->setVisible(false);
        setShown(node, "img_get", true);
        return;
    }
    setShown(node, "img_get", false);
    if (progressLabel) progressLabel->setVisible(true);
    if (reached(row.data, serverData_)) {
        if (goButton) goButton->setVisible(false);
        if (!claim) return;
        claim->setVisible(true);
        // The disabled look below switches both of these off on the same button, so they have to
        // be turned back on here.
        claim->setEnabled(true);
        claim->setBright(true);
        // The handler copies the position and data instead of keeping the Row, since rows_ may
        // move its elements as it grows and is cleared on close. The widget is held weakly: a
        // strong reference stored in its own button would keep it alive.
        const int64_t position = row.position;
        const Value data = row.data;
        WeakRef<engine::Widget> weakNode(row.node.get());
        widgetex::onClick(*claim, [this, position, data, weakNode](const widgetex::ClickPayload&) {
            activity::claimWithRecheck(
                *this, position, [this, data] { return reached(data, serverData_); },
                [this, weakNode] {
                    // The grant may come after the list was emptied; with the widget gone there is
                    // nothing to mark.
                    if (engine::Widget* n = weakNode.get()) markClaimed(*n);
                });
        });
        return;
    }
    if (goTo() != GoTo::None) {
        if (goButton) {
            goButton->setVisible(true);
            const Value data = row.data;
            widgetex::onClick(*goButton, [this, data](const widgetex::ClickPayload&) { go(data); });
        }
        if (claim) claim->setVisible(false);
        return;
    }
    if (goButton) goButton->setVisible(false);
    if (claim) {
        claim->setVisible(true);
        claim->setEnabled(false);
        claim->setBright(false);
    }
}

// Gives the claimed look without reading the records. The go button needs no change, as it was
// already hidden when the claim button became clickable.
void TierPage::markClaimed(engine::Widget& node) {
    setShown(node, "img_get", true);
    setShown(node, "btn_lingqu", false);
    setShown(node, "lab_progress", false);
}

void TierPage::go(const Value& row) const {
    switch (goTo()) {
        case GoTo::Recharge:
            stackFromControl(kGoControl, kRechargeView);
            break;
        case GoTo::Task:
            stackFromControl(kGoControl, kTaskView);
            break;
        case GoTo::Recruitment: {
            // Field 1 may be a single id or a list of them. The view gets one id as its second
            // argument, so a list of 5 and 8 passes 5.
            const Value ids = row.get(1);
            const Value first = ids.isTable() ? ids.get(1) : ids;
            stackFromControl(kGoControl, kRecruitView, {Value(), first});
            break;
        }
        case GoTo::None:
            break;
    }
}

void TierPage::resetShow() {
    // The records are read before the skip test, so the check at a claim uses the new ones even
    // when the rows are not redrawn.
    readRecords();
    const double value = progressValue(serverData_);
    if (skipsUnchanged() && value == lastTotalRecharge_) return;
    totalRecharge_ = lastTotalRecharge_ = value;
    showTotal(*labGold_);
    const std::set<double> claimed =
        uieasy::activity_rows::numberSet(serverData_.get("rewardLine"));
    for (Row& row : rows_)
        setListItemState(row, claimed.contains(static_cast<double>(row.position)));
    ++redraws_;
}

engine::Widget* TierPage::rowWidget(int64_t position) const {
    for (const Row& row : rows_)
        if (row.position == position) return row.node.get();
    return nullptr;
}

void TierPage::onClose() {
    // Holds the page until this method returns, as closing may drop the last other reference to
    // it. rows_ and the list both own the row widgets, so both have to let go.
    Ref<ViewBase> keep(this);
    rows_.clear();
    if (list_) list_->removeAllItems();
    ViewBase::onClose();
}
