/*
 * Controls music and effects through the audio engine; playing either one first requires the
 * player's switch to be on and the file to exist.
 */
#include "views/uieasy/sound.h"

#include <string>

#include "base/format.h"
#include "base/log.h"
#include "def/ui_def.h"
#include "engine/resource_manifest.h"
#include "settings/gvars.h"

namespace uieasy {

namespace {

constexpr std::string_view kTag = "[uieasy]";
constexpr double kSoundOnVolume = 0.7;

std::string soundFile(std::string_view name) {
    return formatText(ui::SOUND_PATH, name);
}

}  // namespace

void openMusic(bool on) {
    engine::AudioEngine::instance().setMusicVolume(on ? 1 : 0);
}

void openSound(bool on) {
    engine::AudioEngine::instance().setEffectsVolume(on ? kSoundOnVolume : 0);
}

void playMusic(std::string_view name) {
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    // A matching name is not enough: once the music has stopped, the same name has to start it
    // again.
    if (name == GVARS.lastPalyMusic && audio.isMusicPlaying()) return;
    if (!ui::DISPLAY_SETTINGS.musicOn) return;
    const std::string file = soundFile(name);
    if (!engine::contentAvailable(file)) {
        logf(LogLevel::Warn, kTag, "playMusic: no music {}", name);
        return;
    }
    // Recorded only when the engine accepted the file, so after a failed start the record still
    // names the earlier music.
    if (audio.playMusic(file, Loop::Yes)) GVARS.lastPalyMusic = std::string(name);
}

std::optional<int> playSound(std::string_view name, Loop loop) {
    if (!ui::DISPLAY_SETTINGS.soundOn) return std::nullopt;
    const std::string file = soundFile(name);
    if (!engine::contentAvailable(file)) return std::nullopt;
    const int id = engine::AudioEngine::instance().playEffect(file, loop);
    // Ids of zero or below mean that no effect started.
    if (id <= 0) return std::nullopt;
    return id;
}

}  // namespace uieasy
