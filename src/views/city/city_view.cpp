/*
 * Builds the city hub screen and keeps it current while it lives. onCreate wires the buttons,
 * fills the head area, registers message handlers and starts the schedule; after that, messages
 * and onOneSecond drive the refreshes. Model data is read through small static readers that give
 * an empty Value when the model is absent or cleaned, so the display code falls back to defaults
 * instead of checking the model itself. Start-up ends in delayProcessLogic, either at once or when
 * the forced rename panel calls back, and level changes and closed screens lead there too. Several
 * steps remember what was already seen (level, gift packs, points), so that only a change is
 * announced.
 */
#include "views/city/city_view.h"

#include <algorithm>
#include <utility>

#include "app/game_ui.h"
#include "app/lib.h"
#include "app/uieasy_link.h"
#include "base/error_hook.h"
#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "def/app_def.h"
#include "def/game_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "models/game_model.h"
#include "models/modules.h"
#include "models/plain_models.h"
#include "models/server_ex_info.h"
#include "mvc/view_registry.h"
#include "settings/build_settings.h"
#include "settings/display.h"
#include "uieasy/box_easy.h"
#include "uieasy/common_easy_guide.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/process_data_easy_lookups.h"
#include "uieasy/sound_easy.h"
#include "uieasy/widget_parts.h"
#include "uieasy/zone_easy.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_storage/user_data.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/widget.h"
#include "views/city/chat/chat_float_panel.h"
#include "views/common/time_limit_gift_data.h"

namespace {

const mvc::ViewRegistration<CityView> kRegistration{"city.view"};

constexpr std::string_view kTag = "[city]";
constexpr std::string_view kCaptureView = "resNode.sc_bg";
constexpr double kScenePercent = 50;
constexpr double kNameFontSize = 38;
constexpr double kNameOutline = 2;
constexpr double kPowerKerning = -3;

constexpr std::string_view kChatFloatView = "city.chat.chat_float";
constexpr std::string_view kMyInfoView = "city.myinfo.my_info";
constexpr std::string_view kRechargeView = "city.chongzhi.chongzhi";
constexpr std::string_view kVipServiceView = "city.vip_kefu";
constexpr std::string_view kBindingView = "city.myinfo.account_binding";
constexpr std::string_view kForcedRenameView = "login.name_force_change";
constexpr std::string_view kPopupQueueView = "city.popup.popup";
constexpr std::string_view kGiftView = "common.time_limit_gift";
constexpr std::string_view kLevelUpView = "common.my_level_up";
constexpr double kStripBuildDelay = 0.1;
constexpr int64_t kGiftFunction = 207;
constexpr int64_t kStoryDungeon = 1;

constexpr std::string_view kVipServiceButton = "node_head.btn_vip_meinv";
constexpr std::string_view kBindButton = "node_head.btn_bind";

// A missing argument reads as an empty Value, so the message handlers test the type of what they
// got and need not count arguments.
Value argAt(Args args, size_t i) {
    return i < args.size() ? args[i] : Value();
}

}  // namespace

// --- Creation and rebuild ----------------------------------------------------------------------

void CityView::bindNodes() {
    // onCreate and the head code use these nodes without a null check, so the layout must contain
    // them. Buttons that a layout may lack are fetched with optionalNode where they are used.
    scene_ = bind<engine::ScrollView>("sc_bg");
    panelAvatar_ = bind<engine::Layout>("panel_avatar");
    nodeName_ = bind("node_name");
    labPower_ = bind<engine::Text>("lab_power");
    labVip_ = bind<engine::Text>("node_head.btn_vip.vip");
    labSysTime_ = bind<engine::Text>("lab_sys_time");
    btnHead_ = bind<engine::Button>("btn_head");
    btnVip_ = bind<engine::Button>("node_head.btn_vip");
    btnVipFaltrin_ = bind<engine::Button>("btn_vip_faltrin");
    sprPoints_ = bind("node_head.spr_dianquan");
    labPoints_ = bind<engine::Text>("lab_dianquan");
    bindButtonNodes();
}

