/*
 * Builds the pass screen and keeps it in step with the live pass record. onCreate reads the
 * settings and level rows from the opening reply, after which the drawing methods take their state
 * from serverData_, a detached copy of the record. poll compares that copy with the record and
 * hands a difference to buyHuangjinling or getExp, which renew the copy first and then redraw in
 * stages. The reward track is built row by row in the background, so trackBuilt_ and trackAdding_
 * hold back restyling and scroll handling until its rows exist. Taps on reward icons lead to the
 * showcase on the left and move a single selection frame.
 */
#include "views/activity/activity142.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "base/random.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/common_easy.h"
#include "uieasy/host.h"
#include "uieasy/item_easy.h"
#include "uieasy/member_args.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/sound_easy.h"
#include "uieasy/tips_easy.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/spinetool.h"
#include "views/activity/event_pieces.h"

namespace {

const mvc::ViewRegistration<Activity142> kRegistration{Activity142::kViewName};

using namespace activity142;

constexpr std::string_view kTag = "[activity]";
// These strings serve both as button names under node_ani_left and as page names, and their order
// fixes the index into pageButtons_: 0 is the track, 1 daily, 2 weekly.
constexpr std::string_view kPages[] = {Activity142::kTrackPage, Activity142::kDailyPage,
                                       Activity142::kWeeklyPage};
constexpr double kFirstPoll = 1;
constexpr double kPollInterval = 0.5;
constexpr double kRedrawDelay = 0.5;
constexpr double kDeliveredDelay = 0.1;
constexpr double kCircleFade = 0.2;
constexpr double kVoiceDelay = 0.3;
constexpr double kIconLift = 200;
constexpr int kFlyZ = 99;
constexpr const char* kFlyName = "exp_little";
constexpr const char* kKuangName = "kuang";
constexpr const char* kPlaceNames[] = {"node_item1", "node_item2", "node_item3"};
constexpr const char* kTickNames[] = {"img_gou1", "img_gou2", "img_gou3"};
// Draw groups of the track's parts.
constexpr int kFreeBgTag = 1;
constexpr int kPremiumBgTag = 2;
constexpr int kIconTag = 3;
constexpr int kLevelTag = 31;
constexpr int kTickTag = 41;
constexpr int kKuangTag = 42;
constexpr int kMaskTag = 43;

// An index past the end gives a nil Value, so a view opened or a message sent with fewer arguments
// reads as empty instead of going out of range.
Value argAt(Args args, size_t i) {
    return i < args.size() ? args[i] : Value();
}

// The cast turns both a null lookup and a node of another type into null, so callers can skip a
// part that a row or panel lacks with one test.
template <class T = engine::Node>
T* part(engine::Node& node, std::string_view name) {
    return dynamic_cast<T*>(node.getChildByPath(name));
}

// Reads the live record, not the snapshot. A module record that is absent comes out as nil, which
// readRecord then has to accept.
Value passRecordValue() {
    return uieasy::moduleRecord(recordNumber(ModulesRecord::passRecord)).value_or(Value());
}

// Maps the place number to the reward: 0 is free, 1 the first premium, anything else the second.
// The pointer aims into the row, so it must not outlive it; the click handlers therefore copy the
// item id.
const Reward* rewardOf(const LevelRow& row, size_t k) {
    return k == 0 ? &row.free : k == 1 ? &row.premium1 : &row.premium2;
}

double randomIn(double lo, double hi) {
    return lo + generalRandom().nextDouble() * (hi - lo);
}

}  // namespace

