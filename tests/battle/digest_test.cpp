#include "battle/digest.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using battle::Digest;

// Digests that start from different states, so that the low bits of h ^ a take every value.
Digest startingAfter(uint64_t word) {
    Digest d;
    d.addWord(word);
    return d;
}

TEST(DigestTest, TwoWordsAtOnceHashAsTheTwoOneAfterTheOther) {
    const uint64_t seconds[] = {0, 1, 2, 3, 4, 255, uint64_t{1} << 63, ~uint64_t{0}};
    const uint64_t firsts[] = {0, 1, 2, 3, 0x3ff0000000000000, 0x8000000000000001, ~uint64_t{0}};
    for (uint64_t start = 0; start < 16; ++start) {
        for (uint64_t a : firsts) {
            for (uint64_t b : seconds) {
                Digest fused = startingAfter(start), plain = startingAfter(start);
                fused.addWordThenSmall(a + start, b);
                plain.addWord(a + start);
                plain.addWord(b);
                ASSERT_EQ(fused.value(), plain.value())
                    << "start " << start << ", a " << a << ", b " << b;
            }
        }
    }
}

}  // namespace
