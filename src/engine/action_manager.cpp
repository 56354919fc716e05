#include "engine/action_manager.h"

#include <algorithm>
#include <stdexcept>

#include "base/error_hook.h"
#include "engine/action.h"
#include "engine/node.h"

namespace engine {

ActionManager::~ActionManager() {
    clear();
}

Action* ActionManager::addAction(const Ref<Action>& action, Node* target) {
    if (!action) throw std::logic_error("runAction: no action");
    if (!target) throw std::logic_error("runAction: no target");
    if (action->scheduled_) throw std::logic_error("runAction: the action is already running");
    // Start first: an action that cannot start on this target (a programming error) is not
    // scheduled at all.
    action->startWithTarget(target);
    if (target->actionSlot_ < 0) {
        entries_.push_back(Entry{target, {}, false});
        target->actionSlot_ = static_cast<int>(entries_.size() - 1);
    }
    action->scheduled_ = true;
    action->removed_ = false;
    action->addedAt_ = updateNo_;
    entries_[static_cast<size_t>(target->actionSlot_)].actions.push_back(action);
    return action.get();
}

void ActionManager::markRemoved(Entry& e, size_t index) {
    Ref<Action> a = e.actions[index];
    if (a->removed_) return;
    a->removed_ = true;
    a->scheduled_ = false;
    e.hasRemoved = true;
    needsCompact_ = true;
    // The action that is stepping right now is stopped when its step returns.
    if (a.get() != stepping_) guard("action stop", [&] { a->stop(); });
}

void ActionManager::compactEntry(Entry& e) {
    if (!e.hasRemoved) return;
    for (Ref<Action>& a : e.actions) {
        if (a->removed_) graveyard_.push_back(std::move(a));
    }
    std::erase_if(e.actions, [](const Ref<Action>& a) { return !a; });
    e.hasRemoved = false;
    if (e.actions.empty() && e.target) {
        e.target->actionSlot_ = -1;
        e.target = nullptr;
    }
}

void ActionManager::compact() {
    for (Entry& e : entries_) {
        compactEntry(e);
        if (!e.target) {
            for (Ref<Action>& a : e.actions)
                graveyard_.push_back(std::move(a));
        }
    }
    std::erase_if(entries_, [](const Entry& e) { return e.target == nullptr; });
    for (size_t i = 0; i < entries_.size(); ++i)
        entries_[i].target->actionSlot_ = static_cast<int>(i);
    needsCompact_ = false;
}

void ActionManager::releaseRemoved() {
    // Releasing may destroy nodes, which remove their own actions: repeat until none are left.
    while (!graveyard_.empty()) {
        std::vector<Ref<Action>> dead = std::move(graveyard_);
        graveyard_.clear();
        dead.clear();
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->scheduled_ || !action->target_) return;
    Node* target = action->target_;
    if (target->actionSlot_ < 0) return;
    const size_t slot = static_cast<size_t>(target->actionSlot_);
    for (size_t i = 0; i < entries_[slot].actions.size(); ++i) {
        if (entries_[slot].actions[i].get() == action) {
            markRemoved(entries_[slot], i);
            break;
        }
    }
    if (!updating_) {
        // Stopping may have added entries: index again.
        compactEntry(entries_[slot]);
        releaseRemoved();
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target || target->actionSlot_ < 0) return;
    size_t slot = static_cast<size_t>(target->actionSlot_);
    // Stopping may run code that adds entries; index again after each stop.
    for (size_t i = 0; i < entries_[slot].actions.size(); ++i)
        markRemoved(entries_[slot], i);
    Entry& e = entries_[slot];
    e.target = nullptr;
    target->actionSlot_ = -1;
    needsCompact_ = true;
    if (!updating_) {
        for (Ref<Action>& a : e.actions)
            graveyard_.push_back(std::move(a));
        e.actions.clear();
        e.hasRemoved = false;
        releaseRemoved();
    }
}

void ActionManager::removeActionsByTag(int tag, Node* target) {
    if (!target || target->actionSlot_ < 0) return;
    size_t slot = static_cast<size_t>(target->actionSlot_);
    for (size_t i = 0; i < entries_[slot].actions.size(); ++i) {
        if (entries_[slot].actions[i]->tag_ == tag) markRemoved(entries_[slot], i);
    }
    if (!updating_) {
        compactEntry(entries_[slot]);
        releaseRemoved();
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (!target || target->actionSlot_ < 0) return nullptr;
    for (const Ref<Action>& a : entries_[static_cast<size_t>(target->actionSlot_)].actions) {
        if (!a->removed_ && a->tag_ == tag) return a.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    if (!target || target->actionSlot_ < 0) return 0;
    const auto& list = entries_[static_cast<size_t>(target->actionSlot_)].actions;
    return static_cast<size_t>(
        std::count_if(list.begin(), list.end(), [](const Ref<Action>& a) { return !a->removed_; }));
}

void ActionManager::update(double dt) {
    if (updating_) throw std::logic_error("ActionManager::update is not re-entrant");
    ++updateNo_;
    updating_ = true;
    lastSteps_ = 0;
    // Entries added during this update hold only actions that wait for the next one.
    const size_t count = entries_.size();
    for (size_t ei = 0; ei < count; ++ei) {
        Node* target = entries_[ei].target;
        if (!target || !target->isActive()) continue;
        Ref<Node> protector(target);
        for (size_t ai = 0; ai < entries_[ei].actions.size(); ++ai) {
            // A callback may have dropped this entry or taken the node off the scene.
            if (entries_[ei].target != target || !target->isActive()) break;
            Ref<Action> a = entries_[ei].actions[ai];
            if (a->removed_ || a->addedAt_ >= updateNo_) continue;
            ++lastSteps_;
            stepping_ = a.get();
            bool ok = guard("action", [&] { a->step(dt); });
            stepping_ = nullptr;
            if (a->removed_) {
                // Stopped from inside its own step: finish the stop now that the step is over,
                // unless the callback has already run it again.
                if (!a->scheduled_) guard("action stop", [&] { a->stop(); });
                continue;
            }
            if (!ok || a->isDone()) {
                // entries_ may have grown, but this entry is still the target's.
                markRemoved(entries_[ei], ai);
            }
        }
    }
    updating_ = false;
    if (needsCompact_) compact();
    releaseRemoved();
}

void ActionManager::clear() {
    // Moved out first: releasing the actions may destroy nodes, which must find no entries.
    std::vector<Entry> old = std::move(entries_);
    entries_.clear();
    needsCompact_ = false;
    for (Entry& e : old) {
        if (e.target) e.target->actionSlot_ = -1;
        for (Ref<Action>& a : e.actions) {
            if (a->removed_) continue;
            a->removed_ = true;
            a->scheduled_ = false;
            guard("action stop", [&] { a->stop(); });
        }
    }
    old.clear();
    releaseRemoved();
}

size_t ActionManager::targetCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const Entry& e) { return e.target != nullptr; }));
}

size_t ActionManager::actionCount() const {
    size_t n = 0;
    for (const Entry& e : entries_) {
        if (!e.target) continue;
        for (const Ref<Action>& a : e.actions)
            n += a->removed_ ? 0 : 1;
    }
    return n;
}

}  // namespace engine