// Later methods use these pointers without a null test, apart from the track list in onClose, so
// the layout must hold the nodes under these exact paths and with these types.
void Activity142::bindNodes() {
    btnEnd_ = bind<engine::Button>("btn_end");
    for (size_t i = 0; i < 3; ++i)
        pageButtons_[i] = bind<engine::Button>("node_ani_left." + std::string(kPages[i]));
    panelAwards_ = bind<engine::Widget>("panel_awards");
    trackList_ = bind<engine::ListView>("panel_awards.list");
    btnReceive_ = bind<engine::Button>("panel_awards.btn_receive");
    nodeLock_ = bind("panel_awards.node_lock");
    panelPreview_ = bind<engine::Widget>("panel_awards.panel_preview");
    previewLevel_ = bind<engine::Text>("panel_awards.panel_preview.lab_level");
    for (size_t i = 0; i < 3; ++i)
        previewPlaces_[i] = bind("panel_awards.panel_preview." + std::string(kPlaceNames[i]));
    // Daily comes first and weekly second, which is why a task type (1 or 2) minus 1 is the index
    // into the task arrays.
    const char* taskPanels[] = {"panel_daily_task", "panel_week_task"};
    for (size_t i = 0; i < 2; ++i) {
        const std::string p = taskPanels[i];
        panelTasks_[i] = bind<engine::Widget>(p);
        taskLists_[i] = bind<engine::ListView>(p + ".list");
        leftCounts_[i] = bind<engine::Text>(p + ".lab_left_count");
        refreshCountLabels_[i] = bind<engine::Text>(p + ".sm_142_refresh_count");
        buyRefreshButtons_[i] = bind<engine::Button>(p + ".btn_refresh");
    }
    panelLevel_ = bind<engine::Widget>("panel_level");
    labLevel_ = bind<engine::Text>("panel_level.lab_level");
    labExp_ = bind<engine::Text>("panel_level.lab_exp");
    barExp_ = bind<engine::LoadingBar>("panel_level.bar");
    labTime_ = bind<engine::Text>("panel_level.lab_time");
    btnHjl_ = bind<engine::Button>("panel_level.btn_hjl");
    labHjl_ = bind<engine::Text>("panel_level.btn_hjl.lab_hjl");
    showcaseName_ = bind<engine::Text>("panel_left.lab_name");
    showcaseDesc_ = bind<engine::Text>("panel_left.lab_desc");
    showcasePos_ = bind("panel_left.node_pos");
    rowTemplate_ = bind<engine::Widget>("node_award_item");
    kuangTemplate_ = bind<engine::Widget>("img_kuang");
    expTemplate_ = bind<engine::Widget>("img_exp_little");
    taskTemplate_ = bind<engine::Widget>("node_task_item");
}

// Takes the activity id and the opening reply. The settings, rows and snapshot have to be in place
// before initView, because it draws the level bar, the pass button and the current page from them
// straight away.
void Activity142::onCreate(Args args) {
    activityId_ = argAt(args, 0);
    responseData_ = argAt(args, 1);
    // Looking the layer up by name first keeps a second run of onCreate on the same view from
    // stacking another one.
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    widgetex::onClick(
        *btnEnd_, [this](const widgetex::ClickPayload&) { onClose(); }, kClickInterval,
        TapSound("back"));
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) bar->aniEnter({});

    // initData
    const Value reply = responseData_.isTable() ? responseData_ : Value();
    settings_ = readSettings(reply.get("activityTask"));
    rows_ = readLevelRows(reply.get("activityTaskRewardOriginal"));
    const Value record = uieasy::activityRecord(activityId_);
    endTime_ = record.isTable() ? record.get("endTime") : Value();
    // Skipped when the view is created again, so that what changed in the meantime still differs
    // from the old snapshot and the next poll can report and animate it.
    if (onFirstInitFlag()) initServerData();

    // A repeated creation must forget the earlier build: an entry left in initedPanelTb_ would
    // make showPageTZL return before filling the new list. curPageName_ is left alone, so the view
    // comes back on the page it had.
    initedPanelTb_.clear();
    kuang_ = {};
    kuangOnPreview_ = false;
    curPreviewIdx_ = 0;
    trackRows_.clear();
    trackBuilt_ = false;
    trackAdding_ = false;
    trackMovedOnce_ = false;
    for (auto& rows : taskRows_)
        rows.clear();

    viewSchedule([this] { poll(); }, kPollInterval, kFirstPoll);
    regMsg("push_functionType_13", [this](std::string_view, Args a) { onDelivered(a); });
    initView();
}

// The deep copy detaches the snapshot from the live record. If the two shared data, later writes
// to the record would change both sides and checkServerDataChanged could miss them.
void Activity142::initServerData() {
    serverData_ = readRecord(passRecordValue().deepCopy());
}

