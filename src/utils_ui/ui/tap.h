#pragma once
// What every tap listener shares: the tap sound and the rule against double taps.
//
// Double taps: a delivered click sets the node's flag `onceCallDone_`; a delayed action on the
// node clears it after the listener's interval (0.3 s by default); while it is set, clicks on that
// node are dropped. All listeners of a node share the flag, and installing a click listener
// clears it.
//
// Sounds: a name of ui::SOUND_NAME, played through the tap-sound player. The default player plays
// the file made from ui::SOUND_PATH as an effect when the content has it; the UI kit installs its
// own, which follows the player's sound setting.

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Node;
}

inline constexpr double kClickInterval = 0.3;
// The user field of the double-tap flag.
inline constexpr std::string_view kClickFlagField = "onceCallDone_";

// The sound a listener plays: a name of ui::SOUND_NAME, or silence. Default-constructed it is
// the `click` sound, as an absent sound argument is.
class TapSound {
public:
    TapSound() : name_("click") {}
    TapSound(std::string_view name) : name_(name) {}
    TapSound(const char* name) : name_(name) {}
    static TapSound silent() { return TapSound(std::string_view{}); }

    bool isSilent() const { return name_.empty(); }
    const std::string& name() const { return name_; }
    // Silence replaced by the `click` sound (listeners for which silence is not an option).
    TapSound orClick() const { return isSilent() ? TapSound() : *this; }

private:
    std::string name_;
};

using TapSoundPlayer = std::function<void(std::string_view soundName)>;
// Replaces the player; an empty one restores the default.
void setTapSoundPlayer(TapSoundPlayer player);
// Plays the sound unless it is silent.
void playTapSound(const TapSound& sound);

namespace tap {

// Clears the node's double-tap flag (and the delayed action that would clear it).
void clearThrottle(engine::Node& node);
bool isThrottled(const engine::Node& node);
// Delivers a click under the double-tap rule: when the node's flag is not set, sets it, clears it
// again after `interval` seconds and calls fn; otherwise drops the click. True when delivered.
bool deliver(engine::Node& node, double interval, const std::function<void()>& fn);

}  // namespace tap
