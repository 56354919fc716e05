#pragma once
// The display geometry: where the design area lies on the screen, the screen's edges in design
// points and the margin that layouts keep clear on very wide or very tall screens.

#include <string>

#include "engine/geometry.h"
#include "settings/build_settings.h"

// Design points, y up, the design area's lower-left corner at (0, 0). With fixed height the
// design area spans the screen's height and the screen shows dx more on each side (less when
// dx < 0); with fixed width it spans the width and the screen shows dy more above and below.
struct DisplayGeometry {
    engine::Size frameSize;  // pixels
    double ratio = 0;        // frame width / height
    ResolutionPolicy policy = ResolutionPolicy::FixedHeight;

    engine::Size newFrameSize;  // the visible area
    engine::Vec2 designOrigin;  // (dx, 0) or (0, dy): the design area's corner on the screen
    engine::Size designSize;
    engine::Vec2 designCenter;
    double designCx = 0;
    double designCy = 0;
    // The screen's edges in design-area coordinates.
    double border_left = 0;
    double border_right = 0;
    double border_down = 0;
    double border_up = 0;
    // The margin kept clear at the screen's long edges.
    engine::Vec2 border_reserve_space;
    // The screen's lower-left corner; full-screen touch layers start there.
    engine::Vec2 screenOriginRef;
};

// The geometry of a frame (pixels, both sides finite and above 0, else std::invalid_argument)
// under a policy; the second form takes the policy the design resolution's hook picks.
DisplayGeometry computeDisplayGeometry(engine::Size frame, const DesignResolution& design,
                                       ResolutionPolicy policy);
DisplayGeometry computeDisplayGeometry(engine::Size frame, const DesignResolution& design = {});

// The process's geometry, set when the application starts; until then a 1920 x 1080 screen's.
extern DisplayGeometry gDisplay;

// One line for the start-up log: frame size, ratio, visible and design sizes, the origin
// offsets and the screen's corner.
std::string describeDisplayGeometry(const DisplayGeometry& d);