// Compares without renewing anything. The difference is found again on later polls until a handler
// calls initServerData, so a new kind of change needs a handler that does so.
ChangeFound Activity142::checkServerDataChanged() const {
    return checkChanged(readRecord(passRecordValue()), serverData_, settings_.levelsPerPurchase);
}

// The four templates stay hidden because they serve just as clone sources; code that clones one
// has to make the copy visible itself.
void Activity142::initView() {
    for (engine::Widget* p : panelTasks_)
        p->setVisible(false);
    rowTemplate_->setVisible(false);
    kuangTemplate_->setVisible(false);
    expTemplate_->setVisible(false);
    taskTemplate_->setVisible(false);
    showActivityTime();
    for (size_t i = 0; i < 3; ++i) {
        const std::string page(kPages[i]);
        // The page name is copied into the handler, as the loop's string is gone by the time of a
        // tap. curPageName_ is set before showPage runs because showPage does not set it.
        widgetex::onClick(*pageButtons_[i], [this, page](const widgetex::ClickPayload&) {
            curPageName_ = page;
            showPage(page);
        });
    }
    setLevel();
    setHuangjinlingState();
    widgetex::onClick(*btnHjl_, [this](const widgetex::ClickPayload&) { tapPassButton(); });
    // The claim button starts off and stays off until resetAwardsShow finds a claimable row, which
    // cannot happen before the track is built.
    btnReceive_->setEnabled(false);
    btnReceive_->setBright(false);
    widgetex::onClick(*btnReceive_, [this](const widgetex::ClickPayload&) { claim(); });
    for (int64_t type : {kDaily, kWeekly}) {
        widgetex::onClick(*buyRefreshButtons_[type - 1],
                          [this, type](const widgetex::ClickPayload&) { buyRefresh(type); });
    }
    showCurPage();
}

void Activity142::showCurPage() {
    showPage(curPageName_);
}

// An end time that is not a number means a fixed text and no timer. Otherwise the label is drawn
// at once and then refreshed each second, so it is not blank for the first second.
void Activity142::showActivityTime() {
    if (!endTime_.isNumber()) {
        labTime_->setString(langtool::getStr(Value("date_forever")));
        return;
    }
    auto refresh = [this] {
        // Whole days are rounded down: 200000 s left is 2.31 days and shows 2, the last day shows
        // 0, and a time already past is held at 0 instead of going negative.
        const double left = std::max(0.0, endTime_.toNumber() - timetool::getTime());
        labTime_->setString(langtool::formatStr(Value("activity142_time_desc"),
                                                static_cast<int64_t>(std::floor(left / 86400))));
    };
    refresh();
    viewSchedule([refresh] { refresh(); }, 1);
}

// Hides the panels first and then shows one, with any name other than the two task pages falling
// back to the track. The chosen page's button is disabled so that it can't be tapped again.
// curPageName_ is not touched here, though getExp relies on it to pick the list to redraw.
void Activity142::showPage(std::string_view page) {
    for (size_t i = 0; i < 3; ++i) {
        const bool chosen = kPages[i] == page;
        pageButtons_[i]->setEnabled(!chosen);
        pageButtons_[i]->setBright(!chosen);
    }
    panelAwards_->setVisible(false);
    for (engine::Widget* p : panelTasks_)
        p->setVisible(false);
    if (page == kDailyPage)
        showPageTask(kDaily);
    else if (page == kWeeklyPage)
        showPageTask(kWeekly);
    else
        showPageTZL();
}

// Draws from the snapshot but is kept apart from renewing it, so that getExp can renew at once and
// let the bar move when the last flying icon lands.
void Activity142::setLevel() {
    const LevelShow show = levelShow(rows_, serverData_.level, serverData_.exp);
    labLevel_->setString(std::to_string(serverData_.level));
    labExp_->setString(formatText("%s/%s", serverData_.exp, show.need));
    barExp_->setPercent(show.percent);
}

