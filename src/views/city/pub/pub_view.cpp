/*
 * Builds the recruitment pages from table rows and server data and keeps one of them on show.
 * buildPages collects the open draws, fills the page table and its buttons and picks a page.
 * showPage records that choice first and then redraws art, prices, free draws, counters, anchor
 * and time left, since those steps find their draw card through the recorded page. Two timers run
 * beside this: one for the activity's end, which can rebuild the pages, and one for the next free
 * draw. onDrawCard sends the draws, and a later refresh message leads back to resetFreeTimes and
 * playSouls.
 */
#include "views/city/pub/pub_view.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "base/random.h"
#include "config/draw_card.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/progress_timer.h"
#include "engine/skeleton_data.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/currency_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/item_easy.h"
#include "uieasy/pub_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/sound_easy.h"
#include "uieasy/time_easy.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/spritetool.h"
#include "views/city/pub/pub_rules.h"

namespace {

const mvc::ViewRegistration<PubView> kRegistration{PubView::kViewName};

constexpr std::string_view kTag = "[PubView]";
constexpr std::string_view kAnimView = "city.pub.draw_card_anim";
constexpr std::string_view kCloudPath = "res/spine/draw_card/draw_card_ui/draw_card_ui_cloud.skel";
// The %s in these paths takes the page id. In kPageButton a second one takes n or s for the normal
// and pressed pictures, and kBaodi may get 4 or 5 in place of the page id.
constexpr std::string_view kPagePath = "res/spine/draw_card/draw_card_ui/draw_card_ui_%s.skel";
constexpr std::string_view kPageButton = "ui/Resources/chouka_yq/chouka_btn_fy_%s_%s.astc";
constexpr std::string_view kSector = "chouka_yq/chouka_sector_%s.astc";
constexpr std::string_view kTitle = "ui/Resources/chouka_yq/chouka_title_%s.astc";
constexpr std::string_view kBaodi = "ui/Resources/chouka_yq/baodi_desc_%s.astc";
constexpr std::string_view kRing = "chouka_yq/xuyuan_jdt.astc";
constexpr int64_t kDrawsModule = 34;
constexpr int64_t kTimesModule = 40;
constexpr int64_t kSoulShopFunction = 91;
constexpr int64_t kSoulShop = 6;
constexpr int64_t kRankHubShowType = 3;
constexpr int64_t kRankActivities[] = {186, 185};
constexpr double kPageButtonGap = 110;
constexpr double kAnchorIconScale = 0.7;
constexpr double kUpperWeaponScale = 0.8;
constexpr double kLowerWeaponScale = 0.6;
constexpr double kWeaponGap = 260;
constexpr double kWeaponRowDrop = 260;
constexpr double kBurstSeconds = 0.3;
constexpr double kBurstPause = 0.3;
constexpr double kBurstFade = 0.3;
constexpr double kSoulIconScale = 0.5;

Value drawRow(int64_t id) {
    return tsv::commonRow("draw_card", id);
}

// A whole number given as an argument; a value of another kind counts as absent.
std::optional<int64_t> wholeArg(Args args, size_t i) {
    if (args.size() <= i || !args[i].isIntegral()) return std::nullopt;
    return args[i].asInt();
}

void hideNode(engine::Node* n) {
    if (n) n->setVisible(false);
}

}  // namespace

