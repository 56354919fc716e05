/*
 * Runs three pack shops over one shared base. PackScreen keeps the activity's rows and progress,
 * turns them into a pack's state, sends purchases and listens for deliveries; the three screens
 * draw that state as tabs, as a row of panels or as a list. openCommon() must come first in each
 * onCreate, since it sets the activity id and reads the records the drawing uses. After a purchase
 * or a push the records are read again before the screen's own hook redraws, and closing runs the
 * screen's cleanup before the view goes.
 */
#include "views/activity/activity_packs.h"

#include <utility>

#include "app/game_ui.h"
#include "base/format.h"
#include "base/number.h"
#include "def/app_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/activity_easy_rows.h"
#include "uieasy/arrange_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/red_dot_easy.h"
#include "uieasy/tips_easy.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/richtext.h"
#include "views/activity/activity_page.h"
#include "views/activity/offer_pieces.h"

namespace {

const mvc::ViewRegistration<Activity171> k171{Activity171::kViewName};
const mvc::ViewRegistration<Activity175> k175{Activity175::kViewName};
const mvc::ViewRegistration<Activity179> k179{Activity179::kViewName};

constexpr int kDarkType = 1;
constexpr engine::Vec2 kTabDot{170, 70};
constexpr double kTabGap = 2;
constexpr double kAwardGap = 16;
constexpr double kAwardLift = 30;
constexpr double kPanelGap = 5;
constexpr double kListTop = 5;
constexpr double kListGap = 3;
constexpr double kListIconScale = 0.8;
constexpr double kListIconGap = 8;
constexpr int64_t kTimeColour = 26;
constexpr double kTimeSize171 = 34;
constexpr double kTimeSize175 = 30;
constexpr Scheduler::Tag kTimeTag = 0;
constexpr Scheduler::Tag kShowcaseTag = 1;
constexpr std::string_view kShowcasePath = "res/img/card_bag_2/%s.astc";
constexpr std::string_view kGoldChest = "common/gold_chest/gold_chest";
constexpr std::string_view kSoldOutTip = "不满足领取条件啊";

// Render tags of 179's rows.
constexpr int kTagRow = 1;
constexpr int kTagBuy = 2;
constexpr int kTagBought = 3;
constexpr int kTagText = 4;

bool onDesktop() {
    return app::PLATFORM == app::Platform::Windows;
}

// Gives null both when the path finds no node and when the node is of another type, so callers can
// treat a part as optional.
template <class T = engine::Node>
T* part(engine::Node& root, std::string_view path) {
    return dynamic_cast<T*>(nodetool::get(root, path));
}

void setText(engine::Node& root, std::string_view path, const std::string& text) {
    if (auto* t = part<engine::Text>(root, path)) t->setString(text);
}

using nodetool::setShown;

// Bought over limit: one bought out of three reads "1/3".
std::string countText(const offers::PackState& s) {
    return numberToText(Value(s.bought)) + "/" + numberToText(Value(s.limit));
}

// The text of a cell: a number or text as it reads, anything else as the default.
std::string cellText(const Value& v, std::string_view missing) {
    if (v.isString() || v.isNumber()) return textOrNumberText(v);
    return std::string(missing);
}

// Field 4 picks the label: 2 gives the key "activity205_btn_text_2", and anything that is no
// number uses the key ending in 0.
std::string limitKindText(const Value& row) {
    const Value kind = row.get(int64_t{4});
    return langtool::getStr(
        Value("activity205_btn_text_" + (numberOf(kind) ? numberToText(kind) : std::string("0"))));
}

// Adds one icon per reward to the holder and returns them for placing. The holder owns the icons,
// so the pointers last only until its children are removed. Rewards for which no icon can be made
// are left out.
std::vector<engine::Node*> rewardIcons(engine::Node& holder, const Value& rewards, double scale) {
    std::vector<engine::Node*> icons;
    uieasy::ItemIconParams params;
    params.light1 = true;
    for (const auto& [id, count] : offers::rewardPairs(rewards))
        if (Ref<engine::Node> icon = activity::tipItemIcon(id, count, params)) {
            icon->setScale(scale);
            holder.addChild(icon);
            icons.push_back(icon.get());
        }
    return icons;
}

}  // namespace

