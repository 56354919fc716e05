/*
 * Builds a page with one button that buys a run of privilege days and a list of reward rows that
 * are bought, claimed or already taken. The row widgets are built once in onCreate and kept by row
 * index; afterwards only their button, bought mark and caption change. Each redraw starts from
 * readData, which refills the rows and progress that every state is worked out from. Both a tap
 * and a redraw ask checkBtnState afresh, so no row state is stored. Purchases and claims end in
 * refreshSoon, while a push redraws at once.
 */
#include "views/activity/activity174.h"

#include <string>

#include "base/format.h"
#include "base/number.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/activity_easy_rows.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/item_easy.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/spritetool.h"
#include "views/activity/event_pieces.h"
#include "views/activity/offer_rules.h"

namespace {

const mvc::ViewRegistration<Activity174> kRegistration{Activity174::kViewName};

constexpr std::string_view kTitle = "activity_yq/huodong/hd_174.astc";
constexpr std::string_view kNamePicture = "activity_yq/fuli/fl_174/%s";
constexpr std::string_view kGlow = "common/btn_glow/btn_glow";
// Passed only when the privilege itself is bought; the rows' own purchases go without it.
constexpr std::string_view kBuyTip = "activity174_buy_tip";
constexpr double kIconScale = 0.9;
constexpr double kCellGap = 8;
constexpr double kRowGap = 3;

// Render tags of a row's parts.
constexpr int kTagBackground = 1;
constexpr int kTagName = 2;
constexpr int kTagButton = 3;
constexpr int kTagBought = 4;
// Shared by the row's progress text and the caption inside its button.
constexpr int kTagText = 5;

using nodetool::setShown;

std::string priceText(const Value& productId) {
    const std::optional<double> p =
        numberOf(tsv::commonRow("recharge", Value(numberOf(productId).value_or(0))).get("price"));
    return p ? numberToText(Value(*p)) : std::string("???");
}

}  // namespace

void Activity174::bindNodes() {
    imgTitle_ = bind<engine::ImageView>("img_title");
    labActiveType_ = bind<engine::Text>("lab_active_type");
    panelTime_ = bind("panel_time");
    btnBuyDays_ = bind<engine::Button>("btn_buy_days");
    labDesc_ = bind<engine::Text>("lab_desc_1");
    list_ = bind<engine::ListView>("list");
    panelItem_ = bind<engine::Widget>("panel_item");
}

// Both values are replaced together, since a row's state depends on the two of them. No widgets
// are touched: a caller that wants the change seen must redraw, and a row index that first appears
// here gets no widget until onCreate runs again.
void Activity174::readData() {
    rows_ = uieasy::activityRows(activityId());
    progress_ = uieasy::activityProgress(activityId());
}