// The order matters in places: initHeadBtns hides nodes that refershMyinfo may show, so it has to
// come first, and startWithForcedRename comes last because it hands over to the logic that expects
// a finished screen.
void CityView::onCreate(Args) {
    addCaptureScreenView(std::string(kCaptureView));
    isOnlyCaptureScreenView(true);
    // The position is shifted relative to its current value, so this must run once per scene node.
    // With a border of 40, a second run would leave the scene 80 to the right instead of 40.
    if (onFirstInitFlag()) {
        // The scene spans the display, its left edge at the screen's.
        scene_->setContentSize({gDisplay.newFrameSize.width, scene_->getContentSize().height});
        scene_->setPositionX(scene_->getPositionX() + gDisplay.border_left);
        engine::performWithDelay(
            *this, [this] { showSevenDayBadge(); }, kSevenDayBadgeDelay);
    }
    initHeadBtns();
    initBuildingsBtns();
    initLeftBtns();
    initRightBtns();
    initDownBtns();
    chatFloat_ = gGameUI ? gGameUI->createView(kChatFloatView, this) : nullptr;
    if (chatFloat_) chatFloat_->init();
    refreshClock();
    refershMyinfo();
    mIsToggleMenu_ = false;
    scene_->setScrollBarEnabled(false);
    scene_->jumpToPercentHorizontal(kScenePercent);
    // refreshClock has just run above, so the countdown to the next redraw starts at its full
    // length.
    refreshCheckTick_ = kClockTicks;
    viewSchedule([this] { onOneSecond(); }, 1, 1);
    registerMessages();
    countDownFuncs_.clear();
    functionOn_.init(*this, scene_, uiWidget());
    // The strip is built a moment after the rest of the screen, so functionOn_.init above ran
    // before its icons were built. collectTargets reads the nodes as they are at the call and must
    // follow initUpBtns; unlike a second init it keeps the queue.
    engine::performWithDelay(
        *this,
        [this] {
            initUpBtns();
            // The strip's icons are targets too.
            functionOn_.collectTargets();
        },
        kStripBuildDelay);
    effects_ = makeRef<CityEffectManager>(*this, cityTest_);
    effects_->asyncLoadEffects();
    initTestPanel();
    // Filled while still empty, so creating the screen again keeps the values remembered earlier.
    if (!lastPlayerLv_) {
        const Value player = cityPlayer();
        lastPlayerLv_ = player.getInt("level");
        lastPlayerVipLv_ = player.getInt("vip");
        playerTotalRecharge_ = player.getNumber("totalRecharge");
    }
    // The packs on offer at the first creation are the baseline: they don't count as new. Until
    // this is set, checkNewTimeLimitGift does nothing.
    if (!seenGiftPacks_) seenGiftPacks_ = giftPackKeys();
    uieasy::playMusic(ui::MUSIC_NAME["city"]);
    startWithForcedRename();
}

// Runs the stored function once. It is moved out and the member cleared before the call, so a
// function that registers another one while running doesn't have it wiped afterwards. The explicit
// nullptr is needed because a moved-from std::function is left in an unspecified state.
void CityView::onRebuild() {
    if (!onRebuildFunc_) return;
    std::function<void()> fn = std::move(onRebuildFunc_);
    onRebuildFunc_ = nullptr;
    guard("CityView.onRebuild", fn);
}

// The chat strip is closed while the reference still holds it, then released.
void CityView::onViewCleanup() {
    if (chatFloat_) chatFloat_->onClose();
    chatFloat_.reset();
}

// Accepts the single key listed here. An unknown key is logged and dropped, while an empty one,
// which the msgSetKeyValue handler passes when its key is not a string, is dropped silently.
void CityView::setSomeKV(std::string_view key, const Value& value) {
    if (key.empty()) return;
    if (key == "fromDFYWBtn") {
        fromDFYWBtn_ = value.truthy();
        return;
    }
    logf(LogLevel::Warn, kTag, "setSomeKV: the city has no field {}: ignored", key);
}

// delayProcessLogic is reached on both paths: directly when no rename is forced or its panel can't
// be created, otherwise from the panel's callback.
void CityView::startWithForcedRename() {
    if (app::IN_NAME_FORCE_CHANGE && gGameUI) {
        Ref<ViewBase> rename = gGameUI->createView(kForcedRenameView, &gGameUI->messageLayer());
        if (rename) {
            rename->addToRootLayer(GameUI::kMessageLayerName);
            // The callback may come after the city is gone, so it holds a weak reference and does
            // nothing when the cast yields null.
            rename->init({Value::function([weak = weakSelf()](Args) {
                if (auto* city = dynamic_cast<CityView*>(weak.get())) city->delayProcessLogic();
            })});
            return;
        }
    }
    delayProcessLogic();
}

