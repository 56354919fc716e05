/*
 * Plays a scripted battle row by row. runRow looks up the row's storyTypeId in steps() and calls
 * that member, which sends BattleOperate codes to the model or asks the host; a step ends its row
 * with done(), at once or later from a condition, a callback or a touch. onUpdate drives the
 * script: it moves on by one row, or else checks the battle state, the waiting condition and the
 * running update. current_ is the cursor and over_ ends the updates. Callbacks that may outlive
 * the runner go through alive(), so they do nothing once it is destroyed.
 */
#include "views/battle/story/story_manager.h"

#include <algorithm>
#include <utility>

#include "app/uieasy_link.h"
#include "base/format.h"
#include "base/json.h"
#include "base/log.h"
#include "battle/battle_model.h"
#include "config/server_picture.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/skeleton_animation.h"
#include "engine/touch_dispatcher.h"
#include "engine/ui/widget.h"
#include "mvc/story_dialogue.h"
#include "settings/display.h"
#include "uieasy/ani_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/common_easy_guide.h"
#include "uieasy/sound_easy.h"
#include "utils/easy/calc_attr.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"

namespace battleview {

namespace {

constexpr std::string_view kTag = "[Story]";
constexpr std::string_view kTouchNodeName = "storyTouchNode";
constexpr std::string_view kBlackName = "storyBlackLayer";
constexpr std::string_view kGuideClickTip = "tip_guide_click";
constexpr std::string_view kMusicFolder = "music/";
constexpr std::string_view kSpinePath = "res/spine/";
constexpr std::string_view kDefaultScreenAni = "play";
constexpr double kDefaultBattleSeconds = 180;
constexpr double kDefaultWordSeconds = 1;
constexpr int64_t kPresetOwn = 10;
constexpr int64_t kPresetOtherFirst = 101;
constexpr int64_t kPresetOtherLast = 110;
constexpr int64_t kOtherPositionBase = 900;
constexpr int64_t kMainSkill = 1;
constexpr int64_t kAbsolute = 2;
constexpr int64_t kOwnSide = 1;
constexpr int64_t kOtherSide = 2;

bool isOne(const Value& v) {
    return v.isNumber() && v.asNumber() == 1;
}

double number(const Value& v, double def) {
    return v.isNumber() ? v.asNumber() : def;
}

// A {x, y} pair of a row, missing or non-number parts 0; nothing when it is no list.
std::optional<engine::Vec2> pairOf(const Value& v) {
    if (!v.isTable()) return std::nullopt;
    return engine::Vec2(number(v.get(1), 0), number(v.get(2), 0));
}

Value point(engine::Vec2 p) {
    return makeMap({{"x", p.x}, {"y", p.y}});
}

int64_t whole(const Value& v, int64_t def) {
    return v.isNumber() ? static_cast<int64_t>(v.asNumber()) : def;
}

// The skill levels of a story role: the first at the level, the others open by quality.
Value storySkills(int64_t level, int64_t quality) {
    // A slot is closed, level 0, below its quality; an open one trails the role's level by less.
    // Level 50 at quality 4 gives {50, 50, 30, 0}; level 15 at quality 4 gives {15, 15, 0, 0}, as
    // 15 - 20 is raised to 0.
    const auto from = [&](int64_t minQuality, int64_t less) {
        return quality >= minQuality ? std::max<int64_t>(0, level - less) : 0;
    };
    return makeList({Value(level), Value(from(2, 0)), Value(from(4, 20)), Value(from(7, 40))});
}

}  // namespace

// Keys are the storyTypeId values of the story tables and must keep their numbers. A type without
// an entry, such as 25, runs no step, and the cursor stays on its row.
const std::map<int64_t, StoryManager::Step>& StoryManager::steps() {
    static const std::map<int64_t, Step> kSteps = {
        {1, &StoryManager::initbattle},       {2, &StoryManager::waitStateEvent},
        {3, &StoryManager::goNextState},      {4, &StoryManager::waitObjEvent},
        {5, &StoryManager::waitTimeOut},      {6, &StoryManager::addOriginRoles},
        {7, &StoryManager::clearAll},         {8, &StoryManager::addOneRole},
        {9, &StoryManager::rolesCanBeChosen}, {10, &StoryManager::rolesMove},
        {11, &StoryManager::roleCastSkill},   {12, &StoryManager::rolesAddBuff},
        {13, &StoryManager::rolePlayAni},     {14, &StoryManager::roleSetPos},
        {15, &StoryManager::rolesFaceTo},     {16, &StoryManager::rolesShow},
        {17, &StoryManager::setClickArea},    {18, &StoryManager::setBattleSpeed},
        {19, &StoryManager::playTalk},        {20, &StoryManager::changeMap},
        {21, &StoryManager::screenShake},     {22, &StoryManager::playMusic},
        {23, &StoryManager::black},           {24, &StoryManager::blackWords},
        {26, &StoryManager::screenPlayAni},   {27, &StoryManager::delRoles},
        {28, &StoryManager::toNextStory},     {29, &StoryManager::rolesStartFight},
        {30, &StoryManager::showRolePanel},   {31, &StoryManager::battlePauseAndResume},
        {32, &StoryManager::toCity},
    };
    return kSteps;
}

StoryManager::StoryManager(StoryHost& host, const Value& storyId)
    : host_(host), storyId_(storyId), self_(std::make_shared<StoryManager*>(this)) {
    // Fills the names scripts use for regular units: 1 to 10 stand for themselves, 101 to 110
    // become 1001 to 1010. addOneRole later binds further names in the same map.
    for (int64_t n = 1; n <= kPresetOwn; ++n)
        names_[n] = n;
    // The other side's regular units are 1000 + their position.
    for (int64_t n = kPresetOtherFirst; n <= kPresetOtherLast; ++n)
        names_[n] = n + kOtherPositionBase;
    operate(battle::BattleOperate["battleStoryCtrl"], {Value(true)});
    table_ = tsv::data(std::string(kTablePrefix) + storyId.describe());
    if (!table_.isTable()) {
        // Without a table the runner is born finished: touchNode_ stays null, and onUpdate returns
        // at once, so no step that needs the node runs.
        over_ = true;
        return;
    }
    logf(LogLevel::Debug, kTag, "startStory  tsvId: {}", storyId.describe());
    // Looks ahead for the waitStateEvent rows, because onUpdate has to know whether a state is
    // awaited before the cursor gets there. Row 5 with arg1 3 sets states_[3].waitRow to 5; if two
    // rows name one state, the later row replaces the earlier.
    for (int64_t n = 1;; ++n) {
        const Value row = table_.get(n);
        if (row.isNil()) break;
        if (!row.isTable() || whole(row.get("storyTypeId"), 0) != 2) continue;
        const Value state = row.get("arg1");
        if (!state.isNumber()) continue;
        const int64_t s = whole(state, -1);
        if (s >= 0 && s < kStateCount) states_[static_cast<size_t>(s)].waitRow = n;
    }
    // The touch node comes before advance(), since the first row runs inside this constructor and
    // may hang listeners or a black layer on it.
    touchNode_ = makeRef<engine::Node>();
    touchNode_->setName(std::string(kTouchNodeName));
    host_.storyParent().addChild(touchNode_, kTouchNodeZ);
    advance();
}

// Clearing the shared pointer silences the callbacks made by alive(). The touch listeners capture
// this directly, so they have to leave the dispatcher here.
StoryManager::~StoryManager() {
    *self_ = nullptr;
    auto& dispatcher = engine::Director::instance().getTouchDispatcher();
    for (const Ref<engine::TouchListener>& l : {takeListener_, insideListener_})
        if (l && dispatcher.hasListener(l.get())) dispatcher.removeListener(l.get());
    if (touchNode_) touchNode_->removeFromParent();
}

// The weak pointer fails to lock once self_ is gone. The inner pointer is tested as well, for the
// case that a running callback still holds the shared one when the runner is destroyed.
std::function<void()> StoryManager::alive(std::function<void(StoryManager&)> fn) {
    return [self = std::weak_ptr<StoryManager*>(self_), fn = std::move(fn)] {
        const std::shared_ptr<StoryManager*> held = self.lock();
        if (held && *held) fn(**held);
    };
}

std::optional<int64_t> StoryManager::idOfName(int64_t name) const {
    const auto it = names_.find(name);
    if (it == names_.end()) return std::nullopt;
    return it->second;
}

std::vector<int64_t> StoryManager::idsOf(const Value& names) const {
    // Accepts one name or a list. Names that are no number or not in names_ drop out, so a step
    // may get fewer ids than the row lists, or none. Order is kept.
    std::vector<int64_t> ids;
    const auto add = [&](const Value& name) {
        if (!name.isNumber()) return;
        if (std::optional<int64_t> id = idOfName(whole(name, 0))) ids.push_back(*id);
    };
    if (const ::Table* list = names.tablePtr()) {
        list->forEachIndex([&](int64_t, const Value& name) { add(name); });
    } else {
        add(names);
    }
    return ids;
}

void StoryManager::operate(int64_t code, std::vector<Value> args) {
    host_.operateToModel(code, args);
}

void StoryManager::advance() {
    // roleNameBlock_ is set by the skip button and cleared once the role is created; between the
    // two the cursor does not move.
    if (over_ || roleNameBlock_) return;
    ++current_;
    runRow(current_);
}

void StoryManager::runRow(int64_t n) {
    // A missing row ends the story for good. The step receives a deep copy, so nothing it does to
    // the row reaches the shared table.
    const Value row = table_.get(n);
    if (row.isNil()) {
        over_ = true;
        return;
    }
    logf(LogLevel::Debug, kTag, "goStory: {}", n);
    if (!row.isTable()) return;
    const auto it = steps().find(whole(row.get("storyTypeId"), 0));
    if (it == steps().end()) return;
    (this->*it->second)(row.deepCopy());
}

void StoryManager::onUpdate(double dt) {
    if (over_) return;
    // A frame that starts a row does nothing else, so a condition set by that row is first tested
    // in the next frame. Consecutive instant rows take a frame each.
    if (goOn_) {
        goOn_ = false;
        advance();
        return;
    }
    bool stateHandled = false;
    // Each battle state is answered once. A state no row waits for is passed on to the model at
    // once; an awaited one is held back until the cursor stands on its row, and then ends that
    // row. With waitRow 5 and current_ 3, the state stays unanswered for now.
    if (!noStateCheck_) {
        const std::optional<int64_t> state = host_.getBattleState();
        if (state && *state >= 0 && *state < kStateCount) {
            StateEntry& entry = states_[static_cast<size_t>(*state)];
            if (!entry.done) {
                if (!entry.waitRow) {
                    entry.done = true;
                    operate(battle::BattleOperate["goNextState"], {Value(*state), Value(true)});
                    stateHandled = true;
                } else if (*entry.waitRow == current_) {
                    entry.done = true;
                    done();
                    stateHandled = true;
                }
            }
        }
    }
    // stateHandled keeps a state and a condition from both acting in one frame.
    if (!stateHandled && condition_ && condition_()) {
        condition_ = nullptr;
        done();
    }
    if (update_) {
        // The function runs from a copy because it may call setUpdate and replace update_ while it
        // is running. The generation tells the two apart: a finished old function must not clear
        // its successor.
        const uint64_t generation = updateGeneration_;
        std::function<bool(double)> fn = update_;
        if (fn(dt) && generation == updateGeneration_) update_ = nullptr;
    }
}

void StoryManager::setCondition(std::function<bool()> condition) {
    if (condition_) logWarn(kTag, "[warning] 当前有正在等待的 battle event ~~");
    condition_ = std::move(condition);
}

void StoryManager::setUpdate(std::function<bool(double)> update) {
    if (update_) logWarn(kTag, "[warning] 当前有正在执行的 updateFunc ~~");
    update_ = std::move(update);
    ++updateGeneration_;
}

void StoryManager::timedWait(const Value& seconds) {
    // Measured on the host's clock, which does not stop in a pause. At tick 12.5 a wait of 2 ends
    // at 14.5; a value that is no number waits 0 and ends at the next check.
    const double until = host_.tick() + number(seconds, 0);
    setCondition([this, until] { return host_.tick() >= until; });
}

// --- Steps ----------------------------------------------------------------------------------

void StoryManager::initbattle(const Value& row) {
    // The table gives the battle time in seconds and the model takes milliseconds: the default 180
    // becomes 180000.
    const Value rounds = row.get("arg1");
    if (rounds.isNumber()) host_.setRoundLimit(whole(rounds, 1));
    Value args =
        makeMap({{"battleTime", number(row.get("arg2"), kDefaultBattleSeconds) * 1000},
                 {"fightModes", makeMap({{"manual", false}, {"auto", isOne(row.get("arg3"))}})}});
    if (const Value step = row.get("arg4"); step.isNumber())
        args.set("operatorBtnArgs",
                 makeMap({{"canSpeed", makeList({Value(true), Value(false), step})}}));
    operate(battle::BattleOperate["gateOpeArgs"], {args});
    if (rounds.isNumber()) operate(battle::BattleOperate["roundLimit"], {rounds});
    if (const Value skip = row.get("arg5"); skip.isNumber()) {
        // arg5 is the row to jump to when the player skips. The button is part of the layout and
        // may outlive the runner, hence the alive() wrapper on its click.
        skipRow_ = whole(skip, 0);
        if (engine::Node* button = host_.storyButton()) {
            button->setVisible(true);
            if (auto* widget = dynamic_cast<engine::Widget*>(button))
                widgetex::onClick(*widget, [fn = alive([](StoryManager& s) { s.onSkip(); })](
                                               const widgetex::ClickPayload&) { fn(); });
        }
    }
    logf(LogLevel::Debug, kTag, "--- initbattle");
    done();
}

// Does nothing itself: the row is ended by onUpdate, which finds it through the waitRow the
// constructor noted.
void StoryManager::waitStateEvent(const Value&) {}

void StoryManager::goNextState(const Value&) {
    const std::optional<int64_t> state = host_.getBattleState();
    operate(battle::BattleOperate["goNextState"], {state ? Value(*state) : Value()});
    done();
}

void StoryManager::waitObjEvent(const Value& row) {
    // The first id alone is watched. Kind 1 waits for hp at or below the ratio, kind 2 for mp at
    // or above it, kind 3 for full mp with canSkill set. With hp 1000 and ratio 0.3, kind 1 ends
    // at 300.
    const std::vector<int64_t> ids = idsOf(row.get("arg1"));
    const int64_t kind = whole(row.get("arg2"), 0);
    const double ratio = number(row.get("arg3"), 1);
    if (ids.empty() || kind < 1 || kind > 3) {
        // Never true: the row waits until something else ends it.
        setCondition([] { return false; });
        return;
    }
    const int64_t id = ids.front();
    setCondition([this, id, kind, ratio] {
        const std::optional<StoryUnit> u = host_.storyUnit(id);
        // A unit that is off the field has no figures, so the row goes on waiting rather than
        // ending.
        if (!u) return false;
        if (kind == 1) return u->hpNow <= u->hp * ratio;
        if (kind == 2) return u->mpNow >= u->mp * ratio;
        return u->canSkill && u->mpNow >= u->mp;
    });
}

void StoryManager::waitTimeOut(const Value& row) {
    timedWait(row.get("arg1"));
}

void StoryManager::addOriginRoles(const Value&) {
    operate(battle::BattleOperate["addOriginRoles"], {});
    setCondition([this] {
        if (!host_.checkGateAddRolesDone()) return false;
        logf(LogLevel::Debug, kTag, "addOriginRoles wait done ~~");
        return true;
    });
}

void StoryManager::clearAll(const Value& row) {
    Value sides = row.get("arg1");
    if (sides.isNumber()) {
        sides = makeList({sides});
    } else if (!sides.isTable()) {
        sides = makeList({Value(kOwnSide), Value(kOtherSide)});
    }
    operate(battle::BattleOperate["clearAll"], {sides});
    done();
}

void StoryManager::addOneRole(const Value& row) {
    // Called first so that each exit below lets the story go on, a row without a card id included.
    done();
    const Value card = row.get("arg3");
    const Value cardId = card.isTable() ? card.get(1) : Value();
    if (cardId.isNil()) return;
    const int64_t side = whole(row.get("arg1"), kOwnSide) == kOtherSide ? kOtherSide : kOwnSide;
    const int64_t star = whole(card.get(2), 1);
    const int64_t quality = whole(card.get(3), 1);
    const int64_t level = whole(card.get(4), 1);
    const int64_t id = side == kOwnSide ? ++ownCounter_ : ++otherCounter_;
    const engine::Vec2 pos = pairOf(row.get("arg4")).value_or(engine::Vec2(0, 0));
    Value record = makeMap({{"cardId", cardId},
                            {"star", star},
                            {"quality", quality},
                            {"level", level},
                            {"starStep", 1},
                            {"exp", 0},
                            {"skinId", 0},
                            {"skills", storySkills(level, quality)}});
    // The attributes are computed from the record as it stands, so cardId, star, quality, level
    // and skills must be in it by now; id, side and position follow after. The helper is loaded on
    // first use, and an empty table stands in when there is none.
    if (!calcAttrHelper) easy::loadCalcAttr();
    record.set("dataTb",
               calcAttrHelper ? calcAttrHelper->calcTotalKV(record, makeTable()) : makeTable());
    record.set("id", id);
    record.set("faction", side);
    record.set("settledPos", point(pos));
    record.set("isStoryObj", true);
    // From here on rows can address the unit by its script name; a name used before, presets
    // included, moves to the new unit.
    if (const Value name = row.get("arg2"); name.isNumber()) names_[whole(name, 0)] = id;
    logf(LogLevel::Debug, kTag, " --- 添加卡牌 11111 id={} cardId={}  {}", id, cardId.describe(),
         jsonEncode(record));
    const Value ani = row.get("arg6");
    Value animation;
    if (ani.isTable() && !ani.get(1).isNil())
        animation = makeMap({{"name", ani.get(1)}, {"loop", isOne(ani.get(2))}});
    operate(battle::BattleOperate["addCard"],
            {Value(id), record, Value(isOne(row.get("arg5")) ? 1 : -1), animation});
}

void StoryManager::rolesCanBeChosen(const Value& row) {
    // An arg2 of 1 sends true for both flags, and these are prohibitions: 1 locks the units, any
    // other value frees them.
    const bool on = isOne(row.get("arg2"));
    for (int64_t id : idsOf(row.get("arg1"))) {
        operate(battle::BattleOperate["objSpecialState"],
                {Value(id), Value("cantBeChoosen"), Value(on)});
        operate(battle::BattleOperate["objSpecialState"],
                {Value(id), Value("cantFight"), Value(on)});
    }
    done();
}

void StoryManager::rolesMove(const Value& row) {
    const engine::Vec2 offset = pairOf(row.get("arg2")).value_or(engine::Vec2(0, 0));
    const Value seconds = row.get("arg3").isNumber() ? row.get("arg3") : Value();
    for (int64_t id : idsOf(row.get("arg1")))
        operate(battle::BattleOperate["move"],
                {Value(id), point(offset), seconds, Value(isOne(row.get("arg4"))),
                 Value(isOne(row.get("arg5")))});
    if (isOne(row.get("arg6"))) {
        timedWait(seconds);
    } else {
        done();
    }
}

void StoryManager::roleCastSkill(const Value& row) {
    const Value slot = row.get("arg2");
    for (int64_t id : idsOf(row.get("arg1"))) {
        if (whole(slot, 0) == kMainSkill)
            operate(battle::BattleOperate["objAddMp"], {Value(id), Value(false)});
        operate(battle::BattleOperate["skill"], {Value(id), slot});
    }
    if (row.get("arg3").isNumber()) {
        timedWait(row.get("arg3"));
    } else {
        done();
    }
}

void StoryManager::rolesAddBuff(const Value& row) {
    for (int64_t id : idsOf(row.get("arg1")))
        operate(battle::BattleOperate["objAddBuff"], {Value(id), row.get("arg2")});
    done();
}

void StoryManager::rolePlayAni(const Value& row) {
    const Value ani = row.get("arg2");
    if (ani.isTable() && ani.get(1).isString())
        for (int64_t id : idsOf(row.get("arg1")))
            operate(battle::BattleOperate["objPlayAni"],
                    {Value(id), ani.get(1), Value(isOne(ani.get(2)))});
    if (row.get("arg3").isNumber()) {
        timedWait(row.get("arg3"));
    } else {
        done();
    }
}

void StoryManager::roleSetPos(const Value& row) {
    if (std::optional<engine::Vec2> p = pairOf(row.get("arg2")))
        for (int64_t id : idsOf(row.get("arg1")))
            operate(battle::BattleOperate["objSetPos"],
                    {Value(id), point(*p), Value(whole(row.get("arg3"), 0) != kAbsolute)});
    done();
}

void StoryManager::rolesFaceTo(const Value& row) {
    for (int64_t id : idsOf(row.get("arg1")))
        operate(battle::BattleOperate["objFaceTo"],
                {Value(id), Value(isOne(row.get("arg2")) ? 1 : -1)});
    done();
}

void StoryManager::rolesShow(const Value& row) {
    for (int64_t id : idsOf(row.get("arg1")))
        operate(battle::BattleOperate["objShow"], {Value(id), Value(isOne(row.get("arg2")))});
    done();
}

void StoryManager::setClickArea(const Value& row) {
    // Mode 1 lets touches pass, other values that are no pair take them all, and both end the row
    // at once. A pair opens a rectangle and leaves the row waiting for a released touch. The mode
    // outlives its row, until the next such row or the skip button changes it.
    ensureListener();
    clearHand();
    const Value mode = row.get("arg1");
    if (isOne(mode)) {
        clickMode_ = ClickMode::Pass;
        done();
        return;
    }
    if (!mode.isTable()) {
        clickMode_ = ClickMode::TakeAll;
        done();
        return;
    }
    const engine::Vec2 size = pairOf(mode).value_or(engine::Vec2(0, 0));
    const engine::Vec2 centre = pairOf(row.get("arg2")).value_or(engine::Vec2(0, 0));
    clickMode_ = ClickMode::Rect;
    // arg2 is the centre: size {200, 100} at {600, 400} gives a rectangle from (500, 350) to (700,
    // 450), in touchNode_'s coordinates.
    clickRect_ = engine::Rect(centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y);
    if (!row.get("arg3").isNil() && row.get("arg3").truthy()) {
        hand_ = uieasy::showHandAni(touchNode_.get());
        aperture_ = uieasy::showApertureAni(touchNode_.get());
        for (const Ref<engine::Node>& n : {hand_, aperture_}) {
            if (!n) continue;
            n->setPosition(centre.x, centre.y);
            n->setVisible(false);
            engine::performWithDelay(
                *n, [node = n.get()] { node->setVisible(true); }, kHandDelay);
        }
    }
}

void StoryManager::ensureListener() {
    if (takeListener_) return;
    auto& dispatcher = engine::Director::instance().getTouchDispatcher();
    // Touches the runner takes, swallowed: every one under mode 0, those outside the rectangle.
    takeListener_ = engine::TouchListener::create();
    takeListener_->setSwallowTouches(engine::Swallow::Yes);
    takeListener_->setHitArea(engine::HitArea::Anywhere);
    takeListener_->onTouchBegan = [this](engine::Touch& t) {
        // A refused touch travels on, which keeps the skip button usable while everything else is
        // blocked.
        if (clickMode_ == ClickMode::Pass || onSkipButton(t.location)) return false;
        if (clickMode_ == ClickMode::Rect) {
            if (clickRect_.containsPoint(touchNode_->convertToNodeSpace(t.location))) return false;
            uieasy::showTip(langtool::getStr(Value(kGuideClickTip)), uieasy::Dedup::Yes);
        }
        return true;
    };
    takeListener_->onTouchEnded = [this](engine::Touch&) { onTouchReleased(); };
    // Touches inside the rectangle go on to the widgets below; one released there ends the row
    // as well.
    insideListener_ = engine::TouchListener::create();
    insideListener_->setSwallowTouches(engine::Swallow::No);
    insideListener_->setHitArea(engine::HitArea::Anywhere);
    insideListener_->onTouchBegan = [this](engine::Touch& t) {
        return clickMode_ == ClickMode::Rect &&
               clickRect_.containsPoint(touchNode_->convertToNodeSpace(t.location));
    };
    insideListener_->onTouchEnded = [this](engine::Touch& t) {
        // The release is tested again: a finger that slides out of the rectangle does not end the
        // row.
        if (clickMode_ == ClickMode::Rect &&
            clickRect_.containsPoint(touchNode_->convertToNodeSpace(t.location)))
            onTouchReleased();
    };
    dispatcher.addListener(takeListener_, *touchNode_);
    dispatcher.addListener(insideListener_, *touchNode_);
}

bool StoryManager::onSkipButton(engine::Vec2 world) const {
    auto* button = dynamic_cast<engine::Widget*>(host_.storyButton());
    return button && button->isVisible() && button->hitTest(world);
}

void StoryManager::onTouchReleased() {
    clearHand();
    done();
}

void StoryManager::clearHand() {
    for (Ref<engine::Node>* n : {&hand_, &aperture_}) {
        if (*n) (*n)->removeFromParent();
        n->reset();
    }
}

void StoryManager::setBattleSpeed(const Value& row) {
    if (row.get("arg1").isNumber())
        engine::Director::instance().setTimeScale(row.get("arg1").asNumber());
    done();
}

void StoryManager::playTalk(const Value& row) {
    const Value talk = row.get("arg1");
    if (talk.isNil()) {
        done();
        return;
    }
    // The dialogue ends the row through its callback. onSkip closes it with RunCallback::No, so
    // that this done() does not report a row during the skip.
    uieasy::startJuqing(talk, alive([](StoryManager& s) { s.done(); }));
}

void StoryManager::changeMap(const Value& row) {
    host_.resetMap(row.get("arg1"));
    done();
}

void StoryManager::screenShake(const Value& row) {
    uieasy::screenShake(static_cast<int>(whole(row.get("arg1"), 1)), &host_.storyParent());
    done();
}

void StoryManager::playMusic(const Value& row) {
    // Ends the row first, so a fade runs on through onUpdate beside the rows that follow.
    done();
    if (isOne(row.get("arg1"))) {
        uieasy::setMusicVolume(1);
        const Value name = row.get("arg2");
        if (name.isString()) uieasy::playMusic(std::string(kMusicFolder).append(name.asString()));
        return;
    }
    const double start = engine::AudioEngine::instance().getMusicVolume();
    // Shared because onUpdate calls a fresh copy of the function in each frame; a counter captured
    // by value would start over at kMusicFadeSeconds. The volume falls linearly: from 0.8, half
    // the time leaves 0.4.
    auto remaining = std::make_shared<double>(kMusicFadeSeconds);
    setUpdate([start, remaining](double dt) {
        *remaining = std::max(0.0, *remaining - dt);
        uieasy::setMusicVolume(start * *remaining / kMusicFadeSeconds);
        return *remaining <= 0;
    });
}

engine::LayerColor& StoryManager::ensureBlack() {
    // Made on first need and then kept, hidden or shown, under touchNode_, so it leaves the screen
    // with that node.
    if (!black_) {
        black_ = engine::LayerColor::create(engine::Color4B{0, 0, 0, 255}, gDisplay.newFrameSize);
        black_->setName(std::string(kBlackName));
        black_->setPosition(gDisplay.screenOriginRef.x, gDisplay.screenOriginRef.y);
        touchNode_->addChild(black_, kBlackLayerZ);
    }
    return *black_;
}

void StoryManager::black(const Value& row) {
    const Value arg = row.get("arg1");
    const bool hide = arg.isNumber() && arg.asNumber() == 0;
    if (hide) {
        if (black_) black_->setVisible(false);
    } else {
        ensureBlack().setVisible(true);
    }
    done();
}

void StoryManager::blackWords(const Value& row) {
    engine::LayerColor& layer = ensureBlack();
    layer.setVisible(true);
    const double size = number(row.get("arg5"), ui::FONT_SIZE);
    Ref<engine::Label> words =
        engine::Label::createWithSystemFont(langtool::getStr(row.get("arg1")), ui::FONT_PATH, size);
    words->setName("lab_black_words");
    const engine::Vec2 centre = layer.convertToNodeSpace(
        touchNode_->convertToWorldSpace({gDisplay.designCx, gDisplay.designCy}));
    words->setPosition(centre.x, centre.y);
    words->setOpacity(0);
    layer.addChild(words);
    using namespace engine::actions;
    // The row ends when the words have faded, after 1 + 1 + 1 seconds by default; the black layer
    // stays visible until another row hides it. The label removes itself last, after done() has
    // been called.
    words->runAction(sequence({fadeIn(number(row.get("arg2"), kDefaultWordSeconds)),
                               delay(number(row.get("arg3"), kDefaultWordSeconds)),
                               fadeOut(number(row.get("arg4"), kDefaultWordSeconds)),
                               call(alive([](StoryManager& s) { s.done(); })), removeSelf()}));
}

void StoryManager::screenPlayAni(const Value& row) {
    const Value file = row.get("arg1");
    std::optional<std::string> name =
        file.isString() ? config::serverPicture(file.asString()) : std::nullopt;
    const bool wait = isOne(row.get("arg4"));
    if (!name || name->empty()) {
        // A refused name or a failed file still ends the row, so the story does not stop on it.
        logf(LogLevel::Warn, kTag, "screenPlayAni: refused skeleton {}", file.describe());
        done();
        return;
    }
    Ref<engine::SkeletonAnimation> ani =
        engine::SkeletonAnimation::createWithFile(std::string(kSpinePath) + *name);
    if (!ani) {
        done();
        return;
    }
    const engine::Vec2 offset = pairOf(row.get("arg3")).value_or(engine::Vec2(0, 0));
    ani->setName("storyScreenAni");
    ani->setPosition(gDisplay.designCx + offset.x, gDisplay.designCy + offset.y);
    touchNode_->addChild(ani, kScreenAniZ);
    const Value action = row.get("arg2");
    ani->setAnimation(0, action.isString() ? action.asString() : kDefaultScreenAni, false);
    std::function<void()> finish = wait ? alive([](StoryManager& s) { s.done(); }) : nullptr;
    ani->setCompleteListener([node = ani.get(), finish](engine::TrackEntry&) mutable {
        // exchange empties finish, so done() is called for the first completion alone. The node is
        // removed by a delayed call, not inside its own listener, where that could destroy the
        // object still calling it.
        if (finish) std::exchange(finish, nullptr)();
        engine::performWithDelay(
            *node, [node] { node->removeFromParent(); }, 0);
    });
    if (!wait) done();
}

void StoryManager::delRoles(const Value& row) {
    const int64_t side = whole(row.get("arg2"), kOwnSide);
    for (int64_t id : idsOf(row.get("arg1")))
        operate(battle::BattleOperate["delCard"], {Value(id), Value(side)});
    done();
}

void StoryManager::toNextStory(const Value& row) {
    // advance() adds one, so an arg1 of 12 makes row 13 the next to run.
    if (row.get("arg1").isNumber()) current_ = whole(row.get("arg1"), current_);
    done();
}

void StoryManager::rolesStartFight(const Value& row) {
    for (int64_t id : idsOf(row.get("arg1")))
        operate(battle::BattleOperate["objInFightCtrl"],
                {Value(id), Value(isOne(row.get("arg2")))});
    done();
}

void StoryManager::showRolePanel(const Value&) {
    // This step pauses the battle and does not resume it; a battlePauseAndResume row can. The
    // callback also lifts roleNameBlock_, without which a skipped story could not move on.
    host_.battlePause();
    if (black_) black_->setVisible(false);
    host_.showRolePanel(alive([](StoryManager& s) {
        s.roleNameBlock_ = false;
        s.done();
    }));
}

void StoryManager::battlePauseAndResume(const Value& row) {
    if (isOne(row.get("arg1"))) {
        host_.battlePause();
    } else {
        host_.battleResume();
    }
    done();
}

void StoryManager::toCity(const Value&) {
    host_.storyToCity();
    done();
}

// --- The skip button ------------------------------------------------------------------------

void StoryManager::onSkip() {
    // Freezes the script first, then runs the skip row after kSkipDelay. roleNameBlock_ makes
    // advance() refuse, noStateCheck_ ends the state answers and dropping the condition ends the
    // current wait, so in between no row can start.
    if (!skipRow_) return;
    if (engine::Node* button = host_.storyButton()) button->setVisible(false);
    host_.battlePause();
    noStateCheck_ = true;
    condition_ = nullptr;
    roleNameBlock_ = true;
    // The scripted part is over: touches reach the role creation and whatever follows.
    clickMode_ = ClickMode::Pass;
    clearHand();
    if (StoryDialogue* dialogue = storyDialogue(StoryDialogueUse::Find))
        dialogue->talkOver(KeepShown::No, RunCallback::No);
    // Updates go on during the delay, and a late callback may have left goOn_ or a condition set,
    // so both are cleared again. The row is run directly, as advance() is blocked and would add
    // one: skipRow_ 20 runs row 20, not 21.
    engine::performWithDelay(host_.storyParent(), alive([](StoryManager& s) {
                                 s.host_.battlePause();
                                 s.noStateCheck_ = true;
                                 s.condition_ = nullptr;
                                 s.goOn_ = false;
                                 s.current_ = *s.skipRow_;
                                 s.runRow(s.current_);
                             }),
                             kSkipDelay);
}

}  // namespace battleview
