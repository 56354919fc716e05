/*
 * Runs a guide chain: config rows with consecutive ids, each one step that waits, points at
 * something, speaks or drives a screen. start enters the loop, onHandleGuide waits for the step's
 * screen, onHandleGuide2 tests its conditions, and runStep acts by type or leaves the step waiting
 * for a message. delayHandleGuide clears the step's state and schedules the next row. Deferred
 * work carries the value of step_ it was scheduled under, so raising step_ cancels what is
 * pending. guideOver is the single exit, while restartAt begins another chain on the same node.
 */
#include "views/common/newbie_guide.h"

#include <algorithm>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/skeleton_animation.h"
#include "engine/touch_dispatcher.h"
#include "engine/ui/image_view.h"
#include "mvc/function_on_player.h"
#include "settings/build_settings.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/common_easy_guide.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/ui/richtext.h"
#include "utils_ui/ui/spinetool.h"
#include "utils_ui/ui/widget.h"
#include "views/battle/view.h"
#include "views/common/newbie_guide_hooks.h"
#include "views/common/newbie_guide_manager.h"

namespace {

constexpr std::string_view kTag = "[guide]";
constexpr std::string_view kClickMsg = "MsgGuideClick";
constexpr std::string_view kEventMsg = "MsgGuideEvent";
constexpr std::string_view kBattleMsg = "MsgBattleEvent";
constexpr std::string_view kRecordRequest = "clientGuideSign/insertSign";
constexpr int64_t kRecordType = 1;
constexpr std::string_view kClickTip = "tip_guide_click";
constexpr std::string_view kBubbleImage = "3_lingsansucai_yq/shuzhongxian_diban.astc";
constexpr std::string_view kChapterOpenView = "city.zone.zone_open_ani";
constexpr int64_t kOpenedChapter = 2;

// The start-id list looks this far after and before the start id.
constexpr int64_t kBlockAhead = 100;
constexpr int64_t kBlockBehind = 15;
// An inner jump stays in the chain when its target is this close after the start.
constexpr int64_t kInnerJumpReach = 20;

constexpr double kPlaceDelay = 0.25;
constexpr double kPickDelay = 0.3;
constexpr double kHandDelay = 0.3;
constexpr double kShieldDelay = 0.2;
constexpr double kPickShieldDelay = 0.25;
constexpr double kStoryAdvanceDelay = 0.3;
constexpr double kUnlockDelay = 0.2;
constexpr double kUnlockLead = 0.7;
constexpr double kCentreDelay = 0.1;
constexpr double kChapterStoryDelay = 0.3;

// The speech bubble.
constexpr double kBubbleImageX = -20;
constexpr double kFigureX = 60;
constexpr double kFigureScale = 1.3;
constexpr double kTalkX = 160;
constexpr double kTalkFontSize = 30;
constexpr double kTalkWidth = 340;
constexpr engine::Color4B kEditorColour{255, 0, 0, 90};

// These numbers are matched against the config's contents and against the first argument of
// MsgGuideEvent, so they cannot be renumbered here alone. Types 8, 10, 12, 13 and 14 have no case
// in runStep: such a step just waits for its event.
enum Type : int64_t {
    kNone = 0,
    kClick = 1,
    kStory = 2,
    kUnlockAnimation = 3,
    kPick = 4,
    kPauseBattle = 5,
    kResumeBattle = 6,
    kWait = 7,
    kBattleResult = 8,
    kJump = 9,
    kBossMainSkill = 10,
    kFillEnergy = 11,
    kPanelClosed = 12,
    kAnimationEnd = 13,
    kSlideInEnd = 14,
    kCentreTrial = 15,
    kChapterTwoOpening = 16,
};

// `contents` as a list: a bare number is a one-element list, anything else is type 0.
Value stepContents(const Value& contents) {
    if (contents.isNumber()) return makeList({contents});
    if (contents.isTable()) return contents;
    return makeList({Value(int64_t{0})});
}

// A number field within [0, max], nothing when absent or outside.
std::optional<int64_t> ranged(const Value& row, std::string_view field, int64_t max) {
    const Value v = row.get(field);
    // A fraction such as 1.5 counts as absent and is not rounded to a neighbouring option.
    if (!v.isNumber() || v.asNumber() != static_cast<double>(v.toInt())) return std::nullopt;
    const int64_t n = v.toInt();
    if (n < 0 || n > max) return std::nullopt;
    return n;
}

// "panel.btn_ok" gives "btn_ok", and a path without a dot comes back whole. Click messages are
// compared with this short name.
std::string lastComponent(std::string_view path) {
    const size_t dot = path.rfind('.');
    return std::string(dot == std::string_view::npos ? path : path.substr(dot + 1));
}

// The member lookup goes first, and the child path from the layout root is the second try. The
// result is null when the view has no layout or neither lookup finds the widget.
engine::Node* layoutWidget(const ViewBase& view, std::string_view path) {
    engine::Node* root = view.getResourceNode();
    if (!root) return nullptr;
    if (engine::Node* found = widgettool::member(*root, path)) return found;
    return root->getChildByPath(path);
}

// Two numbers match by numeric value, so 3 and 3.0 are equal however they are stored.
bool sameValue(const Value& a, const Value& b) {
    if (a.isNumber() && b.isNumber()) return a.asNumber() == b.asNumber();
    return a == b;
}

engine::Vec2 centreOf(const engine::Rect& r) {
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

engine::Rect wholeScreen() {
    const engine::Size win = engine::Director::instance().getWinSize();
    return {0, 0, win.width, win.height};
}

}  // namespace

NewbieGuide::NewbieGuide(NewbieGuideManager& manager) : manager_(&manager) {
    setName("NewbieGuide");
    touchLayer_ = engine::Layer::create();
    touchLayer_->setName("touchLayer");
    // The layer's visibility is the shield switch: while it is visible, onTouchBegan swallows
    // every touch of a running chain. Steps hide it once their pointer is placed, and
    // delayHandleGuide shows it again.
    addChild(touchLayer_, 100);
    listener_ = engine::TouchListener::create();
    listener_->setSwallowTouches(engine::Swallow::Yes);
    listener_->setHitArea(engine::HitArea::Anywhere);
    listener_->onTouchBegan = [this](engine::Touch& t) { return onTouchBegan(t); };
    engine::Director::instance().getTouchDispatcher().addListener(listener_, *this);
    message::regMessage(kClickMsg, this, &NewbieGuide::onGuideClick);
    message::regMessage(kEventMsg, this, &NewbieGuide::onGuideEvent);
}

// guideOver unregisters the messages too, but it only disables the touch listener. The listener is
// removed here, which also covers a node destroyed without going through guideOver.
NewbieGuide::~NewbieGuide() {
    message::unRegTargetMessages(this);
    engine::Director::instance().getTouchDispatcher().removeListener(listener_.get());
}

Ref<NewbieGuide> NewbieGuide::create(NewbieGuideManager& manager) {
    return makeRef<NewbieGuide>(manager);
}

void NewbieGuide::start(int64_t guideId) {
    curStartGuideId_ = guideId;
    curGuideId_ = guideId;
    inGuiding_ = true;
    curClickRect_ = {};
    // Placeholders until pickPlacement sets the real counts; delayHandleGuide puts the same values
    // back after each step.
    curNeedEmbattleCount_ = curTotalEmbattleCount_ = 9999;
    autoCheckPoint_ = newbie_guide::checkPointOf(newbie_guide::guideRow(Value(guideId)));
    // Collects the ids that sendRecord will report: rows with a check point in the unbroken run of
    // ids around the start. With start 120 and rows 118 to 125 present, the scan reads 120 to 125,
    // then 119 and 118, and stops at the first missing id on each side.
    startGuideIdTb_.clear();
    auto collect = [&](int64_t id) {
        const Value row = newbie_guide::guideRow(Value(id));
        if (row.isNil()) return false;
        if (newbie_guide::checkPointOf(row)) startGuideIdTb_.push_back(id);
        return true;
    };
    for (int64_t offset = 0; offset <= kBlockAhead; ++offset)
        if (!collect(guideId + offset)) break;
    for (int64_t offset = 1; offset <= kBlockBehind; ++offset)
        if (!collect(guideId - offset)) break;
    // restartAt calls start on a node that may still show the previous chain's bubble.
    if (talkPanel_) {
        talkPanel_->removeFromParent();
        talkPanel_.reset();
    }
    onHandleGuide();
}

// --- The step loop ------------------------------------------------------------------------------

void NewbieGuide::onHandleGuide() {
    if (!inGuiding_) return;
    const Value row = newbie_guide::guideRow(Value(curGuideId_));
    // Ids simply run on, so the first missing row marks the normal end. After rows 10 to 12 the
    // loop arrives at 13, finds nothing and records the chain as done.
    if (row.isNil()) {
        guideOver(Record::Yes);
        return;
    }
    // A poll is already running for this step and will continue the loop itself; a second one
    // would handle the row twice.
    if (needWaitOpenView_) return;
    if (!screenReady(row)) {
        needWaitOpenView_ = true;
        pollScreen(step_, 0);
        return;
    }
    onHandleGuide2();
}

// A step that names no view is ready at once, provided it names no button either. Otherwise the
// named view must be the topmost one and report itself open, and a named button must exist and be
// visible.
bool NewbieGuide::screenReady(const Value& row) const {
    const Value viewName = row.get("viewName");
    const Value btnName = row.get("btnName");
    if (!viewName.isString()) return !btnName.isString();
    const ViewBase* top = newbie_guide::topmostView();
    if (!top || top->getViewName() != viewName.asString() || !top->waitNewbieGuideOpenFlag())
        return false;
    if (!btnName.isString()) return true;
    const engine::Node* widget = layoutWidget(*top, btnName.asString());
    return widget && widget->isVisible();
}

// Polls by scheduling itself again, with the time already waited passed along. At the limit the
// chain ends without a record, so a screen that never opened does not count as a finished guide.
void NewbieGuide::pollScreen(uint64_t step, double waited) {
    later(kPollInterval, step, [this, step, waited] {
        if (!needWaitOpenView_) return;
        if (screenReady(newbie_guide::guideRow(Value(curGuideId_)))) {
            needWaitOpenView_ = false;
            onHandleGuide2();
            return;
        }
        if (waited + kPollInterval >= kScreenWaitLimit) {
            logf(LogLevel::Warn, kTag, "chain {}: the screen of step {} did not come within {} s",
                 curStartGuideId_, curGuideId_, kScreenWaitLimit);
            guideOver(Record::No);
            return;
        }
        pollScreen(step, waited + kPollInterval);
    });
}

bool NewbieGuide::stepConditionsHold(const Value& row) const {
    const Value conditions = row.get("conditions2");
    if (!conditions.isTable()) return true;
    const Value cards = conditions.get("embattleCards");
    if (cards.isTable() && row.get("viewName").isString()) {
        // The hero check applies only when the named view can report its chosen cards. If it
        // cannot, embattleCards is passed over and the other fields decide.
        if (auto chosen = newbie_guide::chosenCards(row.get("viewName").asString())) {
            bool all = true;
            cards.asTable().forEach([&](const Value&, const Value& id) {
                if (!id.isNumber() || !chosen->count(id.toInt())) all = false;
            });
            if (!all) return false;
        }
    }
    // Of the start conditions, a step tests these; other fields hold.
    static constexpr std::string_view kStepFields[] = {"cardId",     "cardIdGot", "taskId",
                                                       "taskIdDone", "cardLevel", "cardSkill1",
                                                       "itemIdGot",  "draw"};
    bool holds = true;
    for (std::string_view field : kStepFields) {
        const Value value = conditions.get(field);
        if (holds && !value.isNil() && !newbie_guide::conditionHolds(field, value, Value()))
            holds = false;
    }
    return holds;
}

void NewbieGuide::onHandleGuide2() {
    const Value row = newbie_guide::guideRow(Value(curGuideId_));
    // A new number for each attempt, so callbacks scheduled before this point no longer run.
    ++step_;
    if (!stepConditionsHold(row)) {
        // What a failed condition leads to: stopGuide 1 ends the chain, noGuide 1 skips to the
        // next id, and another non-zero noGuide is the id to go to. With noGuide 40 at step 12 the
        // chain continues at 40. Without failHandle, or with noGuide absent or 0, the step runs
        // all the same.
        const Value fail = row.get("failHandle");
        if (fail.isTable()) {
            const Value noGuide = fail.get("noGuide");
            const bool stop = fail.getNumber("stopGuide", 0) == 1;
            // The record goes out here, independent of how the chain continues. That is why the
            // stop below passes Record::No, which avoids sending it a second time.
            if (fail.getNumber("recordOver", 0) == 1) sendRecord();
            if (stop) {
                guideOver(Record::No);
                return;
            }
            if (noGuide.isNumber() && noGuide.asNumber() != 0) {
                if (noGuide.asNumber() == 1) {
                    advance();
                } else {
                    curGuideId_ = noGuide.toInt();
                    delayHandleGuide(0, true);
                }
                return;
            }
        }
    }
    runStep(row);
}

void NewbieGuide::runStep(const Value& row) {
    // The step may end the chain, which removes this node.
    const Ref<NewbieGuide> keep(this);
    forceClickType_ = ranged(row, "force", 3);
    const Value contents = stepContents(row.get("contents"));
    // The list counts from 1: the type, then up to three arguments. {4, 2, 5, 1001} is a pick step
    // with need 2, total 5 and required card 1001.
    const Value type = contents.get(1);
    curGuideType_ = type.isNumber() && type.asNumber() == static_cast<double>(type.toInt())
                        ? type.toInt()
                        : kNone;
    curGuideTypeArg_ = contents.get(2);
    curGuideTypeArg2_ = contents.get(3);
    curGuideTypeArg3_ = contents.get(4);
    // Kept from before the switch, so that the test after it can tell whether the action already
    // left this step.
    const uint64_t step = step_;
    logf(LogLevel::Debug, kTag, "chain {} step {} type {}", curStartGuideId_, curGuideId_,
         *curGuideType_);
    switch (*curGuideType_) {
        case kNone:
            advance();
            break;
        case kClick:
            clickPlacement(row);
            break;
        case kStory:
            playStory(step);
            break;
        case kUnlockAnimation:
            playUnlockAnimation(step);
            break;
        case kPick:
            pickPlacement(row);
            break;
        case kPauseBattle:
        case kResumeBattle:
            message::postMessage(kBattleMsg,
                                 *curGuideType_ == kPauseBattle ? "battlePause" : "battleResume");
            advance();
            break;
        case kWait:
            later(std::max(0.0, curGuideTypeArg_.toNumber(0)), step, [this] { advance(); });
            break;
        case kJump:
            jumpTo(curGuideTypeArg_);
            break;
        case kFillEnergy:
            // Only a battle view at the root has energy to fill; anywhere else the step passes
            // without effect.
            if (auto* battle =
                    gGameUI ? dynamic_cast<battleview::BattleView*>(gGameUI->getUIRoot()) : nullptr)
                battle->addSelfMP();
            advance();
            break;
        case kCentreTrial:
            // The screen's strip centres the function's card once the step has settled; the
            // chain goes on whether or not the top view has such a strip.
            later(kCentreDelay, step, [this] {
                newbie_guide::centreFunction(curGuideTypeArg_);
                advance();
            });
            break;
        case kChapterTwoOpening:
            playChapterTwoOpening(step);
            break;
        default:
            break;
    }
    // The action may have ended the chain or moved on. This test must stand before the dereference
    // below, because delayHandleGuide, reached for instance through jumpTo, also empties
    // curGuideType_.
    if (!inGuiding_ || step != step_) return;
    const int64_t t = *curGuideType_;
    if (t != kClick && t != kPick && t != kJump) autoPlacement(step, row);
}

// Ends the current step and schedules the next. The shield goes up for the time between them, and
// the cleared type means that an event or click arriving meanwhile matches nothing. stayOnId keeps
// curGuideId_ as the caller set it; otherwise it grows by one when the delay is over.
void NewbieGuide::delayHandleGuide(double delay, bool stayOnId) {
    if (!inGuiding_) return;
    touchLayer_->setVisible(true);
    removePointers();
    ++step_;
    curGuideType_.reset();
    curGuideTypeArg_ = curGuideTypeArg2_ = curGuideTypeArg3_ = Value();
    curClickBtnName_.clear();
    curClickBtnNameIdx_ = Value();
    needWaitOpenView_ = false;
    cantClick_ = false;
    curNeedEmbattleCount_ = curTotalEmbattleCount_ = 9999;
    curNeedEmbattleCardId_ = Value();
    curClickRect_ = {};
    // Must be read after the increment above, or the callback would count as belonging to the old
    // step and be dropped.
    const uint64_t step = step_;
    later(delay, step, [this, stayOnId] {
        if (!stayOnId) ++curGuideId_;
        onHandleGuide();
    });
}

// The gate for the chain's own delayed work: fn runs only if stepIs still accepts the step it was
// scheduled under. The reference held during the call matters because fn may end the chain and
// take this node off its parent.
void NewbieGuide::later(double delay, uint64_t step, std::function<void()> fn) {
    engine::performWithDelay(
        *this,
        [this, step, fn = std::move(fn)] {
            const Ref<NewbieGuide> keep(this);
            if (stepIs(step)) fn();
        },
        delay);
}

// --- Placement ----------------------------------------------------------------------------------

engine::Rect NewbieGuide::clickArea(const Value& row) const {
    // Area 0, or none, gives an empty rectangle, 1 the whole screen and 2 the named widget. The
    // widget also yields an empty rectangle when another view is on top or the widget is hidden
    // anywhere up its tree.
    const std::optional<int64_t> area = ranged(row, "clickArea", 2);
    if (!area || *area == 0) return {};
    if (*area == 1) return wholeScreen();
    const ViewBase* top = newbie_guide::topmostView();
    const Value viewName = row.get("viewName");
    const Value btnName = row.get("btnName");
    if (!top || !btnName.isString() ||
        (viewName.isString() && top->getViewName() != viewName.asString()))
        return {};
    const engine::Node* widget = layoutWidget(*top, btnName.asString());
    if (!widget || !widget->isVisibleInTree() || !widget->getParent()) return {};
    const engine::Rect box = widget->getBoundingBox();
    const engine::Vec2 at = widget->getParent()->convertToWorldSpace(widget->getPosition());
    const engine::Vec2 anchor = widget->getAnchorPoint();
    // Steps back from the anchor to the lower left corner. A widget of 200 by 80 at (500, 300)
    // with anchor (0.5, 0.5) gives an origin of (400, 260).
    return {at.x - anchor.x * box.size.width, at.y - anchor.y * box.size.height, box.size.width,
            box.size.height};
}

// The placement for steps that do not point by themselves, that is all but click, pick and jump.
// Counted from the start of the step, the rectangle and bubble come at 0.25 s, the shield falls at
// 0.45 s and the hand shows at 0.55 s.
void NewbieGuide::autoPlacement(uint64_t step, const Value& row) {
    later(kPlaceDelay, step, [this, step, row] {
        curClickRect_ = clickArea(row);
        pointAt(row, centreOf(curClickRect_), kHandDelay);
        showTalk(row);
        hideShieldAfter(step, kShieldDelay);
    });
}

void NewbieGuide::clickPlacement(const Value& row) {
    // Blocks touches until placeClick has put the target in place, so that the player cannot tap
    // ahead of the pointer.
    cantClick_ = true;
    const Value btnName = row.get("btnName");
    curClickBtnName_ = btnName.isString() ? lastComponent(btnName.asString()) : std::string();
    curClickBtnNameIdx_ = curGuideTypeArg2_;
    const uint64_t step = step_;
    later(kPlaceDelay, step, [this, step, row] { placeClick(step, row); });
}

// A string as first argument names a hook that finds the target on the current screen; otherwise
// the row's clickArea is used. Only a hook can come back without a target, since clickArea yields
// a rectangle in every case, if need be an empty one.
void NewbieGuide::placeClick(uint64_t step, const Value& row) {
    std::optional<engine::Rect> target;
    if (curGuideTypeArg_.isString()) {
        const std::string kind(curGuideTypeArg_.asString());
        const auto focus = newbie_guide::hookFocus(kind, curGuideTypeArg2_, curGuideTypeArg3_);
        // With the index cleared, onGuideClick accepts the click whatever extra value it carries.
        if (kind == "cardInfo") curClickBtnNameIdx_ = Value();
        if (focus) {
            target = focus->rect;
            // The focus may rename the expected button, as the real target can depend on the
            // screen's contents. For shop and guanpin the name from the row stays.
            if (focus->name.isString() && kind != "shop" && kind != "guanpin")
                curClickBtnName_ = std::string(focus->name.asString());
            if (kind == "battleCard") curClickBtnNameIdx_ = focus->extra;
        }
    } else {
        target = clickArea(row);
    }
    if (target) {
        curClickRect_ = *target;
        pointAt(row, centreOf(*target), 0);
        showTalk(row);
        later(kShieldDelay, step, [this] {
            cantClick_ = false;
            touchLayer_->setVisible(false);
        });
        return;
    }
    // A forced click swallows touches outside its rectangle, so without a target the player would
    // be locked in. The chain ends instead, without a record.
    if (forceClickType_ == 1) {
        logf(LogLevel::Warn, kTag, "chain {}: step {} finds no target", curStartGuideId_,
             curGuideId_);
        guideOver(Record::No);
        return;
    }
    // An unforced step goes on without hand or bubble and waits for the matching click message.
    curClickRect_ = wholeScreen();
    later(kShieldDelay, step, [this] {
        cantClick_ = false;
        touchLayer_->setVisible(false);
    });
}

void NewbieGuide::pickPlacement(const Value& row) {
    cantClick_ = true;
    // Both counts are at least 1, so a missing or zero argument still asks for one hero.
    curNeedEmbattleCount_ = std::max<int64_t>(1, curGuideTypeArg_.toInt(1));
    curTotalEmbattleCount_ = std::max<int64_t>(1, curGuideTypeArg2_.toInt(1));
    curNeedEmbattleCardId_ = curGuideTypeArg3_;
    const uint64_t step = step_;
    later(kPickDelay, step, [this, step, row] { placePick(step, row); });
}

void NewbieGuide::placePick(uint64_t step, const Value& row) {
    std::unique_ptr<newbie_guide::PickScreen> screen = newbie_guide::pickScreen();
    if (!screen) {
        logf(LogLevel::Warn, kTag, "chain {}: step {} has no hero selection to pick on",
             curStartGuideId_, curGuideId_);
        guideOver(Record::No);
        return;
    }
    const auto [enough, chosen] = screen->chosenNum(curTotalEmbattleCount_);
    const bool required = curNeedEmbattleCardId_.isNumber();
    // The selection may already satisfy the step: it is full enough, holds the needed number, or
    // contains the required card. Then the chain moves on without pointing at anything.
    if (enough || chosen >= curNeedEmbattleCount_ ||
        (required && screen->cardChosen(curNeedEmbattleCardId_.toInt()))) {
        advance();
        return;
    }
    cantClick_ = false;
    const std::optional<engine::Rect> cell = required
                                                 ? screen->heroCell(curNeedEmbattleCardId_.toInt())
                                                 : screen->freeCell(curNeedEmbattleCount_);
    if (!cell) return;
    curClickRect_ = *cell;
    pointAt(row, centreOf(*cell), 0);
    showTalk(row);
    hideShieldAfter(step, kPickShieldDelay);
}

void NewbieGuide::pointAt(const Value& row, engine::Vec2 centre, double showAfter) {
    removePointers();
    // In the editor the active rectangle is tinted, which makes a misplaced clickArea visible.
    if (editorEnabled()) {
        layerColor_ = engine::LayerColor::create(kEditorColour, curClickRect_.size);
        layerColor_->setName("layerColor");
        layerColor_->setPosition(curClickRect_.origin);
        addChild(layerColor_, 1);
    }
    const std::optional<int64_t> hand = ranged(row, "showHandFlag", 2);
    if (!hand || *hand == 0) return;
    handAni_ = uieasy::showHandAni(this, {0, 1}, *hand == 2);
    guangAni_ = uieasy::showApertureAni(this);
    for (const Ref<engine::Node>& n : {handAni_, guangAni_}) {
        if (!n) continue;
        n->setPosition(centre);
        n->setVisible(false);
        n->setLocalZOrder(2);
    }
    // The next frame for click and pick steps, a further delay for the automatic placement.
    engine::performWithDelay(
        *this,
        [hand = WeakRef<engine::Node>(handAni_.get()),
         ring = WeakRef<engine::Node>(guangAni_.get())] {
            // The pointers are held weakly because removePointers may have dropped them before the
            // delay ends. This callback does not pass through later, so step_ does not cancel it.
            for (const WeakRef<engine::Node>& w : {hand, ring})
                if (Ref<engine::Node> n = w.lock()) n->setVisible(true);
        },
        showAfter);
}

void NewbieGuide::showTalk(const Value& row) {
    const Value talk = row.get("talk");
    // A step without talk hides the bubble but keeps it, so a later step can show it again without
    // rebuilding the figure.
    if (!talk.isString()) {
        if (talkPanel_) talkPanel_->setVisible(false);
        return;
    }
    if (!talkPanel_) {
        talkPanel_ = engine::Node::create();
        talkPanel_->setName("talkPanel");
        talkPanel_->setVisible(false);
        addChild(talkPanel_, 3);
        const Value cardAni =
            tsv::commonRow("card", Value(gBuildSettings.GUIDE_CHARACTER)).get("cardAni");
        Ref<engine::SkeletonAnimation> figure;
        if (cardAni.isString())
            figure = engine::SkeletonAnimation::createWithFile(
                formatText(ui::SPINE_HERO_PATH, cardAni, cardAni));
        if (figure) {
            figure->setName("guideFigure");
            figure->setPosition(kFigureX, 0);
            figure->setScale(kFigureScale);
            spinetool::play(figure.get(), "stand", spinetool::Loop::Yes);
            talkPanel_->addChild(figure, 0);
        }
        Ref<engine::ImageView> bubble = engine::ImageView::create(std::string(kBubbleImage));
        bubble->setName("bubble");
        bubble->setAnchorPoint({0, 0.5});
        bubble->setPosition(kBubbleImageX, 0);
        talkPanel_->addChild(bubble, 1);
    }
    // Figure and bubble image are built once and reused; only the text is replaced for each step.
    if (talkText_) talkText_->removeFromParent();
    richtext::RichBlock block =
        richtext::createWithWidth(richtext::escape(langtool::getStr(talk)), kTalkFontSize,
                                  kTalkWidth, engine::Color3B::white());
    talkText_ = block.widget;
    talkText_->setName("talkText");
    talkText_->setAnchorPoint({0, 0.5});
    talkText_->setPosition(kTalkX, 0);
    talkPanel_->addChild(talkText_, 2);
    const Value pos = row.get("talkPos");
    // Without a complete pair of numbers the panel stays where an earlier step put it.
    if (pos.get(1).isNumber() && pos.get(2).isNumber())
        talkPanel_->setPosition(pos.get(1).asNumber(), pos.get(2).asNumber());
    talkPanel_->setVisible(true);
}

void NewbieGuide::hideShieldAfter(uint64_t step, double delay) {
    later(delay, step, [this] { touchLayer_->setVisible(false); });
}

void NewbieGuide::removePointers() {
    for (Ref<engine::Node>* n : {&handAni_, &guangAni_, &layerColor_}) {
        if (*n) (*n)->removeFromParent();
        n->reset();
    }
}

// --- Step types -------------------------------------------------------------------------------

void NewbieGuide::playStory(uint64_t step) {
    // The story can outlast the chain, so its end callback holds the chain weakly. The step number
    // passed to later also stops it from advancing a chain that has moved on in the meantime.
    uieasy::startJuqing(curGuideTypeArg_, [self = WeakRef<NewbieGuide>(this), step] {
        Ref<NewbieGuide> chain = self.lock();
        if (!chain) return;
        chain->later(kStoryAdvanceDelay, step, [c = chain.get()] { c->advance(); });
    });
}

void NewbieGuide::playUnlockAnimation(uint64_t step) {
    if (curGuideTypeArg_.isNil() || !gGameUI || !gGameUI->getUIRoot()) {
        guideOver(Record::Yes);
        return;
    }
    later(kUnlockDelay, step, [this, step] {
        // The root view plays it when it is the city; elsewhere the step takes no time.
        double length = 0;
        const Value id = curGuideTypeArg_;
        auto* player = gGameUI ? dynamic_cast<FunctionOnPlayer*>(gGameUI->getUIRoot()) : nullptr;
        if (player && id.isNumber())
            length = player->createAnimUIAndPlay(id.toInt(), false).value_or(0);
        // The next step begins 0.7 s before the animation is over: a length of 2 s gives a wait of
        // 1.3 s. A length of 0.5 s, or none, gives 0.
        later(std::max(0.0, length - kUnlockLead), step, [this] { advance(); });
    });
}

void NewbieGuide::playChapterTwoOpening(uint64_t step) {
    const Value talkId = uieasy::checkJuqing(Value(ui::STORY_TRIGGER_TYPE["newChapter"]),
                                             Value(kOpenedChapter), Value(), Value());
    if (talkId.isNil() || !gGameUI) {
        logf(LogLevel::Warn, kTag, "chain {}: no chapter 2 story plays", curStartGuideId_);
        guideOver(Record::No);
        return;
    }
    (void)step;
    // Scheduled on the base layer and not through later, so the story and the chapter view after
    // it do not depend on this node or step. The step does not advance here; it waits for the
    // event of type 16.
    engine::performWithDelay(
        gGameUI->baseLayer(),
        [talkId] {
            uieasy::startJuqing(talkId, [] {
                if (gGameUI && viewBuilt(kChapterOpenView))
                    gGameUI->stackUI(kChapterOpenView, {Value(kOpenedChapter)});
            });
        },
        kChapterStoryDelay);
}

void NewbieGuide::jumpTo(const Value& target) {
    if (!target.isNumber()) {
        guideOver(Record::No);
        return;
    }
    const int64_t id = target.toInt();
    // Looks for the target in the unbroken run of up to 20 ids after the start. With start 100 and
    // rows 101 to 108 present, 105 continues this chain. 130, or an id at or before the start, has
    // the current chain recorded and begins a new one.
    for (int64_t next = curStartGuideId_ + 1; next <= curStartGuideId_ + kInnerJumpReach; ++next) {
        if (newbie_guide::guideRow(Value(next)).isNil()) break;
        if (next == id) {
            curGuideId_ = id;
            delayHandleGuide(0, true);
            return;
        }
    }
    sendRecord();
    restartAt(id);
}

void NewbieGuide::restartAt(int64_t guideId) {
    Ref<NewbieGuideManager> manager = manager_.lock();
    // Taken off the manager and added again, because the same node now stands for another check
    // point and start id.
    if (manager) manager->removeGuide(*this);
    const std::optional<int64_t> point =
        newbie_guide::checkPointOf(newbie_guide::guideRow(Value(guideId)));
    if (manager) manager->recordGuide(point, guideId, NewbieGuideManager::Record::Add);
    delayHandleGuide(0, true);
    // delayHandleGuide is called for its clearing only. Raising step_ once more cancels the
    // callback it scheduled; otherwise the first row would be handled there as well as by start.
    ++step_;
    start(guideId);
}

// --- Messages and touches -----------------------------------------------------------------------

void NewbieGuide::onGuideClick(std::string_view, Args args) {
    if (!inGuiding_ || curGuideType_ != kClick) return;
    const Value name = args.size() > 0 ? args[0] : Value();
    const Value extra = args.size() > 1 ? args[1] : Value();
    if (!name.isString()) return;
    if (name.asString() == curClickBtnName_ &&
        (curClickBtnNameIdx_.isNil() || sameValue(extra, curClickBtnNameIdx_))) {
        advance();
        return;
    }
    // A click on something else ends the chain under force 3 without a record and under force 0
    // with one. With 1, 2 or no valid force it is ignored and the step keeps waiting.
    if (forceClickType_ == 3) {
        guideOver(Record::No);
    } else if (forceClickType_ == 0) {
        guideOver(Record::Yes);
    }
}

void NewbieGuide::onGuideEvent(std::string_view, Args args) {
    if (!inGuiding_) return;
    const Value type = args.size() > 0 ? args[0] : Value();
    const Value arg = args.size() > 1 ? args[1] : Value();
    // The two battle endings are tested before the type, so they act on whatever step is current.
    // An abort ends any running chain, a finished battle only one that started at the battle check
    // point.
    if (arg.isString() && arg.asString() == "battleAbort") {
        guideOver(Record::No);
        return;
    }
    if (arg.isString() && arg.asString() == "battleOver") {
        if (autoCheckPoint_ == newbie_guide::kBattleCheckPoint) guideOver(Record::No);
        return;
    }
    // Between steps curGuideType_ is empty, and an event for another type is not meant for this
    // step. Both are dropped, not stored for later.
    if (!curGuideType_ || !type.isNumber() ||
        type.asNumber() != static_cast<double>(*curGuideType_))
        return;
    switch (*curGuideType_) {
        case kPick:
            if (!curNeedEmbattleCardId_.isNumber() || sameValue(arg, curNeedEmbattleCardId_))
                advance();
            break;
        case kBattleResult:
            // A result that is not a boolean leaves the step waiting.
            if (arg.isBool()) {
                if (arg.asBool()) {
                    advance();
                } else {
                    guideOver(Record::No);
                }
            }
            break;
        case kBossMainSkill:
        case kPanelClosed:
        case kAnimationEnd:
        case kSlideInEnd:
        case kChapterTwoOpening:
            advance();
            break;
        default:
            break;
    }
}

// Returning true swallows the touch, returning false lets it through to the game. The shield and
// cantClick_ block everything. After that only force 1 restricts the player, to the inside of
// curClickRect_, and an empty rectangle lets nothing through.
bool NewbieGuide::onTouchBegan(engine::Touch& touch) {
    if (!inGuiding_) return false;
    if (touchLayer_->isVisible() || cantClick_) return true;
    if (forceClickType_ != 1) return false;
    if (curClickRect_.containsPoint(touch.location) && !curClickRect_.empty()) return false;
    uieasy::showTip(langtool::getStr(Value(kClickTip)), uieasy::Dedup::Yes);
    return true;
}

// --- The end ----------------------------------------------------------------------------------

void NewbieGuide::sendRecord() const {
    // Reports the ids that start collected, not the steps actually reached. A chain with no check
    // point in its block sends nothing.
    if (startGuideIdTb_.empty() || !gGameNet) return;
    Value ids = makeTable();
    for (int64_t id : startGuideIdTb_)
        ids.asTable().append(Value(id));
    gGameNet->doWSPost(kRecordRequest, {}, {}, Silent::Yes, {Value(kRecordType), ids});
}

void NewbieGuide::guideOver(Record record) {
    // The end can be reached more than once, for example from a message handled while the chain
    // closes; only the first call counts and decides about the record.
    if (over_) return;
    over_ = true;
    inGuiding_ = false;
    ++step_;
    // Leaving the manager and the parent may release the last other references, and the members
    // are still used until the function returns.
    Ref<NewbieGuide> keep(this);
    // The chain goes deaf to messages and touches first, so nothing can start a step while it is
    // being taken apart.
    message::unRegTargetMessages(this);
    listener_->setEnabled(false);
    removePointers();
    if (talkPanel_) talkPanel_->removeFromParent();
    talkPanel_.reset();
    if (record == Record::Yes) sendRecord();
    logf(LogLevel::Debug, kTag, "chain {} ends at {}{}", curStartGuideId_, curGuideId_,
         record == Record::Yes ? " (recorded)" : "");
    if (Ref<NewbieGuideManager> manager = manager_.lock()) manager->removeGuide(*this);
    removeFromParent();
}
