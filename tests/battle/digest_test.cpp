#include "battle/digest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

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
                Digest small = startingAfter(start), zero = startingAfter(start),
                       plain = startingAfter(start);
                small.addWordThenSmall(a + start, b);
                zero.addWordThenMostlyZero(a + start, b);
                plain.addWord(a + start);
                plain.addWord(b);
                ASSERT_EQ(small.value(), plain.value())
                    << "start " << start << ", a " << a << ", b " << b;
                ASSERT_EQ(zero.value(), plain.value())
                    << "start " << start << ", a " << a << ", b " << b << " (mostly zero)";
                // A third word, below 8 or not, after b (0 or not).
                for (uint64_t c : {0, 1, 2, 5, 7, 8, 255}) {
                    Digest three = startingAfter(start), plainThree = plain;
                    three.addWordThenMostlyZeroThenSmall(a + start, b, c);
                    plainThree.addWord(c);
                    ASSERT_EQ(three.value(), plainThree.value())
                        << "start " << start << ", a " << a << ", b " << b << ", c " << c;
                }
            }
        }
    }
}

// A text as words the plain way: its length, then each eight bytes copied into a zeroed word.
Digest wordsCopied(std::string_view text) {
    Digest d;
    d.addWord(text.size());
    for (size_t i = 0; i < text.size(); i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, text.data() + i, std::min<size_t>(8, text.size() - i));
        d.addWord(word);
    }
    return d;
}

TEST(DigestTest, ATextHashesAsItsEightByteWordsForEveryLength) {
    // Bytes that differ from each other, high bits included, so that a byte read twice, left
    // out or shifted to the wrong place shows.
    std::string all;
    for (int i = 0; i < 24; ++i)
        all += static_cast<char>(0x41 + i * 37);
    for (size_t n = 0; n <= all.size(); ++n) {
        // The text fills a heap block of its own size, so that a read past its end shows under
        // the address sanitizer.
        const auto block = std::make_unique<char[]>(n);
        std::memcpy(block.get(), all.data(), n);
        const std::string_view text(block.get(), n);
        Digest d;
        d.addWords(text);
        EXPECT_EQ(d.value(), wordsCopied(text).value()) << "length " << n;
    }
    Digest a, b;
    a.addWords("newRoundStart");
    b.addWords("newRoundStarT");
    EXPECT_NE(a.value(), b.value());
}

}  // namespace
