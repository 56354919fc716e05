/*
 * Drives track 0 of skeletal animations and passes their events to callbacks. An animation is
 * either started at once or queued behind the current one, and listeners report its progress. The
 * event handler and the action list both set the node's completion listener, so whichever is
 * called later receives the completions.
 */
#include "utils_ui/ui/spinetool.h"

#include <memory>

#include "engine/director.h"

namespace spinetool {

namespace {

bool loops(std::string_view name, Loop loop) {
    // The name can only add looping: "run_loop" loops even with Loop::No.
    return loop == Loop::Yes || name.find("_loop") != std::string_view::npos;
}

}  // namespace

Ref<engine::TrackEntry> play(engine::Node* node, std::string_view name, Loop loop) {
    auto* s = dynamic_cast<engine::SkeletonAnimation*>(node);
    if (!s) return nullptr;
    s->setToSetupPose();
    return s->setAnimation(0, name, loops(name, loop));
}

Ref<engine::TrackEntry> addAni(engine::Node* node, std::string_view name, Loop loop) {
    auto* s = dynamic_cast<engine::SkeletonAnimation*>(node);
    if (!s) return nullptr;
    return s->addAnimation(0, name, loops(name, loop));
}

void setSpriteEventHandler(engine::Node* node, EventHandler handler) {
    auto* s = dynamic_cast<engine::SkeletonAnimation*>(node);
    if (!s) return;
    using T = engine::AnimationEventType;
    // One shared copy serves all the listeners, so any state the handler keeps is common to every
    // event kind.
    auto h = std::make_shared<EventHandler>(std::move(handler));
    auto entryListener = [h](T type) {
        return [h, type](engine::TrackEntry& e) {
            if (*h) (*h)(type, e, nullptr);
        };
    };
    s->setStartListener(entryListener(T::Start));
    s->setInterruptListener(entryListener(T::Interrupt));
    s->setEndListener(entryListener(T::End));
    s->setCompleteListener(entryListener(T::Complete));
    s->setEventListener([h](engine::TrackEntry& e, const engine::SkeletonEvent& ev) {
        if (*h) (*h)(T::Event, e, &ev);
    });
}

void playActions(engine::SkeletonAnimation& node, const std::vector<std::string>& names,
                 Loop loopLast, RemoveWhenDone remove, CompleteHandler onComplete) {
    // Returning here leaves the current animation and listener as they were, and keeps size() - 1
    // from wrapping around.
    if (names.empty()) return;
    const size_t last = names.size() - 1;
    // Looping depends on position alone; unlike in play, "_loop" in a name has no effect.
    auto loopOf = [&](size_t i) { return i == last && loopLast == Loop::Yes; };
    node.setToSetupPose();
    Ref<engine::TrackEntry> lastEntry = node.setAnimation(0, names[0], loopOf(0));
    for (size_t i = 1; i < names.size(); ++i) {
        node.setToSetupPose();
        lastEntry = node.addAnimation(0, names[i], loopOf(i));
    }
    // NOTE: the last animation is told by its entry, not its name, so a list that repeats the
    // last name earlier (attack, idle, attack) is not cut short at the first attack.
    WeakRef<engine::TrackEntry> lastWeak(lastEntry.get());
    // Shared by all runs of the listener. Three names with a looping last one give 3 at the end of
    // its first pass, then 4, 5 and so on.
    auto count = std::make_shared<int>(0);
    auto removing = std::make_shared<bool>(false);
    engine::SkeletonAnimation* self = &node;
    node.setCompleteListener([=, onComplete = std::move(onComplete)](engine::TrackEntry& e) {
        ++*count;
        // The listener belongs to the node, so the node is alive while it runs.
        if (onComplete) onComplete(*self, e, *count);
        // onComplete has already run, so it sees the last completion too. The flag stops a looping
        // last animation from scheduling the removal again, and an empty lastWeak matches no
        // entry, so the node then stays.
        if (remove == RemoveWhenDone::No || *removing || lastWeak.get() != &e) return;
        *removing = true;
        WeakRef<engine::Node> weak(self);
        // Removing the node here could destroy it, and this listener with it, while the listener
        // is still running.
        engine::Director::instance().getScheduler().runNextFrame([weak] {
            if (Ref<engine::Node> n = weak.lock()) n->removeFromParent();
        });
    });
}

void setWeapon(engine::SkeletonAnimation& node, std::string_view skin) {
    node.setSkin(skin);
}

}  // namespace spinetool
