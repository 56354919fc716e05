#pragma once
// Digests of a battle: a canonical text of values and of the scene's state at a tick, the same
// state as binary fields, and a 64-bit FNV-1a hash over such texts and fields. Two runs of the
// same battle give the same digest; a run that simulates anything differently (a unit state, a
// view call, an argument) gives another.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/value.h"
#include "battle/forward.h"

namespace battle {

// Integers in full, reals with 17 significant digits, strings JSON-quoted, tables as {k=v,...} in
// the table's own walk order (which is deterministic), anything else by its kind. Tables nested
// deeper than 32 levels are written as "{...}".
std::string canonicalText(const Value& v);

// The tick line of a scene: "tick=<n> time=<scene tick>", the mode's "round=<round> gate=<state>
// fight=<1 once units may attack, else 0> left=<ms of the round left>" and every unit of both
// maps in walk order as "id:faction,x,y,height,hp,mp,state".
std::string sceneStateText(const Scene& scene, int64_t tickNumber);

class Digest {
public:
    // The bytes of the text, then a separator.
    void add(std::string_view text);
    // One 64-bit word at a step: integers as two's complement, doubles by their bits.
    void addWord(uint64_t word) {
        h_ ^= word;
        h_ *= kPrime;
    }
    // addWord(a) then addWord(b), the same value, for a b that is mostly 1 or 2 (a side): for
    // those the two steps take one multiply on the hash's chain instead of two, at the cost of a
    // few more instructions beside it. With x = h ^ a and u = x * p, (u ^ b) * p = x * p * p +
    // (b - 2 (u & b)) * p; u & b is 0 or b, and the low two bits of u are those of 3x, the prime
    // being 3 modulo 4.
    void addWordThenSmall(uint64_t a, uint64_t b) {
        const uint64_t x = h_ ^ a;
        switch (b) {
            case 1:
                h_ = x * kPrimeSquared + ((x & 1) != 0 ? -kPrime : kPrime);
                return;
            case 2:
                h_ = x * kPrimeSquared + ((x * 3 & 2) != 0 ? -2 * kPrime : 2 * kPrime);
                return;
            default:
                h_ = ((x * kPrime) ^ b) * kPrime;
        }
    }
    // addWord(a) then addWord(b), the same value, for a b that is mostly 0 (a height on the
    // ground, an empty mp bar): for 0 the two steps are one multiply on the hash's chain, by the
    // prime's square, instead of an xor and two multiplies.
    void addWordThenMostlyZero(uint64_t a, uint64_t b) {
        const uint64_t x = h_ ^ a;
        if (b == 0) {
            h_ = x * kPrimeSquared;
            return;
        }
        h_ = ((x * kPrime) ^ b) * kPrime;
    }
    // addWord(a), addWord(b) then addWord(s) for s below 8: with b 0, one multiply on the chain.
    // With x = h ^ a and u = x * p * p, (u ^ s) * p = x * p^3 + (s - 2 (u & s)) * p, and u's low
    // three bits are x's, p * p being 1 modulo 8.
    void addWordThenMostlyZeroThenSmall(uint64_t a, uint64_t b, uint64_t s) {
        const uint64_t x = h_ ^ a;
        if (b == 0 && s < 8) {
            h_ = x * kPrimeCubed + s * kPrime - (x & s) * (2 * kPrime);
            return;
        }
        h_ = ((((x * kPrime) ^ b) * kPrime) ^ s) * kPrime;
    }
    void addInt(int64_t v) { addWord(static_cast<uint64_t>(v)); }
    void addDouble(double v) { addWord(std::bit_cast<uint64_t>(v)); }
    // A text of the state: its length, then its bytes eight to a word.
    void addWords(std::string_view text) {
        addWord(text.size());
        const char* p = text.data();
        size_t left = text.size();
        for (; left >= 8; p += 8, left -= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            addWord(word);
        }
        if (left > 0) addWord(lowBytes(p, left));
    }
    uint64_t value() const { return h_; }
    // 16 lower-case hexadecimal digits.
    std::string hex() const;

private:
    // p[0..n), 0 < n < 8, as the low bytes of a word in memory order, the rest zero. Read straight
    // from the text in loads that may overlap: a copy into a zeroed word on the stack, read back
    // at once, waits for the copy's small stores to land.
    static uint64_t lowBytes(const char* p, size_t n) {
        static_assert(std::endian::native == std::endian::little);
        if (n >= 4) {
            uint32_t lo, hi;
            std::memcpy(&lo, p, 4);
            std::memcpy(&hi, p + n - 4, 4);
            return uint64_t{lo} | uint64_t{hi} << (8 * (n - 4));
        }
        const auto byte = [p](size_t i) { return uint64_t{static_cast<unsigned char>(p[i])}; };
        return byte(0) | byte(n / 2) << (8 * (n / 2)) | byte(n - 1) << (8 * (n - 1));
    }

    static constexpr uint64_t kPrime = 1099511628211ull;
    static constexpr uint64_t kPrimeSquared = kPrime * kPrime;
    static constexpr uint64_t kPrimeCubed = kPrimeSquared * kPrime;
    uint64_t h_ = 14695981039346656037ull;
};

// The fields of the tick line, in its order, into the digest as words: the tick number and the
// scene clock; the mode's round, state, fight flag and time left (when it has a mode); then each
// unit of both maps in walk order: id, faction, x, y, height, hp, mp and state (its number in
// BehaviorState, 255 for none). No text is formatted.
void addSceneState(Digest& digest, const Scene& scene, int64_t tickNumber);

}  // namespace battle
