/*
 * Draws the chaos trial as a scrolling map of places, each with an enemy figure and a chest, and
 * leads from there to the previews, the reset, the sweep and the reward picker. resetView rebuilds
 * everything for the run's difficulty, while resetUI restyles the existing nodes from the run
 * record and is the cheaper path after a chest or a picker. Both share places_, indexed by place
 * minus one, and look_, the state derived from the record. Messages from other screens and server
 * replies come back into one of these two paths.
 */
#include "views/city/liliansuo/liliansuo_ggzj.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/game_ui.h"
#include "app/top_bar_view.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "base/random.h"
#include "config/trial.h"
#include "config/tsv.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "models/game_model.h"
#include "models/module_records.h"
#include "mvc/view_registry.h"
#include "uieasy/box_easy.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/process_data_easy_times.h"
#include "uieasy/screen_host.h"
#include "utils/langtool.h"
#include "utils_storage/user_data.h"
#include "utils_ui/cache/cache.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/spinetool.h"
#include "utils_ui/ui/spritetool.h"
#include "views/city/liliansuo/liliansuo_common.h"
#include "views/common/host_request.h"

namespace {

namespace act = engine::actions;
using liliansuo::ChestLook;
using liliansuo::PortraitLook;

const mvc::ViewRegistration<ChaosPage> kRegistration{ChaosPage::kViewName};

constexpr std::string_view kLogTag = "liliansuo";
constexpr std::string_view kPreview = "city.liliansuo.liliansuo_ggzj_preview";
constexpr std::string_view kResetPanel = "city.liliansuo.liliansuo_ggzj_reset";
constexpr std::string_view kSweepPanel = "city.liliansuo.liliansuo_ggzj_sd";
constexpr std::string_view kPicker = "city.liliansuo.liliansuo_box_reward";
constexpr std::string_view kHelpView = "common.help_view";
constexpr std::string_view kShopView = "city.shop.shop";
constexpr const char* kHelpPage = "700";
constexpr int64_t kChaosDungeon = 8;
constexpr int64_t kSweepFunction = 28;
constexpr int64_t kNightmareFunction = 31;
constexpr int64_t kChestBoxType = 1;
constexpr double kShadowFigureScale = 0.83;
constexpr double kShadowChestScale = 0.8;
constexpr double kPortraitRise = 150;
constexpr double kStoneRise = 105;
constexpr double kBob = 9;
constexpr double kBobTime = 0.5;
constexpr double kChestOffset = 10;
constexpr engine::Size kBanditArea{200, 380};
constexpr engine::Size kChestArea{64, 53};
constexpr double kBubbleRise = 150;
constexpr double kBubbleStay = 3.2;
constexpr double kBubbleFade = 0.4;
constexpr double kPickerDelay = 0.1;
constexpr double kScrollTime = 2;

// Places past the last regular one hold bandits: they have a spine figure instead of a portrait,
// may be hidden, and can speak in a bubble.
bool isBandit(int64_t place) {
    return place > liliansuo::kChaosLastRegular;
}

// The map position of an instance's `instance_info` row; (0, 0), logged, without numbers.
engine::Vec2 instancePosition(int64_t chapter, int64_t place) {
    // The chapter selects which of a place's two spots is meant: initSc asks chapter 1 for the
    // figure and chapter 2 for the chest.
    const uieasy::StageInfo stage =
        uieasy::getBattleInfoByChapterIdx(Value(kChaosDungeon), Value(chapter), Value(place));
    const Value info = tsv::dataRow("instance_info", stage.id);
    const Value x = info.get("guanqia_xpos");
    const Value y = info.get("guanqia_ypos");
    if (!x.isNumber() || !y.isNumber()) {
        logf(LogLevel::Warn, kLogTag, "chaos place {} chapter {}: instance {} has no position",
             place, chapter, stage.id.describe());
        return {0, 0};
    }
    return {x.asNumber(), y.asNumber()};
}

// Every third regular stop has its own chest and place 12 another; all other places, such as 1 or
// 13, fall through to "chest1".
const char* chestName(int64_t place) {
    if (place == 3 || place == 6 || place == 9) return "chest2";
    if (place == 12) return "chest3";
    return "chest1";
}

// Nil when the avatar cannot be split or its card part is no number, so callers pass on either a
// numeric card or nil.
Value cardOfAvatar(const Value& avatar) {
    const std::optional<uieasy::AvatarSplit> split = uieasy::getAvatarSeprateId(avatar);
    return split && split->cardId.isNumber() ? split->cardId : Value();
}

}  // namespace

