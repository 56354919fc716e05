#pragma once
// Random generators with a fixed, documented algorithm: xoshiro256** seeded through splitmix64.
//
// The battle engine owns one Random per battle scene (seeded from its battle data); the general
// generator below serves everything else (heartbeat jitter, unseeded shuffles) and is
// injectable. Mappings to ranges are written here, never through std distributions, so every
// build draws the same numbers from the same seed.

#include <cstdint>

class Random {
public:
    explicit Random(uint64_t seed = 0) { seed64(seed); }

    // Re-seeds: the four state words are successive splitmix64 outputs of the seed.
    void seed64(uint64_t seed);

    // The next 64 raw bits (xoshiro256**).
    uint64_t next();
    // A fraction in [0, 1): the top 53 bits of next() times 2^-53.
    double nextDouble();
    // An integer in [lo, hi], unbiased (rejection of the incomplete last range). lo must not
    // exceed hi; callers define what an empty range means.
    int64_t nextInt(int64_t lo, int64_t hi);

private:
    uint64_t s_[4];
};

// The process-wide general generator.
Random& generalRandom();
