#pragma once
// CVector: a dense list of values, positions 1..n, with a cyclic slice. Stored handles are
// co-owned as in CMap.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/value.h"

class CVector {
public:
    CVector() = default;
    explicit CVector(std::vector<Value> values) : m_(std::move(values)) {}
    void clear() { m_.clear(); }

    void push_back(Value v) { m_.push_back(std::move(v)); }
    void push_front(Value v);
    // The last (first) value, which is removed; nil when empty.
    Value pop_back();
    Value pop_front();
    // Inserts at pos (1 to size + 1), shifting the rest up; another position throws.
    void insert(int64_t pos, Value v);
    // Removes the value at pos and gives it; nothing (and no change) outside 1 to size.
    std::optional<Value> erase(int64_t pos);
    // The first position holding a value == v, or 0.
    int64_t find(const Value& v) const;
    // The value at pos; nil outside the vector.
    Value at(int64_t pos) const;
    Value back() const { return m_.empty() ? Value() : m_.back(); }
    size_t size() const { return m_.size(); }
    bool empty() const { return m_.empty(); }
    const std::vector<Value>& data() const { return m_; }

    // A cyclic selection. Without a step it is 1 when to >= from, else -1; step 0 gives an empty
    // vector. When to - from runs against the step, the walk goes the other way round: its end
    // becomes from +/- (n - |to - from|), one further when that crosses position 0. Position i
    // takes the value at 1 + ((i - 1) mod n) for i > 0 and 1 + (i mod n) for i < 0 (-1 is the
    // last); 0 is skipped. For a, b, c, d: 3 to 1 with step 1 gives c, d, a; -1 to 1 gives d, a.
    CVector slice(int64_t from, int64_t to, std::optional<int64_t> step = std::nullopt) const;

    bool operator==(const CVector& other) const;

private:
    std::vector<Value> m_;
};
