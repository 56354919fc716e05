/*
 * Fills the main city scene with life: walkers on random paths, characters that repeat a scripted
 * list of steps, their speech bubbles, drifting clouds and trees that move in the wind. The
 * manager reads the config tables and sprite frames first, then asyncLoadEffects() creates the
 * spines and adds the characters one after another. Each character drives itself through chains of
 * engine actions and asks the manager for its frames; a walker at the end of its path has itself
 * removed and replaced. Two things act on them from outside: onUpdate() handles depth, wind, debug
 * displays and pausing under other screens, and a repeating action on the animation layer moves
 * the bubbles. Characters created while `held_` is set stay paused until the device clock has
 * moved on from the manager's construction.
 */
#include "views/city/city_effect_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/game_ui.h"
#include "base/clock.h"
#include "base/format.h"
#include "base/log.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/ui/text.h"
#include "mvc/view_base.h"
#include "settings/display.h"
#include "uieasy/card_spine_easy.h"
#include "utils/foo/math.h"
#include "utils/langtool.h"
#include "utils_ui/ui/nodetool.h"
#include "utils_ui/ui/spritetool.h"

namespace {

namespace act = engine::actions;

constexpr std::string_view kTag = "[city_effect]";
constexpr std::string_view kBubbleImage = "3_lingsansucai_yq/lihui_duihuakuang_2.astc";
constexpr std::string_view kTouchAreaImage = "task_yq/renwu_diban.astc";
constexpr std::string_view kEffectsFile = "main_cloud";
constexpr double kBubbleTextSize = 22;
constexpr double kBubbleTextRaise = 9;
constexpr double kBubbleTextWidth = 210;
constexpr double kBubbleFlipShift = 130;
constexpr engine::Size kTapArea{30, 70};
constexpr engine::Size kZOrderBox{80, 100};
constexpr double kZOrderTextSize = 40;
constexpr engine::Size kTouchAreaBox{30, 150};
constexpr int kTouchAreaOpacity = 150;
constexpr double kDepthBase = 528;
constexpr double kDepthSpan = 552;
constexpr double kScaleBase = 0.38;
constexpr double kScaleSpan = 0.35;
// Tags of the character's own actions.
constexpr int kFrameActionTag = 15;
// Carried by the follower action on the animation layer, so that a restart can find and stop the
// earlier one.
constexpr int kBubbleFollowTag = 20;

double number(const Value& v, double fallback) {
    return v.isNumber() ? v.asNumber() : fallback;
}

}  // namespace

// --- Toggles -------------------------------------------------------------------------------------

CityTestManager::CityTestManager()
    : toggles_{{"NPCTouchArea", false},   {"NPCZOrder", false}, {"buildingEff", true},
               {"buildingEffOpen", true}, {"moveNPC", true},    {"scriptNPC", true},
               {"windEff", true}} {}

// An empty key gives a new table with all toggles, so changing that table does not change the
// manager; an unknown key gives nil.
Value CityTestManager::getConfig(std::string_view key) const {
    if (key.empty()) {
        Value all = makeTable();
        for (const auto& [k, v] : toggles_)
            all.set(k, v);
        return all;
    }
    auto it = toggles_.find(key);
    return it == toggles_.end() ? Value() : Value(it->second);
}

bool CityTestManager::on(std::string_view key) const {
    auto it = toggles_.find(key);
    return it != toggles_.end() && it->second;
}

// An unknown key is ignored and not added, so the set of toggles stays the one built in the
// constructor.
void CityTestManager::flip(std::string_view key) {
    auto it = toggles_.find(key);
    if (it != toggles_.end()) it->second = !it->second;
}

// --- Characters ----------------------------------------------------------------------------------

std::string NPC::getActionName(engine::Vec2 offset, bool standing) {
    // The longer axis decides and a tie counts as horizontal: (3, -5) gives "down", (4, 4) gives
    // "right". A zero offset also gives "right".
    std::string name;
    if (std::abs(offset.y) > std::abs(offset.x))
        name = offset.y > 0 ? "up" : "down";
    else
        name = offset.x < 0 ? "left" : "right";
    return standing ? "stand_" + name : name;
}

// Checks everything the constructor and the action chains rely on, so characters should be made
// here and not with makeRef directly. Any failed check is logged and gives an empty Ref, which the
// callers treat as "no character".
Ref<NPC> NPC::create(CityEffectManager& manager, Type type, std::string name, int confIndex,
                     Value conf) {
    // A script needs at least one entry in `conf`, because beginAction() reads the first and
    // runStep() and nextStep() take the table's length without a check.
    const bool noSteps = type == Type::Script &&
                         (!conf.get("conf").isTable() || conf.get("conf").asTable().length() == 0);
    if (name.empty() || !conf.isTable() || !manager.hasFigure(name) || noSteps) {
        logf(LogLevel::Error, kTag, "[error]npcName isn't exist {}", name);
        return {};
    }
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::instance();
    // The constructor builds its sprite from the default frame, and the figure's first frame shows
    // that its own images were found. Both depend on the sheet that the manager loads in its
    // constructor.
    if (!cache.hasSpriteFrame(CityEffectManager::kDefaultFrame) || !manager.firstFrame(name)) {
        logf(LogLevel::Error, kTag, "[error]we have not own {} spine res", name);
        return {};
    }
    return makeRef<NPC>(manager, type, std::move(name), confIndex, std::move(conf));
}

