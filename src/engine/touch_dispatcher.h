#pragma once
// Touch dispatch: one-by-one touch listeners, bound to nodes (scene-graph priority) or given a
// fixed priority, and the dispatcher that the platform's input (or a test) feeds.
//
// Model:
// - A touch begins at a world point. The listeners are offered it in priority order: fixed
//   priorities below 0 (ascending), then the node-bound listeners from the top-most drawn node
//   down (tree order, draw_order.h), then fixed priorities above 0. A node-bound listener is
//   offered the touch only while its node is part of the running scene and shown (it and every
//   ancestor visible), and, with HitArea::NodeRect (the default), when the point lies inside the
//   node's content rectangle. onTouchBegan returning true claims the touch; a claiming listener
//   that swallows ends the offer.
// - Moves, the end and a cancellation go to the claiming listeners, in the order they claimed,
//   while they are still registered and their nodes alive.
// - Every callback runs inside a guard, with its node and listener held, so a handler may remove
//   its node or its listener. A listener lives until it is removed or its node is destroyed.
// Only the main thread dispatches, between frames.

#include <cstddef>
#include <functional>
#include <vector>

#include "base/ref.h"
#include "engine/geometry.h"

namespace engine {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;          // world space, now
    Vec2 previousLocation;  // world space, at the previous event
    Vec2 startLocation;     // world space, where it began

    Vec2 getDelta() const { return location - previousLocation; }
};

enum class Swallow { No, Yes };
enum class HitArea { NodeRect, Anywhere };

class TouchListener : public RefCounted {
public:
    static Ref<TouchListener> create() { return makeRef<TouchListener>(); }

    // Assign freely, also from inside a callback: the running callback finishes on its own copy.
    std::function<bool(Touch&)> onTouchBegan;
    std::function<void(Touch&)> onTouchMoved;
    std::function<void(Touch&)> onTouchEnded;
    std::function<void(Touch&)> onTouchCancelled;

    void setSwallowTouches(Swallow s) { swallow_ = s == Swallow::Yes; }
    bool isSwallowTouches() const { return swallow_; }
    void setHitArea(HitArea area) { hitArea_ = area; }
    HitArea getHitArea() const { return hitArea_; }
    // A disabled listener is offered nothing; touches it already claimed still reach it.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

private:
    bool swallow_ = false;
    bool enabled_ = true;
    HitArea hitArea_ = HitArea::NodeRect;
};

class TouchDispatcher {
public:
    TouchDispatcher() = default;
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Registering a listener twice is a programming error (std::logic_error), as is a fixed
    // priority of 0 (that place belongs to the scene graph).
    void addListener(const Ref<TouchListener>& listener, Node& node);
    void addListenerWithFixedPriority(const Ref<TouchListener>& listener, int priority);
    void removeListener(const TouchListener* listener);
    void removeListenersFor(const Node* node);
    bool hasListener(const TouchListener* listener) const;
    size_t listenerCount() const;

    void touchBegan(int id, Vec2 world);
    void touchMoved(int id, Vec2 world);
    void touchEnded(int id, Vec2 world);
    void touchCancelled(int id, Vec2 world);
    // A touch that began and has not ended or been cancelled.
    bool isTouchActive(int id) const;

    // What a touch beginning at the point would be offered to, in the order touchBegan offers
    // it: each listener with its node (null for a fixed priority). No listener is called, so
    // whether one would claim the touch is for the caller to judge.
    struct Offer {
        Ref<TouchListener> listener;
        Ref<Node> node;
    };
    std::vector<Offer> offersAt(Vec2 world);
    // The nodes whose listeners claimed the active touch, in the order they claimed (null for a
    // fixed priority); empty when the touch is not active.
    std::vector<Ref<Node>> claimsOf(int id) const;

    // Drops every listener and touch (the Director's reset).
    void clear();

private:
    enum class Phase { Moved, Ended, Cancelled };
    struct Entry {
        Ref<TouchListener> listener;
        WeakRef<Node> node;  // empty for fixed priorities
        bool bound = false;
        int priority = 0;
        size_t order = 0;  // registration order, for equal fixed priorities
    };
    struct Active {
        Touch touch;
        std::vector<Ref<TouchListener>> claims;
    };

    // Copies: a callback may add or remove listeners while the offer goes on.
    std::vector<Entry> candidates(Vec2 world);
    void deliver(int id, Vec2 world, Phase phase);
    const Entry* find(const TouchListener* listener) const;
    void prune();

    std::vector<Entry> entries_;
    std::vector<Active> active_;
    size_t nextOrder_ = 0;
};

// Whether a world point lies inside the node's content rectangle.
bool nodeContainsPoint(const Node& node, Vec2 world);

}  // namespace engine
