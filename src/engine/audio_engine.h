#pragma once
// The audio facade: background music and sound effects. Headless it plays nothing and records
// every call with the frame time at which it came, in order, so a test reads what a player
// would have heard.
//
// Every call that names a file checks first that the file exists in the content (shipped or
// named in the resource manifest); a missing file is recorded as refused, logged, and changes
// nothing. Music plays until it is stopped or replaced. An effect that loops plays until it is
// stopped; one that does not counts as played and is not tracked. Volumes are clamped to 0..1.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AudioOp {
    PlayMusic,
    StopMusic,
    PauseMusic,
    ResumeMusic,
    SetMusicVolume,
    PlayEffect,
    StopEffect,
    StopAllEffects,
    SetEffectsVolume,
    PreloadEffect,
    UnloadEffect,
    PreloadMusic,
};

const char* audioOpName(AudioOp op);

enum class Loop { No, Yes };

struct AudioCall {
    double time = 0;  // frame time (base/clock.h)
    AudioOp op = AudioOp::PlayMusic;
    std::string file;  // for the calls that name one
    double value = 0;  // volumes
    int id = 0;        // effect ids
    bool loop = false;
    bool ok = true;  // false: refused (a missing file, an unknown effect id)

    // "playMusic res/sound/music/main_scene.mp3 loop", "setEffectsVolume 0.7", "stopEffect 3",
    // with " refused" at the end of a refused call. For comparisons in tests.
    std::string describe() const;
};

class AudioEngine {
public:
    static AudioEngine& instance();

    bool playMusic(std::string_view file, Loop loop = Loop::Yes);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    bool isMusicPlaying() const { return !music_.empty() && !musicPaused_; }
    const std::string& getMusicFile() const { return music_; }
    void setMusicVolume(double volume);
    double getMusicVolume() const { return musicVolume_; }
    // Loads a music file ahead, so that playing it later does not stall a frame.
    bool preloadMusic(std::string_view file);
    bool isMusicPreloaded(std::string_view file) const;

    // An id above 0, or 0 when the file is missing.
    int playEffect(std::string_view file, Loop loop = Loop::No);
    void stopEffect(int id);
    void stopAllEffects();
    bool isEffectPlaying(int id) const { return looping_.count(id) > 0; }
    void setEffectsVolume(double volume);
    double getEffectsVolume() const { return effectsVolume_; }
    bool preloadEffect(std::string_view file);
    void unloadEffect(std::string_view file);
    bool isEffectPreloaded(std::string_view file) const;

    const std::vector<AudioCall>& getCalls() const { return calls_; }
    // The calls as describe() texts.
    std::vector<std::string> describeCalls() const;
    void clearCalls() { calls_.clear(); }
    // Back to the state of a new process: silence, full volumes, no calls.
    void reset();

private:
    AudioEngine() = default;
    AudioCall& record(AudioOp op, std::string_view file = {});
    bool checkFile(AudioCall& call);

    std::vector<AudioCall> calls_;
    std::string music_;
    bool musicLoop_ = true;
    bool musicPaused_ = false;
    double musicVolume_ = 1;
    double effectsVolume_ = 1;
    int nextEffect_ = 1;
    std::map<int, std::string> looping_;
    std::set<std::string, std::less<>> preloaded_;
    std::set<std::string, std::less<>> preloadedMusic_;
};

}  // namespace engine
