/*
 * Turns JSON text into event tables by two routes and keeps the result in one process-wide
 * registry. parseSpineEventTable first tries a single-pass reader over the raw bytes; when that
 * gives nothing, it decodes the text into Values and checks those, and its error messages come
 * from this second route. The include loader runs that parser on each listed file and gathers the
 * tables in a local cache, which ensureSpineEventsIncluded then moves into the registry. That call
 * does nothing until a root is set, and the loaded flag makes later calls return at once.
 */
#include "battle/spine_events/spine_event_cache.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include "base/error_hook.h"
#include "base/file.h"
#include "base/json.h"
#include "base/value.h"

namespace battle {

namespace {

constexpr const char* kFolder = "/res/battle/spine_events";
constexpr const char* kList = "include";

// The loaded flag is kept apart from the cache because an empty cache can be a loaded one.
struct Registry {
    SpineEventCache cache;
    std::optional<std::string> root;
    bool loaded = false;
};

Registry& registry() {
    static Registry r;
    return r;
}

// Neither a slash nor a dot passes, so a name joined into a path stays within the folder: a_1 is
// accepted, a/b is not.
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
    // The tolerance grows with the value, as rounding error does: 0.6333 scales to about 6333 and
    // passes, while 0.63335 scales to 6333.5, which is 0.5 off against an allowance near 0.0063.
    return std::fabs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled);
}

// The shipped form of a table, read straight into the table: members {"name": <text>, "time":
// <number>} in that order, texts without escapes or bytes outside ASCII, times at or after the
// one before with at most four decimals, no animation twice. Null for any other text, which the
// full reader reads and judges (its table or its fault is the table's).
class PlainTableReader {
public:
    explicit PlainTableReader(std::string_view json) : p_(json.data()), end_(p_ + json.size()) {}

    std::optional<SpineEventTable> read() {
        SpineEventTable out;
        if (!take('{')) return std::nullopt;
        do {
            std::string_view animation;
            if (!text(animation) || !take(':') || !take('[')) return std::nullopt;
            auto [at, added] = out.try_emplace(std::string(animation));
            if (!added || !events(at->second)) return std::nullopt;
        } while (take(','));
        if (!take('}')) return std::nullopt;
        space();
        if (p_ != end_) return std::nullopt;
        return out;
    }

private:
    // Reads one animation's list through its closing bracket. An empty list fails at the first
    // brace, and a false result makes read() give up the whole partly built table.
    bool events(SpineEventList& kept) {
        do {
            std::string_view name;
            double time = 0;
            if (!take('{') || !member("name") || !text(name) || !take(',') || !member("time") ||
                !number(time) || !take('}'))
                return false;
            if (!fourDecimals(time) || (!kept.empty() && time < kept.back().time)) return false;
            kept.push_back({std::string(name), time});
        } while (take(','));
        return take(']');
    }