// ---- Shared

void PackScreen::openCommon(Args args, engine::Button& close) {
    // Resets the closing flag and reads the records last, because readRecords() needs the activity
    // id set above. The caller passes its own close button, bound beforehand.
    closed_ = false;
    activityId_ = offers::argAt(args, 0);
    isPopUP_ = offers::argAt(args, 1).truthy();
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(kDarkType);
    widgetex::onClick(close, [this](const widgetex::ClickPayload&) { onClose(); });
    readRecords();
}

// Rows and progress are fetched together so that pack() doesn't combine new limits with old
// counts. Call it before any redraw that should show a change.
void PackScreen::readRecords() {
    rows_ = uieasy::activityRows(activityId_);
    progress_ = uieasy::activityProgress(activityId_);
}

int64_t PackScreen::packCount() const {
    return uieasy::activity_rows::rowCount(rows_);
}

// The state is worked out on each call and not stored, so it follows the latest readRecords(). The
// index counts from 1, like the rows.
offers::PackState PackScreen::pack(int64_t index) const {
    return offers::packState(rows_.get(index), index, progress_);
}

// Sends field 1 of the row together with the pack's index. An index without a row is ignored, so a
// stale button does nothing.
void PackScreen::buy(int64_t index) {
    const Value row = rows_.get(index);
    if (!row.isTable()) return;
    const WeakRef<ViewBase> self = weakSelf();
    uieasy::activityRecharge(activityId_, row.get(int64_t{1}), Value(index),
                             [self, this](const Value&) {
                                 // The reply may come after the screen has closed; the raw pointer
                                 // is used only once the weak reference shows that the view still
                                 // exists.
                                 if (!self.get()) return;
                                 engine::performWithDelay(
                                     *this,
                                     [this] {
                                         // The records are read after the delay and before the
                                         // hook, so afterBuy() draws from what is known by then
                                         // and not from the state at the reply.
                                         readRecords();
                                         afterBuy();
                                     },
                                     kRefreshDelay);
                             });
}

void PackScreen::listenForDeliveries() {
    // Deliveries refresh the records here for all three screens, so an onDelivered() can redraw
    // straight away.
    regMsg("push_functionType_13", [this](std::string_view, Args args) {
        readRecords();
        onDelivered(offers::argAt(args, 0));
    });
}

// Builds the label from field 2 of the first row, so one text covers the whole screen. Without
// that field, an empty argument gives an empty label, while "?" looks up "buy_active_type_?".
std::string PackScreen::activeTypeText(std::string_view missing) const {
    const Value kind = rows_.get(int64_t{1}).get(int64_t{2});
    if (!kind.isString() && !kind.isNumber()) {
        if (missing.empty()) return {};
        return langtool::getStr(Value("buy_active_type_" + std::string(missing)));
    }
    return langtool::getStr(Value("buy_active_type_" + textOrNumberText(kind)));
}

// With onlyOwn the activity's id is passed along to select the rewards; without it no id is given.
// A push that yields no rewards shows nothing.
void PackScreen::showDeliveredRewards(const Value& push, bool onlyOwn) {
    const std::optional<Value> rewards =
        activity::deliveredRewards(push, onlyOwn ? numberOf(activityId_) : std::nullopt);
    if (rewards) activity::showAwardsSoon(*this, *rewards);
}

void PackScreen::onClose() {
    if (closed_) return;
    closed_ = true;
    // Cleanup runs while the nodes still exist; after closeOffer the view may be gone, so nothing
    // may follow it.
    beforeClose();
    offers::closeOffer(*this, isPopUP_, activity::ChainExit::Next);
}