// Key of the locally stored table that notes which bandits have spoken. The account id is part of
// it, so accounts on one device keep separate notes.
std::string ChaosPage::banditKey() {
    const Value account = gGameModel && !gGameModel->isCleaned()
                              ? gGameModel->account().data().get("accountId")
                              : Value();
    return userdata::keyWith(userdata::KEY.BANDITWORD, account.isNil() ? Value("") : account);
}

void ChaosPage::bindNodes() {
    btnEnd_ = bind<engine::Button>("btn_end");
    btnReset_ = bind<engine::Button>("node_reset.btn_reset");
    btnHelp_ = bind<engine::Button>("btn_help");
    btnShop_ = bind<engine::Button>("btn_shop");
    btnSd_ = bind<engine::Button>("btn_sd");
    labResetNum_ = bind<engine::Text>("lab_reset_num");
    scMap_ = bind<engine::ScrollView>("sc_map");
}

void ChaosPage::onBeforeInit() {
    useParentAsBg_ = 3;
}

// initView sets the one-time state and handlers, then resetView builds the map. The messages are
// registered last, so their handlers, which index places_ and use map_, find both filled.
void ChaosPage::onCreate(Args) {
    addSwallowTouchLayer(SwallowTap::ignore());
    if (TopBarView* bar = gGameUI ? gGameUI->topUI() : nullptr) {
        TopBarShow show;
        show.showSlots = std::vector<CurrencySlot>{
            CurrencySlot{0}, CurrencySlot{1}, CurrencySlot{2}, CurrencySlot{3}, CurrencySlot{11}};
        bar->noAniEnter(show);
    }
    initView();
    resetView();
    regMsg("onDungeonEnd", [this](std::string_view, Args a) {
        // The arguments are scene id, success flag, one value ignored here, and box id. A lost
        // fight stops at the flag; a win without a fourth argument passes nil, on which
        // refreshCallBack does nothing.
        if (a.size() < 2 || !a[1].truthy()) return;
        refreshCallBack(a[0], a.size() > 3 ? a[3] : Value());
    });
    regMsg("onRefreshBox", [this](std::string_view, Args a) {
        if (a.size() < 2 || !a[1].isNumber()) return;
        refreshBox(a[1].toInt());
    });
    regMsg("ggzj_swipe_success_end", [this](std::string_view, Args) { resetView(); });
    // Takes scene id and box id directly, without a success flag; missing ones become nil.
    regMsg("onRefreshChaosPage", [this](std::string_view, Args a) {
        refreshCallBack(a.size() > 0 ? a[0] : Value(), a.size() > 1 ? a[1] : Value());
    });
}

// Runs once per page, for the parts a rebuild of the map leaves alone: button handlers and scroll
// view settings.
void ChaosPage::initView() {
    area_ = 1;
    lastScrollPoint_ = 4;
    firstDisplay_ = true;
    appliedOnce_ = false;
    difficulty_ =
        liliansuo::chaosRun().get("type").toInt(kNormal) == kNightmare ? kNightmare : kNormal;
    widgetex::onClick(
        *btnEnd_, [this](const widgetex::ClickPayload&) { onClose(); }, kClickInterval,
        TapSound("back"));
    widgetex::onClick(*btnReset_, [this](const widgetex::ClickPayload&) { onReset(); });
    widgetex::onClick(*btnHelp_, [](const widgetex::ClickPayload&) {
        stackFromControl("btn_help", kHelpView, {makeMap({{"startId", kHelpPage}})});
    });
    widgetex::onClick(*btnShop_, [](const widgetex::ClickPayload&) {
        stackFromControl("btn_shop", kShopView, {Value(game::SHOP_ID["rongYu"])});
    });
    widgetex::onClick(*btnSd_, [](const widgetex::ClickPayload&) {
        // The check is made at each tap and shows the tip itself when the function is closed.
        if (!uieasy::functionOn(Value(kSweepFunction), uieasy::ShowTip::Yes).open) return;
        stackFromControl("btn_sd", kSweepPanel, {});
    });
    scMap_->setScrollBarEnabled(false);
    scMap_->setBounceEnabled(false);
    scMap_->removeAllChildren();
    // The map node was a child just removed, so the pointer must be dropped too; otherwise
    // resetMap would call removeFromParent on a node that may be gone.
    map_ = nullptr;
    scMap_->jumpToLeft();
}

