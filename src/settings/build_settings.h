#pragma once
// The build settings: the level of developer aids, the guide switch, frame statistics and the
// design resolution. Set before anything of the client runs and kept as they stand across reloads.

#include <cstdint>
#include <optional>

#include "engine/geometry.h"

enum class ResolutionPolicy { FixedHeight, FixedWidth };

struct DesignResolution {
    // Screens this narrow or narrower (width / height) keep the design width instead.
    static constexpr double kFixedWidthRatio = 1.7;

    double width = 1920;
    double height = 1080;
    ResolutionPolicy policy = ResolutionPolicy::FixedHeight;

    // The policy hook: fixed width for a frame (pixels) of ratio kFixedWidthRatio or less, else
    // the configured policy.
    ResolutionPolicy policyFor(engine::Size frame) const;
};

struct BuildSettings {
    // Developer aids: the error box on uncaught errors, editor test views, saved pushed battles,
    // the warning about non-numeric schedule tags. Read through editorEnabled().
    bool EDITOR_ENABLE = false;
    // false skips the newbie guide; with developerAids() it also opens every feature.
    bool GUIDE_OPEN = true;
    // The hero card whose figure speaks in the guide's speech bubble.
    int64_t GUIDE_CHARACTER = 1;
    // The engine's frame statistics.
    bool SHOW_FPS = false;
    // Taps on the login screen's logo (each within 5 s of the series' first) past which DEBUG 2
    // and the frame statistics turn on for 300 s; 0 turns the taps off. Read through
    // debugTapCount().
    int DEBUG_TAP_COUNT = 7;
    DesignResolution DESIGN_RESOLUTION;
};

// The process's settings; a reload keeps them.
extern BuildSettings gBuildSettings;

// DEBUG (0, 1 or 2) is base logging's level, so the amount of logging follows it.
int DEBUG();
void setDEBUG(int level);

// EDITOR_ENABLE in force: never in a release build, whatever the settings say.
bool editorEnabled();
// The aids of DEBUG 2 with EDITOR_ENABLE (the design-area outline, the test entrance view);
// never in a release build.
bool developerAids();

// Whether this is a developer build (GAME_DEVELOPER_BUILD), whatever the settings say.
bool developerBuild();

// DEBUG_TAP_COUNT in force: never in a release build, nor when it is 0.
std::optional<int> debugTapCount();

// The desktop build's start-up: the frame statistics, and DEBUG 2 in a developer build.
void useDesktopSettings();