// ---- 171

void Activity171::bindNodes() {
    btnClose_ = bind<engine::Button>("btn_close");
    liTag_ = bind<engine::ListView>("li_tag");
    btnTemplate_ = bind<engine::Button>("btn_template");
    labActiveType_ = bind<engine::Text>("lab_active_type");
    nodeDesc_ = bind("node_desc");
    scAwards_ = bind<engine::ScrollView>("sc_awards");
    btnBuy_ = bind<engine::Button>("btn_buy");
    imgBought_ = bind("img_bought");
    dailyTip_ = bind("sm_activity_171_tip");
    labTimes_ = bind<engine::Text>("lab_times");
}

void Activity171::onCreate(Args args) {
    openCommon(args, *btnClose_);
    time_.setLook(kTimeSize171, kTimeColour);
    time_.start(*this, nodeDesc_, nullptr, uieasy::activityRecord(activityId_).get("endTime"),
                "activity171_time_desc");
    widgetex::onClick(*btnBuy_, [this](const widgetex::ClickPayload&) {
        // Zero means that no tab is chosen. The index is read at the tap, so this one handler
        // serves whichever tab is open.
        if (chosen_ > 0) buy(static_cast<int64_t>(chosen_));
    });
    labActiveType_->setString(activeTypeText(""));
    buildTabs();
    chooseTab(1);
    listenForDeliveries();
    // Desktop builds also redraw on a currency refresh, in addition to the delivery push.
    if (onDesktop())
        regMsg("currencyRefresh", [this](std::string_view, Args) {
            readRecords();
            refreshCurrent();
        });
    doEnterAni();
}

// Rebuilds the tabs from the hidden template. tabs_ holds plain pointers to buttons owned by the
// list, so the two must be emptied and filled together.
void Activity171::buildTabs() {
    btnTemplate_->setVisible(false);
    liTag_->removeAllItems();
    liTag_->setItemsMargin(kTabGap);
    liTag_->setScrollBarEnabled(false);
    tabs_.clear();
    for (int64_t i = 1; i <= packCount(); ++i) {
        Ref<engine::Button> tab = refCast<engine::Button>(btnTemplate_->clone());
        if (!tab) continue;
        tab->setVisible(true);
        tab->setName("btn_tag_" + std::to_string(i));
        setText(*tab, "lab_name", cellText(rows_.get(i).get(int64_t{6}), ""));
        // Counted from 1. chooseTab() and refreshDots() use this position as the pack's row index,
        // so tabs must stay in row order.
        const size_t position = tabs_.size() + 1;
        widgetex::onClick(*tab,
                          [this, position](const widgetex::ClickPayload&) { chooseTab(position); });
        liTag_->pushBackCustomItem(tab);
        tabs_.push_back(tab.get());
    }
    refreshDots();
}

void Activity171::refreshDots() {
    for (size_t k = 0; k < tabs_.size(); ++k) {
        const int64_t index = static_cast<int64_t>(k) + 1;
        // Only free packs carry a dot. The flag is passed on in both cases, claimable or not, so a
        // refresh also reports a pack that has just been taken.
        if (!offers::freePack(rows_.get(index))) continue;
        uieasy::addRedDot(tabs_[k], kTabDot, pack(index).canBuy());
    }
}