// Full rebuild, in an order the steps depend on: the difficulty selects the rows and the map
// pictures, resetMap supplies the node and empty places that initSc fills, and resetUI styles what
// initSc placed.
void ChaosPage::resetView() {
    const Value record = liliansuo::chaosRun();
    difficulty_ = record.get("type").toInt(kNormal) == kNightmare ? kNightmare : kNormal;
    rows_ = tsv::common(config::chaosTableName(Value(difficulty_)));
    // Makes setCloud treat the new map as a first display: it sets the content width anew and
    // jumps instead of scrolling.
    firstDisplay_ = true;
    appliedOnce_ = false;
    resetMap();
    initSc();
    resetUI();
    refreshTimes();
}

void ChaosPage::resetMap() {
    if (map_) map_->removeFromParent();
    Ref<engine::Node> map = engine::Node::create();
    map->setName("node_map");
    const char* prefix = difficulty_ == kNightmare ? "chaos2" : "chaos";
    const double height = scMap_->getContentSize().height;
    for (int k = 1; k <= kMapPieces; ++k) {
        // Pieces lie edge to edge from the left: piece 1 starts at x 0, piece 3 at twice the piece
        // width.
        Ref<engine::ImageView> piece =
            engine::ImageView::create(formatText("res/img/instance/%s_%s.astc", prefix, k));
        piece->setName(formatText("img_map_%s", k));
        piece->setAnchorPoint({0, 0});
        // Without this the piece would keep its picture's own size, and the content size set next
        // would not hold.
        piece->ignoreContentAdaptWithSize(false);
        piece->setContentSize({kMapPieceWidth, height});
        piece->setPosition({kMapPieceWidth * (k - 1), 0});
        map->addChild(piece);
    }
    scMap_->addChild(map);
    map_ = map.get();
    // The places point to nodes of the map removed above, so they are emptied together with it;
    // initSc fills them again.
    places_ = {};
}

// Builds the nodes of every place once per map. Looks are left to resetUI, so chests start closed
// and deaf to taps. Needs the fresh map_ and the emptied places_ from resetMap.
void ChaosPage::initSc() {
    const Value record = liliansuo::chaosRun();
    areaEndX_ = {};
    for (int64_t n = 1; n <= liliansuo::kChaosPlaces; ++n) {
        Place& p = places_[static_cast<size_t>(n - 1)];
        p.position = instancePosition(1, n);
        placeFigure(n, record.get(n));
        // The x of places 3, 6 and 9 goes into slots 0, 1 and 2; setCloud uses them to limit how
        // far the map can be scrolled.
        if (n == 3 || n == 6 || n == 9) areaEndX_[static_cast<size_t>(n / 3 - 1)] = p.position.x;

        const engine::Vec2 at = instancePosition(2, n);
        const engine::Vec2 chestAt{at.x + kChestOffset, at.y + kChestOffset};
        Ref<engine::Node> shadow = spritetool::create("res/img/instance/chaos_yingzi.astc");
        if (shadow) {
            shadow->setScale(kShadowChestScale);
            shadow->setPosition(chestAt);
            shadow->setName(formatText("shadow_box_%s", n));
            map_->addChild(shadow);
        }
        Ref<engine::Layout> area = engine::Layout::create();
        area->setName(formatText("box_%s", n));
        area->setContentSize(kChestArea);
        // Anchored at the bottom centre, so the position marks the chest's foot, the same point
        // its shadow gets.
        area->setAnchorPoint({0.5, 0});
        area->setPosition(chestAt);
        area->setTouchEnabled(true);
        uieasy::SpineParams params;
        params.name = "spine_chest";
        params.anim = "baoxiang_1";
        params.loop = true;
        p.chest = uieasy::createCommonSpine(
            formatText(ui::SPINE_COMMON_PATH, "chest", chestName(n)), params);
        // A missing spine leaves a place that still has its tap area; later uses go through
        // p.chest.get(), which is then null.
        if (p.chest) {
            p.chest->setPosition({kChestArea.width / 2, 0});
            area->addChild(p.chest);
        }
        widgetex::onClick(*area, [this, n](const widgetex::ClickPayload&) { onBox(n); });
        map_->addChild(area);
        p.chestArea = area.get();
        p.chestTappable = false;
        p.chestReady = false;
    }
}

