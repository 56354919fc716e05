#pragma once
// Checks a comparator over a set of elements for a strict weak ordering: irreflexive,
// asymmetric, transitive, and with ties (neither goes first) transitive too, as std::sort needs.

#include <gtest/gtest.h>

#include <vector>

template <class T, class Less>
void expectStrictWeakOrdering(const std::vector<T>& items, Less less) {
    auto tie = [&](const T& a, const T& b) { return !less(a, b) && !less(b, a); };
    for (const T& a : items) {
        EXPECT_FALSE(less(a, a));
        for (const T& b : items) {
            EXPECT_FALSE(less(a, b) && less(b, a));
            for (const T& c : items) {
                if (less(a, b) && less(b, c)) {
                    EXPECT_TRUE(less(a, c));
                }
                if (tie(a, b) && tie(b, c)) {
                    EXPECT_TRUE(tie(a, c));
                }
            }
        }
    }
}
