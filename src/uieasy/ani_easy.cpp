/*
 * Builds each UI motion as a sequence of engine actions run on a node, and addAniEasy publishes
 * the functions under the module name ani_easy, turning loosely typed arguments into nodes, points
 * and callbacks on the way in. Shakes go through runShake and the bubble cycle through nextMemo;
 * each of the two has its own action tag, so a restart replaces just its own kind. Callbacks that
 * touch only the node running them hold a plain pointer, since the node owns the action. The
 * bubble cycle and the result popup reach across several nodes and therefore hold weak references
 * that are locked on use.
 */
#include "uieasy/ani_easy.h"

#include <cmath>
#include <memory>

#include "base/format.h"
#include "base/log.h"
#include "base/number.h"
#include "base/random.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/ui/image_view.h"
#include "settings/display.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/host.h"
#include "uieasy/member_args.h"
#include "uieasy/sound_easy.h"
#include "uieasy/widget_parts.h"
#include "utils/foo/math.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/spinetool.h"
#include "utils_ui/ui/widget.h"

namespace uieasy {

namespace {

using engine::Easing;
using engine::EasingKind;
using engine::Node;
using engine::Vec2;
namespace act = engine::actions;

constexpr std::string_view kAniModule = "ani_easy";
constexpr std::string_view kTag = "[uieasy]";

constexpr double k30 = 1.0 / 30;
constexpr double k15 = 1.0 / 15;
constexpr double k215 = 2.0 / 15;

// Positions are absolute, not offsets from the previous step, and each list ends on (0, 0). Preset
// 1 goes to x 2, then to x -1, then back to 0, taking 0.1 s in all. A new list should end at the
// origin too, or the final place in screenShake becomes a visible jump.
const std::vector<ShakeStep> kPresets[] = {
    {{k30, 2, 0}, {k30, -1, 0}, {k30, 0, 0}},
    {{k30, 4, 0}, {k30, 0, 0}, {k30, -3, 0}, {k30, 0, 0}},
    {{k15, 10, 0}, {k215, -10, 0}, {k15, 4, 0}, {k15, -3, 0}, {k15, 0, 0}},
    {{k30, 0, -5}, {k30, 0, 6}, {k30, 0, 0}, {k15, 0, -4}, {k30, 0, 3}, {k30, 0, 0}},
    {{k30, 0, -9},
     {k15, 0, 9},
     {k30, 0, 0},
     {k30, 0, -7},
     {k15, 0, 7},
     {k30, 0, 0},
     {k30, 0, -4},
     {k30, 0, 2},
     {k30, 0, 0}},
    {{k15, 0, -90},
     {k215, 0, 90},
     {k15, 0, 0},
     {k15, 0, -70},
     {k215, 0, 70},
     {k15, 0, 0},
     {k15, 0, -30},
     {k15, 0, 30},
     {k15, 0, 0},
     {k15, 0, -20},
     {k15, 0, 10},
     {k15, 0, 0}},
};

constexpr Vec2 kPubRest{568, 320};

constexpr std::string_view kHandImage = "3_lingsansucai_yq/yindao_shou.astc";
constexpr std::string_view kCircleSpine = "circle_newbie_guide";
constexpr std::string_view kResultSpine = "item_get";
constexpr std::string_view kResultAnim = "shengjijiemian";
constexpr std::string_view kResultEvent = "inskill";
constexpr std::string_view kChestAnim = "baoxiang_3";
constexpr std::string_view kChestEvent = "open";

// The combat-power count.
constexpr double kCountStep = 0.05;
// Equal to the holder's fade-in time in zongZhanLiAni, so the digits begin to change just as the
// holder is fully opaque. Change the two together.
constexpr double kCountWait = 0.5;
constexpr double kCountLinger = 1;

Ref<engine::FiniteTimeAction> eased(Ref<engine::ActionInterval> a, Easing e) {
    return act::ease(std::move(a), e);
}

// Runs the steps as the node's one shake: an earlier shake stops, other actions go on.
void runShake(Node& node, act::Parts steps) {
    // Two shakes running at once would both write the node's position. The tag is set before the
    // action starts so that the next call finds it here.
    node.stopActionsByTag(kShakeTag);
    Ref<engine::Action> shake = act::sequence(std::move(steps));
    shake->setTag(kShakeTag);
    node.runAction(shake);
}

// Gives null when the node does not implement the progress interface, which lets barProgressAni
// refuse it instead of failing.
engine::ProgressTarget* progressOf(Node& bar) {
    return dynamic_cast<engine::ProgressTarget*>(&bar);
}

// The presets as data: preset -> list of {duration, x, y}.
Value shakerSettingsRecord() {
    Value presets = makeTable();
    // Presets count from 1, as shakerSettings expects; its argument is not an index into kPresets.
    for (int preset = 1; preset <= static_cast<int>(std::size(kPresets)); ++preset) {
        Value steps = makeTable();
        for (const ShakeStep& step : shakerSettings(preset))
            steps.asTable().append(makeList({step.duration, step.x, step.y}));
        presets.asTable().append(steps);
    }
    return presets;
}

// {zOrder, oriPos, firstCb, finalCb}
BurstOptions burstOptions(const Value& record) {
    // Each field is optional: a missing position becomes the origin, and the two callbacks are
    // tested before they are called.
    BurstOptions o;
    o.zOrder = static_cast<int>(record.getNumber("zOrder", 0));
    o.oriPos = margs::point(record.get("oriPos")).value_or(Vec2{});
    o.firstCb = margs::callback(record.get("firstCb"));
    o.finalCb = margs::callback(record.get("finalCb"));
    return o;
}

// {scale, pos, process1, process2}
PopupWinOptions popupWinOptions(const Value& record) {
    PopupWinOptions o;
    // A missing scale has to become (1, 1); falling back to a zero vector as pos does would make
    // the effect invisible.
    o.scale = margs::point(record.get("scale")).value_or(Vec2{1, 1});
    o.pos = margs::point(record.get("pos")).value_or(Vec2{});
    o.process1 = margs::nodeCallback(record.get("process1"));
    o.process2 = margs::nodeCallback(record.get("process2"));
    return o;
}

}  // namespace

const std::vector<ShakeStep>& shakerSettings(int preset) {
    // The bound 6 has to match the number of lists in kPresets. With a seventh list and the old
    // bound, asking for preset 7 would still give preset 1, and shakerSettingsRecord would export
    // those steps for it.
    if (preset < 1 || preset > 6) preset = 1;
    return kPresets[preset - 1];
}

void screenShake(int preset, Node* node) {
    // The root view comes from a hook that may be unset, so the node can still be null after this
    // line.
    if (!node && host().rootView) node = host().rootView();
    if (!node) return;
    act::Parts steps;
    // Because moveTo is absolute, cutting off an earlier shake halfway leaves no lasting offset.
    // It also means a node that normally rests elsewhere ends up at the origin.
    for (const ShakeStep& s : shakerSettings(preset))
        steps.push_back(act::moveTo(s.duration, {s.x, s.y}));
    steps.push_back(act::place({0, 0}));
    runShake(*node, std::move(steps));
}

void shockScreenAni(Node* node, Vec2 b) {
    if (!node) return;
    // An interrupted jolt may have left the node off its place, and the moves below are relative,
    // so they need a known start.
    node->setPosition(b);
    // With b at the origin, x runs through 10, 0, 4, 1 and 1. The relative moves do not add up to
    // zero, so the closing place is what returns the node to exactly b.
    runShake(*node, {act::moveBy(k15, {b.x + 10, 0}), act::moveBy(k215, {b.x - 10, 0}),
                     act::moveBy(k15, {b.x + 4, 0}), act::moveBy(k15, {b.x - 3, 0}),
                     act::moveBy(k15, b), act::place(b)});
}

void shockScreenAniY(Node* node, Vec2 b) {
    if (!node) return;
    node->setPosition(b);
    act::Parts steps;
    // With b at the origin, y goes 10, 0, 7, 0, 3, 0: each pair cancels out. The six moves take
    // 0.18 s, and the settling move adds another 0.1 s.
    for (double d : {10.0, -10.0, 7.0, -7.0, 3.0, -3.0})
        steps.push_back(act::moveBy(0.03, {0, b.y + d}));
    steps.push_back(act::moveBy(0.1, b));
    steps.push_back(act::place(b));
    runShake(*node, std::move(steps));
}

void screenShakeInPub(Node* node, ShakeAxis axis, double delay, int times, double distance,
                      double step) {
    if (!node) return;
    // The rest position is set at once, before the delay, and again by the closing place, so
    // rounding in the relative moves cannot build up over repeated calls.
    node->setPosition(kPubRest);
    const Vec2 there = axis == ShakeAxis::Y ? Vec2{0, distance} : Vec2{distance, 0};
    act::Parts steps{act::delay(delay)};
    // Each round goes out and back, so the whole shake lasts delay + (2 * times + 1) * step. Three
    // rounds of 0.1 s without delay take 0.7 s. With times at zero or below, only the waiting and
    // the placing remain.
    for (int i = 0; i < times; ++i) {
        steps.push_back(act::moveBy(step, there));
        steps.push_back(act::moveBy(step, {-there.x, -there.y}));
    }
    steps.push_back(act::moveBy(step, {0, 0}));
    steps.push_back(act::place(kPubRest));
    runShake(*node, std::move(steps));
}

void delayAni(Node* node, double delay, std::function<void(Node&)> cb) {
    if (!node) return;
    // The action belongs to the node, so the plain pointer is still valid when the callback runs.
    // Nothing is tagged or stopped here, so several delays can be pending on one node.
    node->runAction(act::sequence({act::delay(delay), act::call([node, cb = std::move(cb)] {
                                       if (cb) cb(*node);
                                   })}));
}

engine::Action* RotateFadeAni(Node* node, double angle, int opacity, double period) {
    if (!node) return nullptr;
    // The two fades together last one period, the same as the turn, so rotation and opacity stay
    // in step on every repeat. With the default opacity of 255 a fully opaque node just turns.
    return node->runAction(act::repeatForever(act::spawn(
        {act::rotateBy(period, angle),
         act::sequence({act::fadeTo(period / 2, opacity), act::fadeTo(period / 2, 255)})})));
}

engine::Action* FadeInOut(Node* node, double period, int opacity) {
    if (!node) return nullptr;
    // The second half fades to 255, not to the opacity the node had before, so a half-transparent
    // node becomes opaque after the first period. The returned action lets the caller stop the
    // loop.
    return node->runAction(act::repeatForever(
        act::sequence({act::fadeTo(period / 2, opacity), act::fadeTo(period / 2, 255)})));
}

void showActiveAni(Node* node) {
    if (!node) return;
    // Read once, so every cycle returns to this exact value. A node at scale 1 shrinks to 0.9 and
    // grows back to 1.
    const double s = node->getScale();
    node->runAction(act::repeatForever(
        act::sequence({act::spawn({act::scaleTo(0.6, s - 0.1), act::fadeTo(0.6, 150)}),
                       act::spawn({act::scaleTo(0.6, s), act::fadeTo(0.6, 255)})})));
}

void playCommonPopupAni(Node* node) {
    if (!node) return;
    // Both axes are saved before setScale overwrites them with 0.5. Keeping them apart preserves a
    // stretched or mirrored node, for example (-1, 1).
    const double sx = node->getScaleX();
    const double sy = node->getScaleY();
    // Stops everything on the node, not just an earlier pop-in, so start other actions after this
    // call.
    node->stopAllActions();
    node->setScale(0.5);
    node->runAction(eased(act::scaleTo(0.2, sx, sy), Easing::of(EasingKind::BackOut)));
}

void stripViewEnterAni(const std::vector<Node*>& nodes, double duration,
                       std::function<void(Node&)> cb) {
    for (size_t i = 0; i < nodes.size(); ++i) {
        Node* node = nodes[i];
        if (!node) continue;
        // The target opacity must be read before it is zeroed below. A panel designed at 180 fades
        // back to 180, not to 255.
        const int opacity = node->getOpacity();
        // Lets the panel's children fade along with it; otherwise they would show at full strength
        // while the panel is still transparent.
        node->setCascadeOpacity(engine::Cascade::On);
        node->setOpacity(0);
        // Shifted right by the same 100 that the relative move takes back, so the panel lands
        // where it was laid out. Change both numbers together.
        node->setPositionX(node->getPositionX() + 100);
        // The delay follows the index in the list, so a null entry still uses up its 0.04 s slot.
        // The third entry starts at 0.08 s whether or not the second exists.
        node->runAction(act::sequence(
            {act::delay(static_cast<double>(i) * 0.04), act::call([node, cb] {
                 if (cb) cb(*node);
             }),
             act::spawn(
                 {eased(act::fadeTo(duration, opacity), Easing::bezierOf(0, 0.39, 0.77, 1)),
                  eased(act::moveBy(duration, {-100, 0}), Easing::of(EasingKind::BackOut))})}));
    }
}

namespace {

constexpr double kMemoFade = 0.4;
constexpr double kMemoStay = 3.2;
constexpr double kMemoPause = 1;

// Shows one bubble and then schedules itself on the holder. The timer lives on the holder rather
// than on the bubble, so losing a bubble does not break the cycle.
void nextMemo(const WeakRef<Node>& holder, const std::vector<WeakRef<Node>>& bubbles) {
    Ref<Node> h = holder.lock();
    if (!h || bubbles.empty()) return;
    const int64_t picked = memoPick(bubbles.size());
    // The pick counts from 1 and is checked before it becomes an index. An out-of-range pick ends
    // the cycle, because nothing further is scheduled.
    if (picked < 1 || picked > static_cast<int64_t>(bubbles.size())) return;
    if (Ref<Node> bubble = bubbles[static_cast<size_t>(picked - 1)].lock()) {
        bubble->stopActionsByTag(kMemoAnimTag);
        bubble->setVisible(true);
        bubble->setOpacity(0);
        Ref<engine::Action> show = act::sequence(
            {act::fadeIn(kMemoFade), act::delay(kMemoStay), act::fadeOut(kMemoFade), act::hide()});
        show->setTag(kMemoAnimTag);
        bubble->runAction(show);
    }
    // Adds up to 0.4 + 3.2 + 0.4 + 1 = 5 s. It runs even when the picked bubble no longer exists,
    // which then leaves 5 s with no bubble shown.
    Ref<engine::Action> next =
        act::sequence({act::delay(kMemoFade + kMemoStay + kMemoFade + kMemoPause),
                       act::call([holder, bubbles] { nextMemo(holder, bubbles); })});
    next->setTag(kMemoAnimTag);
    h->runAction(next);
}

}  // namespace

int64_t memoPick(size_t count) {
    const double r = easymath::getRandomInRange(1, static_cast<double>(count));
    // With three bubbles, values below 1.5 give 1, those from 1.5 up to 2.5 give 2, and the rest
    // give 3. A value of 2.4 therefore picks the second.
    return static_cast<int64_t>(std::floor(r + 0.5));
}

void showMemoAnim(Node* holder, const std::vector<Node*>& bubbles) {
    if (!holder || bubbles.empty()) return;
    holder->stopActionsByTag(kMemoAnimTag);
    // Null entries are dropped here, so memoPick chooses among the remaining bubbles only. If none
    // remain, the first call of nextMemo returns without scheduling another.
    std::vector<WeakRef<Node>> held;
    for (Node* b : bubbles)
        if (b) {
            b->stopActionsByTag(kMemoAnimTag);
            held.emplace_back(b);
        }
    const WeakRef<Node> weakHolder(holder);
    Ref<engine::Action> start =
        act::sequence({act::delay(kMemoAnimStart),
                       act::call([weakHolder, held] { nextMemo(weakHolder, held); })});
    start->setTag(kMemoAnimTag);
    holder->runAction(start);
}

void CYNBurstIntoOneAni(Node* parent, const Value& itemId, double count,
                        std::optional<CurrencyPanel> panel, BurstOptions options) {
    if (!parent || itemId.isNil()) return;
    const Value row = tsv::commonRow("item", itemId);
    const Value icon = row.get("itemIcon");
    if (row.isNil() || !icon.isString() || icon.asString().empty()) return;
    const std::string frame = formatText(ui::IMG_PLIST_PATH, row.get("itemIconCoin").toString());
    std::optional<Vec2> world =
        host().currencyWorldPos ? host().currencyWorldPos(panel) : std::optional<Vec2>();
    // The coins are children of parent and move in its coordinates, so the world position has to
    // be converted first.
    const Vec2 target = parent->convertToNodeSpace(world.value_or(Vec2{}));
    // Fractions are dropped: 3.9 gives three coins. Below 1 there are no coins, and then neither
    // callback runs.
    const int coins = static_cast<int>(std::floor(count));
    // Both ends share one record, so the first and last coins call them however many there are.
    auto callbacks = std::make_shared<BurstOptions>(std::move(options));
    for (int i = 1; i <= coins; ++i) {
        Ref<engine::ImageView> coin =
            engine::ImageView::create(frame, engine::PictureSource::Frame);
        coin->setScale(0.6);
        coin->setPosition(callbacks->oriPos);
        coin->setVisible(false);
        parent->addChild(coin, callbacks->zOrder);
        Random& random = generalRandom();
        const Vec2 burst{callbacks->oriPos.x + static_cast<double>(random.nextInt(-90, 90)),
                         callbacks->oriPos.y + static_cast<double>(random.nextInt(-90, 90))};
        // Coins start 0.002 s apart and each needs 0.4 + 0.17 + 0.5 = 1.07 s. Of ten coins the
        // first arrives at 1.07 s and the last at about 1.09 s. The callbacks come before
        // removeSelf, while the coin still exists.
        coin->runAction(act::sequence(
            {act::delay((i - 1) * 0.002), act::show(),
             eased(act::moveTo(0.4, burst), Easing::of(EasingKind::BackOut)), act::delay(0.17),
             eased(act::moveTo(0.5, target), Easing::of(EasingKind::BackIn)),
             act::call([callbacks, i, coins] {
                 // Two separate tests, not an else: a single coin is both first and last and calls
                 // both, firstCb before finalCb.
                 if (i == 1 && callbacks->firstCb) callbacks->firstCb();
                 if (i == coins && callbacks->finalCb) callbacks->finalCb();
             }),
             act::removeSelf()}));
    }
}

void playPopupWinCommonAni1(Node* root, Node* effectParent, Node* title, Node* closeHint,
                            PopupWinOptions options) {
    if (!root || !effectParent || !title || !closeHint) return;
    // Both start transparent at once, so neither shows before its own entrance. The hint stays
    // that way until the effect's event arrives.
    closeHint->setOpacity(0);
    title->setOpacity(0);
    title->setVisible(true);
    // The second scale starts 0.22 after the first one began.
    title->runAction(
        act::sequence({act::delay(0.1), act::spawn({act::scaleTo(0.2, 0.8), act::fadeIn(0.2)}),
                       act::delay(0.02), act::scaleTo(0.15, 1)}));
    // Everything after the effect is held weakly: the popup may close before it fires.
    WeakRef<Node> weakRoot(root);
    WeakRef<Node> weakParent(effectParent);
    WeakRef<Node> weakHint(closeHint);
    // Shared because the nested callbacks below outlive this call and all read the same options.
    auto opts = std::make_shared<PopupWinOptions>(std::move(options));
    root->runAction(act::sequence(
        {act::delay(0.2), act::call([weakRoot, weakParent, weakHint, opts] {
             Ref<Node> parent = weakParent.lock();
             if (!parent) return;
             SpineParams params;
             params.anim = std::string(kResultAnim);
             params.loop = false;
             Ref<engine::SkeletonAnimation> effect =
                 createCommonSpine(commonSpinePath(kResultSpine), params);
             // Everything that follows hangs on the effect's event. Without an effect, neither
             // process1 nor process2 runs and the hint stays transparent.
             if (!effect) return;
             effect->setTwoColorTint(true);
             effect->setPosition(opts->pos);
             effect->setScaleX(opts->scale.x);
             effect->setScaleY(opts->scale.y);
             parent->addChild(effect);
             effect->setEventListener([weakRoot, weakHint, opts](
                                          engine::TrackEntry&, const engine::SkeletonEvent& event) {
                 if (event.name != kResultEvent) return;
                 Ref<Node> root = weakRoot.lock();
                 if (!root) return;
                 // Runs on the root, not on the effect, so the steps continue even if the effect
                 // is removed. Counted from the event, process1 comes at 0.1 s, the hint starts
                 // fading in at 0.2 s and process2 follows at 0.7 s.
                 root->runAction(
                     act::sequence({act::delay(0.1), act::call([weakRoot, opts] {
                                        if (Ref<Node> r = weakRoot.lock(); r && opts->process1)
                                            opts->process1(*r);
                                    }),
                                    act::delay(0.1), act::call([weakRoot, weakHint, opts] {
                                        Ref<Node> hint = weakHint.lock();
                                        if (!hint) return;
                                        hint->setVisible(true);
                                        hint->setOpacity(0);
                                        hint->runAction(act::sequence(
                                            {act::fadeIn(0.5), act::call([weakRoot, opts] {
                                                 Ref<Node> r = weakRoot.lock();
                                                 if (r && opts->process2) opts->process2(*r);
                                             })}));
                                    })}));
             });
         })}));
}

void showLoadingAni(Node* parent, std::string_view text, std::string_view subText) {
    if (!parent) return;
    const double cx = gDisplay.designCx;
    const double cy = gDisplay.designCy;
    const auto& names = ui::PRELOADING_SPINES;
    const std::string_view hero = names[static_cast<size_t>(
        generalRandom().nextInt(0, static_cast<int64_t>(names.size()) - 1))];
    SpineParams params;
    params.anim = "walk";
    params.loop = true;
    params.scale = 1;
    Ref<engine::SkeletonAnimation> figure =
        createCommonSpine(formatText(ui::SPINE_HERO_PATH, hero, hero), params);
    // The figure is optional: if it cannot be created, the text, dots and sub text still appear.
    if (figure) {
        figure->setPosition(cx, cy + 50);
        spinetool::setWeapon(*figure, "01");
        figure->setOpacity(0);
        parent->addChild(figure);
        figure->runAction(act::fadeIn(0.3));
    }
    // Captures by reference, which is fine because it is called only within this function and
    // never stored in an action.
    auto styled = [&](std::string_view s, double size, Vec2 at) {
        Ref<engine::Label> label = labeltool::newLabel(s, size);
        label->setAnchorPoint({0.5, 0.5});
        label->setPosition(at);
        labelEffect::italic(*label, 5);
        label->setTextColor(parts::color4(ui::TEXT_COLOR[59]));
        labelEffect::outline(*label, parts::color4(ui::OUTLINE_COLOR["GRAY"]), 2);
        parent->addChild(label, 999);
        return label;
    };
    styled(text, 30, {cx - 30, cy});
    for (int i = 0; i < 3; ++i) {
        Ref<engine::Label> dot = styled(".", 34, {cx + 35 + 15 * i, cy});
        // A 1.4-s cycle: each dot hops 0.2 + 0.4 i after the cycle starts.
        const double before = 0.2 + 0.4 * i;
        // The rest of the cycle after the 0.2 s hop. The second dot waits 0.6 s, hops, then waits
        // 0.6 s; equal totals keep the three dots in their order on every repeat.
        const double after = 1.4 - before - 0.2;
        dot->runAction(
            act::repeatForever(act::sequence({act::delay(before), act::moveBy(0.1, {0, 12}),
                                              act::moveBy(0.1, {0, -12}), act::delay(after)})));
    }
    Ref<engine::Label> sub = labeltool::newLabel(subText, 22);
    sub->setAnchorPoint({0.5, 0.5});
    sub->setPosition(cx - 15, cy - 40);
    sub->setTextColor(parts::color4(ui::TEXT_COLOR[24]));
    parent->addChild(sub, 999);
}

Ref<Node> showHandAni(Node* parent, Vec2 anchor, bool mirrored) {
    if (!parent) return nullptr;
    Ref<Node> holder = Node::create();
    // The mirroring sits on the holder because the hand's own scaleTo sets both axes and would
    // wipe out a negative x scale. It also flips the sideways part of the hand's movement.
    if (mirrored) holder->setScaleX(-1);
    parent->addChild(holder);
    Ref<engine::ImageView> hand = engine::ImageView::create(kHandImage);
    hand->setAnchorPoint(anchor);
    hand->setScale(0.85);
    holder->addChild(hand);
    hand->runAction(
        act::repeatForever(act::sequence({act::scaleTo(0.5, 1.2), act::scaleTo(0.5, 0.85)})));
    // A second loop of the same 1 s length as the scaling, so the hand is largest at the far end
    // of its move. The two offsets cancel, so it does not drift.
    hand->runAction(act::repeatForever(
        act::sequence({act::moveBy(0.5, {20, -20}), act::moveBy(0.5, {-20, 20})})));
    return holder;
}

Ref<Node> showApertureAni(Node* parent) {
    if (!parent) return nullptr;
    SpineParams params;
    params.anim = "play";
    params.loop = true;
    Ref<engine::SkeletonAnimation> circle =
        createCommonSpine(commonSpinePath(kCircleSpine), params);
    if (circle) parent->addChild(circle);
    return circle;
}

void barProgressAni(Node* bar, double from, double to, double step, int rounds) {
    if (!bar) return;
    // Points at the same object as bar, so the callbacks below can hold it for as long as the bar
    // runs them.
    engine::ProgressTarget* progress = progressOf(*bar);
    if (!progress) {
        logf(LogLevel::Warn, kTag, "barProgressAni: {} is no progress bar", bar->getName());
        return;
    }
    bar->stopAllActions();
    progress->setPercentage(from);
    act::Parts steps;
    // Each round fills to 100 and restarts at 0. From 70 to 20 with two rounds the bar runs 70 to
    // 100, 0 to 100, then 0 to 20: three fills, or 0.3 s at a step of 0.1. With no rounds it goes
    // straight to the target.
    for (int i = 0; i < rounds; ++i) {
        steps.push_back(act::progressTo(step, 100));
        steps.push_back(act::call([progress] { progress->setPercentage(0); }));
    }
    steps.push_back(act::progressTo(step, to));
    bar->runAction(act::sequence(std::move(steps)));
}

void openBoxAni(Node* chest, std::function<void()> cb) {
    // The cast also gives null for a null chest. In either case no sound plays and cb is not
    // called.
    auto* figure = dynamic_cast<engine::SkeletonAnimation*>(chest);
    if (!figure) return;
    playSound(ui::SOUND_NAME["open_chest"]);
    spinetool::play(figure, kChestAnim);
    figure->setEventListener(
        [figure, cb = std::move(cb)](engine::TrackEntry&, const engine::SkeletonEvent& event) {
            if (event.name != kChestEvent) return;
            std::function<void()> done = cb;
            // Replacing the listener ends this lambda's captures, so the copy above is called.
            figure->setEventListener([](engine::TrackEntry&, const engine::SkeletonEvent&) {});
            // Called after the listener has been replaced, so a listener that the callback itself
            // installs on the chest is kept.
            if (done) done();
        });
}

void playAdaptConfigAction(Node* widget, std::string_view layoutName) {
    if (!widget || layoutName.empty()) return;
    widgettool::adaptUIWidget(*widget, formatText(ui::WIDGET_PATH, layoutName));
}

engine::Node* zongZhanLiAni(engine::Node* holder, engine::Node* label, const Value& options) {
    if (!holder || !label || !options.isTable()) return nullptr;
    const double to = options.getNumber("toCp", 0);
    const double from = options.getNumber("fromCp", 0);
    const double time = options.get("time").toNumber(0.5);
    // The change for one 0.05 s step: from 100 to 200 over 0.5 s it is 10. fromCp is used only for
    // this and for the direction; the count itself starts from the number the label already shows.
    const double amount = kCountStep / time * (to - from);
    // Steps of 0.05 s; a remainder takes one more (10 for 0.5 s).
    const double ratio = time / kCountStep;
    // The small tolerance keeps a ratio just under a whole number from losing a step. A time of
    // 0.52 s gives a ratio of about 10.4, hence 10 steps plus one for the remainder.
    int64_t steps = static_cast<int64_t>(std::floor(ratio + 1e-9));
    if (std::fabs(ratio - std::round(ratio)) > 1e-9) ++steps;
    const bool rising = to >= from;
    const Value cb = options.get("cb");

    using namespace engine::actions;
    // Drops a count still in progress together with its ending, so the earlier callback does not
    // run.
    label->stopAllActions();
    auto* text = dynamic_cast<engine::Label*>(label);
    Parts parts{delay(kCountWait)};
    for (int64_t i = 0; i < steps; ++i) {
        parts.push_back(delay(kCountStep));
        parts.push_back(call([label, text, amount, to, rising] {
            // Each step reads the label back and adds to what it shows; text that is no number
            // counts as 0. Since the result is rounded up, rising from 100 to 105 by 0.5 shows
            // 101, 102 and so on, and holds at 105 from the fifth step.
            std::optional<Value> shown = text ? parseNumber(text->getString()) : std::nullopt;
            double next = (shown ? shown->asNumber() : 0) + amount;
            next = rising ? std::min(next, to) : std::max(next, 0.0);
            labeltool::setString(*label, numberToText(std::ceil(next)));
        }));
    }
    parts.push_back(delay(kCountLinger));
    parts.push_back(call([label, cb] {
        if (engine::Node* parent = label->getParent()) parent->setVisible(false);
        if (cb.isFunction()) cb.call({});
    }));
    label->runAction(sequence(std::move(parts)));
    // Needed for the holder's children to fade in with it.
    holder->setCascadeOpacity(engine::Cascade::On);
    holder->setOpacity(0);
    holder->runAction(fadeIn(0.5));
    return holder;
}

// Defaults are spelled out again for missing arguments, because these calls always pass every
// parameter and the C++ defaults never apply. Keep the two sets equal.
void addAniEasy(Table& table) {
    using margs::at;
    // A copy made at registration. screenShake reads kPresets directly, so editing this table does
    // not change the shakes.
    table.set(kAniModule, "shakerSettings", shakerSettingsRecord());
    table.setFunction(kAniModule, "screenShake", [](Args args) {
        screenShake(static_cast<int>(at(args, 0).toNumber(1)), margs::node(at(args, 1)));
    });
    table.setFunction(kAniModule, "shockScreenAni", [](Args args) {
        shockScreenAni(margs::node(at(args, 0)), margs::point(at(args, 1)).value_or(Vec2{}));
    });
    table.setFunction(kAniModule, "shockScreenAniY", [](Args args) {
        shockScreenAniY(margs::node(at(args, 0)), margs::point(at(args, 1)).value_or(Vec2{}));
    });
    table.setFunction(kAniModule, "screenShakeInPub", [](Args args) {
        // Only the number 1 selects the vertical axis; any other value shakes sideways.
        screenShakeInPub(margs::node(at(args, 0)),
                         at(args, 1).toNumber() == 1 ? ShakeAxis::Y : ShakeAxis::X,
                         at(args, 2).toNumber(), static_cast<int>(at(args, 3).toNumber()),
                         at(args, 4).toNumber(), at(args, 5).toNumber(0.1));
    });
    table.setFunction(kAniModule, "showMemoAnim", [](Args args) {
        std::vector<Node*> bubbles;
        // The leading colons select the global value table, since plain Table here means the
        // registry being filled. Without a table the list stays empty and showMemoAnim does
        // nothing.
        if (const ::Table* t = at(args, 1).tablePtr())
            t->forEachIndex([&](int64_t, const Value& b) { bubbles.push_back(margs::node(b)); });
        showMemoAnim(margs::node(at(args, 0)), bubbles);
    });
    table.setFunction(kAniModule, "delayAni", [](Args args) {
        delayAni(margs::node(at(args, 0)), at(args, 1).toNumber(),
                 margs::nodeCallback(at(args, 2)));
    });
    table.setFunction(kAniModule, "RotateFadeAni", [](Args args) {
        RotateFadeAni(margs::node(at(args, 0)), at(args, 1).toNumber(),
                      static_cast<int>(at(args, 2).toNumber(255)), at(args, 3).toNumber(6));
    });
    table.setFunction(kAniModule, "FadeInOut", [](Args args) {
        FadeInOut(margs::node(at(args, 0)), at(args, 1).toNumber(),
                  static_cast<int>(at(args, 2).toNumber()));
    });
    table.setFunction(kAniModule, "showActiveAni",
                      [](Args args) { showActiveAni(margs::node(at(args, 0))); });
    table.setFunction(kAniModule, "playCommonPopupAni",
                      [](Args args) { playCommonPopupAni(margs::node(at(args, 0))); });
    table.setFunction(kAniModule, "stripViewEnterAni", [](Args args) {
        stripViewEnterAni(margs::nodes(at(args, 0)).value_or(std::vector<Node*>{}),
                          at(args, 1).toNumber(0.4), margs::nodeCallback(at(args, 2)));
    });
    table.setFunction(kAniModule, "CYNBurstIntoOneAni", [](Args args) {
        CYNBurstIntoOneAni(margs::node(at(args, 0)), at(args, 1), at(args, 2).toNumber(0),
                           currencyPanelOf(at(args, 3)), burstOptions(at(args, 4)));
    });
    table.setFunction(kAniModule, "playPopupWinCommonAni1", [](Args args) {
        playPopupWinCommonAni1(margs::node(at(args, 0)), margs::node(at(args, 1)),
                               margs::node(at(args, 2)), margs::node(at(args, 3)),
                               popupWinOptions(at(args, 4)));
    });
    table.setFunction(kAniModule, "showLoadingAni", [](Args args) {
        showLoadingAni(margs::node(at(args, 0)), at(args, 1).toString(), at(args, 2).toString());
    });
    table.setFunction(kAniModule, "showHandAni", [](Args args) {
        return margs::handle(showHandAni(margs::node(at(args, 0)),
                                         margs::point(at(args, 1)).value_or(Vec2{0, 1}),
                                         at(args, 2).truthy()));
    });
    table.setFunction(kAniModule, "showApertureAni", [](Args args) {
        return margs::handle(showApertureAni(margs::node(at(args, 0))));
    });
    table.setFunction(kAniModule, "barProgressAni", [](Args args) {
        barProgressAni(margs::node(at(args, 0)), at(args, 1).toNumber(), at(args, 2).toNumber(),
                       at(args, 3).toNumber(0.1), static_cast<int>(at(args, 4).toNumber(0)));
    });
    table.setFunction(kAniModule, "openBoxAni", [](Args args) {
        openBoxAni(margs::node(at(args, 0)), margs::callback(at(args, 1)));
    });
    table.setFunction(kAniModule, "playAdaptConfigAction", [](Args args) {
        playAdaptConfigAction(margs::node(at(args, 0)), at(args, 1).toString());
    });
    // (holder, label, options): the count of showZDLChange.
    table.setFunction(kAniModule, "zongZhanLiAni", [](Args args) {
        engine::Node* holder = zongZhanLiAni(margs::node(margs::at(args, 0)),
                                             margs::node(margs::at(args, 1)), margs::at(args, 2));
        // Hands back the caller's own holder value instead of wrapping the node anew, and an empty
        // value when the count was refused.
        return holder ? margs::at(args, 0) : Value();
    });
}

}  // namespace uieasy
