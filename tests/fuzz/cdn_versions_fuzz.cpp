// Random bytes as the static file server's version list, then the plan of patches over what
// was read. Every entry kept has a version text; a plan lies inside the list. No crash, no hang,
// no sanitizer report.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/log.h"
#include "base/version_text.h"
#include "utils/easy/cdn_versions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (setLogSink([](LogLevel, std::string_view) {}), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const cdnversions::VersionList list = cdnversions::readVersionList(text);
    (void)isVersionNewer(text, "1.0.0");
    if (!list.versions) return 0;
    for (const cdnversions::Entry& entry : *list.versions)
        if (!isVersionText(entry.version)) std::abort();
    for (const char* local : {"0", "1.0.0", "9.9.9.9"}) {
        const std::optional<cdnversions::Plan> plan = cdnversions::planFrom(*list.versions, local);
        if (plan && (plan->target >= list.versions->size() ||
                     plan->target + plan->count != list.versions->size()))
            std::abort();
    }
    return 0;
}