// Runs only while the city is the root screen with nothing stacked above it. The general city
// guide is tried first; an empty answer counts as false, and the guides tied to a story stage are
// then tried.
void CityView::checkGuide() {
    if (!gGameUI || gGameUI->getUIRoot() != this || gGameUI->getUIStackTopIdx() > 0) return;
    const int64_t point = ui::NEWBIE_GUIDE_CHECK_POINT_TYPE["city"];
    if (uieasy::checkAutoGuide(point, Value()).value_or(false)) return;
    // Then the guides of the next story stage.
    const Value type(kStoryDungeon);
    int64_t chapter = uieasy::progressChapterCount(type);
    const int64_t reached = uieasy::chapterPassedCount(type, Value(chapter));
    const int64_t stages = uieasy::chapterLevelCount(type, Value(chapter));
    int64_t idx = std::min(reached + 1, stages);
    // A finished chapter moves on to the first stage of the next one. With 10 stages in chapter 3,
    // 4 passed gives chapter 3, idx 5; all 10 passed gives chapter 4, idx 1.
    if (stages == reached) {
        ++chapter;
        idx = 1;
    }
    const Value stage = uieasy::getBattleInfoByChapterIdx(type, Value(chapter), Value(idx)).id;
    logf(LogLevel::Debug, kTag, " check guide instanceId={} chapter={} idx={}", stage.describe(),
         chapter, idx);
    uieasy::checkAutoGuide(point, makeMap({{"instanceId", stage}}));
}

// Compares the player's level with the one saved on the device and opens the panel with the old
// level. With 11 saved and level 12 reached, 12 is saved and the panel gets 11; the next call
// finds 12 saved and returns.
void CityView::checkLevelUp() {
    // At any stack size: a level reached under a stacked screen is announced at once.
    if (!gGameUI || gGameUI->getUIRoot() != this) return;
    const Value player = cityPlayer();
    const Value level = player.get("level");
    if (!level.isNumber()) return;
    // The remembered level only rises here; a lower reading from the model leaves it alone.
    if (!lastPlayerLv_ || *lastPlayerLv_ < level.toInt()) lastPlayerLv_ = level.toInt();
    // The player id is part of the key, so several players on one device keep separate levels.
    const std::string key =
        userdata::keyWith(userdata::KEY.CITY_LAST_LEVEL, player.get("playerId"));
    const Value seen = userdata::getLocalData(key);
    if (seen.isNumber() && seen.asNumber() >= level.asNumber()) return;
    // Saved before the panel is created, so repeated calls don't announce the same level twice. If
    // creation fails, that level is not announced later.
    userdata::setLocalData(key, level);
    // The first look of a player on this device only remembers the level.
    if (!seen.isNumber()) return;
    Ref<ViewBase> panel = gGameUI->createView(kLevelUpView, &gGameUI->messageLayer());
    if (!panel) return;
    panel->addToRootLayer(GameUI::kMessageLayerName);
    panel->init({seen});
}

// --- The start-up popups and the time-limited gifts --------------------------------------------

void CityView::showPopUpViews() {
    // These returns leave popupViewShowed unset, so a call that comes too early, under a stacked
    // screen or during a guide, doesn't use up the one showing; a later call can still open the
    // popups.
    if (!gGameUI || gGameUI->getUIRoot() != this || gGameUI->getUIStackTopIdx() > 0) return;
    if (gGameUI->guideLayer().getChildrenCount() > 0) return;
    if (!gvars.isTable() || gvars.get("popupViewShowed").truthy()) return;
    if (editorEnabled() && app::NOT_SHOW_POPUP_PANEL) return;
    // Set before stacking, so a call made while the popup screen opens returns above. The flag
    // lives in gvars and not in the view, so it outlasts a re-creation of the city.
    gvars.set("popupViewShowed", true);
    gGameUI->stackUI(kPopupQueueView);
}

