#pragma once
// ActionManager: runs the actions of all nodes, once per frame in the Director's action phase.
//
// Model:
// - Each node with actions has one entry; entries are kept in the order in which their nodes
//   first got an action, and a node's actions in the order they were scheduled. One update
//   advances the entries in that order and, within an entry, the actions in that order.
// - An action added during an update (from an action callback) first advances in the next
//   update; one added outside the action phase advances in the next update, in the same frame
//   when it is added by an update hook. So a zero-delay action runs in the next action update.
// - An action advances only while its node is active (running and not paused), checked before
//   each step: an action of a node removed earlier in the same update does not run.
// - An action that is done is stopped and removed. An action whose step throws is reported to
//   the error hook ("action: ...") and removed, and the update goes on with the next action.
// - The node and the action are held (protected) while the action steps, so a callback may
//   remove its node or stop its own action. Actions that are removed are released only after
//   the lists are consistent again, since releasing one may destroy nodes it captured.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/ref.h"
#include "engine/action.h"

namespace engine {

class Node;

class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // Starts the action on the target and schedules it. Running an action that is already
    // scheduled, or without a target, is a programming error (std::logic_error).
    Action* addAction(const Ref<Action>& action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    // One action update with the scaled dt.
    void update(double dt);
    // Drops every action of every node (without stopping node state changes midway).
    void clear();

    // Statistics: nodes with actions, actions scheduled, and steps taken by the last update.
    size_t targetCount() const;
    size_t actionCount() const;
    size_t stepsInLastUpdate() const { return lastSteps_; }

private:
    struct Entry {
        Node* target = nullptr;  // null once the entry is dropped
        std::vector<Ref<Action>> actions;
        bool hasRemoved = false;
    };

    void markRemoved(Entry& e, size_t index);
    void compactEntry(Entry& e);
    void compact();
    void releaseRemoved();

    std::vector<Entry> entries_;
    // Removed actions waiting to be released.
    std::vector<Ref<Action>> graveyard_;
    uint64_t updateNo_ = 0;
    bool updating_ = false;
    bool needsCompact_ = false;
    Action* stepping_ = nullptr;
    size_t lastSteps_ = 0;
};

}  // namespace engine