// Shows one pack and records it as the current one. Calling it again for the same position redraws
// that pack, which is how refreshCurrent() uses it.
void Activity171::chooseTab(size_t position) {
    // Also reached with an empty activity, where even position 1 is out of range; the purchase
    // parts are then hidden and the buy button has no target.
    if (position < 1 || position > tabs_.size()) {
        chosen_ = 0;
        setShown(btnBuy_, false);
        setShown(imgBought_, false);
        setShown(dailyTip_, false);
        labTimes_->setString("");
        return;
    }
    chosen_ = position;
    // The helper counts tabs from 0, the screen from 1.
    offers::chooseTab(tabs_, position - 1);
    const int64_t index = static_cast<int64_t>(position);
    const Value row = rows_.get(index);
    // The icons of the previous tab must go first, or the new ones would be laid over them.
    scAwards_->removeAllChildren();
    const std::vector<engine::Node*> icons = rewardIcons(*scAwards_, row.get(int64_t{5}), 1);
    const engine::Size size = scAwards_->getContentSize();
    // Centred in the scroll area and raised by 30: an area of 400 by 200 puts the middle of the
    // row at (200, 130).
    uieasy::centerDistributeItems(icons, {size.width / 2, size.height / 2 + kAwardLift},
                                  {kAwardGap, 0});
    const offers::PackState s = pack(index);
    // The button and the bought mark exclude each other, both following the same state.
    setShown(btnBuy_, s.canBuy());
    setShown(imgBought_, !s.canBuy());
    setShown(dailyTip_, numberOf(row.get(int64_t{4})) == 1.0);
    labTimes_->setString(langtool::getStr(Value("can_buy_times")) + " " + countText(s));
}

void Activity171::refreshCurrent() {
    // Keeps the player's tab across a refresh and falls back to the first when none was chosen.
    chooseTab(chosen_ > 0 ? chosen_ : 1);
    refreshDots();
}

void Activity171::onDelivered(const Value& push) {
    // The base has just read the records, so the counts are redrawn first and the rewards then
    // appear over an up-to-date page.
    refreshCurrent();
    showDeliveredRewards(push, false);
}

void Activity171::beforeClose() {
    liTag_->removeAllItems();
    // The pointers refer to buttons the list has just released, so they must not outlive it.
    tabs_.clear();
}

// ---- 175

void Activity175::bindNodes() {
    btnClose_ = bind<engine::Button>("btn_close");
    labTime_ = bind<engine::Text>("lab_time");
    nodeDesc_ = bind("node_desc");
    labActiveType_ = bind<engine::Text>("lab_active_type");
    nodePanel_ = bind("node_panel");
    panelItem_ = bind<engine::Widget>("panel_item");
}

void Activity175::onCreate(Args args) {
    openCommon(args, *btnClose_);
    labTime_->setString("");
    time_.setLook(kTimeSize175, kTimeColour);
    time_.start(*this, nodeDesc_, labTime_, uieasy::activityRecord(activityId_).get("endTime"),
                "activity142_time_desc");
    // The "?" argument makes a missing kind show a text of its own, where the other two screens
    // leave the label empty.
    labActiveType_->setString(activeTypeText("?"));
    buildPanels();
    // buildPanels() sets only what stays fixed; prices, counts and the bought marks come from this
    // call, which therefore has to follow it.
    refreshPanels();
    listenForDeliveries();
}

// Panels are found by name and not kept as pointers, so a rebuild leaves nothing stale behind.
// Null when there is no such panel.
engine::Node* Activity175::panelOf(int64_t index) const {
    return nodePanel_->getChildByName("panel_" + std::to_string(index));
}

