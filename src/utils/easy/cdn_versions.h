#pragma once
// The content version list of the static file server ("cdn_zip_versions") as the login screen's
// version check reads it, and the plan of patches it gives. Outside input, read leniently: a
// body that does not decode to a record is an empty list; `fbi` that is no number counts 0;
// `versions` that is no list is none; an entry that is no list, or whose version is not a safe
// version text (base/version_text.h), is skipped and logged; a size that is no number counts 0.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"

namespace cdnversions {

inline constexpr std::string_view kFileName = "cdn_zip_versions";
inline constexpr std::string_view kReloadMark = "reloadGame";

struct Entry {
    std::string version;
    double sizeMB = 0;
    bool reloadGame = false;  // [3] is "reloadGame": reload right after this patch
};

struct VersionList {
    double fbi = 0;
    std::optional<std::string> newApp;
    std::optional<std::vector<Entry>> versions;  // none: the list has no `versions`
};

VersionList readVersionList(std::string_view body);

// The patches of a run: the first entry newer than the local version, in list order, and every
// entry from it to the end of the list with their summed sizes.
struct Plan {
    size_t target = 0;  // index into versions
    size_t count = 0;
    double sizeMB = 0;
};
std::optional<Plan> planFrom(const std::vector<Entry>& versions, std::string_view localVersion);

// The planned size as "need_download" shows it: the number in its shortest plain form and "MB".
std::string sizeText(double sizeMB);

// The package's own review threshold: "fbi" of the channel file, 0 when absent or no number.
double packageFbi(const Value& channelFile);

// Whether the entry of that version asks for a reload right after its patch.
bool reloadsAfter(const std::vector<Entry>& versions, std::string_view version);

}  // namespace cdnversions