void Activity174::onCreate(Args args) {
    takePageArgs(args);
    readData();
    spritetool::loadTextureEx(imgTitle_, kTitle);
    // The purchase kind picks the language key: kind 2 gives "buy_active_type_2", and a missing
    // kind gives "buy_active_type_?".
    const Value kind = rows_.get(int64_t{1}).get(int64_t{2});
    labActiveType_->setString(langtool::getStr(
        Value("buy_active_type_" + (kind.isNil() ? std::string("?") : textOrNumberText(kind)))));
    countdown_.start(*this, panelTime_, uieasy::activityRecord(activityId()).get("endTime"));

    setBtnBuyDaysState();
    // The glow is looked up by the same name it is created with, so a button that already carries
    // one doesn't get a second.
    if (!btnBuyDays_->getChildByName("spine_glow")) {
        uieasy::SpineParams glow;
        glow.anim = "stand";
        glow.loop = true;
        glow.name = "spine_glow";
        if (Ref<engine::SkeletonAnimation> g =
                uieasy::createCommonSpine(formatText(ui::SPINE_PATH1, kGlow), glow)) {
            const engine::Size size = btnBuyDays_->getContentSize();
            g->setPosition({size.width / 2, size.height / 2});
            btnBuyDays_->addChild(g);
        }
    }
    widgetex::onClick(*btnBuyDays_, [this](const widgetex::ClickPayload&) {
        // Read at the tap rather than when the page is built, so a product changed by a later
        // readData is the one bought.
        const Value product = rows_.get(int64_t{1}).get(int64_t{1});
        if (product.isNil()) return;
        // The reply can arrive after the page is gone. The weak reference is tested before the
        // bare `this` is used; keep that order in every reply handler.
        const WeakRef<ViewBase> self = weakSelf();
        uieasy::activityRecharge(
            activityId(), product, Value(int64_t{1}),
            [self, this](const Value&) {
                if (self.get()) refreshSoon();
            },
            kBuyTip);
    });

    built_.clear();
    list_->removeAllItems();
    list_->setItemsMargin(kRowGap);
    list_->setScrollBarEnabled(false);
    activity::drawRowsGrouped(*list_);
    panelItem_->setVisible(false);
    uieasy::ItemIconParams params;
    params.light1 = true;
    params.renderTag = kTagBought;
    uieasy::activity_rows::walkRows(rows_, [&](int64_t index, const Value& row) {
        // Row 1 is the privilege, sold by the button above, so the list starts at row 2.
        if (index < 2) return false;
        Ref<engine::Widget> item = refCast<engine::Widget>(panelItem_->clone());
        if (!item) return false;
        item->setVisible(true);
        item->setName("panel_item_" + std::to_string(index));
        activity::setPartTag(nodetool::get(*item, "img_bg"), kTagBackground);
        activity::setPartTag(nodetool::get(*item, "img_name"), kTagName);
        activity::setPartTag(nodetool::get(*item, "btn_buy"), kTagButton);
        activity::setPartTag(nodetool::get(*item, "img_bought"), kTagBought);
        activity::setPartTag(nodetool::get(*item, "lab_progress"), kTagText);
        if (engine::Node* caption = nodetool::get(*item, "btn_buy.lab_state"))
            caption->setDrawTag(kTagText);
        const Value name = row.get(int64_t{4});
        if (!name.isNil())
            if (auto* image = dynamic_cast<engine::ImageView*>(nodetool::get(*item, "img_name")))
                image->loadTexture(formatText(kNamePicture, textOrNumberText(name)));
        if (auto* progress = dynamic_cast<engine::Text*>(nodetool::get(*item, "lab_progress")))
            progress->setString(langtool::getStr(Value("activity174_panel_text")));
        if (engine::Node* holder = nodetool::get(*item, "node_awards")) {
            holder->removeAllChildren();
            double cell = 0;
            int64_t k = 0;
            for (const auto& [id, count] : offers::rewardPairs(row.get(int64_t{5}))) {
                Ref<engine::Node> icon = activity::tipItemIcon(id, count, params);
                if (!icon) continue;
                icon->setScale(kIconScale);
                // The first icon made sets the pitch for the whole grid: a content width of 100
                // gives cells of 108. Because k grows only for icons that were made, a skipped
                // reward leaves no hole, and privilegeCell counts from 1.
                if (k == 0) cell = icon->getContentSize().width + kCellGap;
                ++k;
                const auto [x, y] = purchase::privilegeCell(k);
                icon->setPosition({x * cell, y * cell});
                holder->addChild(icon);
            }
        }
        if (auto* button = dynamic_cast<engine::Button*>(nodetool::get(*item, "btn_buy")))
            widgetex::onClick(*button,
                              [this, index](const widgetex::ClickPayload&) { press(index); });
        built_[index] = item;
        list_->pushBackCustomItem(item);
        return false;
    });
    // The loop above leaves buttons and bought marks as the template has them; this pass gives
    // each row its real state.
    refreshAllItems();
    regMsg("push_functionType_13", [this](std::string_view, Args a) {
        readData();
        setBtnBuyDaysState();
        refreshAllItems();
        // A push without arguments is passed on as nil. With no rewards, or an empty table,
        // nothing is shown, but the redraw above has already been done.
        const std::optional<Value> rewards =
            activity::deliveredRewards(a.empty() ? Value() : a[0], 174.0);
        if (rewards && !rewards->asTable().empty()) activity::showAwardsSoon(*this, *rewards);
    });
}

int64_t Activity174::daysLeft() const {
    return purchase::privilegeDaysLeft(progress_.get("stillTimer"), timetool::getTime());
}

