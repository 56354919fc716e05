#include "battle/id_map.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using battle::IdMap;

struct Item {
    int64_t tag;
};

// The keys in walk order and the tags found, as a walk sees them.
struct Seen {
    std::vector<int64_t> keys;
    std::vector<int64_t> tags;  // -1 for a key found null
};

TEST(IdMap, KeepsItsKeysInOrderAndFindsEachWhateverTheInsertOrder) {
    // Small maps are scanned, larger ones searched by halves: both answer alike.
    for (int64_t n : {1, 5, 16, 17, 40}) {
        std::vector<Item> items(static_cast<size_t>(n));
        IdMap<Item> map;
        // Odd keys 1, 3, ... inserted from the middle outwards, so no insert is at the end only.
        for (int64_t i = 0; i < n; ++i) {
            const int64_t at = (i % 2 == 0) ? n / 2 + i / 2 : n / 2 - 1 - i / 2;
            items[static_cast<size_t>(at)].tag = 2 * at + 1;
            map.insert(2 * at + 1, &items[static_cast<size_t>(at)]);
        }
        ASSERT_EQ(map.size(), static_cast<size_t>(n)) << n;
        std::vector<int64_t> keys(map.keys().begin(), map.keys().end());
        for (int64_t i = 0; i < n; ++i)
            EXPECT_EQ(keys[static_cast<size_t>(i)], 2 * i + 1) << n;
        for (int64_t k = 0; k <= 2 * n + 1; ++k) {
            const Item* found = map.find(k);
            EXPECT_EQ(map.contains(k), k % 2 == 1 && k < 2 * n) << n << " " << k;
            if (k % 2 == 1 && k < 2 * n) {
                ASSERT_NE(found, nullptr) << n << " " << k;
                EXPECT_EQ(found->tag, k);
            } else {
                EXPECT_EQ(found, nullptr) << n << " " << k;
            }
        }
        // Erasing every other entry leaves the rest in order and findable.
        for (int64_t i = 0; i < n; i += 2)
            EXPECT_EQ(map.erase(2 * i + 1), &items[static_cast<size_t>(i)]);
        EXPECT_EQ(map.erase(0), nullptr);
        std::vector<int64_t> left;
        map.forEach([&](int64_t key, Item* item) {
            left.push_back(key);
            EXPECT_EQ(item->tag, key);
        });
        std::vector<int64_t> expected;
        for (int64_t i = 1; i < n; i += 2)
            expected.push_back(2 * i + 1);
        EXPECT_EQ(left, expected) << n;
        EXPECT_EQ(map.find(1), nullptr);
    }
}

TEST(IdMap, AnInsertOverAKeyReplacesItsValueAndEveryChangeCounts) {
    Item a{1}, b{2};
    IdMap<Item> map;
    map.insert(7, &a);
    const uint64_t afterInsert = map.version();
    map.insert(7, &b);
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map.find(7), &b);
    EXPECT_GT(map.version(), afterInsert);
    const uint64_t beforeMiss = map.version();
    EXPECT_EQ(map.erase(8), nullptr);
    EXPECT_EQ(map.version(), beforeMiss);  // nothing erased, nothing changed
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_GT(map.version(), beforeMiss);
}

TEST(IdMap, AWalkSkipsWhatItsStepsEraseAndLeavesWhatTheyInsertToTheNextWalk) {
    std::vector<Item> items{{10}, {20}, {30}, {40}};
    IdMap<Item> map;
    map.insert(10, &items[0]);
    map.insert(20, &items[1]);
    map.insert(30, &items[2]);

    Seen seen;
    map.walk([&](int64_t key, Item* item) {
        seen.keys.push_back(key);
        seen.tags.push_back(item ? item->tag : -1);
        if (key == 10) {
            map.erase(20);
            map.insert(15, &items[3]);
        }
    });
    EXPECT_EQ(seen.keys, (std::vector<int64_t>{10, 20, 30}));
    EXPECT_EQ(seen.tags, (std::vector<int64_t>{10, -1, 30}));

    // A snapshot taken before a change keeps its keys.
    const IdMap<Item>::Keys before = map.keys();
    map.erase(10);
    EXPECT_EQ(std::vector<int64_t>(before.begin(), before.end()),
              (std::vector<int64_t>{10, 15, 30}));

    Seen next;
    map.walk([&](int64_t key, Item* item) {
        next.keys.push_back(key);
        next.tags.push_back(item ? item->tag : -1);
    });
    EXPECT_EQ(next.keys, (std::vector<int64_t>{15, 30}));
    EXPECT_EQ(next.tags, (std::vector<int64_t>{40, 30}));
}

}  // namespace