void Activity142::setHuangjinlingState() {
    const bool premium = serverData_.premium();
    labHjl_->setString(langtool::getStr(
        Value(premium ? "activity142_btn_name_hjl2" : "activity142_btn_name_hjl1")));
    nodeLock_->setVisible(!premium);
}

// Without the premium pass the button opens the pass purchase; with it, the level purchase, unless
// the record is already at the last row. With 60 rows, level 59 still opens the dialog and level
// 60 gives the tip.
void Activity142::tapPassButton() {
    if (!serverData_.premium()) {
        // The dialog reads these by position: index 1 as the settings table and index 2 as the big
        // award's item id.
        stackFromControl("btn_hjl", kPremiumView,
                         {activityId_, responseData_.get("activityTask"), settings_.bigAward});
        return;
    }
    // Levels bought moments ago may not have reached the snapshot, which waits for a poll, so the
    // live record decides here.
    const PassRecord record = readRecord(passRecordValue());
    if (record.level >= static_cast<int64_t>(rows_.size())) {
        uieasy::showTip(langtool::getStr(Value("activity142_max_lv")));
        return;
    }
    stackFromControl("btn_hjl", kLevelView,
                     {activityId_, responseData_.get("activityTask"),
                      responseData_.get("activityTaskRewardOriginal")});
}

// ---- The track

void Activity142::showPageTZL() {
    panelAwards_->setVisible(true);
    // The page is marked before the build begins. Leaving and coming back while rows are still
    // being added then just shows the panel again and does not start a second build on the same
    // list.
    if (initedPanelTb_.contains(std::string(kTrackPage))) return;
    initedPanelTb_.insert(std::string(kTrackPage));
    trackList_->removeAllItems();
    trackList_->setDirection(engine::ScrollDirection::Horizontal);
    trackList_->setBounceEnabled(true);
    trackList_->setScrollBarEnabled(false);
    trackList_->setDrawGroups(engine::DrawGroups::On);
    trackRows_.clear();
    trackBuilt_ = false;
    // Adding rows can move the list's container; this flag makes onTrackScrolled ignore those
    // moves until the build is done.
    trackAdding_ = true;
    trackList_->addEventListener([this](engine::ScrollView&, engine::ScrollEventType type) {
        if (type == engine::ScrollEventType::ContainerMoved) onTrackScrolled();
    });
    const size_t n = rows_.size();
    asyncFor(
        [this, n]() -> engine::Task {
            // Builds one row per step and yields in between, so a long track does not hold up a
            // frame. trackRow counts from 1, hence i + 1.
            for (size_t i = 0; i < n; ++i) {
                if (Ref<engine::Widget> row = trackRow(i + 1)) {
                    trackList_->pushBackCustomItem(row);
                    trackRows_.push_back(row);
                }
                co_await asyncYeild();
            }
        },
        [this](double, AsyncLoad::Reason) {
            // The order matters. trackBuilt_ must be set before resetAwardsShow, which otherwise
            // returns at once; that call also catches up rows drawn before a snapshot renewal
            // during the build. The layout is forced before the jump because a percentage needs
            // the list's final width.
            trackAdding_ = false;
            trackBuilt_ = true;
            resetAwardsShow();
            trackList_->forceDoLayout();
            trackList_->jumpToPercentHorizontal(listPercent(serverData_.level, rows_.size()));
            showAwardsPreview();
            selectBigAwardItem();
        },
        static_cast<int>(n) + 1, 2);
}

// The index counts from 1 and is what rowLook receives, while the label shows the row's own level
// value. Returns null when the template's clone is not a widget, and the caller then adds nothing.
Ref<engine::Widget> Activity142::trackRow(size_t index) {
    const LevelRow& data = rows_[index - 1];
    Ref<engine::Widget> row = refCast<engine::Widget>(rowTemplate_->clone());
    if (!row) return row;
    row->setName("award_item_" + std::to_string(index));
    row->setVisible(true);
    if (auto* level = part<engine::Text>(*row, "lab_level")) {
        level->setString(langtool::formatStr(Value("level_str"), data.level));
        level->setDrawTag(kLevelTag);
    }
    fillRewardPlaces(*row, data, false);
    checkAwardsListItemState(*row, rowLook(serverData_, static_cast<int64_t>(index)), data);
    return row;
}

