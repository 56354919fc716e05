#pragma once
// BuffMap: a unit's buffs by instance id, in one vector sorted by id. A unit holds a few, and
// ids are handed out in ascending order, so an add goes to the end and a find is a short scan
// (a search by halves past kScanMax entries). An add or erase moves the entries after it: an
// iterator is good only until the next change.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "battle/forward.h"

namespace battle {

class BuffMap {
public:
    using value_type = std::pair<int64_t, BuffModel*>;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    iterator find(int64_t id) { return const_cast<iterator>(std::as_const(*this).find(id)); }
    const_iterator find(int64_t id) const {
        const_iterator first = begin();
        const_iterator last = end();
        if (entries_.size() > kScanMax) {
            first = std::lower_bound(first, last, id,
                                     [](const value_type& e, int64_t k) { return e.first < k; });
            return first != last && first->first == id ? first : last;
        }
        for (; first != last; ++first) {
            if (first->first == id) return first;
            if (first->first > id) break;
        }
        return last;
    }
    iterator begin() { return entries_.data(); }
    iterator end() { return entries_.data() + entries_.size(); }
    const_iterator begin() const { return entries_.data(); }
    const_iterator end() const { return entries_.data() + entries_.size(); }

    // The entry of id, made (null) where there is none.
    BuffModel*& operator[](int64_t id) {
        if (entries_.empty() || entries_.back().first < id)
            return entries_.emplace_back(id, nullptr).second;
        auto at = std::lower_bound(entries_.begin(), entries_.end(), id,
                                   [](const value_type& e, int64_t k) { return e.first < k; });
        if (at != entries_.end() && at->first == id) return at->second;
        return entries_.emplace(at, id, nullptr)->second;
    }
    // How many entries went: 0 or 1.
    size_t erase(int64_t id) {
        const_iterator it = find(id);
        if (it == end()) return 0;
        entries_.erase(entries_.begin() + (it - begin()));
        return 1;
    }
    void reserve(size_t n) { entries_.reserve(n); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    bool contains(int64_t id) const { return find(id) != end(); }

private:
    static constexpr size_t kScanMax = 16;
    std::vector<value_type> entries_;
};

}  // namespace battle