// Collects the string keys of the offered packs; other keys are skipped. No model or no record
// table gives an empty set, not an error.
std::set<std::string> CityView::giftPackKeys() {
    std::set<std::string> keys;
    if (const ::Table* offered =
            cityRecord(ModulesRecord::timedGiftModule).get("record").tablePtr())
        offered->forEach([&](const Value&, const Value& key) {
            if (key.isString()) keys.insert(std::string(key.asString()));
        });
    return keys;
}

// Opens the gift screen when a pack key appears that was absent at the last check. With {a, b}
// seen and {b, c} offered, c is new and {b, c} becomes the seen set.
void CityView::checkNewTimeLimitGift() {
    if (!seenGiftPacks_) return;
    std::set<std::string> keys = giftPackKeys();
    bool fresh = false;
    for (const std::string& key : keys)
        if (!seenGiftPacks_->contains(key)) fresh = true;
    // The set now offered replaces the one seen: a key offered again later counts as new.
    *seenGiftPacks_ = std::move(keys);
    // The seen set has already been replaced, so packs that arrive while one of these checks fails
    // are not treated as new on the next call.
    if (!fresh || !gGameUI || gGameUI->getUIRoot() != this) return;
    if (!uieasy::functionOn(Value(kGiftFunction)).open) return;
    // The strip is rebuilt for a new pack even when no gift turns out to be open and no screen is
    // stacked.
    initUpBtns();
    const Value gifts = cityRecord(ModulesRecord::timedGiftModule);
    if (std::optional<int64_t> id = gift::highestOpenGift(gifts, timetool::getTime()))
        gGameUI->stackUI(kGiftView, {Value(*id)});
}

// --- Messages and the schedule -----------------------------------------------------------------

void CityView::registerMessages() {
    regMsg("currencyRefresh", [this](std::string_view, Args) {
        uieasy::playSound(ui::SOUND_NAME["cost_money"]);
        refershMyinfo();
    });
    regMsg("levelChange", [this](std::string_view, Args) { delayProcessLogic(); });
    regMsg("red_dot_update",
           [this](std::string_view, Args args) { onRedDotUpdate(argAt(args, 0)); });
    regMsg("msgRightUpBtnsRefresh", [this](std::string_view, Args) { initUpBtns(); });
    regMsg("shenjiang_refresh", [this](std::string_view, Args) {
        // The featured hero is refreshed only if its icon is currently in the strip's table.
        if (palyIconsHash_.contains("btn_shenjiangzhaomu")) refreshFeaturedHero();
    });
    regMsg("push_functionType_1", [this](std::string_view, Args) {
        checkWorldBossCountDown();
        checkFYYWCountDown();
        checkDFYWCountDown();
        checkGuildFBCountDown();
        // The rebuild is scheduled with zero delay instead of being called inside the handler, so
        // the four countdown checks have finished when it runs.
        engine::performWithDelay(
            *this, [this] { initUpBtns(); }, 0);
    });
    regMsg("paomadeng_refresh", [this](std::string_view, Args args) {
        const Value text = argAt(args, 0);
        if (!text.isString()) {
            logWarn(kTag, "paomadeng_refresh without a text: ignored");
            return;
        }
        uieasy::showPaoMaDengNoticeInView(this, text);
    });
    regMsg("msgSetRebuildFunc", [this](std::string_view, Args args) {
        const Value fn = argAt(args, 0);
        if (!fn.isFunction()) {
            logWarn(kTag, "msgSetRebuildFunc without a function: ignored");
            return;
        }
        // The lambda keeps its own copy of the function value, since it runs at the next rebuild,
        // long after this message's arguments are gone.
        setOnRebuildFunc([fn] { fn.call({}); });
    });
    regMsg("refesh_main_view_function_reward",
           [this](std::string_view, Args) { checkFunctionOnReward(); });
    regMsg("msgSetKeyValue", [this](std::string_view, Args args) {
        const Value key = argAt(args, 0);
        setSomeKV(key.isString() ? key.asString() : std::string_view(), argAt(args, 1));
    });
    regMsg("my_title_change", [this](std::string_view, Args) { refershMyinfo(); });
    regMsg(game::EVENT_NAME["MyHeadIconChange"],
           [this](std::string_view, Args) { refershMyinfo(); });
    regMsg("MsgViewOpen", [this](std::string_view, Args args) {
        // Counterpart of onViewClose, which shows the chat strip again once the stack is back to
        // zero.
        if (argAt(args, 0).toNumber() > 0 && chatFloat_) chatFloat_->setVisible(false);
    });
    regMsg("MsgViewClose", [this](std::string_view, Args args) {
        const Value name = argAt(args, 1);
        onViewClose(static_cast<int>(argAt(args, 0).toNumber()),
                    name.isString() ? name.asString() : std::string_view());
    });
}

