#include "battle/spine_events/spine_event_cache.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/error_hook.h"
#include "base/file.h"
#include "base/json.h"
#include "base/value.h"

namespace battle {

namespace {

constexpr const char* kFolder = "/res/battle/spine_events";
constexpr const char* kList = "include";

struct Registry {
    SpineEventCache cache;
    std::optional<std::string> root;
    bool loaded = false;
};

Registry& registry() {
    static Registry r;
    return r;
}

bool plainName(std::string_view name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

// At most four decimals: 10^4 times the time is a whole number, up to the reading's rounding.
bool fourDecimals(double t) {
    const double scaled = t * 10000;
    return std::fabs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled);
}

Result<Value> readJson(const std::string& path) {
    auto text = readWholeFile(path);
    if (!text) return Error{path + ": " + text.error().message};
    auto v = jsonDecodeStrict(*text);
    if (!v) return Error{path + ": " + v.error().message};
    return *v;
}

}  // namespace

const SpineEventTable* SpineEventCache::table(std::string_view name) const {
    auto it = tables_.find(name);
    return it == tables_.end() ? nullptr : &it->second;
}

const SpineEventList* SpineEventCache::events(std::string_view name,
                                              std::string_view animation) const {
    const SpineEventTable* t = table(name);
    if (!t) return nullptr;
    auto it = t->find(animation);
    return it == t->end() ? nullptr : &it->second;
}

void SpineEventCache::add(std::string name, SpineEventTable table) {
    tables_[std::move(name)] = std::move(table);
}

Result<SpineEventTable> parseSpineEventTable(std::string_view json) {
    auto decoded = jsonDecodeStrict(json);
    if (!decoded) return Error{decoded.error().message};
    const Table* animations = decoded->tablePtr();
    if (!animations || animations->length() > 0) return Error{"a table is an object"};
    SpineEventTable out;
    std::optional<Error> fault;
    animations->forEach([&](const Value& key, const Value& list) {
        if (fault) return;
        const std::string animation = key.isString() ? std::string(key.asString()) : key.describe();
        const Table* events = list.tablePtr();
        if (!key.isString() || !events || events->length() == 0 ||
            events->length() != events->size()) {
            fault = Error{animation + ": not a list of events"};
            return;
        }
        SpineEventList& kept = out[animation];
        events->forEachIndex([&](int64_t i, const Value& e) {
            if (fault) return;
            // Written only for a fault.
            auto where = [&] { return animation + " event " + std::to_string(i); };
            const Table* record = e.tablePtr();
            const Value name = e.get("name"), time = e.get("time");
            if (!record || record->size() != 2 || !name.isString() || !time.isNumber()) {
                fault = Error{where() + ": not {name, time}"};
                return;
            }
            const double t = time.asNumber();
            if (!(t >= 0) || !std::isfinite(t) || !fourDecimals(t)) {
                fault = Error{where() + ": a time of 0 or more with at most four decimals"};
                return;
            }
            if (!kept.empty() && t < kept.back().time) {
                fault = Error{where() + ": earlier than the event before it"};
                return;
            }
            kept.push_back({std::string(name.asString()), t});
        });
    });
    if (fault) return *fault;
    return out;
}

Result<SpineEventCache> spine_events::include(const std::string& folder) {
    auto list = readJson(folder + "/" + kList + ".json");
    if (!list) return list.error();
    const Table* names = list->tablePtr();
    if (!names || names->length() != names->size())
        return Error{folder + "/include.json: not a list of table names"};
    std::vector<std::string> ordered;
    std::optional<Error> fault;
    names->forEachIndex([&](int64_t, const Value& n) {
        if (!n.isString() || !plainName(n.asString())) {
            if (!fault) fault = Error{"include.json: " + n.describe() + " is no table name"};
            return;
        }
        ordered.emplace_back(n.asString());
    });
    if (fault) return *fault;
    std::sort(ordered.begin(), ordered.end());
    SpineEventCache cache;
    for (const std::string& name : ordered) {
        const std::string path = folder + "/" + name + ".json";
        auto text = readWholeFile(path);
        if (!text) return Error{"table " + name + ": " + text.error().message};
        auto table = parseSpineEventTable(*text);
        if (!table) return Error{"table " + name + ": " + table.error().message};
        cache.add(name, std::move(*table));
    }
    return cache;
}

const SpineEventCache& spineEventCache() {
    return registry().cache;
}

void setSpineEventRoot(std::string root) {
    registry().root = std::move(root);
}

void ensureSpineEventsIncluded() {
    Registry& r = registry();
    if (r.loaded || !r.root) return;
    auto loaded = spine_events::include(*r.root + kFolder);
    if (!loaded) throw ClientError("the animation event-time tables: " + loaded.error().message);
    r.cache = std::move(*loaded);
    r.loaded = true;
}

void setSpineEventCache(SpineEventCache cache) {
    registry().cache = std::move(cache);
    registry().loaded = true;
}

void resetSpineEvents() {
    registry() = Registry{};
}

}  // namespace battle