// Adds shadow and figure of place n. A place without a record entry or avatar gets neither, and
// p.figure stays null, which resetUI, showDialog and refreshCallBack all check.
void ChaosPage::placeFigure(int64_t n, const Value& entry) {
    Place& p = places_[static_cast<size_t>(n - 1)];
    const Value avatar = entry.get("pkData").get("avatar");
    if (!entry.isTable() || avatar.isNil()) return;
    Ref<engine::Node> shadow = spritetool::create("res/img/instance/chaos_yingzi.astc");
    if (shadow) {
        shadow->setScale(kShadowFigureScale);
        shadow->setPosition(p.position);
        shadow->setName(formatText("shadow_%s", n));
        map_->addChild(shadow);
        p.shadow = shadow.get();
    }
    if (!isBandit(n)) {
        uieasy::HeroHeadShowOptions options;
        options.avatar = avatar;
        options.light = true;
        Ref<engine::Widget> head = uieasy::createHeroHeadShow(cardOfAvatar(avatar), options);
        if (!head) return;
        head->setName(formatText("head_%s", n));
        // Negating the present scale mirrors the portrait and keeps its size.
        head->setScaleX(-head->getScaleX());
        head->setPosition({p.position.x, p.position.y + kPortraitRise});
        widgetex::onClick(*head, [this, n](const widgetex::ClickPayload&) { onHead(n); });
        map_->addChild(head);
        p.figure = head.get();
        return;
    }
    // A bandit's tap area is the figure kept in p.figure, with the spine as its child. It is added
    // even when the spine cannot be made, so the place can still be tapped.
    Ref<engine::Layout> area = engine::Layout::create();
    area->setName(formatText("bandit_%s", n));
    area->setContentSize(kBanditArea);
    area->setAnchorPoint({0.5, 0});
    area->setPosition(p.position);
    area->setTouchEnabled(true);
    const std::optional<uieasy::AvatarSplit> split = uieasy::getAvatarSeprateId(avatar);
    uieasy::SpineParams params;
    params.name = "spine_bandit";
    params.dir = -1;
    // The skin is set just when the avatar names one by number; otherwise the parameters keep
    // their default.
    if (split && split->skinItemId.isNumber()) params.skinId = split->skinItemId.toInt();
    if (Ref<engine::SkeletonAnimation> figure =
            uieasy::createHeroSpine(cardOfAvatar(avatar), params)) {
        figure->setPosition({kBanditArea.width / 2, 0});
        area->addChild(figure);
    }
    widgetex::onClick(*area, [this, n](const widgetex::ClickPayload&) { onClickBandit(n); });
    map_->addChild(area);
    p.figure = area.get();
}

// Null for a place outside the map, and also for a place whose chest spine could not be made.
engine::SkeletonAnimation* ChaosPage::chest(int64_t place) const {
    if (place < 1 || place > liliansuo::kChaosPlaces) return nullptr;
    return places_[static_cast<size_t>(place - 1)].chest.get();
}

