/*
 * Turns a frame size in pixels into the visible area, screen edges and margins in design points.
 * The policy decides which design side fills the screen; half the difference on the other side
 * gives the offset from which the origin and the edges follow.
 */
#include "settings/display.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace {

// The margin for a screen whose long side is `ratio` times its short side.
double reserveFor(double ratio, double wide, double fairlyWide) {
    // Both bounds are exclusive: a ratio of exactly 2 gets the fairlyWide margin, and exactly 1.9
    // gets none.
    if (ratio > 2) return wide;
    if (ratio > 1.9) return fairlyWide;
    return 0;
}

}  // namespace

DisplayGeometry computeDisplayGeometry(engine::Size frame, const DesignResolution& design,
                                       ResolutionPolicy policy) {
    // Tested before the divisions, which a zero or non-finite side would turn into infinity or
    // NaN.
    if (!(std::isfinite(frame.width) && std::isfinite(frame.height) && frame.width > 0 &&
          frame.height > 0)) {
        throw std::invalid_argument(
            fmt::format("computeDisplayGeometry: frame size {} x {}", frame.width, frame.height));
    }
    const double w = design.width;
    const double h = design.height;
    DisplayGeometry d;
    d.frameSize = frame;
    d.ratio = frame.width / frame.height;
    d.policy = policy;
    d.designSize = {w, h};
    d.designCenter = {w / 2, h / 2};
    d.designCx = w / 2;
    d.designCy = h / 2;
    // Multiplied before dividing, so whole-pixel screens give whole design points.
    if (policy == ResolutionPolicy::FixedHeight) {
        // A 2400 x 1080 frame on the 1920 x 1080 design shows 2400 points across: dx is 240, the
        // edges are -240 and 2160, and the ratio 2.22 reserves 105.
        d.newFrameSize = {h * frame.width / frame.height, h};
        const double dx = (d.newFrameSize.width - w) / 2;
        d.designOrigin = {dx, 0};
        d.border_left = -dx;
        d.border_right = w + dx;
        d.border_down = 0;
        d.border_up = h;
        d.border_reserve_space = {reserveFor(d.ratio, 105, 90), 0};
    } else {
        // A 2048 x 1536 frame shows 1440 points of height: dy is 180 and the edges are -180 and
        // 1260.
        d.newFrameSize = {w, w * frame.height / frame.width};
        const double dy = (d.newFrameSize.height - h) / 2;
        d.designOrigin = {0, dy};
        d.border_left = 0;
        d.border_right = w;
        d.border_down = -dy;
        d.border_up = h + dy;
        // The ratio is turned over here, so this margin appears on tall frames: 1080 x 2400
        // reserves 45.
        d.border_reserve_space = {0, reserveFor(frame.height / frame.width, 45, 20)};
    }
    d.screenOriginRef = {d.border_left, d.border_down};
    return d;
}

DisplayGeometry computeDisplayGeometry(engine::Size frame, const DesignResolution& design) {
    return computeDisplayGeometry(frame, design, design.policyFor(frame));
}

DisplayGeometry gDisplay = computeDisplayGeometry({1920, 1080});

std::string describeDisplayGeometry(const DisplayGeometry& d) {
    return fmt::format(
        "frame size {} x {}, r {:.4f}, visible size {} x {}, design size {} x {}, newFrameSize "
        "{} x {}, dx {}, dy {}, screenOriginRef ({}, {})",
        d.frameSize.width, d.frameSize.height, d.ratio, d.newFrameSize.width, d.newFrameSize.height,
        d.designSize.width, d.designSize.height, d.newFrameSize.width, d.newFrameSize.height,
        d.designOrigin.x, d.designOrigin.y, d.screenOriginRef.x, d.screenOriginRef.y);
}