// Depends on the current time as well as the records, so the answer can change between two calls
// with no new data.
purchase::PrivilegeRow Activity174::checkBtnState(int64_t index) const {
    return purchase::privilegeRow(rows_.get(index), index, progress_, timetool::getTime());
}

// Null for an index that has no list row, such as 1.
engine::Widget* Activity174::rowWidget(int64_t index) const {
    const auto it = built_.find(index);
    return it == built_.end() ? nullptr : it->second.get();
}

// With 30 days bought and none left, the caption gets the price and 30 while the description gets
// 29. With 5 days left, both texts switch to their other keys and the description gets 5.
void Activity174::setBtnBuyDaysState() {
    const Value first = rows_.get(int64_t{1});
    const std::string price = priceText(first.get(int64_t{1}));
    const double bought = numberOf(first.get(int64_t{3})).value_or(0);
    const int64_t left = daysLeft();
    if (auto* caption = dynamic_cast<engine::Text*>(btnBuyDays_->getChildByName("lab_btn_name")))
        caption->setString(
            langtool::formatStr(Value(left > 0 ? "activity174_btn_name_2" : "activity174_btn_name"),
                                price, numberToText(Value(bought))));
    labDesc_->setString(
        left > 0
            ? langtool::formatStr(Value("activity174_title_desc"), std::to_string(left))
            : langtool::formatStr(Value("activity174_btn_desc"), numberToText(Value(bought - 1))));
}

void Activity174::refreshAllItems() {
    for (const auto& [index, row] : built_)
        setListItemState(*row, index);
}

void Activity174::setListItemState(engine::Widget& row, int64_t index) {
    const purchase::PrivilegeRow state = checkBtnState(index);
    const bool taken = state == purchase::PrivilegeRow::Taken;
    setShown(nodetool::get(row, "btn_buy"), !taken);
    setShown(nodetool::get(row, "img_bought"), taken);
    // The button is hidden now, so its caption may stay out of date.
    if (taken) return;
    auto* caption = dynamic_cast<engine::Text*>(nodetool::get(row, "btn_buy.lab_state"));
    if (!caption) return;
    const Value product = rows_.get(index).get(int64_t{1});
    // Tested before the state, so a row whose product is 0, missing or not a number reads as free
    // whether it is to be bought or claimed.
    if (numberOf(product).value_or(0) == 0)
        caption->setString(langtool::getStr(Value("price_free")));
    else if (state == purchase::PrivilegeRow::Buy)
        caption->setString(langtool::formatStr(Value("currency_str"), priceText(product)));
    else
        caption->setString(langtool::getStr(Value("can_get")));
}

// Acts on the state at the moment of the tap, which may differ from the caption last drawn; a row
// taken since then does nothing.
void Activity174::press(int64_t index) {
    const WeakRef<ViewBase> self = weakSelf();
    switch (checkBtnState(index)) {
        case purchase::PrivilegeRow::Buy:
            uieasy::activityRecharge(activityId(), rows_.get(index).get(int64_t{1}), Value(index),
                                     [self, this](const Value&) {
                                         if (self.get()) refreshSoon();
                                     });
            return;
        case purchase::PrivilegeRow::Claim:
            uieasy::getActivityReward(
                activityId(), Value(index),
                [self, this](const Value& reply) {
                    // A reply without a reward leaves the page as it is, with no re-read.
                    if (!self.get() || reply.get("data").get("reward").isNil()) return;
                    refreshSoon();
                },
                Value(int64_t{1}));
            return;
        case purchase::PrivilegeRow::Taken:
            return;
    }
}

// Several calls in a row each schedule their own pass. That is harmless, as a pass only re-reads
// the records and sets texts and visibility on existing rows.
void Activity174::refreshSoon() {
    engine::performWithDelay(
        *this,
        [this] {
            readData();
            setBtnBuyDaysState();
            refreshAllItems();
        },
        kRefreshDelay);
}

void Activity174::onClose() {
    // Holds the page until this function returns, even if ViewBase::onClose drops the last other
    // reference. The rows are referenced by both built_ and the list, so both are emptied.
    Ref<ViewBase> keep(this);
    built_.clear();
    if (list_) list_->removeAllItems();
    ViewBase::onClose();
}