NPC::NPC(CityEffectManager& manager, Type type, std::string name, int confIndex, Value conf)
    : manager_(&manager),
      type_(type),
      name_(std::move(name)),
      confIndex_(confIndex),
      conf_(std::move(conf)) {
    setName(name_);
    // Anchored at the bottom centre, so the position is the point where the figure stands, and its
    // y can serve as depth.
    setAnchorPoint({0.5, 0});
    setCascadeOpacity(engine::Cascade::On);
    Ref<engine::Sprite> sprite =
        engine::Sprite::createWithSpriteFrameName(CityEffectManager::kDefaultFrame);
    sprite->setAnchorPoint({0.5, 0});
    sprite->setName("sp_npc");
    // The configured scale goes on the sprite and not on this node, because setScaleAndZorder()
    // overwrites the node's scale at each visible update. The two multiply: a sprite at 0.8 on a
    // node at 0.5 is drawn at 0.4.
    const double scale = number(conf_.get("scale"), 1);
    sprite->setScale(type_ == Type::Move ? kMoveScale * scale : scale);
    sprite_ = sprite.get();
    addChild(sprite);
    if (conf_.get("dialog").isTable()) buildDialog();
}

// Config points are 1-based pairs {x, y}; a missing coordinate counts as 0 before the shift into
// scene coordinates.
engine::Vec2 NPC::pointOf(const Value& pos) const {
    return CityEffectManager::shifted(
        {number(pos.get(int64_t{1}), 0), number(pos.get(int64_t{2}), 0)});
}

// The bubble goes on the dialog layer while the tap area is a child of the character. The area
// therefore follows by itself, but the bubble has to be placed by showDialog() and the follower
// action, and removed separately in onClose(). Without a dialog layer only the tap area is made,
// and taps then do nothing.
void NPC::buildDialog() {
    const Value dialog = conf_.get("dialog");
    CityEffectManager* manager = manager_.get();
    engine::Node* layer = manager ? manager->dialogLayer() : nullptr;
    if (layer) {
        const bool flip = dialog.get("flip").truthy();
        const Value offset = dialog.get("offset");
        engine::Vec2 at{number(offset.get(int64_t{1}), 0), number(offset.get(int64_t{2}), 0)};
        // A flipped bubble is mirrored about its own anchor, so it is moved left to compensate: an
        // x offset of 20 becomes -110. The text is a sibling of the image and not its child, which
        // keeps it from being mirrored too.
        if (flip) at.x -= kBubbleFlipShift;
        dialog_ = makeRef<engine::Node>();
        dialog_->setName("dialog_" + name_);
        dialog_->setVisible(false);
        dialog_->setCascadeOpacity(engine::Cascade::On);
        Ref<engine::Node> image = spritetool::create(kBubbleImage);
        image->setName("img_bubble");
        image->setPosition(at);
        if (flip) image->setScaleX(-1);
        dialog_->addChild(image);
        Ref<engine::Text> text = engine::Text::create("", "", kBubbleTextSize);
        text->setName("lab_bubble");
        text->setTextColor({0, 0, 0, 255});
        text->setTextHorizontalAlignment(engine::TextHAlignment::Center);
        text->setTextAreaSize({kBubbleTextWidth, 0});
        text->setPosition({at.x, at.y + kBubbleTextRaise});
        dialogText_ = text.get();
        dialog_->addChild(text);
        layer->addChild(dialog_);
    }
    Ref<engine::Node> area = makeRef<engine::Node>();
    area->setName("panel_touch");
    area->setContentSize(kTapArea);
    area->setAnchorPoint({0.5, 0});
    addChild(area);
    nodetool::nodeOnClick(*area, [this](engine::Node&, engine::Touch&) { showDialog(); });
}

