/*
 * Routes touches to listeners. touchBegan asks candidates() for the listeners in order and offers
 * the touch to them; a listener that returns true is recorded as a claim on that touch, and
 * deliver() sends the later moves and the end or cancellation to the claiming listeners alone.
 * Handlers may add or remove listeners, destroy nodes or feed touches while being called, so both
 * loops walk copies and look up entries_ and active_ anew instead of keeping iterators or pointers
 * across a call.
 */
#include "engine/touch_dispatcher.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "base/error_hook.h"
#include "engine/director.h"
#include "engine/draw_order.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace engine {

bool nodeContainsPoint(const Node& node, Vec2 world) {
    Vec2 local = node.convertToNodeSpace(world);
    return Rect(Vec2(), node.getContentSize()).containsPoint(local);
}

void TouchDispatcher::addListener(const Ref<TouchListener>& listener, Node& node) {
    if (!listener) throw std::logic_error("addListener: no listener");
    if (find(listener.get())) throw std::logic_error("addListener: already registered");
    // The node is held weakly: the registration does not keep it alive, and prune() drops the
    // entry once it is gone.
    entries_.push_back(Entry{listener, WeakRef<Node>(&node), true, 0, nextOrder_++});
}

void TouchDispatcher::addListenerWithFixedPriority(const Ref<TouchListener>& listener,
                                                   int priority) {
    if (!listener) throw std::logic_error("addListenerWithFixedPriority: no listener");
    // Priority 0 is refused because node-bound entries carry it; fixed ones go before them when
    // negative and after them when positive.
    if (priority == 0) throw std::logic_error("addListenerWithFixedPriority: priority 0");
    if (find(listener.get())) throw std::logic_error("addListener: already registered");
    entries_.push_back(Entry{listener, WeakRef<Node>(), false, priority, nextOrder_++});
}

// The pointer is into entries_ and is good only until the list next changes.
const TouchDispatcher::Entry* TouchDispatcher::find(const TouchListener* listener) const {
    for (const Entry& e : entries_) {
        if (e.listener.get() == listener) return &e;
    }
    return nullptr;
}

void TouchDispatcher::removeListener(const TouchListener* listener) {
    // Released after the list is consistent: the listener's functions may hold nodes.
    std::vector<Ref<TouchListener>> dead;
    std::erase_if(entries_, [&](Entry& e) {
        if (e.listener.get() != listener) return false;
        dead.push_back(std::move(e.listener));
        return true;
    });
}

void TouchDispatcher::removeListenersFor(const Node* node) {
    std::vector<Ref<TouchListener>> dead;
    std::erase_if(entries_, [&](Entry& e) {
        if (!e.bound || e.node.get() != node) return false;
        dead.push_back(std::move(e.listener));
        return true;
    });
}

bool TouchDispatcher::hasListener(const TouchListener* listener) const {
    return find(listener) != nullptr;
}

void TouchDispatcher::prune() {
    std::vector<Ref<TouchListener>> dead;
    std::erase_if(entries_, [&](Entry& e) {
        if (!e.bound || e.node) return false;
        dead.push_back(std::move(e.listener));
        return true;
    });
}

size_t TouchDispatcher::listenerCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        return !e.bound || static_cast<bool>(e.node);
    }));
}

// Builds the order of offer: negative priorities ascending, then node-bound listeners from the
// top-most node down, then positive priorities ascending. Fixed priorities 5, -1 and -3 plus one
// node give -3, -1, the node, 5. Entries are returned by value, so the caller may go on while
// handlers change entries_.
std::vector<TouchDispatcher::Entry> TouchDispatcher::candidates(Vec2 world) {
    prune();
    std::vector<Entry> before, after, bound;
    for (const Entry& e : entries_) {
        if (!e.listener->isEnabled()) continue;
        if (!e.bound) (e.priority < 0 ? before : after).push_back(e);
    }
    auto byPriority = [](const Entry& a, const Entry& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
    };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);

    if (Scene* scene = Director::instance().getRunningScene()) {
        // The pointers stay valid only because entries_ is not changed during the walk below.
        std::unordered_map<const Node*, std::vector<const Entry*>> byNode;
        for (const Entry& e : entries_) {
            if (e.bound && e.listener->isEnabled()) byNode[e.node.get()].push_back(&e);
        }
        if (!byNode.empty()) {
            // A bound node outside the running scene is not visited and so gets no touch.
            visitTreeOrder(*scene, [&](Node& n) {
                auto it = byNode.find(&n);
                if (it == byNode.end()) return;
                if (!n.isRunning() || !n.isVisibleInTree()) return;
                // Later registrations on one node go first, as later nodes do.
                for (const Entry* e : it->second) {
                    // Only NodeRect is tested against the point; a listener with another hit area
                    // is offered touches anywhere.
                    if (e->listener->getHitArea() == HitArea::NodeRect &&
                        !nodeContainsPoint(n, world))
                        continue;
                    bound.push_back(*e);
                }
            });
        }
        // Tree order is bottom-most first; touches go to the top-most first.
        std::reverse(bound.begin(), bound.end());
    }

    std::vector<Entry> out = std::move(before);
    out.insert(out.end(), bound.begin(), bound.end());
    out.insert(out.end(), after.begin(), after.end());
    return out;
}

