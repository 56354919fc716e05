/*
 * Lists rewards that each need a recorded value to reach a target, with a claim button per row.
 * onCreate loads the rows, the progress and the claimed set through initData, and initView then
 * fills the list over several frames from those members. setListItemState decides what a row shows
 * and attaches the claim handler, using checkReceiveCondition for the decision. A successful claim
 * changes the widgets of its row directly, without building the list again. built_ tells resetShow
 * whether the list was completed.
 */
#include "views/activity/activity52.h"

#include <string>

#include "base/number.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/activity_easy_rows.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"

namespace {

const mvc::ViewRegistration<Activity52> kRegistration{Activity52::kViewName};

constexpr double kListTopPadding = 5;
constexpr int kTagBackground = 1;
constexpr int kTagLine = 2;
constexpr int kTagGot = 3;
constexpr int kTagButton = 4;
constexpr int kTagText = 5;

// Row 3 is named "panel_item_3". initView sets the name and rowWidget searches by it, so both must
// go through this function.
std::string rowName(int64_t index) {
    return "panel_item_" + std::to_string(index);
}

}  // namespace

// The table is built on the first call and shared by later ones. The target sits in field 3 for
// type 1003 and in field 2 for 1000, 1001 and 1002. Each reader makes a short row of the type and
// the given field 2 and passes it on with an empty progress record, so it suits only values that
// need no progress.
const RecordTypeTable& getLocalDefData() {
    static const RecordTypeTable table = [] {
        RecordTypeTable t;
        for (int64_t type : {1000, 1001, 1002, 1003}) {
            t.targetField[type] = type == 1003 ? 3 : 2;
            // The type is captured by value, because the reader outlives the loop variable.
            t.current[type] = [type](const Value& field2) {
                return uieasy::readRecordTarget(makeList({type, field2}), Value(),
                                                uieasy::RecordReading::Display)
                    .current;
            };
        }
        return t;
    }();
    return table;
}

void Activity52::bindNodes() {
    panelTime_ = bind("panel_time");
    list_ = bind<engine::ListView>("list");
    panelItem_ = bind<engine::Widget>("panel_item");
}

void Activity52::initData() {
    itemInfoTb_ = uieasy::activityRows(activityId());
    serverData_ = uieasy::activityProgress(activityId());
    claimed_ = uieasy::activity_rows::numberSet(serverData_.get("rewardLine"));
}

void Activity52::onCreate(Args args) {
    takePageArgs(args);
    initData();
    // Looked up by name first, so that a second swallow layer is not stacked on one already there.
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    initView();
}

// Starts the list from nothing: built_ is cleared and the old rows are removed before new ones are
// added, so no row name appears twice. It reads no progress itself, so initData must have run
// before it.
void Activity52::initView() {
    built_ = false;
    countdown_.start(*this, panelTime_, uieasy::activityRecord(activityId()).get("endTime"));
    panelItem_->setVisible(false);
    list_->removeAllItems();
    list_->setBounceEnabled(true);
    list_->setScrollBarEnabled(false);
    list_->setPadding(0, kListTopPadding, 0, 0);
    activity::drawRowsGrouped(*list_);
    const int64_t count = uieasy::activity_rows::rowCount(itemInfoTb_);
    asyncFor(
        [this] {
            return buildRowsInTurn(itemInfoTb_, [this](int64_t index, const Value& row) {
                Ref<engine::Widget> item = nodetool::cloneShown(*panelItem_);
                if (!item) return;
                item->setName(rowName(index));
                if (engine::Node* holder = nodetool::get(*item, "node_awards"))
                    activity::fillRewardRow(*holder, row.get(int64_t{5}), kTagText);
                // The state is set while the row is still outside the list, so it enters the list
                // with its text and button ready.
                setListItemState(*item, index, claimed_.contains(static_cast<double>(index)));
                activity::setPartTag(nodetool::get(*item, "img_bg"), kTagBackground);
                activity::setPartTag(nodetool::get(*item, "img_line"), kTagLine);
                activity::setPartTag(nodetool::get(*item, "img_get"), kTagGot);
                activity::setPartTag(nodetool::get(*item, "btn_lingqu"), kTagButton);
                activity::setPartTag(nodetool::get(*item, "lab_desc"), kTagText);
                if (engine::Node* caption = nodetool::get(*item, "btn_lingqu.sm_receive"))
                    caption->setDrawTag(kTagText);
                list_->pushBackCustomItem(item);
            });
        },
        [this](double, AsyncLoad::Reason reason) {
            // If the build ends for another reason, built_ stays false and the next resetShow
            // starts the list over.
            if (reason == AsyncLoad::Reason::Finished) built_ = true;
        },
        static_cast<int>(std::max<int64_t>(count, 1)), 2);
}

