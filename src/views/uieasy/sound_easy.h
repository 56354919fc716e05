#pragma once
// The UI kit's music and sound members: the volumes of the two channels, background music that
// follows the player's music switch and is not restarted when it already plays (also across a
// reload, through GVARS), and sound effects that follow the sound switch.

#include <optional>
#include <string_view>

#include "engine/audio_engine.h"

namespace uieasy {

using engine::Loop;

// The background music volume: 1 when on, else 0.
void openMusic(bool on);
// The sound-effect volume: 0.7 when on, else 0.
void openSound(bool on);

// Plays the music name (a path below the sound folder, without extension) as looping background
// music when the music switch is on and the file exists, and records it in GVARS.lastPalyMusic.
// Nothing happens when that name is the recorded one and music is playing.
void playMusic(std::string_view name);

// Plays the sound name as an effect when the sound switch is on and the file exists; the
// engine's effect id, or nothing when it did not play.
std::optional<int> playSound(std::string_view name, Loop loop = Loop::No);

}  // namespace uieasy