// Applies a look to chest and shadow together. The place must be within 1 to kChaosPlaces, as it
// is used as an index unchecked.
void ChaosPage::showChest(int64_t place, ChestLook look) {
    Place& p = places_[static_cast<size_t>(place - 1)];
    if (!p.chestArea) return;
    // Read before chestReady is overwritten below: the Opened case needs the previous look.
    const bool wasReady = p.chestReady;
    p.chestArea->setVisible(look != ChestLook::Hidden);
    if (engine::Node* shadow = map_->getChildByName(formatText("shadow_box_%s", place)))
        shadow->setVisible(look != ChestLook::Hidden);
    // The two flags start out equal but part later: a claimed chest loses chestTappable at the
    // server's reply, while chestReady stays set until the next redraw, so that redraw still sees
    // the change from ready to opened.
    p.chestReady = look == ChestLook::Ready;
    p.chestTappable = p.chestReady;
    switch (look) {
        case ChestLook::Hidden:
        case ChestLook::Closed:
            spinetool::play(p.chest.get(), "baoxiang_1", spinetool::Loop::Yes);
            break;
        case ChestLook::Ready:
            spinetool::play(p.chest.get(), "baoxiang_2", spinetool::Loop::Yes);
            break;
        case ChestLook::Opened:
            // A chest that was ready a moment ago plays its opening once and then loops the open
            // state; one already open when the page is drawn goes straight to the loop.
            if (wasReady) {
                spinetool::play(p.chest.get(), "baoxiang_3");
                spinetool::addAni(p.chest.get(), "baoxiang_4", spinetool::Loop::Yes);
            } else {
                spinetool::play(p.chest.get(), "baoxiang_4", spinetool::Loop::Yes);
            }
            break;
    }
}

// Derives all looks from the record and restyles the existing nodes, so it can be called any
// number of times. Regular places and bandits take separate loops because portraits change shader,
// height and touch, while bandits are just shown or hidden.
void ChaosPage::resetUI() {
    const Value record = liliansuo::chaosRun();
    const Value spoken = userdata::getLocalData(banditKey(), makeTable());
    // Stored in look_ because onHead later compares taps with its enemyIdx. A stored value that is
    // no table is replaced by an empty one.
    look_ = liliansuo::chaosRunLook(record, rows_, spoken.isTable() ? spoken : makeTable());
    for (int64_t n = 1; n <= liliansuo::kChaosLastRegular; ++n) {
        Place& p = places_[static_cast<size_t>(n - 1)];
        const liliansuo::PlaceLook& look = look_.at(n);
        if (engine::Widget* head = p.figure) {
            // Clears what an earlier call left before applying the new look; without it each
            // redraw would add another bobbing action to the current portrait.
            head->stopAllActions();
            head->setTouchEnabled(false);
            if (engine::Node* light = head->getChildByName("img_light")) light->setVisible(false);
            gCache.setShader(*head, look.portrait == PortraitLook::Stone ? "stone" : "normal");
            // Sets the absolute height, which also undoes a bob cut off halfway. With a place at y
            // 200, a stone portrait stands at 305 and any other at 350.
            head->setPosition({p.position.x, p.position.y + (look.portrait == PortraitLook::Stone
                                                                 ? kStoneRise
                                                                 : kPortraitRise)});
            if (look.portrait == PortraitLook::Current) {
                if (engine::Node* light = head->getChildByName("img_light"))
                    light->setVisible(true);
                head->setTouchEnabled(true);
                // Up 9 and down 9 again, one second per round, so the portrait does not drift
                // however long it repeats.
                head->runAction(act::repeatForever(act::sequence(
                    {act::moveBy(kBobTime, {0, kBob}), act::moveBy(kBobTime, {0, -kBob})})));
            }
        }
        showChest(n, look.chest);
    }
    for (int64_t n = liliansuo::kChaosLastRegular + 1; n <= liliansuo::kChaosPlaces; ++n) {
        Place& p = places_[static_cast<size_t>(n - 1)];
        const liliansuo::PlaceLook& look = look_.at(n);
        if (p.figure) p.figure->setVisible(look.banditShown);
        if (p.shadow) p.shadow->setVisible(look.banditShown);
        showChest(n, look.chest);
        // Comes after the visibility is set and just for shown bandits, so a hidden one is not
        // noted as having spoken.
        if (look.banditShown && look.bubble) showDialog(n);
    }
    setCloud(look_.enemyIdx);
}

