#pragma once
// myrandom: the seeded generator of one battle scene, reproducible on every client from the same
// seed. Never process-wide: a background battle and a screen battle each own one.
//
// Algorithm: xoshiro256** (base/random.h), its four state words filled by splitmix64 from the
// seed. Mappings, fixed here so that every build draws the same values:
// - random() is the top 53 bits of the next 64-bit output times 2^-53, a fraction in [0, 1);
// - random(lo, hi) is an integer in lo..hi inclusive, drawn without bias: outputs that fall in
//   the incomplete last copy of the range are rejected and drawn again; lo == hi gives lo and
//   consumes no draw; lo > hi draws from hi..lo (the bounds are swapped, never an error);
// - random(n) is random(1, n).
// draws() counts the calls of the three random forms since the last randomseed, whatever they
// consumed, so two runs that drew in the same order report the same count.

#include <cstdint>

#include "base/random.h"

class MyRandom {
public:
    explicit MyRandom(int64_t seed = 0) { randomseed(seed); }

    void randomseed(int64_t seed);

    double random();
    int64_t random(int64_t n);
    int64_t random(int64_t lo, int64_t hi);

    uint64_t draws() const { return draws_; }

private:
    Random rng_;
    uint64_t draws_ = 0;
};