// onCreate and the methods it calls use these pointers without a null test, so binding has to come
// first.
void PubView::bindNodes() {
    nodePages_ = bind("node_pages");
    imgSector_ = bind<engine::ImageView>("img_sector");
    imgTitle_ = bind<engine::ImageView>("img_title");
    imgBaodi_ = bind<engine::ImageView>("img_baodi");
    labBaodi1_ = bind<engine::Text>("node_counters.lab_baodi_1");
    labBaodi2_ = bind<engine::Text>("node_counters.lab_baodi_2");
    nodeAni_ = bind("node_ani");
    nodeCloud_ = bind("node_cloud");
    btnOne_ = bind<engine::Button>("btn_one");
    panelFree_ = bind<engine::Widget>("btn_one.panel_free");
    labFree_ = bind<engine::Text>("btn_one.panel_free.lab_free");
    nodePrice1_ = bind("btn_one.node_price_1");
    btnTen_ = bind<engine::Button>("btn_ten");
    nodePrice10_ = bind("btn_ten.node_price_10");
    imgNextFree_ = bind<engine::ImageView>("img_next_free");
    labNextFree_ = bind<engine::Text>("img_next_free.lab_next_free");
    labTime_ = bind<engine::Text>("lab_time");
    nodeSoul_ = bind("node_soul");
    btnEnd_ = bind<engine::Button>("btn_end");
    btnRatio_ = bind<engine::Button>("btn_ratio");
    btnAnchor_ = bind<engine::Button>("btn_anchor");
    nodeAnchorRing_ = bind("btn_anchor.node_anchor_ring");
    nodeAnchorItem_ = bind("btn_anchor.node_anchor_item");
    labAnchor_ = bind<engine::Text>("btn_anchor.lab_anchor");
    btnInfo_ = bind<engine::Button>("btn_info");
    btnTujian_ = bind<engine::Button>("btn_tujain");
    btnLonghun_ = bind<engine::Button>("btn_longhun");
    btnChongbang_ = bind<engine::Button>("btn_chongbang");
}

void PubView::onCreate(Args args) {
    // The click handlers are attached once, on the first pass; everything after this block runs on
    // each onCreate.
    if (onFirstInitFlag()) {
        addSwallowTouchLayer(SwallowTap::ignore());
        widgetex::onClick(*btnEnd_, [this](const widgetex::ClickPayload&) {
            uieasy::playSound(ui::SOUND_NAME["back"]);
            // Closing may drop the last reference to the view while its own button handler is
            // still running; this one keeps it alive until the handler ends.
            Ref<ViewBase> keep(this);
            onClose();
            message::postMessage("MsgGuideClick", Value("btn_end"));
        });
        widgetex::onClick(
            *btnOne_, [this](const widgetex::ClickPayload&) { onDrawCard(1); }, kDrawInterval);
        widgetex::onClick(
            *btnTen_, [this](const widgetex::ClickPayload&) { onDrawCard(10); }, kDrawInterval);
        widgetex::onClick(*btnRatio_, [this](const widgetex::ClickPayload&) {
            stackFromControl(
                "btn_ratio", "city.pub.draw_card_ratio",
                {Value(1), Value(curPageShowId_.value_or(0)), activityDrawData(oneDrawId())});
        });
        widgetex::onClick(*btnAnchor_, [this](const widgetex::ClickPayload&) {
            const int64_t one = oneDrawId();
            stackFromControl("btn_anchor", "city.pub.pub_anchor",
                             {Value(one), activityOf(one), Value(curPageShowId_.value_or(0)),
                              activityDrawData(one)});
        });
        widgetex::onClick(*btnInfo_, [](const widgetex::ClickPayload&) {
            stackFromControl("btn_info", "city.pub.pub_reward_info");
        });
        widgetex::onClick(*btnTujian_, [](const widgetex::ClickPayload&) {
            stackFromControl("btn_tujain", "city.card.handbook");
        });
        widgetex::onClick(*btnLonghun_, [](const widgetex::ClickPayload&) {
            if (uieasy::functionOn(Value(kSoulShopFunction), uieasy::ShowTip::Yes).open)
                stackFromControl("btn_longhun", "city.shop.shop", {Value(kSoulShop)});
        });
        widgetex::onClick(*btnChongbang_, [](const widgetex::ClickPayload&) {
            // Activity 186 wins when both are open. 185 is taken without a test because buildPages
            // shows the button only if one of the two was open at that time.
            const int64_t id = uieasy::isActivityOpen(Value(kRankActivities[0]))
                                   ? kRankActivities[0]
                                   : kRankActivities[1];
            stackFromControl("btn_chongbang", "activity.activity",
                             {Value(kRankHubShowType), Value(id)});
        });
    }
    // Forgetting the old page makes showPage draw in full; with the same page still recorded it
    // would return at once.
    curPageShowId_.reset();
    const std::optional<int64_t> page = wholeArg(args, 0);
    const std::optional<int64_t> drawCardId = wholeArg(args, 1);
    buildPages(page, drawCardId ? Value(*drawCardId) : Value());
    // Tag 1 belongs to this timer and tag 2 to the next-free countdown, so the two stay apart.
    viewSchedule([this] { showActivityTime(); }, 1, 1, Scheduler::Tag{1});
    // The plans arrive later, when the view may be gone, so the callback holds a weak reference
    // and tests it before use.
    WeakRef<ViewBase> weak = weakSelf();
    uieasy::updateDrawCardUpPlanTsv([weak] {
        auto* self = dynamic_cast<PubView*>(weak.get());
        if (!self || !self->curPageShowId_) return;
        const int64_t shown = *self->curPageShowId_;
        // The page has to be cleared before showPage is asked for the same one, or the call would
        // do nothing and the art would still lack the new plan.
        self->curPageShowId_.reset();
        self->showPage(shown);
    });
    // The message may carry the souls gained as its first argument; without one, only the free
    // draws, counters and anchor are refreshed.
    regMsg("draw_card_refresh_view", [this](std::string_view, Args a) {
        resetFreeTimes();
        if (!a.empty()) playSouls(a[0]);
    });
    regMsg("draw_card_anchor_change", [this](std::string_view, Args) { resetAnchor(oneDrawId()); });
    regMsg("get_draw_card_page_id", [this](std::string_view, Args) {
        const int64_t one = oneDrawId();
        // A page without a one-draw id, or no page at all, is answered with -1 so that the asker
        // still gets a reply.
        message::postMessage("send_draw_card_page_id", Value(one > 0 ? one : int64_t{-1}));
    });
}