// Notes the bandit as spoken, then shows a random line above it. The note is written before the
// figure check, so it is kept even when there is no figure to carry the bubble.
void ChaosPage::showDialog(int64_t place) {
    Place& p = places_[static_cast<size_t>(place - 1)];
    Value spoken = userdata::getLocalData(banditKey(), makeTable());
    if (!spoken.isTable()) spoken = makeTable();
    spoken.set(Value(place), Value(1));
    userdata::setLocalData(banditKey(), spoken);
    if (!p.figure) return;
    // Keeps one bubble per bandit when a redraw comes before the old one has faded.
    if (engine::Node* old = p.figure->getChildByName("img_bubble")) old->removeFromParent();
    Ref<engine::ImageView> bubble =
        engine::ImageView::create("3_lingsansucai_yq/lihui_duihuakuang.astc");
    bubble->setName("img_bubble");
    // The rise and the 150 cancel out, so the bubble's position is (100, 380): the middle of the
    // area's top edge.
    bubble->setPosition({kBanditArea.width / 2, kBanditArea.height + kBubbleRise - 150});
    // Lets the words fade along with the bubble, as the fade runs on the bubble alone.
    bubble->setCascadeOpacity(engine::Cascade::On);
    Ref<engine::Text> words = engine::Text::create(
        langtool::getStr(formatText("ui_chaos_ani_words_%s",
                                    liliansuo::chaosBubbleNumber(generalRandom().nextDouble()))),
        "", 24);
    words->setName("lab_words");
    words->setTextColor({60, 40, 20, 255});
    const engine::Size size = bubble->getContentSize();
    words->setPosition({size.width / 2, size.height / 2});
    bubble->addChild(words);
    // The bubble removes itself after 3.2 s of rest and 0.4 s of fading, 3.6 s in all.
    bubble->runAction(
        act::sequence({act::delay(kBubbleStay), act::fadeOut(kBubbleFade), act::removeSelf()}));
    p.figure->addChild(bubble);
}

// Opens the map as far as the run has come and moves the view there. The width changes first,
// since the right edge that the scrolling aims at depends on it.
void ChaosPage::setCloud(int64_t enemyIdx) {
    const double viewWidth = scMap_->getContentSize().width;
    const double viewHeight = scMap_->getContentSize().height;
    const int area = liliansuo::chaosArea(enemyIdx);
    // The width is set again on a new area or on the first call after a rebuild; other redraws
    // leave the player's scroll position alone.
    if (!appliedOnce_ || area != area_) {
        // The inner container moves to negative x as the view scrolls right, so the sign is
        // turned: x -300 means 300 scrolled. It has to be read before the size changes, which can
        // move the container.
        const double scrolled = -scMap_->getInnerContainerPosition().x;
        const double width =
            liliansuo::chaosContentWidth(area, areaEndX_, kMapPieceWidth * kMapPieces, 0);
        scMap_->setInnerContainerSize({width, viewHeight});
        // The same distance is a different percentage of the new width, so it is converted to keep
        // the view where it was.
        scMap_->jumpToPercentHorizontal(liliansuo::keptScrollPercent(scrolled, width, viewWidth));
        area_ = area;
        appliedOnce_ = true;
    }
    const int64_t point = liliansuo::chaosScrollPoint(enemyIdx);
    // A first display with enemyIdx below 4 starts at the left edge. Otherwise the view moves
    // right just when the scroll point differs from the last one: at once on a first display, over
    // 2 s later on.
    if (firstDisplay_ && enemyIdx < 4) {
        scMap_->jumpToLeft();
    } else if (point != lastScrollPoint_) {
        if (firstDisplay_)
            scMap_->jumpToRight();
        else
            scMap_->scrollToRight(kScrollTime, engine::Attenuate::Yes);
        lastScrollPoint_ = point;
    }
    firstDisplay_ = false;
}