// Fills the three places of either a track row or the preview panel. Old icons are removed first
// so that refilling the preview does not pile them up, and a reward with a nil item id leaves its
// place empty.
void Activity142::fillRewardPlaces(engine::Node& parent, const LevelRow& row, bool preview) {
    uieasy::ItemIconParams params;
    params.renderTag = kIconTag;
    for (size_t k = 0; k < 3; ++k) {
        engine::Node* place = part(parent, kPlaceNames[k]);
        if (!place) continue;
        place->removeAllChildren();
        const Reward* r = rewardOf(row, k);
        if (r->itemId.isNil()) continue;
        Ref<engine::Node> icon = uieasy::createItem(r->itemId, r->count, Value(0), params);
        if (!icon) continue;
        icon->setName("item");
        place->addChild(icon);
        auto* w = dynamic_cast<engine::Widget*>(icon.get());
        if (!w) continue;
        w->setTouchEnabled(true);
        const Value itemId = r->itemId;
        // The handler keeps weak references because the row or place may be gone by the time of
        // the tap; it then does nothing. The preview flag tells showSelectKuang which side the
        // frame ends up on.
        WeakRef<engine::Node> holder(&parent);
        WeakRef<engine::Node> at(place);
        widgetex::onClick2(*w, [this, holder, at, preview, itemId](const widgetex::ClickPayload&) {
            if (!holder.get() || !at.get()) return;
            showSelectKuang(*holder.get(), *at.get(), preview);
            showPanelLeft(itemId);
        });
    }
}

// Restyles one row and reports whether it holds something to claim, so resetAwardsShow can do both
// in one pass. There are two columns but three rewards: both premium rewards follow the premium
// column's state.
bool Activity142::checkAwardsListItemState(engine::Widget& row, const RowLook& look,
                                           const LevelRow& data) {
    const ColumnState states[] = {look.free, look.premium};
    const char* backgrounds[] = {"img_di1", "img_di2"};
    const char* masks[] = {"img_zhezhao_1", "img_zhezhao_2"};
    const int bgTags[] = {kFreeBgTag, kPremiumBgTag};
    for (size_t c = 0; c < 2; ++c) {
        if (auto* bg = part<engine::ImageView>(row, backgrounds[c])) {
            bg->loadTexture(columnPicture(states[c], c == 1));
            bg->setDrawTag(bgTags[c]);
        }
        if (engine::Node* mask = part(row, masks[c])) {
            // The optional carries two answers: no value hides the mask, a value shows it at that
            // opacity.
            const std::optional<int> opacity = maskOpacity(states[c]);
            mask->setVisible(opacity.has_value());
            if (opacity) mask->setOpacity(*opacity);
            mask->setDrawTag(kMaskTag);
        }
    }
    for (size_t k = 0; k < 3; ++k) {
        engine::Node* tick = part(row, kTickNames[k]);
        if (!tick) continue;
        const ColumnState state = k == 0 ? look.free : look.premium;
        // An empty place gets no tick even in a claimed column, since a row may have fewer than
        // three rewards.
        tick->setVisible(!rewardOf(data, k)->itemId.isNil() && state == ColumnState::Claimed);
        tick->setDrawTag(kTickTag);
    }
    return look.claimable();
}

// Does nothing until the track is built; the build's end calls it again. The loop deliberately
// runs on after the first claimable row, because the later rows need restyling too.
void Activity142::resetAwardsShow() {
    if (!trackBuilt_) return;
    bool claimable = false;
    for (size_t i = 0; i < trackRows_.size() && i < rows_.size(); ++i) {
        const int64_t index = static_cast<int64_t>(i + 1);
        if (checkAwardsListItemState(*trackRows_[i], rowLook(serverData_, index), rows_[i]))
            claimable = true;
    }
    btnReceive_->setEnabled(claimable);
    btnReceive_->setBright(claimable);
}