// Gives 0 both when no page is recorded and when the page has no one-draw card, so callers can use
// the result as a lookup key without a separate test.
int64_t PubView::oneDrawId() const {
    if (!curPageShowId_) return 0;
    const auto it = pageTb_.find(*curPageShowId_);
    return it == pageTb_.end() ? 0 : it->second.one;
}

// The result is the activity under which this draw card is open. resetAnchor takes a value that is
// not a number to mean that there is none.
Value PubView::activityOf(int64_t drawCardId) const {
    return openDrawCardId_.get(drawCardId);
}

// Falls back to an empty table, so callers can read up1 and up2 or pass the data on to another
// screen without testing for nil.
Value PubView::activityDrawData(int64_t drawCardId) const {
    const Value data = activityDrawData_.get(drawCardId);
    return data.isTable() ? data : makeTable();
}

// Refreshes the open draws, rebuilds the page table and buttons from them, then settles which page
// to show. Both arguments are only wishes: one that matches no page is ignored.
void PubView::buildPages(std::optional<int64_t> page, const Value& drawCardId) {
    std::vector<int64_t> ids(std::begin(kRateUpActivities), std::end(kRateUpActivities));
    const uieasy::OpenDrawCards open = uieasy::getOpenDrawCardId(
        ids, [](int64_t id) { return uieasy::isActivityOpen(Value(id)); });
    openDrawCardId_ = open.openDrawCardId;
    countDownTime_ = open.countDownTime;
    activityDrawData_ = open.activityDrawData;
    std::vector<int64_t> listed;
    openDrawCardId_.asTable().forEach([&](const Value& id, const Value&) {
        if (id.isIntegral()) listed.push_back(id.asInt());
    });
    pageTb_.clear();
    for (const draw_card::Page& p : draw_card::recruitmentPages(listed))
        pageTb_[p.pageShowId] = {p.singleDrawId, p.tenDrawId};

    // The button map holds plain pointers to children of this node, so both are emptied together;
    // otherwise the map would keep pointers to removed buttons.
    nodePages_->removeAllChildren();
    pageBtnTb_.clear();
    // Buttons run downwards in ascending page id, as the map is ordered: the first at 0, the
    // second at -110, the third at -220.
    double y = 0;
    for (const auto& [id, draws] : pageTb_) {
        const std::string normal = formatText(kPageButton, id, "n");
        const std::string pressed = formatText(kPageButton, id, "s");
        Ref<engine::Button> button = engine::Button::create(normal, pressed, pressed);
        button->setName(pageButtonName(id));
        button->setPosition(0, y);
        y -= kPageButtonGap;
        // The handler outlives this loop and needs its own copy of the id; a structured binding
        // cannot be captured directly before C++20.
        const int64_t target = id;
        widgetex::onClick(*button,
                          [this, target](const widgetex::ClickPayload&) { showPage(target); });
        pageBtnTb_[id] = button.get();
        nodePages_->addChild(button);
    }
    // The cloud does not depend on the page, so a rebuild finds it by name and leaves it running
    // instead of adding a second one.
    if (!nodeCloud_->getChildByName("cloud")) {
        uieasy::SpineParams params;
        params.anim = "animation";
        params.loop = true;
        if (Ref<engine::SkeletonAnimation> cloud = uieasy::createCommonSpine(kCloudPath, params)) {
            cloud->setName("cloud");
            nodeCloud_->addChild(cloud);
        }
    }
    btnChongbang_->setVisible(
        std::any_of(std::begin(kRankActivities), std::end(kRankActivities),
                    [](int64_t id) { return uieasy::isActivityOpen(Value(id)); }));

    // A known page id comes first, then the page whose one-draw card equals drawCardId, then the
    // lowest page id. The choice stays empty only when there are no pages.
    std::optional<int64_t> chosen;
    if (page && pageTb_.count(*page)) chosen = page;
    if (!chosen && drawCardId.isIntegral())
        for (const auto& [id, draws] : pageTb_)
            if (draws.one == drawCardId.asInt()) {
                chosen = id;
                break;
            }
    if (!chosen && !pageTb_.empty()) chosen = pageTb_.begin()->first;
    // Reached when a rebuild picks the page already on show; showPage would refuse it, so the new
    // buttons get their states here.
    if (chosen && chosen == curPageShowId_) {
        // The buttons are new: only their states follow the page already shown.
        for (auto& [id, button] : pageBtnTb_)
            button->setEnabled(id != *chosen);
        showActivityTime();
        return;
    }
    // With no page left, showPage returns without touching anything, so the old id must be dropped
    // here or later lookups would go on using it.
    if (!chosen || !pageTb_.count(*chosen)) curPageShowId_.reset();
    showPage(chosen);
}