void NPC::showDialog() {
    if (!dialog_) return;
    const Value dialog = conf_.get("dialog");
    const Table* lines = dialog.get("txt").tablePtr();
    const int64_t count = lines ? lines->length() : 0;
    // Stops the hide sequence of an earlier tap. Otherwise it would fade the new line early and
    // set `taps_` back to 0 in the middle of a series.
    dialog_->stopAllActions();
    if (count == 0) {
        dialog_->setVisible(false);
        return;
    }
    ++taps_;
    const Value key = dialog.get("txt").get((taps_ - 1) % count + 1);
    if (dialogText_) dialogText_->setString(langtool::getStr(key));
    dialog_->setPosition(getPosition());
    // An earlier fade may have been cut off halfway, so the opacity has to be restored.
    dialog_->setOpacity(255);
    dialog_->setVisible(true);
    dialog_->runAction(act::sequence({act::delay(number(dialog.get("time"), kBubbleTime)),
                                      act::fadeOut(kBubbleFade), act::hide(),
                                      // The bubble lives on another layer than its character.
                                      act::call([self = WeakRef<NPC>(this)] {
                                          if (NPC* npc = self.get()) npc->taps_ = 0;
                                      })}));
}

// Starts a looping animation on the sprite. Asking for the one already running does not restart
// it, and its loop count goes on: if it has finished two loops, a new callback waiting for three
// fires after one more. A call without a callback leaves the earlier callback in place.
void NPC::play(const std::string& anim, LoopCallback callback) {
    CityEffectManager* manager = manager_.get();
    if (!sprite_ || anim.empty() || !manager) return;
    if (callback) callback_ = std::move(callback);
    const CityEffectManager::Frames* frames = manager->frames(name_, anim);
    if (!frames || frames->empty()) return;
    if (anim == anim_ && sprite_->getActionByTag(kFrameActionTag)) return;
    anim_ = anim;
    loops_ = 0;
    frameIndex_ = 0;
    playing_ = false;
    sprite_->stopAllActions();
    // Shows the first frame at once; the repeated action begins with a delay and would leave the
    // old image up for one frame time.
    tickFrame();
    Ref<engine::Action> ticks = act::repeatForever(
        act::sequence({act::delay(kFrameTime), act::call([this] { tickFrame(); })}));
    ticks->setTag(kFrameActionTag);
    sprite_->runAction(ticks);
}

// Shows one frame per call and notices the end of a loop on the call after the last frame. With
// four frames, calls 1 to 4 show indexes 0 to 3; call 5 counts the loop, runs the callback and
// shows index 0 again. `playing_` is false during the callback, which is how playStepAnimation()
// can tell that a loop has just ended.
void NPC::tickFrame() {
    CityEffectManager* manager = manager_.get();
    const CityEffectManager::Frames* frames = manager ? manager->frames(name_, anim_) : nullptr;
    if (!frames || frames->empty()) return;
    if (frameIndex_ >= static_cast<int>(frames->size())) {
        frameIndex_ = 0;
        ++loops_;
        playing_ = false;
        if (callback_) {
            // The callback may play another animation or clear itself.
            LoopCallback cb = callback_;
            // `anim_` is compared with this copy afterwards. If the callback started another
            // animation, play() has already shown its first frame, and going on would use the
            // frame list of the old one.
            const std::string anim = anim_;
            cb(anim, loops_);
            if (anim != anim_) return;
        }
    }
    if (frameIndex_ == 0) playing_ = true;
    // An empty entry leaves the previous image up but still takes its frame time.
    if (const Ref<engine::SpriteFrame>& frame = (*frames)[frameIndex_])
        sprite_->setSpriteFrame(frame);
    ++frameIndex_;
}

// The offset is relative to the position when the move starts. Without a duration the time follows
// from the distance: (30, 40) is 50 pixels, thus 50 times kDefaultSecondsPerPixel.
void NPC::move(engine::Vec2 offset, std::optional<double> duration, std::function<void()> done) {
    const double seconds =
        duration ? *duration : std::hypot(offset.x, offset.y) * kDefaultSecondsPerPixel;
    runAction(act::sequence({act::moveBy(seconds, offset), act::call([done = std::move(done)] {
                                 if (done) done();
                             })}));
}

void NPC::fadeIn(double duration, std::function<void()> done) {
    setOpacity(0);
    runAction(act::sequence({act::fadeIn(duration), act::call([done = std::move(done)] {
                                 if (done) done();
                             })}));
}

void NPC::fadeOut(double duration, std::function<void()> done) {
    runAction(act::sequence({act::fadeOut(duration), act::call([done = std::move(done)] {
                                 if (done) done();
                             })}));
}