void Activity52::resetShow() {
    if (!built_) initView();
}

// A missing row, or one without a record type in field 1, can never be claimed. The test uses the
// Claim reading, while the row's text uses the Display reading, so the numbers on screen do not
// decide the claim.
bool Activity52::checkReceiveCondition(int64_t index) const {
    const Value row = itemInfoTb_.get(index);
    if (!row.isTable() || row.get(int64_t{1}).isNil()) return false;
    return uieasy::readRecordTarget(row, serverData_, uieasy::RecordReading::Claim).met();
}

// Sets the progress text first, then one of three states: claimed shows the mark and hides the
// button, unmet shows a disabled button, and met enables it and attaches the claim. For record
// type 1001 the text key is "activity_task_desc_short_1001". A row without a button gets its text
// only.
void Activity52::setListItemState(engine::Widget& row, int64_t index, bool claimed) {
    const Value data = itemInfoTb_.get(index);
    const uieasy::RecordTarget shown =
        uieasy::readRecordTarget(data, serverData_, uieasy::RecordReading::Display);
    if (auto* desc = dynamic_cast<engine::Text*>(nodetool::get(row, "lab_desc")))
        desc->setString(langtool::formatStr(
            Value("activity_task_desc_short_" + numberToText(data.get(int64_t{1}))),
            numberToText(shown.current), numberToText(shown.target)));
    auto* button = dynamic_cast<engine::Button*>(nodetool::get(row, "btn_lingqu"));
    engine::Node* got = nodetool::get(row, "img_get");
    if (!button) return;
    if (claimed) {
        button->setVisible(false);
        if (got) got->setVisible(true);
        return;
    }
    if (got) got->setVisible(false);
    button->setVisible(true);
    if (!checkReceiveCondition(index)) {
        button->setEnabled(false);
        return;
    }
    button->setEnabled(true);
    // A rebuild or onClose can remove the row before the claim is answered, so the callback holds
    // it weakly and does nothing once it is gone.
    const WeakRef<engine::Widget> item(&row);
    widgetex::onClick(*button, [this, index, item](const widgetex::ClickPayload&) {
        activity::claimWithRecheck(
            *this, index, [this, index] { return checkReceiveCondition(index); },
            [item] {
                engine::Widget* w = item.get();
                if (!w) return;
                if (engine::Node* b = nodetool::get(*w, "btn_lingqu")) b->setVisible(false);
                if (engine::Node* g = nodetool::get(*w, "img_get")) g->setVisible(true);
            });
    });
}

// Gives null for a row that has not been built yet, as the cast passes a null child through.
engine::Widget* Activity52::rowWidget(int64_t index) const {
    return dynamic_cast<engine::Widget*>(list_->getChildByName(rowName(index)));
}

// The local reference keeps the page alive to the end of the method, even if removing the rows or
// the base class's close lets go of the others.
void Activity52::onClose() {
    Ref<ViewBase> keep(this);
    if (list_) list_->removeAllItems();
    ViewBase::onClose();
}
