/*
 * Coroutines that spread start-up loading over frames: each does one piece of work, then yields.
 */
#include "views/uieasy/preload.h"

#include <string>
#include <string_view>

#include "base/format.h"
#include "def/ui_def.h"
#include "engine/audio_engine.h"
#include "utils/cache/cache.h"
#include "utils/easy/derived_build.h"
#include "utils/ui/spritetool.h"

namespace uieasy {

namespace {

// The team-setup music is left out of the preload.
constexpr std::string_view kNotPreloadedMusic = "music/embattle";
constexpr std::string_view kLoadingGroup = "loading";

}  // namespace

engine::Task preloadMusics() {
    co_await engine::yieldFrame();
    for (const auto& entry : ui::MUSIC_NAME) {
        // The comparison uses the bare name, before the path is formatted; a skipped entry costs
        // no frame.
        if (entry.value == kNotPreloadedMusic) continue;
        engine::AudioEngine::instance().preloadMusic(formatText(ui::SOUND_PATH, entry.value));
        co_await engine::yieldFrame();
    }
}

engine::Task preloadLoadingSpines() {
    co_await engine::yieldFrame();
    for (std::string_view name : ui::PRELOADING_SPINES) {
        const std::string path = formatText(ui::SPINE_HERO_PATH, name, name);
        // The name fills both places of the path, and the finished path is also the key within the
        // cache group.
        gCache.cacheSprite(kLoadingGroup, spritetool::create(path), path);
        co_await engine::yieldFrame();
    }
}

engine::Task preloadCfgEasy() {
    easy::DerivedBuild build;
    // DerivedBuild decides where the pauses fall; the first step that reports anything but Yield
    // ends the loop.
    while (build.step() == easy::DerivedBuild::Step::Yield)
        co_await engine::yieldFrame();
}

}  // namespace uieasy