// Moves during the build are ignored. The first one let through leaves the preview on the
// snapshot's level, and from then on the preview follows the index that hideListItemsOnScroll
// returns, or the snapshot's level when there is none.
void Activity142::onTrackScrolled() {
    if (trackAdding_ || !trackBuilt_) return;
    const Value event = makeMap({{"name", "CONTAINER_MOVED"},
                                 {"target", uieasy::margs::handle(Ref<engine::Node>(trackList_))}});
    const std::optional<int> last = uieasy::hideListItemsOnScroll(event);
    if (!trackMovedOnce_) {
        trackMovedOnce_ = true;
        showAwardsPreview();
        return;
    }
    showAwardsPreview(last ? std::optional<int64_t>(*last) : std::nullopt);
}

// previewRow gives a row number counted from 1, with 0 for no row, so a result of 10 reads
// rows_[9]. An unchanged number returns early, which spares rebuilding the icons on each scroll
// event.
void Activity142::showAwardsPreview(std::optional<int64_t> level) {
    const int64_t i = previewRow(rows_, level.value_or(serverData_.level));
    if (i == curPreviewIdx_) return;
    curPreviewIdx_ = i;
    if (i == 0) return;
    const LevelRow& row = rows_[static_cast<size_t>(i - 1)];
    previewLevel_->setString(langtool::formatStr(Value("activity142_can_receive"), row.level));
    // The frame is a child of the panel, not of a reward place, so refilling the places would
    // leave it around an icon that is no longer there. A frame on a track row is left alone.
    if (kuangOnPreview_ && kuang_.get()) {
        kuang_.get()->removeFromParent();
        kuang_ = {};
    }
    fillRewardPlaces(*panelPreview_, row, true);
}

void Activity142::selectBigAwardItem() {
    showPanelLeft(settings_.bigAward);
}

// Keeps a single frame for the track and the preview together by removing the old one first.
// kuang_ is weak because the frame belongs to its parent node and disappears with it.
void Activity142::showSelectKuang(engine::Node& parent, engine::Node& place, bool onPreview) {
    if (engine::Node* old = kuang_.get()) old->removeFromParent();
    kuang_ = {};
    Ref<engine::Node> frame = kuangTemplate_->clone();
    if (!frame) return;
    frame->setName(kKuangName);
    frame->setVisible(true);
    frame->setDrawTag(kKuangTag);
    // The place may sit deeper than a direct child of parent, so its position goes from its own
    // parent's space to world space and then into that of the frame's parent.
    const engine::Vec2 at =
        parent.convertToNodeSpace(place.getParent()->convertToWorldSpace(place.getPosition()));
    frame->setPosition(at);
    parent.addChild(frame);
    kuang_ = WeakRef<engine::Node>(frame.get());
    kuangOnPreview_ = onPreview;
}