// Restoring the city is tied to an empty stack, but delayProcessLogic at the end runs for a screen
// closed at any depth.
void CityView::onViewClose(int stackSize, std::string_view viewName) {
    if (stackSize == 0) {
        // Tells the effects at once that nothing covers the city, instead of leaving it to the
        // next onOneSecond.
        if (effects_) effects_->onUpdate(0);
        if (chatFloat_) chatFloat_->setVisible(true);
        // The screen-edge panels slide in again, unless the closed screen is one that leaves the
        // city as it was.
        if (!ui::isNoCityAniView(viewName)) {
            widgettool::adaptUIWidget(*uiWidget(), formatText(ui::WIDGET_PATH, kLayoutName));
            // chatFloat_ is held as a general view, so the cast gives null when there is no strip,
            // and the slide is skipped.
            if (auto* strip = dynamic_cast<ChatFloatPanel*>(chatFloat_.get()))
                strip->playEnterAnim();
        }
    }
    delayProcessLogic();
}

void CityView::onOneSecond() {
    // Counts down to redraw the clock on each kClockTicks-th call. With a value of 5, four calls
    // leave 4, 3, 2, 1 and the fifth reaches 0, redraws and starts over.
    if (--refreshCheckTick_ <= 0) {
        refreshCheckTick_ = kClockTicks;
        refreshClock();
    }
    checkBuildingsFuncOpen();
    if (effects_ && gGameUI) effects_->onUpdate(gGameUI->getUIStackTopIdx());
    if (gGameModel && !gGameModel->isCleaned() && gGameModel->serverExInfo().getActivityRefresh())
        initUpBtns();
    updateCountDown();
}

// --- The head area -----------------------------------------------------------------------------

Value CityView::cityPlayer() {
    // Without a usable model this is an empty Value, and callers read fields from it directly.
    // They must check the type of a field before relying on it, as refershMyinfo does with
    // isNumber and isString.
    return gGameModel && !gGameModel->isCleaned() ? gGameModel->player().data() : Value();
}

Value CityView::cityRecord(ModulesRecord record) {
    return gGameModel && !gGameModel->isCleaned() ? gGameModel->modules().record(record) : Value();
}

Value CityView::cityServerRecord(ServerExRecord record) {
    return gGameModel && !gGameModel->isCleaned() ? gGameModel->serverExInfo().record(record)
                                                  : Value();
}

Value CityView::runningActivity(int64_t id) {
    return gGameModel && !gGameModel->isCleaned()
               ? gGameModel->serverExInfo().activityList().get(id)
               : Value();
}

// Lowers the flag that onOneSecond polls to decide whether the strip needs rebuilding.
void CityView::clearActivityRefresh() {
    if (gGameModel && !gGameModel->isCleaned())
        gGameModel->serverExInfo().setActivityRefresh(false);
}

// False when no channel is set at all, so channel-specific parts stay off by default.
bool CityView::onChannel(std::string_view channel) {
    return app::CHANNEL && *app::CHANNEL == channel;
}

void CityView::initHeadBtns() {
    widgetex::onClick(
        *btnHead_, [](const widgetex::ClickPayload&) { stackFromControl("btn_head", kMyInfoView); },
        kButtonGuard);
    widgetex::onClick(
        *btnVip_, [](const widgetex::ClickPayload&) { stackFromControl("btn_vip", kRechargeView); },
        kButtonGuard);
    // The points and the two optional buttons start hidden on each creation; refershMyinfo decides
    // afterwards which of them the channel and VIP level allow.
    sprPoints_->setVisible(false);
    labPoints_->setVisible(false);
    btnVipFaltrin_->setVisible(false);
    if (auto* service = optionalNode<engine::Button>(kVipServiceButton)) {
        service->setVisible(false);
        widgetex::onClick(*service, [](const widgetex::ClickPayload&) {
            stackFromControl("btn_vip_meinv", kVipServiceView);
        });
    }
    if (auto* bind = optionalNode<engine::Button>(kBindButton)) {
        bind->setVisible(false);
        widgetex::onClick(*bind, [](const widgetex::ClickPayload&) {
            stackFromControl("btn_bind", kBindingView);
        });
    }
}

