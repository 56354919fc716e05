#pragma once
// The replay of a level-up reply, free of nodes: the frames of the experience bar from the level,
// experience and player power before the reply to those after it, one tenth of a level's bar a
// frame. A requirement that is missing or 0 ends the frames, so a bad row never loops.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace level_up_frames {

struct Frame {
    double percent = 0;  // the bar, 0 to 100
    double exp = 0;
    double totalExp = 0;
    int64_t level = 0;
    bool isUp = false;  // a level was gained at this frame
    double fromCp = 0;  // on a frame with isUp
    double toCp = 0;
};

struct Start {
    int64_t level = 0;
    double exp = 0;
    double cp = 0;
};

// The experience a hero of the level needs for the next one (`card_exp` of `levelup_exp` row
// level + 1); nothing when the row or the column is missing.
using Need = std::function<std::optional<double>(int64_t level)>;

// Nothing when the end lies below the start (a lower level, or the same level with less
// experience).
std::vector<Frame> build(const Start& from, const Start& to, const Need& need);

// The levels gained over the frames.
int countLevels(const std::vector<Frame>& frames);

}  // namespace level_up_frames