// Puts the character at its start and sets off its chain of actions: legs along `pos` for a
// walker, steps of `conf` for a script. The callers add the node to the layer first.
void NPC::beginAction() {
    const Value points = type_ == Type::Move ? conf_.get("pos") : Value();
    if (type_ == Type::Move) {
        step_ = 0;
        // nextLeg() takes the length of `pos` without checking its type, so a walker with no
        // points must stop here.
        if (!points.isTable() || points.asTable().length() == 0) return;
        setPosition(pointOf(points.get(int64_t{1})));
        CityEffectManager::setScaleAndZorder(*this);
        setVisible(true);
        fadeIn(kFadeIn);
        play("stand_right");
        nextLeg();
        return;
    }
    step_ = 0;
    const Value first = conf_.get("conf").get(int64_t{1});
    const engine::Vec2 at = pointOf(first.get("pos"));
    setPosition(at);
    // A script's depth is set once, from `zOrder` or from its first point, and is not recomputed
    // as it walks, since onUpdate() rescales and reorders only the walkers.
    const Value z = conf_.get("zOrder");
    setLocalZOrder(z.isNumber() ? static_cast<int>(z.toInt())
                                : static_cast<int>(CityEffectManager::kDepthTop - at.y));
    setScale(1);
    setVisible(true);
    runStep(0);
}

// One leg is a pause, a walk to point `step_` + 1, a standing pose in the same direction, then a
// short delay before the next leg. The first leg leads to the point where beginAction() has
// already put the walker, so its offset is zero and it amounts to a pause. After the last point
// the walker fades out and leaves through removeAniNode().
void NPC::nextLeg() {
    const Value points = conf_.get("pos");
    const int count = static_cast<int>(points.asTable().length());
    if (step_ >= count) return;
    const engine::Vec2 to = pointOf(points.get(int64_t{step_ + 1}));
    const engine::Vec2 offset{to.x - getPositionX(), to.y - getPositionY()};
    const double seconds = std::hypot(offset.x, offset.y) * kWalkSecondsPerPixel;
    // The last argument differs by path and leg, so that they do not share one value: path 3 at
    // step 2 passes 302.
    const double pause = easymath::getRandomInRange(0, kLegPause, confIndex_ * 100 + step_);
    const std::string walking = getActionName(offset);
    runAction(act::sequence(
        {act::delay(pause), act::call([this, offset, seconds, walking] {
             // A leg of no length keeps the current pose instead of playing a walk on the spot.
             if (seconds > 0) play(walking);
             move(offset, seconds, [this, offset] {
                 ++step_;
                 const int total = static_cast<int>(conf_.get("pos").asTable().length());
                 play(getActionName(offset, true));
                 if (step_ < total) {
                     runAction(act::sequence(
                         {act::delay(kNextLegDelay), act::call([this] { nextLeg(); })}));
                     return;
                 }
                 fadeOut(kFadeOut, [this] {
                     // Asking for a close makes the manager start a replacement walker, which
                     // keeps their number up.
                     if (CityEffectManager* m = manager_.get()) m->removeAniNode(*this, true);
                 });
             });
         })}));
}

// `index` counts from 0 while the config table counts from 1. The step is kept in `currConf_`
// because its main animation may start only after the idle delay.
void NPC::runStep(int index) {
    step_ = index;
    const Value steps = conf_.get("conf");
    currConf_ = steps.get(int64_t{index + 1});
    setPosition(pointOf(currConf_.get("pos")));
    // A script with a single step has nowhere to go on to, so its animation loops without a
    // callback.
    if (steps.asTable().length() == 1) {
        play(std::string(currConf_.get("play_ani").isString() ? currConf_.get("play_ani").asString()
                                                              : ""));
        return;
    }
    // The idle phase needs both a positive time and an animation name; with either missing, the
    // step goes straight to its main animation.
    const double idle = number(currConf_.get("idle"), 0);
    const Value idleAni = currConf_.get("idle_ani");
    if (idle > 0 && idleAni.isString()) {
        play(std::string(idleAni.asString()));
        runAction(act::sequence({act::delay(idle), act::call([this] { playStepAnimation(); })}));
        return;
    }
    playStepAnimation();
}

// Plays the step's main animation until it has looped `play_times` times, then goes on to the next
// step. A missing count, zero or a negative one means one loop.
void NPC::playStepAnimation() {
    const Value ani = currConf_.get("play_ani");
    const std::string name = ani.isString() ? std::string(ani.asString()) : "";
    const int times = std::max<int>(1, static_cast<int>(number(currConf_.get("play_times"), 1)));
    const int step = step_;
    auto done = [this, name, times, step](const std::string& anim, int loops) {
        // A callback may still be stored when the script has moved on or another animation is
        // playing, so it counts only for its own step and its own animation.
        if (step != step_ || anim != name || loops < times) return;
        // Has to come before nextStep(), which may store the callback of the following step;
        // clearing afterwards would erase that one and the script would stop there.
        clearCallback();
        nextStep();
    };
    const CityEffectManager* manager = manager_.get();
    // play() cannot be used here: it would start nothing, and `done` waits for a name that no loop
    // would report.
    if (!manager || !manager->frames(name_, name)) {
        // No frames: the step still ends after one pass of whatever plays.
        callback_ = [this, step](const std::string&, int) {
            if (step != step_) return;
            clearCallback();
            nextStep();
        };
        return;
    }
    if (name == anim_ && loops_ >= times && !playing_) {
        nextStep();
        return;
    }
    play(name, done);
}