// Does nothing for an empty, unknown or already recorded page. A caller that wants the same page
// drawn again must reset curPageShowId_ first.
void PubView::showPage(std::optional<int64_t> page) {
    if (!page || page == curPageShowId_) return;
    const auto it = pageTb_.find(*page);
    if (it == pageTb_.end()) return;
    // This must precede the drawing below: showPageArt, resetFreeTimes and showActivityTime all
    // reach their data through oneDrawId, which reads this field.
    curPageShowId_ = page;
    for (auto& [id, button] : pageBtnTb_)
        button->setEnabled(id != *page);

    const Value row = drawRow(it->second.one);
    const pub::PriceOf price = pub::priceOf(row);
    // The top bar gains a slot for the item this page's single draw costs, if the bar knows a slot
    // for it. Otherwise the list of extra slots goes out empty, which still replaces the previous
    // page's request.
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) {
        TopBarShow show;
        std::vector<CurrencySlot> extra;
        if (price.itemId)
            if (std::optional<CurrencySlot> slot = bar->getCurrencyShowIdx(*price.itemId))
                extra.push_back(*slot);
        show.extraSlots = extra;
        bar->noAniEnter(show);
    }
    showPageArt(*page, row);
    setPrice(nodePrice1_, it->second.one);
    setPrice(nodePrice10_, it->second.ten);
    resetFreeTimes();
    // If the end time has passed, this call rebuilds pageTb_ and the iterator above becomes
    // invalid, so the code after it uses only the by-value page.
    showActivityTime();
    message::postMessage("MsgGuideClick", Value(pageButtonName(*page)), Value(*page));
}

