/*
 * Keeps the audio state as plain data beside an ordered log of requests. Each play, stop, volume
 * or preload method appends an entry through record; play and preload calls then pass that entry
 * to checkFile and touch the state only if it succeeds. Music is one current track with a paused
 * flag, while looping effects are held by id in looping_. The preload sets just remember names,
 * and playing does not consult them.
 */
#include "engine/audio_engine.h"

#include <algorithm>
#include <cmath>

#include "base/clock.h"
#include "base/log.h"
#include "base/number.h"
#include "engine/resource_manifest.h"

namespace engine {

namespace {
constexpr std::string_view kTag = "[Audio]";

// NaN needs its own case: its comparisons are all false, so std::clamp would hand it back
// unchanged.
double clampVolume(double v) {
    return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0);
}
}  // namespace

const char* audioOpName(AudioOp op) {
    switch (op) {
        case AudioOp::PlayMusic:
            return "playMusic";
        case AudioOp::StopMusic:
            return "stopMusic";
        case AudioOp::PauseMusic:
            return "pauseMusic";
        case AudioOp::ResumeMusic:
            return "resumeMusic";
        case AudioOp::SetMusicVolume:
            return "setMusicVolume";
        case AudioOp::PlayEffect:
            return "playEffect";
        case AudioOp::StopEffect:
            return "stopEffect";
        case AudioOp::StopAllEffects:
            return "stopAllEffects";
        case AudioOp::SetEffectsVolume:
            return "setEffectsVolume";
        case AudioOp::PreloadEffect:
            return "preloadEffect";
        case AudioOp::UnloadEffect:
            return "unloadEffect";
        case AudioOp::PreloadMusic:
            return "preloadMusic";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new operation lacks a name.
    return "";
}

std::string AudioCall::describe() const {
    std::string out = audioOpName(op);
    switch (op) {
        case AudioOp::PlayMusic:
        case AudioOp::PlayEffect:
            out += " " + file;
            if (loop) out += " loop";
            break;
        case AudioOp::PreloadEffect:
        case AudioOp::UnloadEffect:
        case AudioOp::PreloadMusic:
            out += " " + file;
            break;
        case AudioOp::SetMusicVolume:
        case AudioOp::SetEffectsVolume:
            out += " " + numberToText(value);
            break;
        case AudioOp::StopEffect:
            out += " " + std::to_string(id);
            break;
        default:
            break;
    }
    if (!ok) out += " refused";
    return out;
}

AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}

// The returned reference points into calls_ and lets the caller fill in the remaining fields. It
// is valid only until the next record or clear, since growth of the vector may move the entries.
AudioCall& AudioEngine::record(AudioOp op, std::string_view file) {
    AudioCall c;
    c.time = clocks::frameTime();
    c.op = op;
    c.file = std::string(file);
    calls_.push_back(std::move(c));
    return calls_.back();
}

bool AudioEngine::checkFile(AudioCall& call) {
    if (contentAvailable(call.file)) return true;
    // The entry is already in the log, so a refusal is marked on it there rather than dropped.
    call.ok = false;
    logf(LogLevel::Warn, kTag, "{}: no file {}", audioOpName(call.op), call.file);
    return false;
}

bool AudioEngine::playMusic(std::string_view file, Loop loop) {
    AudioCall& c = record(AudioOp::PlayMusic, file);
    c.loop = loop == Loop::Yes;
    // Returning here leaves the current track and its paused flag as they were, so a missing file
    // does not silence what is playing.
    if (!checkFile(c)) return false;
    music_ = std::string(file);
    musicLoop_ = c.loop;
    musicPaused_ = false;
    return true;
}

void AudioEngine::stopMusic() {
    record(AudioOp::StopMusic);
    music_.clear();
    musicPaused_ = false;
}

void AudioEngine::pauseMusic() {
    record(AudioOp::PauseMusic);
    // Without a track the call is logged but sets no flag, so there is nothing to resume later.
    if (!music_.empty()) musicPaused_ = true;
}

void AudioEngine::resumeMusic() {
    record(AudioOp::ResumeMusic);
    musicPaused_ = false;
}

void AudioEngine::setMusicVolume(double volume) {
    musicVolume_ = clampVolume(volume);
    // Logs the clamped volume, not the requested one: a request for 1.5 is recorded as 1.
    record(AudioOp::SetMusicVolume).value = musicVolume_;
}

bool AudioEngine::preloadMusic(std::string_view file) {
    AudioCall& c = record(AudioOp::PreloadMusic, file);
    if (!checkFile(c)) return false;
    preloadedMusic_.emplace(file);
    return true;
}

bool AudioEngine::isMusicPreloaded(std::string_view file) const {
    return preloadedMusic_.find(file) != preloadedMusic_.end();
}

int AudioEngine::playEffect(std::string_view file, Loop loop) {
    AudioCall& c = record(AudioOp::PlayEffect, file);
    c.loop = loop == Loop::Yes;
    if (!checkFile(c)) return 0;
    // Ids are taken only after the file check. If the first effect gets 1 and the next is refused
    // with 0, the one after that gets 2.
    int id = nextEffect_++;
    c.id = id;
    if (c.loop) looping_.emplace(id, std::string(file));
    return id;
}

void AudioEngine::stopEffect(int id) {
    AudioCall& c = record(AudioOp::StopEffect);
    c.id = id;
    // Only ids that were never handed out are refused. Stopping a one-shot effect, or a loop that
    // has already ended, counts as ok, and the erase then finds nothing.
    if (id <= 0 || id >= nextEffect_) c.ok = false;
    looping_.erase(id);
}

void AudioEngine::stopAllEffects() {
    record(AudioOp::StopAllEffects);
    looping_.clear();
}

void AudioEngine::setEffectsVolume(double volume) {
    effectsVolume_ = clampVolume(volume);
    record(AudioOp::SetEffectsVolume).value = effectsVolume_;
}

bool AudioEngine::preloadEffect(std::string_view file) {
    AudioCall& c = record(AudioOp::PreloadEffect, file);
    if (!checkFile(c)) return false;
    preloaded_.emplace(file);
    return true;
}

void AudioEngine::unloadEffect(std::string_view file) {
    record(AudioOp::UnloadEffect, file);
    // Erases through the iterator, as the transparent comparator lets find take a string_view
    // without building a string. A name that was not preloaded is logged and otherwise ignored.
    if (auto it = preloaded_.find(file); it != preloaded_.end()) preloaded_.erase(it);
}

bool AudioEngine::isEffectPreloaded(std::string_view file) const {
    return preloaded_.find(file) != preloaded_.end();
}

std::vector<std::string> AudioEngine::describeCalls() const {
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const AudioCall& c : calls_)
        out.push_back(c.describe());
    return out;
}

// Assigns a fresh engine over the same object, so references from instance() stay valid. Effect
// ids start at 1 again, so ids kept from before a reset may match new effects.
void AudioEngine::reset() {
    *this = AudioEngine();
}

}  // namespace engine
