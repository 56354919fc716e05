/*
 * Implements a 1-based list on a std::vector. Positions are checked against the size before they
 * become the index pos - 1, while slice() wraps positions outside the range round the list.
 */
#include "utils/containers/cvector.h"

#include <cstdlib>
#include <stdexcept>

namespace {

// Remainder in 0 to n - 1 for positive n. C++'s % follows the sign of a, so -1 % 4 is -1 and
// becomes 3 here.
int64_t floorMod(int64_t a, int64_t n) {
    int64_t r = a % n;
    return r < 0 ? r + n : r;
}

}  // namespace

void CVector::push_front(Value v) {
    m_.insert(m_.begin(), std::move(v));
}

Value CVector::pop_back() {
    if (m_.empty()) return Value();
    Value v = std::move(m_.back());
    m_.pop_back();
    return v;
}

Value CVector::pop_front() {
    if (m_.empty()) return Value();
    Value v = std::move(m_.front());
    m_.erase(m_.begin());
    return v;
}

void CVector::insert(int64_t pos, Value v) {
    if (pos < 1 || pos > static_cast<int64_t>(m_.size()) + 1) {
        throw std::out_of_range("CVector::insert: position out of bounds");
    }
    m_.insert(m_.begin() + (pos - 1), std::move(v));
}

std::optional<Value> CVector::erase(int64_t pos) {
    if (pos < 1 || pos > static_cast<int64_t>(m_.size())) return std::nullopt;
    Value v = std::move(m_[static_cast<size_t>(pos - 1)]);
    m_.erase(m_.begin() + (pos - 1));
    return v;
}

int64_t CVector::find(const Value& v) const {
    for (size_t i = 0; i < m_.size(); ++i) {
        if (m_[i] == v) return static_cast<int64_t>(i + 1);
    }
    return 0;
}

Value CVector::at(int64_t pos) const {
    if (pos < 1 || pos > static_cast<int64_t>(m_.size())) return Value();
    return m_[static_cast<size_t>(pos - 1)];
}

CVector CVector::slice(int64_t from, int64_t to, std::optional<int64_t> step) const {
    const int64_t n = static_cast<int64_t>(m_.size());
    if (n == 0 || step == 0) return CVector();
    const int64_t s = step ? *step : (to >= from ? 1 : -1);
    int64_t end = to;
    const int64_t span = to - from;
    // The direction and the step disagree, so the end is moved to go the other way round. For n =
    // 4, 3 to 1 with step 1: span -2, k 2, end 5, giving positions 3, 4, 1. For 1 to 3 with step
    // -1 the end is -1, then -2 because 0 is skipped, giving 1, 4, 3.
    if ((span > 0 && s < 0) || (span < 0 && s > 0)) {
        const int64_t k = n - std::llabs(span);
        end = s > 0 ? from + k : from - k;
        if ((from > 0 && end < 0) || (from < 0 && end > 0)) end += s > 0 ? 1 : -1;
    }
    std::vector<Value> out;
    for (int64_t i = from; s > 0 ? i <= end : i >= end; i += s) {
        if (i == 0) continue;
        const int64_t pos = i < 0 ? 1 + floorMod(i, n) : 1 + floorMod(i - 1, n);
        out.push_back(m_[static_cast<size_t>(pos - 1)]);
    }
    return CVector(std::move(out));
}

bool CVector::operator==(const CVector& other) const {
    if (m_.size() != other.m_.size()) return false;
    for (size_t i = 0; i < m_.size(); ++i) {
        if (!(m_[i] == other.m_[i])) return false;
    }
    return true;
}