// After the last step the script returns to the first by a direct jump, without walking there.
void NPC::nextStep() {
    const Value steps = conf_.get("conf");
    const int count = static_cast<int>(steps.asTable().length());
    const int next = step_ + 1;
    if (next >= count) {
        runStep(0);
        return;
    }
    const Value to = steps.get(int64_t{next + 1});
    const engine::Vec2 target = pointOf(to.get("pos"));
    const engine::Vec2 offset{target.x - getPositionX(), target.y - getPositionY()};
    // The walking time belongs to the step being approached: going from entry 2 to entry 3 reads
    // `walk_time` of entry 3. That of entry 1 is never used. With no time or no distance,
    // runStep() places the character directly.
    const double seconds = number(to.get("walk_time"), 0);
    if (seconds <= 0 || (offset.x == 0 && offset.y == 0)) {
        runStep(next);
        return;
    }
    play(getActionName(offset));
    // runStep() sets the exact point on arrival, so rounding during the move does not add up over
    // the steps.
    move(offset, seconds, [this, next] { runStep(next); });
}

// Ends all that could still call back into this character. The frame ticks run on the sprite, so
// stopping this node's own actions is not enough, and the bubble on its separate layer would stay
// behind if it were not removed here.
void NPC::onClose() {
    stopAllActions();
    if (sprite_) sprite_->stopAllActions();
    callback_ = nullptr;
    if (dialog_) dialog_->removeFromParent();
    dialog_.reset();
    removeFromParent();
}

// Called at each visible update with the toggle's value, so it builds the label only when absent
// and removes it only when present.
void NPC::displayZOrder(bool on) {
    engine::Node* box = getChildByName("node_show_z_order");
    if (!on) {
        if (box) box->removeFromParent();
        return;
    }
    if (!box) {
        Ref<engine::Node> node = makeRef<engine::Node>();
        node->setName("node_show_z_order");
        Ref<engine::Node> image = spritetool::create(kBubbleImage);
        const engine::Size size = image->getContentSize();
        // Fits the image to the box and avoids a division by zero for an image without a size: 160
        // x 200 gives the factors 0.5 and 0.5.
        if (size.width > 0 && size.height > 0)
            image->setScale(kZOrderBox.width / size.width, kZOrderBox.height / size.height);
        node->addChild(image);
        Ref<engine::Text> label = engine::Text::create("", "", kZOrderTextSize);
        label->setName("lab_z_order");
        label->setTextColor({0, 0, 0, 255});
        node->addChild(label);
        addChild(node);
    }
    updateZOrderLabel();
}

void NPC::updateZOrderLabel() {
    engine::Node* box = getChildByName("node_show_z_order");
    if (!box) return;
    if (auto* label = dynamic_cast<engine::Text*>(box->getChildByName("lab_z_order")))
        label->setString(std::to_string(getLocalZOrder()));
}

void NPC::displayTouchArea(bool on) {
    engine::Node* area = getChildByName("img_touch_area");
    if (!on) {
        if (area) area->removeFromParent();
        return;
    }
    if (area) return;
    Ref<engine::Node> image = spritetool::create(kTouchAreaImage);
    image->setName("img_touch_area");
    image->setAnchorPoint({0.5, 0});
    const engine::Size size = image->getContentSize();
    if (size.width > 0 && size.height > 0)
        image->setScale(kTouchAreaBox.width / size.width, kTouchAreaBox.height / size.height);
    image->setOpacity(kTouchAreaOpacity);
    addChild(image);
}

// --- The manager -------------------------------------------------------------------------------

const std::vector<std::string>& CityEffectManager::walkerNames() {
    static const std::vector<std::string> names = {"NPC_1", "NPC_2", "NPC_3", "NPC_4",
                                                   "NPC_1", "NPC_2", "NPC_3", "NPC_4",
                                                   "NPC_1", "NPC_2", "NPC_3", "NPC_4"};
    return names;
}