void PubView::showPageArt(int64_t page, const Value& row) {
    spritetool::loadTextureEx(imgSector_, formatText(kSector, page));
    nodeAni_->removeAllChildren();
    // Draw types above WeaponDrawTen are the featured ones. Other pages skip the plan lookup and
    // keep the Standard headline.
    const bool featured = row.getInt("drawType") > uieasy::draw_type::WeaponDrawTen;
    pub::Headline headline = pub::Headline::Standard;
    Value plan;
    if (featured) {
        plan = pub::featuredPlan(row);
        headline = pub::headlineOf(plan);
    }
    const Value data = activityDrawData(oneDrawId());
    // Standard and Hero pages play the page's own animation, Weapon pages line up weapon figures,
    // and for Other the node stays empty.
    if (headline == pub::Headline::Standard || headline == pub::Headline::Hero) {
        uieasy::SpineParams params;
        params.anim = "animation";
        params.loop = true;
        const std::string path = formatText(kPagePath, page);
        if (Ref<engine::SkeletonAnimation> ani = uieasy::createCommonSpine(path, params)) {
            ani->setName("page_ani");
            nodeAni_->addChild(ani);
        }
    } else if (headline == pub::Headline::Weapon) {
        auto figureRow = [&](const Value& list, double scale, double y) {
            std::vector<Value> items = pub::itemIds(list);
            // Centres the row on 0: two figures stand at -130 and 130, three at -260, 0 and 260.
            // The size is cast to double before the subtraction because an unsigned 0 minus 1
            // would wrap round for an empty list.
            double x = -kWeaponGap * (static_cast<double>(items.size()) - 1) / 2;
            for (const Value& id : items) {
                if (Ref<engine::SkeletonAnimation> w = uieasy::createWeaponSpine(id)) {
                    w->setScale(scale);
                    w->setPosition(x, y);
                    w->setName("weapon_" + id.describe());
                    nodeAni_->addChild(w);
                }
                // The position advances even when a figure could not be created, so the others
                // keep their places and a gap remains.
                x += kWeaponGap;
            }
        };
        // The running activity's own lists take precedence; the plan's slots 2 and 3 fill in only
        // where up1 or up2 is nil.
        figureRow(!data.get("up1").isNil() ? data.get("up1") : plan.get(2), kUpperWeaponScale, 0);
        figureRow(!data.get("up2").isNil() ? data.get("up2") : plan.get(3), kLowerWeaponScale,
                  -kWeaponRowDrop);
    }
    spritetool::loadTextureEx(imgTitle_, formatText(kTitle, page));
    const int64_t baodi = headline == pub::Headline::Hero     ? 4
                          : headline == pub::Headline::Weapon ? 5
                                                              : page;
    spritetool::loadTextureEx(imgBaodi_, formatText(kBaodi, baodi));
}

// The holder is emptied before the price is checked, so a row without a usable price shows nothing
// instead of the last page's cost.
void PubView::setPrice(engine::Node* holder, int64_t drawCardId) {
    holder->removeAllChildren();
    const pub::PriceOf price = pub::priceOf(drawRow(drawCardId));
    if (!price.itemId) return;
    if (Ref<engine::Node> cost =
            uieasy::createCYNCommonUI(Value(*price.itemId), Value(price.count), makeTable()))
        holder->addChild(cost);
}

// Brings all that a draw can change up to date for the shown page: free draws, countdown,
// guarantee counters and anchor. It runs on a page change and again after the result screen
// reports back.
void PubView::resetFreeTimes() {
    const int64_t one = oneDrawId();
    const Value row = drawRow(one);
    const Value type = row.get("drawType");
    const uieasy::FreeDraws free = uieasy::getDrawFreeTimes(type);
    const bool isFree = free.left > 0;
    // The free panel and the price take turns on the one-draw button, so exactly one of them is
    // made visible.
    panelFree_->setVisible(isFree);
    nodePrice1_->setVisible(!isFree);
    if (isFree) labFree_->setString(langtool::formatStr("sm_free_times", free.left, free.allowed));

    const auto& ids = uieasy::getDrawCardConfig().freeTimesId;
    // The draw type leads to an id in the config, and slot 3 of that id's record holds the time of
    // the next free draw. A gap anywhere in this chain ends as 0, which lies in the past and so
    // hides the countdown.
    const auto freeId = type.isIntegral() ? ids.find(type.asInt()) : ids.end();
    const Value reset = freeId == ids.end()
                            ? Value(0)
                            : uieasy::hostModule(kTimesModule).get(freeId->second).get(3);
    startNextFreeTimer(reset.isNumber() ? reset.asNumber() : 0);

    const pub::CounterPlaces places = pub::counterPlaces(row.get("textPos"));
    labBaodi1_->setPosition(places.first);
    labBaodi2_->setPosition(places.second);
    const draw_card::Counters counters =
        draw_card::guaranteeCounters(row, uieasy::hostModule(kDrawsModule));
    // Each counter is optional. A missing one hides its label, whose old text then does not
    // matter.
    labBaodi1_->setVisible(counters.first.has_value());
    if (counters.first) labBaodi1_->setString(std::to_string(*counters.first));
    labBaodi2_->setVisible(counters.second.has_value());
    if (counters.second) labBaodi2_->setString(std::to_string(*counters.second));
    resetAnchor(one);
}