// Shows an item's name, description and figure. An id without a row in the item table leaves the
// showcase as it was, since the return comes before anything is cleared.
void Activity142::showPanelLeft(const Value& itemId) {
    const Value item = tsv::commonRow("item", itemId);
    if (!item.isTable()) return;
    const int64_t type = item.getInt("itemType", 0);
    showcaseName_->setString(langtool::getStr(item.get("itemName")));
    std::string desc = langtool::getStr(item.get("itemDesc"));
    if (type == game::ITEM_TYPE["CardFragments"]) {
        const Value hero = item.get("attribute1");
        const std::string name = langtool::getStr(tsv::commonRow("card", hero).get("cardName"));
        desc = langtool::formatStr(Value("card_frag_desc"),
                                   numberToText(uieasy::getFragCountAccCardId(hero).toNumber(-1)),
                                   name, name);
    }
    showcaseDesc_->setString(desc);

    showcasePos_->removeAllChildren();
    uieasy::SpineParams circleParams;
    circleParams.loop = true;
    if (Ref<engine::SkeletonAnimation> circle = uieasy::createCommonSpine(
            uieasy::commonSpinePath("circle_card_activity"), circleParams)) {
        circle->setName("circle");
        spinetool::play(circle.get(), "animation", spinetool::Loop::Yes);
        circle->setOpacity(0);
        circle->runAction(
            engine::actions::ease(engine::actions::fadeIn(kCircleFade),
                                  engine::Easing::of(engine::EasingKind::CubicInOut)));
        showcasePos_->addChild(circle);
    }

    const bool hero = type == game::ITEM_TYPE["Card"] || type == game::ITEM_TYPE["CardFragments"] ||
                      type == game::ITEM_TYPE["Skin"] || type == game::ITEM_TYPE["SkinFragments"];
    const bool weapon =
        type == game::ITEM_TYPE["ShenBing"] || type == game::ITEM_TYPE["ShenBingFragments"];
    Ref<engine::Node> figure;
    if (hero) {
        // Where the hero id sits depends on the type. For a card it is the item itself, for card
        // fragments and skins it is attribute1. Skin fragments take two steps: with attribute1 =
        // 501 the skin is 501, and the hero is attribute1 of item 501.
        Value heroId = item.get("attribute1");
        int64_t skinId = 0;
        if (type == game::ITEM_TYPE["Card"]) heroId = itemId;
        if (type == game::ITEM_TYPE["Skin"]) skinId = itemId.toInt();
        if (type == game::ITEM_TYPE["SkinFragments"]) {
            skinId = item.getInt("attribute1", 0);
            heroId = tsv::commonRow("item", item.get("attribute1")).get("attribute1");
        }
        uieasy::SpineParams params;
        params.skinId = skinId;
        params.weapon = 0;
        figure = uieasy::createBigHeroSpine(heroId, params);
        if (figure) uieasy::playCardSound(heroId, "introductionVoice", kVoiceDelay);
    } else if (weapon) {
        const Value number =
            type == game::ITEM_TYPE["ShenBing"] ? item.get("attribute2") : item.get("attribute1");
        std::string name = "weapon_" + textOrNumberText(number);
        // The texture file is looked up first, and the default weapon takes over when the package
        // lacks this one's picture.
        if (!engine::pictureExists(formatText("res/spine/weapon/%s/%s.astc", name, name)))
            name = std::string(uieasy::kDefaultWeapon);
        uieasy::SpineParams params;
        params.loop = true;
        figure = uieasy::createCommonSpine(formatText(ui::SPINE_WEAPON_PATH, name, name), params);
    } else {
        figure = activity::tipItemIcon(itemId, Value(0), uieasy::ItemIconParams{});
        if (figure) figure->setPosition({0, kIconLift});
    }
    if (!figure) return;
    figure->setName("figure");
    showcasePos_->addChild(figure);
}

// The request names no level. On the reply the snapshot is renewed before the rows are restyled,
// as the ticks and the claim button are worked out from it; the reward popup appears just when the
// reply carries a reward set.
void Activity142::claim() {
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "activityTask/getReward",
        [this](const Value& reply) {
            initServerData();
            resetAwardsShow();
            const Value reward = reply.get("data").get("reward");
            if (uieasy::isRewardSet(reward)) uieasy::showAwards(reward);
        },
        {}, ReplyOwner(this));
}

// ---- Changes

void Activity142::poll() {
    // While another view, such as a purchase dialog, covers this one, nothing is compared or
    // renewed. The change waits in the difference and is animated once the screen is on top again.
    if (!gGameUI || gGameUI->getStackTopView() != this) return;
    const ChangeFound found = checkServerDataChanged();
    switch (found.change) {
        case Change::BuyVip:
            buyHuangjinling();
            break;
        case Change::BuyLevel:
            getExp(true, true);
            break;
        case Change::Task:
            getExp(false, found.done);
            break;
        case Change::None:
            break;
    }
}

// The button text and the lock change at once, the level bar and the rows half a second later.
// Renewing the snapshot first keeps the polls in between from finding the same purchase again.
void Activity142::buyHuangjinling() {
    initServerData();
    setHuangjinlingState();
    engine::performWithDelay(
        *this,
        [this] {
            setLevel();
            resetAwardsShow();
        },
        kRedrawDelay);
}