// The toggles are kept by address and read in onUpdate() without a check, so they must outlive
// this manager. The scene layers are held weakly; where one is missing, the functions that need it
// do nothing.
CityEffectManager::CityEffectManager(ViewBase& view, const CityTestManager& test)
    : view_(view.weakSelf()), test_(&test), createdAt_(clocks::deviceTime()) {
    engine::Node* root = view.getResourceNode();
    engine::Node* scene = root ? root->getChildByName("sc_bg") : nullptr;
    if (scene) {
        animLayer_ = WeakRef<engine::Node>(scene->getChildByName("node_anim"));
        dialogLayer_ = WeakRef<engine::Node>(scene->getChildByName("node_dialog"));
        clouds_ = WeakRef<engine::Node>(scene->getChildByName("node_clouds"));
        trees_ = WeakRef<engine::Node>(scene->getChildByName("node_trees"));
    }
    const Value paths = tsv::data("npc_config_type1");
    const Value rows = tsv::data("npc_config_type2");
    // An empty table stands in for a missing config, because later code takes the length of both
    // without checking.
    paths_ = paths.isTable() ? paths : makeTable();
    npcConfs_ = rows.isTable() ? rows : makeTable();
    if (engine::Node* layer = animLayer_.get())
        for (const Ref<engine::Node>& decor : layer->getChildren())
            decor->setLocalZOrder(
                static_cast<int>(gDisplay.newFrameSize.height - decor->getPositionY()));

    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::instance();
    cache.addSpriteFramesWithFile(kSheet);
    if (const Table* figures = tsv::data("npc_frames").tablePtr())
        figures->forEach([&](const Value& figure, const Value& anims) {
            if (!figure.isString() || !anims.isTable()) return;
            auto& byAnim = animations_[std::string(figure.asString())];
            anims.asTable().forEach([&](const Value& anim, const Value& list) {
                if (!anim.isString() || !list.isTable()) return;
                Frames& frames = byAnim[std::string(anim.asString())];
                list.asTable().forEachIndex([&](int64_t, const Value& name) {
                    // A blank name still adds an empty entry, so the animation keeps its number of
                    // frames and its timing.
                    frames.push_back(name.isString() && !name.asString().empty()
                                         ? cache.getSpriteFrameByName(name.asString())
                                         : Ref<engine::SpriteFrame>());
                });
            });
        });
}

CityEffectManager::~CityEffectManager() = default;

// Walking and delays run on the character, the frame ticks on its sprite, so both nodes are paused
// and resumed together.
void CityEffectManager::hold(NPC& npc, bool on) {
    for (engine::Node* n :
         {static_cast<engine::Node*>(&npc), static_cast<engine::Node*>(npc.sprite())}) {
        if (!n) continue;
        if (on)
            n->pause();
        else
            n->resume();
    }
}

// Lets the held characters start once the device time differs from the one noted at construction.
// It runs from the follower action and does its work once.
void CityEffectManager::releaseOnceTheClockMoves() {
    if (!held_ || clocks::deviceTime() == createdAt_) return;
    held_ = false;
    const bool covered = coveredByScreen();
    for (const Ref<NPC>& npc : moveNPC_)
        hold(*npc, false);
    for (const Ref<NPC>& npc : scriptNPC_) {
        hold(*npc, false);
        // Resuming also wakes scripts that should rest under a covering screen, and onUpdate()
        // acts only when the stack size changes, so they are paused again here.
        if (covered) npc->pause();
    }
}

// Null means that the figure or animation is unknown; a known animation with no frames gives an
// empty list. Callers that show frames check for both.
const CityEffectManager::Frames* CityEffectManager::frames(const std::string& figure,
                                                           const std::string& anim) const {
    auto f = animations_.find(figure);
    if (f == animations_.end()) return nullptr;
    auto a = f->second.find(anim);
    return a == f->second.end() ? nullptr : &a->second;
}

const engine::SpriteFrame* CityEffectManager::firstFrame(const std::string& figure) const {
    auto f = animations_.find(figure);
    if (f == animations_.end() || f->second.empty()) return nullptr;
    const Frames& first = f->second.begin()->second;
    return first.empty() ? nullptr : first.front().get();
}

engine::SkeletonAnimation* CityEffectManager::tree() const {
    engine::Node* trees = trees_.get();
    return trees ? dynamic_cast<engine::SkeletonAnimation*>(trees->getChildByName("spine_trees"))
                 : nullptr;
}

bool CityEffectManager::coveredByScreen() const {
    return gGameUI && gGameUI->getUIStackTopIdx() > 0;
}

// Depth grows as y falls, and the scale follows linearly from the depth: z 528 gives 0.38, z 804
// gives 0.555 and z 1080 gives 0.73. An explicit `zOrder` wins over `y`, and `y` over the node's
// own position. The scale is not clamped outside that range.
void CityEffectManager::setScaleAndZorder(engine::Node& node, std::optional<double> y,
                                          std::optional<int> zOrder) {
    const int z = zOrder ? *zOrder : static_cast<int>(kDepthTop - (y ? *y : node.getPositionY()));
    node.setLocalZOrder(z);
    node.setScale(kScaleBase + kScaleSpan * (z - kDepthBase) / kDepthSpan);
}