// Takes an absolute time, not a duration. The previous timer is removed first, since it captured
// the old page's time and would write to the same label.
void PubView::startNextFreeTimer(double resetTime) {
    if (nextFreeTag_) viewUnSchedule(*nextFreeTag_);
    nextFreeTag_.reset();
    auto tick = [this, resetTime] {
        const double left = resetTime - timetool::getTime();
        // The remaining time is worked out anew from the clock on each run, so a late or skipped
        // tick adds no drift. The return value tells the scheduler whether to go on.
        if (left <= 0) {
            hideNode(labNextFree_);
            return false;
        }
        labNextFree_->setString(
            langtool::formatStr("next_free", timetool::number2FormatClock(Value(left))));
        return true;
    };
    const bool ahead = resetTime > timetool::getTime();
    imgNextFree_->setVisible(ahead);
    labNextFree_->setVisible(ahead);
    if (!ahead) return;
    // Runs once by hand so that the label has the right text at once and does not show the old one
    // until the timer first fires.
    tick();
    nextFreeTag_ = viewSchedule(tick, 1, 1, Scheduler::Tag{2});
}

void PubView::resetAnchor(int64_t drawCardId) {
    const Value activity = activityOf(drawCardId);
    const pub::Anchor anchor =
        pub::anchorOf(uieasy::activityRows(activity), uieasy::activityProgress(activity));
    // A maximum above 0 is required beyond this point, because the ring's share is divided by it.
    btnAnchor_->setVisible(activity.isNumber() && anchor.maximum > 0);
    if (!btnAnchor_->isVisible()) return;
    // The ring is made on first need and then kept, so page changes only alter its percentage.
    if (!ring_) {
        ring_ = engine::ProgressTimer::create(engine::Sprite::createOrPlaceholder(kRing));
        ring_->setType(engine::ProgressTimer::Type::Radial);
        ring_->setName("ring");
        nodeAnchorRing_->addChild(ring_);
    }
    nodeAnchorItem_->removeAllChildren();
    if (anchor.itemId > 0) {
        // With 1 of 2 rounds the ring stands at 0.5 * 73 = 36.5, and with all rounds at 73, its
        // full arc. The cast to double prevents an integer division that would give 0 until the
        // end.
        ring_->setPercentage(static_cast<double>(anchor.rounds) / anchor.maximum * kRingArc);
        if (Ref<engine::Node> icon = uieasy::createItem(Value(anchor.itemId), Value(0))) {
            icon->setScale(kAnchorIconScale);
            icon->setAnchorPoint({0.5, 0.5});
            nodeAnchorItem_->addChild(icon);
        }
        labAnchor_->setString(formatText("%s/%s", anchor.rounds, anchor.maximum));
    } else {
        // Without a chosen item the ring and text show 0, whatever number of rounds the record
        // holds.
        ring_->setPercentage(0);
        labAnchor_->setString(formatText("0/%s", anchor.maximum));
    }
}

