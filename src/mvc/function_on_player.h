#pragma once
// FunctionOnPlayer: what the application reads of the city hub's feature-unlock animations
// (views/city), which lie above it: playing one feature's animation now.

#include <cstdint>
#include <optional>

class FunctionOnPlayer {
public:
    // Plays the feature's animation at once; with `test` nothing is reported to the server. The
    // seconds after which the caller may go on; nothing when the feature has no target or row.
    virtual std::optional<double> createAnimUIAndPlay(int64_t functionId, bool test) = 0;

protected:
    ~FunctionOnPlayer() = default;
};
