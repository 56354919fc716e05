/*
 * Expands a seed into four state words and derives every draw from them. Results depend on the
 * seed and on the number and order of earlier draws, and nextInt may take none, one or several.
 */
#include "base/random.h"

namespace {

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

// Successive outputs differ, so the words cannot all be zero, a state xoshiro never leaves.
void Random::seed64(uint64_t seed) {
    uint64_t x = seed;
    for (uint64_t& w : s_)
        w = splitmix64(x);
}

uint64_t Random::next() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

double Random::nextDouble() {
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

int64_t Random::nextInt(int64_t lo, int64_t hi) {
    if (lo >= hi) return lo;
    uint64_t range = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo);
    // Here span would wrap to 0 and the remainder divide by zero.
    if (range == UINT64_MAX) return static_cast<int64_t>(next());
    uint64_t span = range + 1;
    // Reject draws from the incomplete last copy of the range.
    uint64_t limit = UINT64_MAX - (UINT64_MAX % span) - 1;
    // A span that divides 2^64, such as 8, leaves no incomplete copy.
    if (UINT64_MAX % span == span - 1) limit = UINT64_MAX;
    uint64_t r;
    do {
        r = next();
    } while (r > limit);
    return static_cast<int64_t>(static_cast<uint64_t>(lo) + r % span);
}

Random& generalRandom() {
    static Random r(0x5eed);
    return r;
}