// Rebuilds the head area from the current model data. It can be called any number of times, as
// several messages do, because the avatar and name containers are emptied before new children are
// added.
void CityView::refershMyinfo() {
    const Value player = cityPlayer();

    panelAvatar_->removeAllChildren();
    uieasy::PlayerHeadParams head;
    // The VIP level has its own label, filled below, so the head is built without it.
    head.hideVip = true;
    if (Ref<engine::Widget> widget = uieasy::createPlayerHead(player, head)) {
        widget->setAnchorPoint({0.5, 0.5});
        const engine::Size box = panelAvatar_->getContentSize();
        widget->setPosition(box.width / 2, box.height / 2);
        panelAvatar_->addChild(widget);
    }

    nodeName_->removeAllChildren();
    const Value title = cityRecord(ModulesRecord::titleModule).get("playerTitle");
    const Value name = player.get("name");
    // The name widget always gets both fields: an absent name becomes an empty text and an absent
    // title becomes -1.
    const Value record = makeMap({{"name", name.isString() ? name : Value("")},
                                  {"title", title.isNumber() ? title : Value(-1)}});
    uieasy::PlayerNameStyle style;
    style.fontSize = kNameFontSize;
    style.fontColor = ui::TEXT_COLOR[1];
    style.configStyle = "PLAYER_TITLE_WIDTH_MAIN";
    Ref<engine::Widget> line = uieasy::createPlayerName(record, style);
    if (engine::Node* label = line->getChildByName("lab_name"))
        labelEffect::outline(*label, uieasy::parts::color4(ui::OUTLINE_COLOR[1]), kNameOutline);
    nodeName_->addChild(line);

    labPower_->setString(numberToText(player.get("cp").isNumber() ? player.getNumber("cp") : 0));
    labPower_->setAdditionalKerning(kPowerKerning);
    labVip_->setString(numberToText(player.get("vip").isNumber() ? player.getNumber("vip") : 0));

    showPoints(player);
    if (auto* bind = optionalNode<engine::Button>(kBindButton)) bind->setVisible(onChannel("kev"));
    checkVipKefu();
}

// Tips when the balance grows and shows the new total, not the gain. From 100 to 150 the tip and
// the label both use 150; a drop to 80 updates the label alone. The first call has nothing to
// compare with and gives no tip.
void CityView::showPoints(const Value& player) {
    if (!onChannel("ulv")) return;
    const Value point = player.get("point");
    const int64_t value = point.isNumber() ? point.toInt() : 0;
    if (curPoint_ && value > *curPoint_) uieasy::showTip(langtool::formatStr("ulv_tip7", value));
    curPoint_ = value;
    sprPoints_->setVisible(true);
    labPoints_->setVisible(true);
    labPoints_->setString(langtool::formatStr("ulv_tip8", *curPoint_));
}

void CityView::checkVipKefu() {
    auto* service = optionalNode<engine::Button>(kVipServiceButton);
    // Once shown it stays for the life of the city screen.
    if (!service || service->isVisible()) return;
    const Value from = easy::settingInForce("OPEN_MEINV_VIP_KEFU");
    const Value vip = cityPlayer().get("vip");
    const double level = vip.isNumber() ? vip.asNumber() : 0;
    // A missing or negative setting keeps the button hidden. With a setting of 5, VIP 4 doesn't
    // see it and VIP 5 does; a player without a VIP value counts as 0.
    service->setVisible(from.isNumber() && from.asNumber() >= 0 && level >= from.asNumber());
}

// The label is blanked on one channel. Elsewhere the time zone text is followed by month, day,
// hour and minute padded to two digits, so 7 March, 9:05 ends in 03/07 09:05.
void CityView::refreshClock() {
    if (onChannel("kev")) {
        labSysTime_->setString("");
        return;
    }
    const timetool::DateRecord now = timetool::getNowDate();
    labSysTime_->setString(formatText("%s %02d/%02d %02d:%02d", langtool::getStr("time_zone"),
                                      now.month, now.day, now.hour, now.min));
}
