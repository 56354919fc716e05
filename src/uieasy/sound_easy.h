#pragma once
// The UI kit's music and sound members (module sound_easy): the volumes of the two channels,
// background music that follows the player's music switch and is not restarted when it already
// plays (also across a reload, through GVARS), sound effects that follow the sound switch, and
// heroes' voice lines with a guard against repeating one too soon.
//
// Voice records: per voice kind, hero id -> {effect id, start}, the start in whole seconds of
// server time. They live while the kit is loaded (a reload empties them).

#include <optional>
#include <string_view>

#include "base/value.h"
#include "engine/audio_engine.h"
#include "uieasy/table.h"

namespace uieasy {

using engine::Loop;

// The background music volume: 1 when on, else 0.
void openMusic(bool on);
// The sound-effect volume: 0.7 when on, else 0.
void openSound(bool on);
// The volumes, held within 0..1 (the story scripts fade the music with it).
void setMusicVolume(double volume);
void setSoundVolume(double volume);

// Plays the music name (a path below the sound folder, without extension) as background music,
// looping unless told otherwise, when the music switch is on and the file exists, and records it
// in GVARS.lastPalyMusic. Nothing happens when that name is the recorded one and music is
// playing.
void playMusic(std::string_view name, Loop loop = Loop::Yes);

// Plays the sound name as an effect when the sound switch is on and the file exists; the
// engine's effect id, or nothing when it did not play.
std::optional<int> playSound(std::string_view name, Loop loop = Loop::No);
// The button click, ui::SOUND_NAME "click". (The name's spelling is the client's own.)
void playClickSoud();
// The selection line of a hero: its `cardAni` followed by "_ready"; nothing for a hero without
// a row or without `cardAni`.
void playSelectHeroSound(const Value& cardId);

enum class StopAll { No, Yes };
enum class WaitPlayDone { No, Yes };
inline constexpr double kVoiceDelay = 0.2;
// A line of a kind is not started again for the same hero within this many seconds.
inline constexpr int64_t kVoiceRepeatSeconds = 3;

// The hero's voice line of that kind ("getVoice", "updateVoice" ... of the `card_voice` row):
// nothing when the hero has none. StopAll::Yes first stops every recorded line of the kind;
// with WaitPlayDone::Yes a line of this hero and kind that started less than 3 s ago means
// nothing plays. Otherwise "voice/<file>" plays after the delay, on a timer of the host's timer
// node (none without one), and is recorded.
void playCardSound(const Value& cardId, std::string_view kind, double delay = kVoiceDelay,
                   StopAll stopAll = StopAll::No, WaitPlayDone waitPlayDone = WaitPlayDone::No);
// Forgets the voice records (reload).
void clearVoiceRecords();

// The module's members in the table.
void addSoundEasy(Table& table);

}  // namespace uieasy