// Renews the snapshot, redraws the task list if one is the current page, and then lets icons fly
// to the level panel. The level text and bar wait for the last icon. Without animation it stops
// after the lists, leaving the level display as it is.
void Activity142::getExp(bool levelPurchase, bool animate) {
    initServerData();
    if (!levelPurchase) {
        if (curPageName_ == kDailyPage) initTaskList(kDaily);
        if (curPageName_ == kWeeklyPage) initTaskList(kWeekly);
    }
    if (!animate) return;
    // Both cases take the same time. The last of 30 icons lands after 0.1 + 0.2 + 30 * 0.01 + 0.4
    // = 1.0 s, the last of 10 after 0.1 + 0.2 + 10 * 0.03 + 0.4 = 1.0 s. The rows are restyled 0.5
    // s after that.
    const int n = levelPurchase ? 30 : 10;
    const double step = levelPurchase ? 0.01 : 0.03;
    // The icons become children of this view, so the start and the target are both converted from
    // their panels' parents into this view's space.
    const engine::Vec2 from = convertToNodeSpace(panelAwards_->getParent()->convertToWorldSpace(
                                  panelAwards_->getPosition())) +
                              engine::Vec2{kIconLift, kIconLift};
    const engine::Vec2 to = convertToNodeSpace(
        panelLevel_->getParent()->convertToWorldSpace(panelLevel_->getPosition()));
    for (int k = 1; k <= n; ++k) {
        Ref<engine::Node> icon = expTemplate_->clone();
        if (!icon) continue;
        icon->setName(kFlyName);
        icon->setVisible(true);
        icon->setScale(0.5);
        icon->setPosition(from);
        const engine::Vec2 spread{randomIn(-50, 100), randomIn(-50, 0)};
        const engine::Vec2 land = to + engine::Vec2{randomIn(45, 55), randomIn(45, 50)};
        // The delay grows with k, so icon n is the last to land and the one that triggers the
        // redraw. The callback goes through a weak reference in case the view is gone by then.
        const bool last = k == n;
        WeakRef<ViewBase> weak = weakSelf();
        icon->runAction(engine::actions::sequence(
            {engine::actions::moveBy(0.1, spread), engine::actions::delay(0.2 + k * step),
             engine::actions::moveTo(0.4, land), engine::actions::call([weak, last] {
                 auto* self = dynamic_cast<Activity142*>(weak.get());
                 if (!self || !last) return;
                 self->setLevel();
                 engine::performWithDelay(
                     *self, [self] { self->resetAwardsShow(); }, kRedrawDelay);
             }),
             engine::actions::removeSelf()}));
        addChild(icon, kFlyZ);
    }
}

// Counts direct children by the name getExp gives its clones; an icon drops out of the count when
// its sequence ends by removing it.
size_t Activity142::flyingIcons() const {
    size_t n = 0;
    for (const Ref<engine::Node>& child : getChildren())
        if (child->getName() == kFlyName) ++n;
    return n;
}

// Reacts to a delivered purchase whose product id, a number or numeric text, equals the recharge
// id of the premium or level price. A price paid by item is left out because it is not a recharge.
// This just shows the reward; renewing the snapshot stays with poll.
void Activity142::onDelivered(Args args) {
    const Value push = argAt(args, 0);
    if (!push.isTable()) return;
    const Value product = push.get("productId");
    const std::optional<double> id = numberOrNumericText(product);
    if (!id) return;
    const Price premium = readPrice(settings_.premiumPrice);
    const Price levels = readPrice(settings_.levelPrice);
    const auto matches = [&](const Price& p) {
        return !p.byItem && static_cast<double>(p.rechargeId) == *id;
    };
    if (!matches(premium) && !matches(levels)) return;
    const Value reward = push.get("activityTask").get("reward");
    if (!uieasy::isRewardSet(reward)) return;
    engine::performWithDelay(
        *this, [reward] { uieasy::showAwards2(reward); }, kDeliveredDelay);
}

void Activity142::onRebuild() {
    showAwardsPreview();
    selectBigAwardItem();
}

void Activity142::onClose() {
    // The rows are referenced both by the list and by trackRows_, so both are emptied to let go of
    // them before the base class closes the view.
    if (trackList_) trackList_->removeAllItems();
    trackRows_.clear();
    ViewBase::onClose();
}
