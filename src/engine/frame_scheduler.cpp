/*
 * Keeps update hooks and timers in two vectors and runs both once per update(). Removal only
 * empties an entry, since update() walks the vectors by index; compact() erases the empty entries
 * when the phase ends. Nodes carry part of the state: updateSlot_ is the index of the node's hook,
 * or -1, and timerCount_ counts its live timers, so each change here must keep those in step.
 * Functions sit behind shared pointers, so that a running one outlives its own removal.
 */
#include "engine/frame_scheduler.h"

#include <algorithm>
#include <stdexcept>

#include "base/error_hook.h"
#include "engine/action.h"
#include "engine/node.h"

namespace engine {

namespace {
// The comparison is false for NaN, so NaN becomes 0 too.
double nonNegative(double v) {
    return v > 0 ? v : 0;
}
}  // namespace

FrameScheduler::~FrameScheduler() {
    clear();
}

TimerId FrameScheduler::schedule(TimerFn fn, double interval, double delay, Node* owner) {
    if (!fn) throw std::logic_error("schedule: no function");
    Timer t;
    t.id = static_cast<TimerId>(nextId_++);
    t.owner = owner;
    t.fn = std::make_shared<TimerFn>(std::move(fn));
    t.interval = nonNegative(interval);
    t.due = delay > 0 ? delay : t.interval;
    // The phase number decides the first run: a timer added between phases 5 and 6 stores 5 and
    // may run in 6, one added during phase 6 stores 6 and waits for 7.
    t.addedAt = updateNo_;
    if (owner) ++owner->timerCount_;
    timers_.push_back(std::move(t));
    return timers_.back().id;
}

TimerId FrameScheduler::scheduleOnce(std::function<void()> fn, double delay, Node* owner) {
    if (!fn) throw std::logic_error("scheduleOnce: no function");
    TimerId id = schedule([f = std::move(fn)](double) { f(); }, 0, 0, owner);
    // Still the timer just made, as schedule() appends at the end. Its due time is set here
    // because schedule() would read a delay of 0 as "use the interval".
    Timer& t = timers_.back();
    t.once = true;
    t.due = nonNegative(delay);
    return id;
}

FrameScheduler::Timer* FrameScheduler::findTimer(TimerId id) {
    // Timers stay in creation order, so their ids ascend.
    auto it = std::lower_bound(timers_.begin(), timers_.end(), id,
                               [](const Timer& t, TimerId v) { return t.id < v; });
    // A dropped timer stays in the vector until compact(), so an entry without a function counts
    // as not found.
    if (it == timers_.end() || it->id != id || !it->fn) return nullptr;
    return &*it;
}

void FrameScheduler::dropTimer(Timer& t) {
    if (!t.fn) return;
    // Released last: the function may hold the last reference to a node, whose end reaches back
    // into this scheduler.
    std::shared_ptr<TimerFn> dead = std::move(t.fn);
    t.fn = nullptr;
    if (t.owner) --t.owner->timerCount_;
    t.owner = nullptr;
    needsCompact_ = true;
}

void FrameScheduler::unschedule(TimerId id) {
    if (Timer* t = findTimer(id)) dropTimer(*t);
}

bool FrameScheduler::isScheduled(TimerId id) const {
    return const_cast<FrameScheduler*>(this)->findTimer(id) != nullptr;
}

void FrameScheduler::unscheduleAllFor(Node* owner) {
    // The node's own count spares a walk over the whole list when it has no timers.
    if (!owner || owner->timerCount_ == 0) return;
    for (Timer& t : timers_) {
        if (t.owner == owner) dropTimer(t);
    }
}

size_t FrameScheduler::timerCount() const {
    return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(),
                                             [](const Timer& t) { return t.fn != nullptr; }));
}

void FrameScheduler::setUpdateHook(Node* node, UpdateHook hook) {
    if (!node) throw std::logic_error("scheduleUpdate: no node");
    if (!hook) throw std::logic_error("scheduleUpdate: no function");
    auto fn = std::make_shared<UpdateHook>(std::move(hook));
    if (node->updateSlot_ >= 0) {
        // Replacing keeps the slot, so the hook keeps its place in the running order and its
        // addedAt. A call in progress holds its own pointer to the old function.
        hooks_[static_cast<size_t>(node->updateSlot_)].fn = std::move(fn);
        return;
    }
    hooks_.push_back(Hook{node, std::move(fn), updateNo_});
    node->updateSlot_ = static_cast<int>(hooks_.size() - 1);
}

