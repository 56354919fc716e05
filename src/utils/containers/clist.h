#pragma once
// CList: a doubly linked list of values with stable node handles (the scrolling notice queue).
//
// Handles are 1, 2, 3 ... in order of creation and are not reused until clear(). The list never
// holds nil or false: push_back, push_front and insert ignore them. A traversal reads the next
// node's handle when it yields a node, so the node just yielded may be removed; a node appended
// while the traversal stands at the last node is not reached; if the node it was about to reach
// is removed, the traversal ends there.

#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <utility>

#include "base/value.h"

class CList {
public:
    using Handle = int64_t;

    CList() = default;
    void clear();

    void push_back(Value v);
    void push_front(Value v);
    // The value of the tail (head) node, which is removed; nil when empty.
    Value pop_back();
    Value pop_front();
    Value front() const;
    Value back() const;
    size_t size() const { return nodes_.size(); }
    bool empty() const { return nodes_.empty(); }

    // The handle of the first node (from the head) holding a value == v.
    std::optional<Handle> find(const Value& v) const;
    // The value of that node; nil for a handle not in the list.
    Value index(Handle h) const;
    // Inserts a node holding v before the node h; false when h is not in the list (or v is nil
    // or false).
    bool insert(Handle h, Value v);
    // Removes the node and gives its value; nil for a handle not in the list.
    Value erase(Handle h);

    class Iterator {
    public:
        Iterator(const CList* list, std::optional<Handle> at);
        std::pair<Handle, Value> operator*() const { return current_; }
        Iterator& operator++();
        bool operator==(std::default_sentinel_t) const { return !at_; }

    private:
        void load();
        const CList* list_;
        std::optional<Handle> at_;
        std::optional<Handle> next_;
        std::pair<Handle, Value> current_;
    };
    // (handle, value) from head to tail.
    Iterator begin() const { return Iterator(this, head_); }
    std::default_sentinel_t end() const { return {}; }
    void walk(const std::function<bool(const Value&, const Value&)>& f) const;

private:
    struct Node {
        std::optional<Handle> prev;
        std::optional<Handle> next;
        Value data;
    };
    Handle link(Value v, std::optional<Handle> before);
    Value unlink(Handle h);

    std::unordered_map<Handle, Node> nodes_;
    Handle counter_ = 0;
    std::optional<Handle> head_;
    std::optional<Handle> tail_;
};
