/*
 * Steps an experience bar from one state to another, adding a tenth of the current level's need
 * per frame and restarting at 0 on each level gained.
 */
#include "views/city/card/card_detail_star_skin/level_up_frames.h"

namespace level_up_frames {

std::vector<Frame> build(const Start& from, const Start& to, const Need& need) {
    std::vector<Frame> frames;
    if (to.level < from.level || (to.level == from.level && to.exp < from.exp)) return frames;
    const int64_t gained = to.level - from.level;
    // The power gain is shared evenly over the levels: 1000 to 1300 over three levels gives 100
    // each, so the second level-up shows 1100 to 1200.
    const double perLevel = gained > 0 ? (to.cp - from.cp) / static_cast<double>(gained) : 0;
    int64_t l = from.level;
    double e = from.exp;
    while (l < to.level || (l == to.level && e < to.exp)) {
        std::optional<double> n = need(l);
        if (!n || *n <= 0) break;
        e += *n * 0.1;
        bool up = false;
        if (l < to.level) {
            // With a need of 100, going from level 1 at 75 to level 2 at 15 gives 85, a full 100,
            // level 2 at 0, then 10 and 15.
            if (e > *n) {
                ++l;
                e = 0;
                up = true;
                n = need(l);
                if (!n || *n <= 0) n = 0.0;
            } else if (e + *n * 0.1 > *n) {
                e = *n;
            }
        }
        if (l == to.level && e >= to.exp) e = to.exp;
        Frame f;
        f.percent = *n > 0 ? e / *n * 100 : 0;
        f.exp = e;
        f.totalExp = *n;
        f.level = l;
        if (up) {
            f.isUp = true;
            f.fromCp = from.cp + static_cast<double>(l - from.level - 1) * perLevel;
            f.toCp = from.cp + static_cast<double>(l - from.level) * perLevel;
        }
        frames.push_back(f);
        // A level without a requirement ends the replay after its frame.
        if (*n <= 0) break;
    }
    return frames;
}

int countLevels(const std::vector<Frame>& frames) {
    int n = 0;
    for (const Frame& f : frames)
        n += f.isUp ? 1 : 0;
    return n;
}

}  // namespace level_up_frames
