/*
 * Counts each draw before passing it to the generator, so random(3, 3) counts too.
 */
#include "utils/foo/mrandom.h"

#include <utility>

void MyRandom::randomseed(int64_t seed) {
    rng_.seed64(static_cast<uint64_t>(seed));
    draws_ = 0;
}

double MyRandom::random() {
    ++draws_;
    return rng_.nextDouble();
}

int64_t MyRandom::random(int64_t n) {
    // The two-bound form does the counting, so this call counts once.
    return random(1, n);
}

int64_t MyRandom::random(int64_t lo, int64_t hi) {
    ++draws_;
    if (lo > hi) std::swap(lo, hi);
    return rng_.nextInt(lo, hi);
}