void FrameScheduler::removeUpdateHook(Node* node) {
    if (!node || node->updateSlot_ < 0) return;
    Hook& h = hooks_[static_cast<size_t>(node->updateSlot_)];
    // Held until the method returns, so that the function is released only after the slot and the
    // node are already up to date.
    std::shared_ptr<UpdateHook> dead = std::move(h.fn);
    h.fn = nullptr;
    h.node = nullptr;
    node->updateSlot_ = -1;
    needsCompact_ = true;
}

size_t FrameScheduler::updateHookCount() const {
    return static_cast<size_t>(std::count_if(hooks_.begin(), hooks_.end(),
                                             [](const Hook& h) { return h.node != nullptr; }));
}

void FrameScheduler::update(double dt) {
    if (updating_) throw std::logic_error("FrameScheduler::update is not re-entrant");
    ++updateNo_;
    updating_ = true;
    lastCalls_ = 0;

    // Hooks added during this loop land beyond the count and are not visited.
    const size_t hookCount = hooks_.size();
    for (size_t i = 0; i < hookCount; ++i) {
        Node* node = hooks_[i].node;
        if (!node || hooks_[i].addedAt >= updateNo_ || !node->isActive()) continue;
        Ref<Node> protector(node);
        std::shared_ptr<UpdateHook> fn = hooks_[i].fn;
        ++lastCalls_;
        guard("update", [&] { (*fn)(dt); });
    }

    const size_t timerCount = timers_.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Timer& t = timers_[i];
        // The count above was taken after the hooks ran, so it can include timers they created;
        // addedAt is what holds those back until the next frame.
        if (!t.fn || t.addedAt >= updateNo_) continue;
        if (t.owner && !t.owner->isActive()) continue;
        t.elapsed += dt;
        t.sinceLast += dt;
        // With interval 1 and frames of 0.4, elapsed reaches 1.2 in the third frame: the function
        // gets 1.2 and elapsed keeps 0.2 towards the next call. The epsilon lets a sum that
        // rounding left just short of due still count.
        if (t.elapsed + kTimeEpsilon < t.due) continue;
        Ref<Node> protector(t.owner);
        std::shared_ptr<TimerFn> fn = t.fn;
        double since = t.sinceLast;
        if (t.once) {
            // Dropped before the call, so the function already sees its timer as unscheduled; the
            // local fn keeps it alive.
            dropTimer(t);
        } else {
            t.elapsed -= t.due;
            t.due = t.interval;
            t.sinceLast = 0;
        }
        // timers_ may grow during the call: t is not used after it.
        ++lastCalls_;
        guard("timer", [&] { (*fn)(since); });
    }

    updating_ = false;
    if (needsCompact_) compact();
}

void FrameScheduler::compact() {
    std::erase_if(hooks_, [](const Hook& h) { return h.node == nullptr; });
    // Erasing shifts the later hooks down, so each node's slot is written again. The order is
    // kept, which the search by id in findTimer() relies on.
    for (size_t i = 0; i < hooks_.size(); ++i)
        hooks_[i].node->updateSlot_ = static_cast<int>(i);
    std::erase_if(timers_, [](const Timer& t) { return t.fn == nullptr; });
    needsCompact_ = false;
}

void FrameScheduler::clear() {
    // Moved out first: releasing the functions may destroy nodes, which must find nothing here.
    std::vector<Hook> hooks = std::move(hooks_);
    std::vector<Timer> timers = std::move(timers_);
    hooks_.clear();
    timers_.clear();
    needsCompact_ = false;
    for (Hook& h : hooks) {
        if (h.node) h.node->updateSlot_ = -1;
    }
    for (Timer& t : timers) {
        // Timers dropped earlier have already lowered their owner's count and lost the owner
        // pointer.
        if (t.fn && t.owner) --t.owner->timerCount_;
    }
}

}  // namespace engine
