/*
 * Keeps a doubly linked list in a hash map from handle to node, so a node is reached, inserted
 * before or removed without walking the list. Additions go through link() and single removals
 * through unlink(); between them they keep head_, tail_ and the neighbours' links in step. The
 * iterator holds handles instead of pointers and looks each node up on arrival, which lets the
 * list change during a walk.
 */
#include "utils/containers/clist.h"

void CList::clear() {
    nodes_.clear();
    counter_ = 0;
    head_.reset();
    tail_.reset();
}

// Links v in front of `before`, or at the tail without one. `before` must be in the list, since
// at() throws otherwise. With nodes 1 and 2, linking before 2 makes node 3 with prev 1 and next 2.
CList::Handle CList::link(Value v, std::optional<Handle> before) {
    Handle h = ++counter_;
    Node node{std::nullopt, before, std::move(v)};
    if (before) {
        Node& next = nodes_.at(*before);
        node.prev = next.prev;
        next.prev = h;
        if (node.prev) {
            nodes_.at(*node.prev).next = h;
        } else {
            head_ = h;
        }
    } else {
        node.prev = tail_;
        if (tail_) {
            nodes_.at(*tail_).next = h;
        } else {
            head_ = h;
        }
        tail_ = h;
    }
    nodes_.emplace(h, std::move(node));
    return h;
}

Value CList::unlink(Handle h) {
    auto it = nodes_.find(h);
    if (it == nodes_.end()) return Value();
    // Taken out first because the erase destroys the node, while its links and value are needed
    // below.
    Node node = std::move(it->second);
    nodes_.erase(it);
    if (node.prev) {
        nodes_.at(*node.prev).next = node.next;
    } else {
        head_ = node.next;
    }
    if (node.next) {
        nodes_.at(*node.next).prev = node.prev;
    } else {
        tail_ = node.prev;
    }
    return std::move(node.data);
}

void CList::push_back(Value v) {
    if (v.truthy()) link(std::move(v), std::nullopt);
}

void CList::push_front(Value v) {
    if (!v.truthy()) return;
    if (head_) {
        link(std::move(v), head_);
    } else {
        link(std::move(v), std::nullopt);
    }
}

Value CList::pop_back() {
    return tail_ ? unlink(*tail_) : Value();
}

Value CList::pop_front() {
    return head_ ? unlink(*head_) : Value();
}

Value CList::front() const {
    return head_ ? nodes_.at(*head_).data : Value();
}

Value CList::back() const {
    return tail_ ? nodes_.at(*tail_).data : Value();
}

std::optional<CList::Handle> CList::find(const Value& v) const {
    for (std::optional<Handle> h = head_; h;) {
        const Node& node = nodes_.at(*h);
        if (node.data == v) return h;
        h = node.next;
    }
    return std::nullopt;
}

Value CList::index(Handle h) const {
    auto it = nodes_.find(h);
    return it == nodes_.end() ? Value() : it->second.data;
}

bool CList::insert(Handle h, Value v) {
    if (!nodes_.contains(h) || !v.truthy()) return false;
    link(std::move(v), h);
    return true;
}

Value CList::erase(Handle h) {
    return unlink(h);
}

CList::Iterator::Iterator(const CList* list, std::optional<Handle> at) : list_(list), at_(at) {
    load();
}

void CList::Iterator::load() {
    if (!at_) return;
    auto it = list_->nodes_.find(*at_);
    if (it == list_->nodes_.end()) {
        at_.reset();
        return;
    }
    current_ = {*at_, it->second.data};
    next_ = it->second.next;
}

CList::Iterator& CList::Iterator::operator++() {
    at_ = next_;
    // load() leaves next_ alone when there is no node, so an old handle would restart an ended
    // traversal.
    next_.reset();
    load();
    return *this;
}

void CList::walk(const std::function<bool(const Value&, const Value&)>& f) const {
    for (auto [h, v] : *this) {
        if (!f(Value(h), v)) return;
    }
}