    void space() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }
    // The character after any space.
    bool take(char c) {
        space();
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    bool member(std::string_view name) {
        std::string_view read;
        return text(read) && read == name && take(':');
    }
    // The view points into the input text, so callers copy it into a std::string before keeping
    // it.
    bool text(std::string_view& out) {
        if (!take('"')) return false;
        const char* start = p_;
        while (p_ != end_ && *p_ != '"') {
            const auto c = static_cast<unsigned char>(*p_);
            if (c < 0x20 || c >= 0x80 || c == '\\') return false;
            ++p_;
        }
        if (p_ == end_) return false;
        out = std::string_view(start, static_cast<size_t>(p_ - start));
        ++p_;
        return true;
    }
    // A number of 0 or more as the full reader reads it: an integer of at most 18 digits exactly,
    // any other by from_chars.
    bool number(double& out) {
        // Space goes first so that p_ stands on the first digit; q scans ahead, and p_ follows
        // only once the number is accepted.
        space();
        const char* q = p_;
        auto digits = [&] {
            const char* from = q;
            while (q != end_ && *q >= '0' && *q <= '9')
                ++q;
            return q - from;
        };
        const char* whole = q;
        const auto wholeDigits = digits();
        // Refuses a sign, a bare point and leading zeros: -1 and .5 have no whole digits, 007 has
        // three that start with 0. Both 0 and 0.5 pass.
        if (wholeDigits == 0 || (*whole == '0' && wholeDigits > 1)) return false;
        bool integral = true;
        if (q != end_ && *q == '.') {
            ++q;
            if (digits() == 0) return false;
            integral = false;
        }
        if (q != end_ && (*q == 'e' || *q == 'E')) {
            ++q;
            if (q != end_ && (*q == '+' || *q == '-')) ++q;
            if (digits() == 0) return false;
            integral = false;
        }
        if (integral) {
            // Eighteen digits stay below 10^18, which int64_t holds, so the sum below can't
            // overflow.
            if (wholeDigits > 18) return false;
            int64_t n = 0;
            for (const char* d = p_; d != q; ++d)
                n = n * 10 + (*d - '0');
            out = static_cast<double>(n);
        } else {
            if (q - p_ > 64) return false;
            const auto [end, error] = std::from_chars(p_, q, out);
            // The conversion must use up the whole scanned span; a value too large for a double,
            // such as 1e999, comes back as an error.
            if (error != std::errc() || end != q || !std::isfinite(out)) return false;
        }
        p_ = q;
        return true;
    }

    const char* p_;
    const char* end_;
};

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

// A name added again replaces its table, and event pointers taken from the earlier one no longer
// hold.
void SpineEventCache::add(std::string name, SpineEventTable table) {
    tables_[std::move(name)] = std::move(table);
}

Result<SpineEventTable> parseSpineEventTable(std::string_view json) {
    if (auto plain = PlainTableReader(json).read()) return std::move(*plain);
    auto decoded = jsonDecodeStrict(json);
    if (!decoded) return Error{decoded.error().message};
    const Table* animations = decoded->tablePtr();
    // An object without members passes here and gives an empty table, although the plain reader
    // turns it down.
    if (!animations || animations->length() > 0) return Error{"a table is an object"};
    SpineEventTable out;
    std::optional<Error> fault;
    animations->forEach([&](const Value& key, const Value& list) {
        // The callback can't stop the walk, so later entries are skipped and the first fault is
        // the one returned.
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
            // Written as a negation so that NaN, which fails the comparison, is refused too.
            if (!(t >= 0) || !std::isfinite(t) || !fourDecimals(t)) {
                fault = Error{where() + ": a time of 0 or more with at most four decimals"};
                return;
            }
            // Equal times are allowed: 0.5 then 0.5 keeps the order read, 0.5 then 0.4 is a fault.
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
    // Sorting makes the first failing table the same one however the list is ordered.
    std::sort(ordered.begin(), ordered.end());
    SpineEventCache cache;
    for (const std::string& name : ordered) {
        const std::string path = folder + "/" + name + ".json";
        auto text = readWholeFile(path);
        // Returning here drops the tables gathered so far, so the caller gets the complete set or
        // an error.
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
    // Without a root, loaded stays false and a later call can still load. A root changed after
    // loading has no effect until a reset.
    if (r.loaded || !r.root) return;
    auto loaded = spine_events::include(*r.root + kFolder);
    if (!loaded) throw ClientError("the animation event-time tables: " + loaded.error().message);
    // A throw above leaves the registry untouched, so the next call tries again.
    r.cache = std::move(*loaded);
    r.loaded = true;
}

void setSpineEventCache(SpineEventCache cache) {
    registry().cache = std::move(cache);
    // Keeps ensureSpineEventsIncluded from replacing the installed cache with one read from files.
    registry().loaded = true;
}

void resetSpineEvents() {
    // Assigns over the same object: references from spineEventCache() stay valid, but table and
    // event pointers taken through them don't.
    registry() = Registry{};
}

}  // namespace battle
