// A unit's buffs by instance id: order, search on both sides of the scan's bound, adds out of
// order and erases.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/buff/buff_map.h"

namespace {

using battle::BuffMap;
using battle::BuffModel;

// A distinct pointer per id; never dereferenced.
BuffModel* tag(int64_t id) {
    // The factor 16 keeps the addresses distinct and aligned, so tag(5) is address 80. Id 0 would
    // give null, the same as a fresh entry, so ids start at 1.
    return reinterpret_cast<BuffModel*>(static_cast<uintptr_t>(id) * 16);
}

std::vector<int64_t> ids(const BuffMap& m) {
    std::vector<int64_t> out;
    for (const auto& [id, b] : m)
        out.push_back(id);
    return out;
}

TEST(BuffMap, FindsEveryEvenIdAndNoOddOneOnBothSidesOfTheScan) {
    // The sizes have to fall on both sides of the bound where the search changes its method; if
    // that bound moves in BuffMap, sizes around the new one belong here.
    for (int64_t n : {0, 1, 2, 16, 17, 40}) {
        SCOPED_TRACE(n);
        BuffMap m;
        for (int64_t i = 1; i <= n; ++i)
            m[2 * i] = tag(2 * i);
        ASSERT_EQ(m.size(), static_cast<size_t>(n));
        // For n = 2 the map holds 2 and 4, and k runs from 0 to 5: misses before the first entry,
        // between the two and past the last.
        for (int64_t k = 0; k <= 2 * n + 1; ++k) {
            auto it = m.find(k);
            if (k % 2 == 0 && k > 0) {
                ASSERT_NE(it, m.end()) << k;
                EXPECT_EQ(it->first, k);
                EXPECT_EQ(it->second, tag(k));
            } else {
                EXPECT_EQ(it, m.end()) << k;
            }
        }
    }
}

TEST(BuffMap, AddsOutOfOrderInOrderAndKeepsAnEntrysSlot) {
    BuffMap m;
    for (int64_t id : {5, 9, 1, 7, 3})
        m[id] = tag(id);
    EXPECT_EQ(ids(m), (std::vector<int64_t>{1, 3, 5, 7, 9}));
    m[7] = tag(70);
    EXPECT_EQ(m.size(), 5u) << "an id that is there is set, not added";
    EXPECT_EQ(m.find(7)->second, tag(70));
    // Reading through [] inserts, which is why 4 appears in the list below.
    EXPECT_EQ(m[4], nullptr) << "a new entry starts empty";
    EXPECT_EQ(ids(m), (std::vector<int64_t>{1, 3, 4, 5, 7, 9}));
}

TEST(BuffMap, EraseTakesOnlyItsId) {
    BuffMap m;
    for (int64_t id = 1; id <= 20; ++id)
        m[id] = tag(id);
    EXPECT_EQ(m.erase(21), 0u);
    EXPECT_EQ(m.erase(10), 1u);
    EXPECT_EQ(m.erase(10), 0u);
    EXPECT_EQ(m.find(10), m.end());
    EXPECT_EQ(m.find(11)->second, tag(11)) << "the search by halves still finds the rest";
    // The first and last entries go too, the edges where a shift or a search could slip.
    EXPECT_EQ(m.erase(1), 1u);
    EXPECT_EQ(m.erase(20), 1u);
    EXPECT_EQ(ids(m),
              (std::vector<int64_t>{2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_FALSE(m.contains(1));
    EXPECT_TRUE(m.contains(19));
}

}  // namespace