void Activity175::buildPanels() {
    panelItem_->setVisible(false);
    nodePanel_->removeAllChildren();
    const int64_t n = packCount();
    const double w = panelItem_->getContentSize().width + kPanelGap;
    for (int64_t k = 1; k <= n; ++k) {
        Ref<engine::Widget> panel = refCast<engine::Widget>(panelItem_->clone());
        if (!panel) continue;
        panel->setVisible(true);
        panel->setName("panel_" + std::to_string(k));
        // Centres the row on the node's origin. With panels 300 wide the step is 305, so three
        // stand at -305, 0 and 305, and two at -152.5 and 152.5.
        panel->setPosition(
            {-w * static_cast<double>(n - 1) / 2 + static_cast<double>(k - 1) * w, 0});
        const Value row = rows_.get(k);
        // Here field 6 is a list: entry 1 is the title and entry 2 the chest's animation, "stand"
        // when that is no text.
        const Value title = row.get(int64_t{6});
        const Value titleText = title.isTable() ? title.get(int64_t{1}) : Value();
        setText(*panel, "lab_title", cellText(titleText, "???"));
        if (engine::Node* holder = nodetool::get(*panel, "node_awards")) {
            holder->removeAllChildren();
            const Value look = title.isTable() ? title.get(int64_t{2}) : Value();
            uieasy::SpineParams chest;
            chest.anim = look.isString() ? look.asString() : std::string("stand");
            chest.loop = true;
            chest.name = "spine_chest";
            if (Ref<engine::SkeletonAnimation> figure =
                    uieasy::createCommonSpine(formatText(ui::SPINE_PATH1, kGoldChest), chest)) {
                const engine::Size box = holder->getContentSize();
                figure->setPosition({box.width / 2, box.height / 2});
                holder->addChild(figure);
            }
            // Only a holder that is a widget can be tapped. The handler keeps the reward value
            // itself and needs neither the panel nor the screen.
            if (auto* touch = dynamic_cast<engine::Widget*>(holder)) {
                touch->setTouchEnabled(true);
                const Value rewards = row.get(int64_t{5});
                widgetex::onClick(*touch, [rewards](const widgetex::ClickPayload&) {
                    activity::previewChest(offers::rewardMap(rewards));
                });
            }
        }
        if (auto* button = part<engine::Button>(*panel, "btn_buy"))
            widgetex::onClick(*button, [this, k](const widgetex::ClickPayload&) { press(k); });
        nodePanel_->addChild(panel);
    }
}

// Updates the existing panels in place, so chest animations and click handlers survive a purchase.
void Activity175::refreshPanels() {
    for (int64_t k = 1; k <= packCount(); ++k) {
        engine::Node* panel = panelOf(k);
        if (!panel) continue;
        const Value row = rows_.get(k);
        const offers::PackState s = pack(k);
        setText(*panel, "lab_progress", limitKindText(row) + " " + countText(s));
        // The price sits on the buy button, which is hidden once the pack can't be bought, so it
        // is written only while it can be seen.
        if (s.canBuy()) {
            std::string price;
            if (offers::freePack(row)) {
                price = langtool::getStr(Value("price_free"));
            } else {
                const std::optional<double> p = offers::packPrice(row);
                price = p ? langtool::formatStr(Value("currency_str"), numberToText(Value(*p)))
                          : std::string("???");
            }
            setText(*panel, "btn_buy.lab_state", price);
        }
        setShown(nodetool::get(*panel, "btn_buy"), s.canBuy());
        setShown(nodetool::get(*panel, "img_bought"), !s.canBuy());
    }
}

void Activity175::press(int64_t index) {
    // Checked again at the tap, because the records may have been read anew since the button was
    // drawn.
    if (pack(index).canBuy()) {
        buy(index);
        return;
    }
    uieasy::showTip(langtool::getStr(Value(kSoldOutTip)));
}

void Activity175::onDelivered(const Value& push) {
    // Counts and marks are updated before the rewards show; only this screen limits the rewards to
    // its own activity.
    refreshPanels();
    showDeliveredRewards(push, true);
}

// ---- 179

void Activity179::bindNodes() {
    btnClose_ = bind<engine::Button>("btn_close");
    nodeTime_ = bind("node_time");
    imgAward_ = bind<engine::ImageView>("img_award");
    imgAward2_ = bind<engine::ImageView>("img_award2");
    labActiveType_ = bind<engine::Text>("lab_active_type");
    list_ = bind<engine::ListView>("list");
    panelItem_ = bind<engine::Widget>("panel_item");
}

void Activity179::onCreate(Args args) {
    openCommon(args, *btnClose_);
    // A new opening starts at the first picture; later refreshes keep the position.
    picture_ = 0;
    pictures_.clear();
    showTime();
    startShowcase(false);
    labActiveType_->setString(activeTypeText(""));
    buildList();
    listenForDeliveries();
    doEnterAni();
}