// Shows the resets left, with a negative count shown as 0.
void ChaosPage::refreshTimes() {
    const int64_t left =
        std::max<int64_t>(0, static_cast<int64_t>(uieasy::getLastTimeById(Value(kTimesId))));
    labResetNum_->setString(langtool::formatStr("yuanzheng_reset_num", left));
}

// Three outcomes: no resets left gives a tip, a closed nightmare function goes on with the normal
// type at once, and otherwise the reset panel lets the player choose. The last two both end in
// doReset and its confirmation.
void ChaosPage::onReset() {
    if (uieasy::getLastTimeById(Value(kTimesId)) <= 0) {
        uieasy::showTip(langtool::getStr("ui_chaos_reset_time_max"));
        return;
    }
    if (!uieasy::functionOn(Value(kNightmareFunction), uieasy::ShowTip::No).open) {
        doReset(kNormal);
        return;
    }
    const WeakRef<ViewBase> weak = weakSelf();
    // The panel answers through this callback: a true first argument means nightmare, while false
    // or no argument means normal. The page is held weakly, as it may be gone by then.
    stackFromControl("btn_reset", kResetPanel, {Value::function([weak](Args a) -> Value {
                         if (Ref<ViewBase> self = weak.lock())
                             static_cast<ChaosPage&>(*self).doReset(
                                 !a.empty() && a[0].truthy() ? kNightmare : kNormal);
                         return Value();
                     })});
}

// Asks before sending. The type is captured by value, since the answer arrives long after this
// method has returned.
void ChaosPage::doReset(int64_t type) {
    const WeakRef<ViewBase> weak = weakSelf();
    uieasy::showMessageBox(makeMap({{"content", langtool::getStr("ui_chaos_reset_confirm")},
                                    {"yesCb", Value::function([weak, type](Args) -> Value {
                                         views::sendFromScreen<ChaosPage>(
                                             weak, "chaos/reset", {Value(type)},
                                             [](ChaosPage& page, const Value&) {
                                                 page.resetView();
                                                 userdata::setLocalData(banditKey(), makeTable());
                                                 page.postMsg("liliansuo_reset");
                                             });
                                         return Value();
                                     })},
                                    {"noCb", Value::function([](Args) { return Value(); })}}));
}

// Regular places up to and including enemyIdx are ignored: with enemyIdx 4 a tap on place 4 does
// nothing, while place 5 opens its preview.
void ChaosPage::onHead(int64_t place) {
    if (place <= look_.enemyIdx) return;
    onClickBandit(place);
}

// Opens the preview for bandits and, by way of onHead, for regular places too. The avatar is read
// from the record at the tap, not from the drawn figure.
void ChaosPage::onClickBandit(int64_t place) {
    const Value avatar = liliansuo::chaosRun().get(place).get("pkData").get("avatar");
    // Keeps the last five digits of the avatar: 1234567 becomes 34567. An avatar that is no number
    // is passed on as nil.
    const Value hero = avatar.isNumber() ? Value(avatar.toInt() % 100000) : Value();
    stackFromControl(formatText("head_%s", place), kPreview, {Value(place), hero});
}

// Claims a chest from the server. The tap area reacts in every look, so chestTappable, set by
// showChest for ready chests, decides whether anything is sent.
void ChaosPage::onBox(int64_t place) {
    if (place < 1 || place > liliansuo::kChaosPlaces) return;
    Place& p = places_[static_cast<size_t>(place - 1)];
    if (!p.chestTappable) return;
    views::sendFromScreen<ChaosPage>(
        weakSelf(), "chaos/getEnemyReward", {Value(place)},
        [place](ChaosPage& page, const Value& reply) {
            // Blocks a second claim once the server has answered. chestReady is left as it is, so
            // the next showChest can still play the opening.
            page.places_[static_cast<size_t>(place - 1)].chestTappable = false;
            const Value reward = reply.get("data").get("reward");
            // A reply without a proper reward set shows the awards with an empty table, so the box
            // type and place are handed over in either case.
            uieasy::showAwards(uieasy::isRewardSet(reward) ? reward : makeTable(), Value(), Value(),
                               Value(kChestBoxType), Value(place));
        });
}

