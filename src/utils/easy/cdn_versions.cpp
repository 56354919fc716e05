/*
 * Turns the body of a version list into entries and works out from them which patches a local
 * version still needs. Reading is tolerant: a body that is no JSON object gives a default list,
 * and a bad entry is logged and dropped while its neighbours stay. The order of the list is kept,
 * and planFrom relies on it, since a plan is a start index and everything after it.
 */
#include "utils/easy/cdn_versions.h"

#include "base/json.h"
#include "base/log.h"
#include "base/number.h"
#include "base/version_text.h"

namespace cdnversions {
namespace {

constexpr std::string_view kTag = "[LoginView]";

// A size that is no number counts as 0, so the entry stays in the list and adds nothing to a
// plan's total.
double numberOr0(const Value& v) {
    return numberOrNumericText(v).value_or(0);
}

std::optional<Entry> readEntry(const Value& row) {
    if (!row.isTable()) {
        logWarn(kTag, "a version entry that is no list is skipped");
        return std::nullopt;
    }
    const Value version = row.get(1);
    if (!version.isString() || !isVersionText(version.asString())) {
        logf(LogLevel::Warn, kTag, "a version entry with the version {} is skipped",
             version.isString() ? std::string(version.asString()) : version.describe());
        return std::nullopt;
    }
    Entry entry;
    entry.version = std::string(version.asString());
    entry.sizeMB = numberOr0(row.get(2));
    entry.reloadGame = row.get(3) == Value(kReloadMark);
    return entry;
}

}  // namespace

VersionList readVersionList(std::string_view body) {
    VersionList list;
    if (!jsonTextIsObject(body)) return list;
    Result<Value> decoded = jsonDecode(body);
    if (!decoded || !decoded->isTable()) return list;
    const Value& root = *decoded;
    list.fbi = numberOrNumericText(root.get("fbi")).value_or(0);
    if (const Value app = root.get("new_app"); app.isString())
        list.newApp = std::string(app.asString());
    const Value versions = root.get("versions");
    // The two counts agree only for a plain sequence; an extra named key makes them differ and the
    // whole field is refused. An empty table passes, 0 against 0, without a warning.
    if (versions.isTable() && versions.asTable().size() == versions.asTable().length()) {
        std::vector<Entry> entries;
        versions.asTable().forEachIndex([&](int64_t, const Value& row) {
            if (std::optional<Entry> entry = readEntry(row)) entries.push_back(std::move(*entry));
        });
        list.versions = std::move(entries);
    } else if (!versions.isNil()) {
        logWarn(kTag, "the version list's versions is no list: no patches");
    }
    return list;
}

// The first newer entry starts the plan and later ones are not compared again, so the list must
// run from old to new. With 1.0.1, 1.0.2, 1.0.3 and local 1.0.1, target is 1 and count 2. Nothing
// newer, or an empty list, gives no plan.
std::optional<Plan> planFrom(const std::vector<Entry>& versions, std::string_view localVersion) {
    for (size_t i = 0; i < versions.size(); ++i) {
        if (!isVersionNewer(versions[i].version, localVersion)) continue;
        Plan plan;
        plan.target = i;
        plan.count = versions.size() - i;
        for (size_t k = i; k < versions.size(); ++k)
            plan.sizeMB += versions[k].sizeMB;
        return plan;
    }
    return std::nullopt;
}

std::string sizeText(double sizeMB) {
    return numberToText(sizeMB) + "MB";
}

double packageFbi(const Value& channelFile) {
    return numberOf(channelFile.get("fbi")).value_or(0);
}

bool reloadsAfter(const std::vector<Entry>& versions, std::string_view version) {
    // Of several entries with the same version, one that carries the mark is enough.
    for (const Entry& entry : versions)
        if (entry.version == version && entry.reloadGame) return true;
    return false;
}

}  // namespace cdnversions
