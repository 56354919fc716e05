#pragma once
// The rules of finding, founding and running a guild that need no screen: an offered guild's
// apply button, the two waits before an application, the duration and wait texts, the guild
// name rules and the settings' wrapping steps. Times are Unix seconds; texts come from the
// string table of the build's language (app::LANGUAGE), names and times always as arguments.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/value.h"

namespace guild_join {

// The apply button of one offered guild: its label key and whether it can be tapped, and the
// members text ("?" for counts that are no numbers, which also disable the button).
struct RowButton {
    std::string labelKey;
    bool enabled = true;
    std::string members;
};
// `verify` that is no number counts as Apply.
RowButton rowButton(const Value& entry, int64_t playerLevel);

// The waits in minutes from the `config` settings (0 when absent).
struct WaitSettings {
    int64_t exitCool = 0;
    int64_t exitOldCool = 0;
    int64_t applyTime = 0;
};
WaitSettings waitSettings();

// A wait that stops an application: its tip key, the cool-down and the time left in seconds.
struct Wait {
    std::string tipKey;
    int64_t coolDown = 0;
    int64_t left = 0;
};
// personal: module record 37 (`oldGuildId`, `exitTimer`, `applyList`). A leaving time that is 0
// or absent is unknown, so no leaving wait applies; an `endTimer` that is no number does not
// block.
std::optional<Wait> applyWait(int64_t guildId, const Value& personal, double now,
                              const WaitSettings& settings);

// The hours of the day part ("ui_guild_join_time1") and the minutes ("ui_guild_join_time2"),
// each only when above 0.
std::string durationText(int64_t seconds);
// The wait's tip: the cool-down as a duration and the time left as a clock; in "vn" the time
// left alone.
std::string waitText(const Wait& wait);

// The shortest guild name and the longest (CREATE_PLAYER_NAME_LENGTH; none without it).
inline constexpr size_t kShortestName = 2;
std::optional<size_t> longestName();
// The tip of a name the rules refuse, nothing for a name that passes.
std::optional<std::string> nameRefusal(std::string_view name);

// One step of a setting that wraps around within [low, high]: below low gives high, above high
// gives low.
int64_t wrapStep(int64_t value, int64_t step, int64_t low, int64_t high);

}  // namespace guild_join