// The redraw comes first, so the chest already has its new look when the particles start on it.
void ChaosPage::refreshBox(int64_t place) {
    resetUI();
    playParticle(place);
}

// Adds the effect as a child of the chest's tap area, at its middle (32, 26.5). The place comes
// from a message, so it is checked before it is used as an index.
void ChaosPage::playParticle(int64_t place) {
    if (place < 1 || place > liliansuo::kChaosPlaces) return;
    engine::Widget* area = places_[static_cast<size_t>(place - 1)].chestArea;
    if (!area) return;
    Ref<engine::Node> effect = spritetool::create(formatText(ui::PARTICLE_PATH, "chaos"));
    if (!effect) return;
    effect->setName("chaos_particle");
    effect->setPosition({kChestArea.width / 2, kChestArea.height / 2});
    area->addChild(effect);
}

// Leads from a won fight to the reward picker. The scene id is turned into a place through the
// instance table; no box id, an unknown scene or a place off the map ends it quietly.
void ChaosPage::refreshCallBack(const Value& sceneId, const Value& boxId) {
    if (boxId.isNil()) return;
    const Value place = tsv::commonRow("instance", sceneId).get("idx");
    if (!place.isNumber() || place.toInt() < 1 || place.toInt() > liliansuo::kChaosPlaces) return;
    const int64_t n = place.toInt();
    const WeakRef<ViewBase> weak = weakSelf();
    // Runs later from an action, so it carries its own copy of the box id and a weak reference to
    // the page.
    auto open = [weak, boxId] {
        if (Ref<ViewBase> self = weak.lock()) static_cast<ChaosPage&>(*self).openPicker(boxId);
    };
    engine::Widget* head = places_[static_cast<size_t>(n - 1)].figure;
    // Bandits, and places without a portrait, have no turning to stone to play, so the picker
    // follows after a short delay.
    if (isBandit(n) || !head) {
        engine::performWithDelay(*this, open, kPickerDelay);
        return;
    }
    const engine::Vec2 at = places_[static_cast<size_t>(n - 1)].position;
    // Ends the bobbing, which would otherwise move the portrait at the same time as the sequence
    // below, and stops taps on it meanwhile.
    head->stopAllActions();
    head->setTouchEnabled(false);
    // The action belongs to the head, so it refers to it weakly; a strong reference would have the
    // head keep itself alive through its own action.
    const WeakRef<engine::Node> weakHead(head);
    // The portrait drops, turns to stone, rests and shakes, then the picker opens after 1.25 s in
    // all. The shake cancels out: 8 - 11 + 3 is 0 in x and the last rotation ends at 0, so the
    // portrait stands straight on its place.
    head->runAction(act::sequence({
        act::moveTo(0.2, {at.x, at.y + 90}),
        act::call([weakHead] {
            if (Ref<engine::Node> h = weakHead.lock()) gCache.setShader(*h, "stone");
        }),
        act::delay(0.5),
        act::moveTo(0.1, {at.x, at.y + 100}),
        act::spawn({act::rotateTo(0.15, 5), act::moveBy(0.15, {8, 0})}),
        act::spawn({act::rotateTo(0.18, -2), act::moveBy(0.18, {-11, 0})}),
        act::spawn({act::rotateTo(0.12, 0), act::moveBy(0.12, {3, 0})}),
        act::call(open),
    }));
}

// The callback handed to the picker redraws the page when it is run, so the looks match the record
// as it stands then; it does nothing if the page is already gone.
void ChaosPage::openPicker(const Value& boxId) {
    const WeakRef<ViewBase> weak = weakSelf();
    stackFromControl("node_map", kPicker, {boxId, Value::function([weak](Args) -> Value {
                                               if (Ref<ViewBase> self = weak.lock())
                                                   static_cast<ChaosPage&>(*self).resetUI();
                                               return Value();
                                           })});
}
