/*
 * Pairs a shared table with a count of its entries and a cached key order. insert(), erase() and
 * clear() update the count and drop the order; order_pairs() rebuilds it on demand, or when asked
 * for a different order than the cached one.
 */
#include "utils/containers/cmap.h"

#include "base/value_order.h"

CMap::CMap() : m_(Table::make()) {}

void CMap::clear() {
    // A new storage: a traversal in progress keeps the old one.
    m_ = Table::make();
    size_ = 0;
    order_.reset();
}

void CMap::insert(const Value& key, Value v) {
    // Setting nil is how erase() removes a key, so a nil here would upset size_.
    if (v.isNil()) throw ValueKindError("CMap::insert: a nil value (use erase)");
    if (!m_->has(key)) ++size_;
    m_->set(key, std::move(v));
    order_.reset();
}

Value CMap::erase(const Value& key) {
    const Value* cur = m_->find(key);
    if (!cur) return Value();
    Value old = *cur;
    m_->set(key, Value());
    --size_;
    order_.reset();
    return old;
}

Value CMap::find(const Value& key, const Value& def) const {
    const Value* cur = m_->find(key);
    return cur ? *cur : def;
}

bool CMap::isHave(const Value& key) const {
    const Value* cur = m_->find(key);
    return cur && cur->truthy();
}

OrderedPairs CMap::order_pairs(const Order& order) const {
    if (!order_ || ordercmp_ != order) {
        std::vector<Value> keys;
        if (const auto* field = std::get_if<std::string>(&order)) {
            keys = maptool::keysByValue(*m_, *field);
        } else if (const auto* less = std::get_if<ValueLess>(&order)) {
            keys = maptool::keysByValue(*m_, *less);
        } else {
            keys = sortedKeys(*m_);
        }
        order_ = std::make_shared<const std::vector<Value>>(std::move(keys));
        ordercmp_ = order;
    }
    return OrderedPairs(order_, Value(m_));
}

void CMap::walk(const std::function<bool(const Value&, const Value&)>& f) const {
    // Holds the table in case f clears the map during the walk.
    Ref<Table> t = m_;
    for (const Value& k : t->keys()) {
        const Value* cur = t->find(k);
        if (!cur) continue;
        // Copied because f may change the entry cur points to.
        Value v = *cur;
        if (!f(k, v)) return;
    }
}

// With equal counts one direction is enough: a key missing from other gives nil there, which no
// stored value equals.
bool CMap::operator==(const CMap& other) const {
    if (size_ != other.size_) return false;
    bool same = true;
    m_->forEach([&](const Value& k, const Value& v) {
        if (same && !(v == other.m_->get(k))) same = false;
    });
    return same;
}