// Calling it again replaces the two spines and the follower action, since the old ones are removed
// by name and tag. The characters are created in a coroutine of the view, spread over several
// frames; without the view neither they nor the follower are started.
void CityEffectManager::asyncLoadEffects() {
    const std::string path = formatText(ui::SPINE_MAIN_PATH, kEffectsFile, kEffectsFile);
    if (engine::Node* clouds = clouds_.get()) {
        clouds->removeChildByName("spine_clouds");
        uieasy::SpineParams params;
        params.anim = "yun";
        params.loop = true;
        if (Ref<engine::SkeletonAnimation> spine = uieasy::createCommonSpine(path, params)) {
            spine->setName("spine_clouds");
            clouds->addChild(spine);
        }
    }
    if (engine::Node* trees = trees_.get()) {
        trees->removeChildByName("spine_trees");
        uieasy::SpineParams params;
        params.anim = "shu_01";
        params.loop = false;
        if (Ref<engine::SkeletonAnimation> spine = uieasy::createCommonSpine(path, params)) {
            spine->setName("spine_trees");
            WeakRef<CityEffectManager> self(this);
            // The tree animation runs once; its end draws a random countdown, and onUpdate() plays
            // it again when that reaches 0. Other animations on the same spine do not set the
            // countdown.
            spine->setCompleteListener([self](engine::TrackEntry& entry) {
                CityEffectManager* m = self.get();
                if (!m || entry.getAnimationName() != "shu_01") return;
                m->windCDTime_ = static_cast<int>(
                    easymath::getIntRandomInRange(kWindMin, kWindMax + 1, kWindMin));
            });
            trees->addChild(spine);
        }
    }
    Ref<ViewBase> view = view_.lock();
    if (!view) return;
    const int rows = static_cast<int>(npcConfs_.asTable().length());
    WeakRef<CityEffectManager> self(this);
    view->asyncFor(
        [self, rows]() -> engine::Task {
            {
                CityEffectManager* m = self.get();
                if (!m) co_return;
                std::vector<std::string> candidates = m->walkerCandidates();
                for (int i = 1; i <= kWalkersAsked && !candidates.empty(); ++i) {
                    // The manager may be gone after a yield, so the pointer is fetched again from
                    // the weak reference on each round and not carried across the wait.
                    m = self.get();
                    if (!m) co_return;
                    bool usedUp = false;
                    Ref<NPC> walker = m->createWalker(i, candidates, usedUp);
                    // Waits only after a character was really made; a failed try costs no frame.
                    if (walker) co_await ViewBase::asyncYeild();
                }
            }
            for (int row = 1; row <= rows; ++row) {
                CityEffectManager* m = self.get();
                if (!m) co_return;
                if (m->createScriptNPC(row)) co_await ViewBase::asyncYeild();
            }
        },
        {}, kWalkersAsked + rows);
    startBubbleFollower();
}

// Keeps each bubble above its character although they are on different layers. The action belongs
// to the scene layer, which can outlive the manager, hence the weak reference.
void CityEffectManager::startBubbleFollower() {
    engine::Node* layer = animLayer_.get();
    if (!layer) return;
    layer->stopActionsByTag(kBubbleFollowTag);
    WeakRef<CityEffectManager> self(this);
    Ref<engine::Action> follow = act::repeatForever(
        act::sequence({act::delay(kBubbleFollow), act::call([self] {
                           CityEffectManager* m = self.get();
                           if (!m) return;
                           // Comes before the check for a covering screen, so that held characters
                           // are released even while the city is hidden.
                           m->releaseOnceTheClockMoves();
                           if (m->coveredByScreen()) return;
                           for (const auto* list : {&m->moveNPC_, &m->scriptNPC_})
                               for (const Ref<NPC>& npc : *list)
                                   if (engine::Node* bubble = npc->dialogNode())
                                       bubble->setPosition(npc->getPosition());
                       })}));
    follow->setTag(kBubbleFollowTag);
    layer->runAction(follow);
}

// Drops every entry of a figure that is already on the layer: with one NPC_1 walking, all three of
// its entries go and nine names remain.
std::vector<std::string> CityEffectManager::walkerCandidates() const {
    std::vector<std::string> out;
    engine::Node* layer = animLayer_.get();
    for (const std::string& name : walkerNames())
        if (!layer || !layer->getChildByName(name)) out.push_back(name);
    return out;
}

// Picks a path that no current walker uses, or nothing when all are taken. With paths 2, 5 and 7
// free, a draw of 2 gives path 5.
std::optional<int> CityEffectManager::getStartPos(int64_t salt) const {
    std::vector<int> free;
    const int count = static_cast<int>(paths_.asTable().length());
    for (int i = 1; i <= count; ++i) {
        const bool used = std::any_of(moveNPC_.begin(), moveNPC_.end(),
                                      [&](const Ref<NPC>& w) { return w->confIndex() == i; });
        if (!used) free.push_back(i);
    }
    if (free.empty()) return std::nullopt;
    const int64_t pick =
        easymath::getIntRandomInRange(1, static_cast<double>(free.size()) + 1, salt);
    // The clamp keeps the index valid even if the draw returns its upper bound: with three free
    // paths, 4 becomes 3 and the last one is taken.
    return free[static_cast<size_t>(
        std::clamp<int64_t>(pick, 1, static_cast<int64_t>(free.size())) - 1)];
}