// Runs from the timer and on page changes. A page without an end time, such as one not tied to an
// activity, just hides the label.
void PubView::showActivityTime() {
    const Value end = countDownTime_.get(oneDrawId());
    if (!end.isNumber()) {
        labTime_->setVisible(false);
        return;
    }
    const double left = end.asNumber() - timetool::getTime();
    if (left <= 0) {
        // The ended page may be gone from the open draws, so all pages are rebuilt with no wish
        // and the lowest page id is taken. The rebuild updates the label itself, hence the return.
        buildPages(std::nullopt, Value());
        return;
    }
    labTime_->setVisible(true);
    labTime_->setString(
        langtool::getStr("activity_time_left") + ":" +
        textOrNumberText(uieasy::getDayOrTimeAccStamp(Value(left), uieasy::WithUnit::Yes)));
}

void PubView::onDrawCard(int times) {
    if (!curPageShowId_) return;
    const PageDraws& draws = pageTb_[*curPageShowId_];
    // Any count other than 1 selects the ten-draw card.
    const int64_t id = times == 1 ? draws.one : draws.ten;
    // 0 marks a page that lacks this kind of draw, so no request is sent.
    if (id == 0) return;
    const Value activity = activityOf(id);
    uieasy::drawCardToServer(
        Value(id), activity,
        [times](const Value& result, const Value& drawCardId, const Value& activityId) {
            // A reply after the screen closed still shows its result.
            if (times == 1) message::postMessage("MsgGuideClick", Value("btn_one"));
            if (gGameUI && viewBuilt(kAnimView))
                gGameUI->stackUI(kAnimView, {drawCardId, activityId, result});
        },
        [](const Value&, const Value&, const Value&) {});
}

// Shows a tip per item straight away and scatters its icons from nodeSoul_. The variable d holds
// the start delay of the current item, so the bursts follow one another: after an item with 100
// icons the next starts at 100 * 0.002 + 0.1 = 0.3 seconds.
void PubView::playSouls(const Value& souls) {
    double d = 0;
    for (const pub::SoulBurst& burst : pub::soulBursts(souls)) {
        uieasy::showTip(langtool::formatStr(
            "get_draw_card_reward", uieasy::getCurrencyName(Value(burst.itemId)), burst.amount));
        const std::string icon = tsv::commonRow("item", burst.itemId).getString("itemIcon");
        for (int i = 1; i <= burst.icons; ++i) {
            Ref<engine::Sprite> s = engine::Sprite::createOrPlaceholder(
                icon.empty() ? std::string(ui::UNKNOWN_COMMON_ICON)
                             : formatText(ui::ITEM_ICON, icon));
            s->setName("soul_icon");
            s->setScale(kSoulIconScale);
            // Each icon waits out its delay unseen; the show action below reveals it when its turn
            // comes.
            s->setVisible(false);
            const engine::Vec2 to{
                static_cast<double>(generalRandom().nextInt(-kSoulSpread, kSoulSpread)),
                static_cast<double>(generalRandom().nextInt(-kSoulSpread, kSoulSpread))};
            // Since i starts at 1, an item's first icon waits only d. After moving, pausing and
            // fading for 0.3 seconds each, the icon removes itself, so nodeSoul_ does not fill up
            // over many draws.
            s->runAction(engine::actions::sequence(
                {engine::actions::delay(d + kSoulStep * (i - 1)), engine::actions::show(),
                 engine::actions::moveBy(kBurstSeconds, to), engine::actions::delay(kBurstPause),
                 engine::actions::fadeOut(kBurstFade), engine::actions::removeSelf()}));
            nodeSoul_->addChild(s);
        }
        d += burst.icons * kSoulStep + kSoulGap;
    }
}

std::optional<PubView::GuideFocus> PubView::setDrawInView(const Value& pageShowId) const {
    if (!pageShowId.isIntegral()) return std::nullopt;
    const auto it = pageBtnTb_.find(pageShowId.asInt());
    if (it == pageBtnTb_.end()) return std::nullopt;
    engine::Button* b = it->second;
    const engine::Size size = b->getContentSize();
    // This is the world position of the button's anchor point. Taking off half the size gives the
    // rectangle's corner, which is right for an unscaled button anchored at its middle: 100 by 60
    // at (300, 200) gives a corner at (250, 170).
    const engine::Vec2 world = b->convertToWorldSpaceAR({0, 0});
    return GuideFocus{
        {world.x - size.width / 2, world.y - size.height / 2, size.width, size.height},
        b->getName()};
}