void TouchDispatcher::touchBegan(int id, Vec2 world) {
    // A begin for a touch that is still down ends the old one first, as a cancellation.
    if (isTouchActive(id)) deliver(id, world, Phase::Cancelled);
    Active a;
    a.touch.id = id;
    a.touch.location = a.touch.previousLocation = a.touch.startLocation = world;
    // Entered before the offers, so a handler that ends this touch finds it.
    active_.push_back(a);

    for (Entry& e : candidates(world)) {
        // An earlier handler may have removed this listener.
        if (!find(e.listener.get())) continue;
        Ref<Node> protector = e.node.lock();
        if (e.bound && !protector) continue;
        // A copy, since the handler may replace or clear the listener's own function while it
        // runs.
        auto fn = e.listener->onTouchBegan;
        if (!fn) continue;
        bool claimed = false;
        Touch touch = a.touch;
        guard("touch began", [&] { claimed = fn(touch); });
        if (!claimed) continue;
        // Searched again after each claim, because a handler may have fed other touches and so
        // moved the elements of active_.
        auto it = std::find_if(active_.begin(), active_.end(),
                               [&](const Active& x) { return x.touch.id == id; });
        // A handler may have fed an end for this touch already.
        if (it == active_.end()) return;
        it->claims.push_back(e.listener);
        // Swallowing needs a claim: a listener that declined does not stop the touch from reaching
        // the next.
        if (e.listener->isSwallowTouches()) break;
    }
}

void TouchDispatcher::touchMoved(int id, Vec2 world) {
    deliver(id, world, Phase::Moved);
}

void TouchDispatcher::touchEnded(int id, Vec2 world) {
    deliver(id, world, Phase::Ended);
}

void TouchDispatcher::touchCancelled(int id, Vec2 world) {
    deliver(id, world, Phase::Cancelled);
}

void TouchDispatcher::deliver(int id, Vec2 world, Phase phase) {
    auto it = std::find_if(active_.begin(), active_.end(),
                           [&](const Active& x) { return x.touch.id == id; });
    if (it == active_.end()) return;
    // With a begin at x 10 and moves to 15 and 20, the second move reports previous 15 and current
    // 20; startLocation stays 10.
    it->touch.previousLocation = it->touch.location;
    it->touch.location = world;
    Touch touch = it->touch;
    // Copied because the erase below invalidates the iterator, and handlers may change active_.
    std::vector<Ref<TouchListener>> claims = it->claims;
    // The touch is over before the handlers run, so a handler may begin a new one.
    if (phase != Phase::Moved) active_.erase(it);

    for (const Ref<TouchListener>& listener : claims) {
        // An earlier handler may have removed this listener. Being disabled is not checked, so a
        // listener disabled after its claim still gets the rest of the touch.
        const Entry* e = find(listener.get());
        if (!e) continue;
        Ref<Node> protector = e->node.lock();
        if (e->bound && !protector) continue;
        std::function<void(Touch&)> fn = phase == Phase::Moved   ? listener->onTouchMoved
                                         : phase == Phase::Ended ? listener->onTouchEnded
                                                                 : listener->onTouchCancelled;
        if (!fn) continue;
        Touch copy = touch;
        guard(phase == Phase::Moved   ? "touch moved"
              : phase == Phase::Ended ? "touch ended"
                                      : "touch cancelled",
              [&] { fn(copy); });
    }
}

bool TouchDispatcher::isTouchActive(int id) const {
    return std::any_of(active_.begin(), active_.end(),
                       [&](const Active& x) { return x.touch.id == id; });
}

// The list goes on past swallowing listeners, since no handler is asked whether it would claim.
std::vector<TouchDispatcher::Offer> TouchDispatcher::offersAt(Vec2 world) {
    std::vector<Offer> out;
    for (const Entry& e : candidates(world)) {
        Ref<Node> node = e.node.lock();
        if (e.bound && !node) continue;
        out.push_back({e.listener, std::move(node)});
    }
    return out;
}

std::vector<Ref<Node>> TouchDispatcher::claimsOf(int id) const {
    std::vector<Ref<Node>> out;
    for (const Active& a : active_) {
        if (a.touch.id != id) continue;
        for (const Ref<TouchListener>& listener : a.claims) {
            // A fixed-priority listener has no node and adds a null reference.
            const Entry* e = find(listener.get());
            if (e) out.push_back(e->node.lock());
        }
    }
    return out;
}

// Touches still down are forgotten without a cancel call to their listeners.
void TouchDispatcher::clear() {
    std::vector<Entry> entries = std::move(entries_);
    std::vector<Active> active = std::move(active_);
    entries_.clear();
    active_.clear();
}

}  // namespace engine