// The drawn name leaves `candidates` even when no walker comes of it, and `usedUp` reports that.
// The loops of the callers rely on this: no name is tried twice. An empty list leaves `usedUp`
// false.
Ref<NPC> CityEffectManager::createWalker(int64_t salt, std::vector<std::string>& candidates,
                                         bool& usedUp) {
    usedUp = false;
    if (candidates.empty()) return {};
    const int64_t pick =
        easymath::getIntRandomInRange(1, static_cast<double>(candidates.size()) + 1, salt);
    const size_t at = static_cast<size_t>(
        std::clamp<int64_t>(pick, 1, static_cast<int64_t>(candidates.size())) - 1);
    const std::string name = candidates[at];
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(at));
    usedUp = true;
    const std::optional<int> path = getStartPos(salt);
    engine::Node* layer = animLayer_.get();
    if (!path || !layer) return {};
    Ref<NPC> walker = NPC::create(*this, NPC::Type::Move, name, *path, paths_.get(int64_t{*path}));
    if (!walker) return {};
    // Being in this list is what marks the path as taken for getStartPos().
    moveNPC_.push_back(walker);
    layer->addChild(walker);
    walker->beginAction();
    if (held_) hold(*walker, true);
    return walker;
}

void CityEffectManager::createMoveNPC(int count) {
    std::vector<std::string> candidates = walkerCandidates();
    for (int i = 1; i <= count && !candidates.empty(); ++i) {
        bool usedUp = false;
        createWalker(i, candidates, usedUp);
    }
}

Ref<NPC> CityEffectManager::createScriptNPC(int row) {
    engine::Node* layer = animLayer_.get();
    const Value conf = npcConfs_.get(int64_t{row});
    const Value name = conf.get("npc");
    if (!layer) return {};
    Ref<NPC> npc =
        NPC::create(*this, NPC::Type::Script,
                    name.isString() ? std::string(name.asString()) : std::string(), row, conf);
    if (!npc) return {};
    scriptNPC_.push_back(npc);
    layer->addChild(npc);
    npc->beginAction();
    if (held_) hold(*npc, true);
    // onUpdate() pauses scripts only when the stack size changes, so one created under an open
    // screen has to be paused here.
    if (coveredByScreen()) npc->pause();
    return npc;
}

void CityEffectManager::removeAniNode(NPC& npc, bool close) {
    // The lists and the layer may hold the last references, so this one keeps the character alive
    // until onClose() has finished.
    const Ref<NPC> keep(&npc);
    std::erase_if(moveNPC_, [&](const Ref<NPC>& w) { return w.get() == &npc; });
    std::erase_if(scriptNPC_, [&](const Ref<NPC>& w) { return w.get() == &npc; });
    // The closing walker's figure still counts as present.
    if (close && npc.npcType() == NPC::Type::Move) createMoveNPC(1);
    npc.onClose();
}

// Takes the number of screens above the city; at 0 the city is visible. Scripts are paused or
// resumed only when that number differs from the previous call, so the first call changes none.
// All that follows the visibility check, the wind countdown included, stands still while the city
// is covered.
void CityEffectManager::onUpdate(int stackSize) {
    currStack_ = stackSize;
    const bool visible = stackSize == 0;
    if (lastStack_ && *lastStack_ != currStack_)
        for (const Ref<NPC>& npc : scriptNPC_) {
            // Held characters are left alone here; releaseOnceTheClockMoves() wakes them later.
            if (visible && !held_)
                npc->resume();
            else if (!visible)
                npc->pause();
        }
    lastStack_ = currStack_;
    if (!visible) return;
    // The countdown is in updates, not seconds: a value of 3 starts the wind on the third visible
    // update. At 0 it rests until the animation ends and a new value is drawn.
    if (windCDTime_ > 0 && --windCDTime_ == 0)
        if (engine::SkeletonAnimation* t = tree()) t->setAnimation(0, "shu_01", false);
    for (const Ref<NPC>& walker : moveNPC_)
        setScaleAndZorder(*walker);
    const bool zOrders = test_->on("NPCZOrder");
    const bool areas = test_->on("NPCTouchArea");
    for (const auto* list : {&moveNPC_, &scriptNPC_})
        for (const Ref<NPC>& npc : *list) {
            npc->updateZOrderLabel();
            npc->displayZOrder(zOrders);
            npc->displayTouchArea(areas);
        }
}
