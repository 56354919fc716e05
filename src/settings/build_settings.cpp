#include "settings/build_settings.h"

#include "base/log.h"

BuildSettings gBuildSettings;

ResolutionPolicy DesignResolution::policyFor(engine::Size frame) const {
    // A division of the two sides, so a frame of exactly 1.7 compares equal to the literal.
    return frame.width / frame.height <= kFixedWidthRatio ? ResolutionPolicy::FixedWidth : policy;
}

int DEBUG() {
    return debugLevel();
}

void setDEBUG(int level) {
    setDebugLevel(level);
}

bool editorEnabled() {
#ifdef GAME_DEVELOPER_BUILD
    return gBuildSettings.EDITOR_ENABLE;
#else
    return false;
#endif
}

bool developerAids() {
    return editorEnabled() && DEBUG() >= 2;
}

bool developerBuild() {
#ifdef GAME_DEVELOPER_BUILD
    return true;
#else
    return false;
#endif
}

std::optional<int> debugTapCount() {
#ifdef GAME_DEVELOPER_BUILD
    if (gBuildSettings.DEBUG_TAP_COUNT > 0) return gBuildSettings.DEBUG_TAP_COUNT;
#endif
    return std::nullopt;
}

void useDesktopSettings() {
#ifdef GAME_DEVELOPER_BUILD
    // A release build keeps its level (0 as shipped): it logs what the client does, not the
    // texts of the replies.
    setDEBUG(2);
#endif
    gBuildSettings.SHOW_FPS = true;
}