// Can be called repeatedly: it empties the node, then either starts the countdown or writes the
// fixed text.
void Activity179::showTime() {
    nodeTime_->removeAllChildren();
    const Value end = uieasy::activityRecord(activityId_).get("endTime");
    if (!end.isNumber()) {
        // An earlier call may have left a countdown running under this tag; it is stopped so that
        // it doesn't carry on beside the fixed text.
        viewUnSchedule(kTimeTag);
        Ref<engine::RichText> forever =
            richtext::createByStr(langtool::getStr(Value("date_forever")), kTimeSize171);
        if (forever) nodeTime_->addChild(forever);
        return;
    }
    time_.setLook(kTimeSize171, kTimeColour);
    time_.start(*this, nodeTime_, nullptr, end, "activity171_time_desc", kTimeTag);
}

// Reads the picture names again and sets the rotation going. With advance false the current
// picture stands still at first; with true the change to the next one starts at once.
void Activity179::startShowcase(bool advance) {
    pictures_.clear();
    const Value title = rows_.get(int64_t{1}).get(int64_t{6});
    const Value names = title.isTable() ? title.get(int64_t{2}) : Value();
    if (const ::Table* t = names.tablePtr())
        for (int64_t i = 1;; ++i) {
            const Value n = t->get(Value(i));
            // The list ends at the first entry that is neither text nor number, so names after a
            // gap are not used.
            if (!n.isString() && !n.isNumber()) break;
            pictures_.push_back(textOrNumberText(n));
        }
    if (pictures_.empty()) {
        viewUnSchedule(kShowcaseTag);
        imgAward_->setVisible(false);
        imgAward2_->setVisible(false);
        return;
    }
    // The list may have become shorter since the last read, which would leave the kept position
    // past its end.
    if (picture_ >= pictures_.size()) picture_ = 0;
    if (advance) {
        nextPicture();
    } else {
        imgAward_->setVisible(true);
        imgAward_->loadTexture(formatText(kShowcasePath, pictures_[picture_]));
        imgAward2_->setVisible(false);
    }
    viewSchedule([this] { nextPicture(); }, kShowcaseEvery, kShowcaseEvery, kShowcaseTag);
}

// Two image nodes work in turn: the second takes over the old picture and slides away, while the
// first stays hidden until it can show the new one.
void Activity179::nextPicture() {
    if (pictures_.empty()) return;
    const std::string current = formatText(kShowcasePath, pictures_[picture_]);
    // Wraps around: with three pictures, position 2 is followed by 0. A single picture is followed
    // by itself.
    picture_ = (picture_ + 1) % pictures_.size();
    const std::string next = formatText(kShowcasePath, pictures_[picture_]);
    // An unfinished slide is stopped together with its closing step, which would otherwise hide
    // the new slide and load an outdated picture.
    imgAward2_->stopAllActions();
    imgAward2_->loadTexture(current);
    // The move is relative and leaves the node shifted to the left, so each slide has to start
    // from the first image's place again.
    imgAward2_->setPosition(imgAward_->getPosition());
    imgAward2_->setVisible(true);
    imgAward_->setVisible(false);
    // The closing step runs after the slide and checks both images through weak references, since
    // either may be gone by then.
    WeakRef<engine::ImageView> shown(imgAward_);
    WeakRef<engine::ImageView> sliding(imgAward2_);
    imgAward2_->runAction(engine::actions::sequence(
        {engine::actions::moveBy(kSlideTime, {-kSlide, 0}), engine::actions::call([=] {
             if (engine::ImageView* s = sliding.get()) s->setVisible(false);
             if (engine::ImageView* a = shown.get()) {
                 a->loadTexture(next);
                 a->setVisible(true);
             }
         })}));
}

// Throws the old rows away and draws the whole list from the current records, so refreshes need no
// separate update of counts and buttons.
void Activity179::buildList() {
    panelItem_->setVisible(false);
    list_->removeAllItems();
    list_->setBounceEnabled(true);
    list_->setScrollBarEnabled(false);
    list_->setPadding(0, kListTop, 0, 0);
    list_->setItemsMargin(kListGap);
    // Rows are drawn in groups, so the row, its buttons and its texts are given the part tags
    // defined above as they are built.
    activity::drawRowsGrouped(*list_);
    for (int64_t k = 1; k <= packCount(); ++k) {
        Ref<engine::Widget> item = refCast<engine::Widget>(panelItem_->clone());
        if (!item) continue;
        item->setVisible(true);
        item->setName("panel_item_" + std::to_string(k));
        activity::setPartTag(item.get(), kTagRow);
        const Value row = rows_.get(k);
        Value title = row.get(int64_t{6});
        // The first row's field 6 also carries the showcase pictures in entry 2, so its title lies
        // one level deeper, at entry 1 of entry 1. The other rows hold the title directly.
        if (k == 1 && title.isTable()) title = title.get(int64_t{1}).get(int64_t{1});
        setText(*item, "lab_item_title", cellText(title, ""));
        setText(*item, "lab_chongzhi", limitKindText(row));
        // Free packs and rows without a price both come to 0 and share the "free" label.
        const double price = offers::freePack(row) ? 0 : offers::packPrice(row).value_or(0);
        setText(*item, "btn_buy.lab_price",
                price == 0
                    ? langtool::getStr(Value("free"))
                    : langtool::formatStr(Value("currency_str"), numberToText(Value(price))));
        if (engine::Node* holder = nodetool::get(*item, "node_items")) {
            holder->removeAllChildren();
            const std::vector<engine::Node*> icons =
                rewardIcons(*holder, row.get(int64_t{5}), kListIconScale);
            if (!icons.empty()) {
                // The content size ignores the scale, so it is applied here: an icon 100 wide
                // gives a step of 88, with icons at 0, 88 and 176.
                const double step =
                    icons.front()->getContentSize().width * kListIconScale + kListIconGap;
                for (size_t i = 0; i < icons.size(); ++i)
                    icons[i]->setPosition({static_cast<double>(i) * step, 0});
            }
            activity::setPartTag(holder, kTagText);
        }
        const offers::PackState s = pack(k);
        setText(*item, "btn_buy.lab_progress", countText(s));
        engine::Node* buyNode = nodetool::get(*item, "btn_buy");
        engine::Node* bought = nodetool::get(*item, "img_bought");
        setShown(buyNode, s.canBuy());
        setShown(bought, !s.canBuy());
        activity::setPartTag(buyNode, kTagBuy);
        activity::setPartTag(bought, kTagBought);
        for (std::string_view name : {"lab_item_title", "lab_chongzhi"})
            activity::setPartTag(nodetool::get(*item, name), kTagText);
        if (auto* button = dynamic_cast<engine::Button*>(buyNode))
            widgetex::onClick(*button, [this, k](const widgetex::ClickPayload&) {
                // The state is looked up at the tap. Unlike the panel screen, a pack that can't be
                // bought is passed over without a tip.
                if (pack(k).canBuy()) buy(k);
            });
        list_->pushBackCustomItem(item);
    }
}

// Reads the records first, since every later step draws from them. The showcase moves on by one
// picture instead of starting over.
void Activity179::resetShow() {
    readRecords();
    showTime();
    startShowcase(true);
    labActiveType_->setString(activeTypeText(""));
    buildList();
}

void Activity179::onDelivered(const Value& push) {
    // Redraws the whole page, because the rows here are not updated in place, and then shows the
    // rewards.
    resetShow();
    showDeliveredRewards(push, false);
}

void Activity179::beforeClose() {
    list_->removeAllItems();
}
