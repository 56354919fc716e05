#pragma once
// spineEventCache: the animation event-time tables, one per skeleton file and named like it. A
// table gives, per animation, the named events the animation fires and their times in seconds
// from its start; skills place their nodes on them (battle/skill/skill.h).
//
// Model. The tables are content: the folder res/battle/spine_events holds include.json, the list
// of the tables to load, and one <name>.json per table. The loader (spine_events::include) reads
// the list and then every listed table, in byte order of the names, through the file helpers of
// base (the way the design tables are read), into a new registry; a table of the folder that the
// list leaves out is never loaded, and a listed table that is missing or malformed is an error
// naming it. The program sets the content root once (setSpineEventRoot); the first scene of the
// process loads the registry from it before it does anything else (ensureSpineEventsIncluded), and
// a failure there is a packaging error that throws. Without a root the registry stays empty. After
// loading nothing writes to it; every scene of the process reads it. resetSpineEvents (start-up,
// reload) drops it and the root.
//
// Form of a table: {"<animation>": [{"name": "<event>", "time": <seconds>}, ...], ...}. A list is
// never empty; a record has exactly a text name and a time of 0 or more with at most four
// decimals; times never decrease along a list. Times are kept as read (0.6333 s stays 0.6333 s).

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace battle {

struct SpineEvent {
    std::string name;
    double time = 0;  // seconds
};
using SpineEventList = std::vector<SpineEvent>;
using SpineEventTable = std::map<std::string, SpineEventList, std::less<>>;

class SpineEventCache {
public:
    // The table of that name, or null.
    const SpineEventTable* table(std::string_view name) const;
    // The event list of an animation of a table, or null when either is missing.
    const SpineEventList* events(std::string_view table, std::string_view animation) const;
    void add(std::string name, SpineEventTable table);
    size_t size() const { return tables_.size(); }

private:
    std::map<std::string, SpineEventTable, std::less<>> tables_;
};

// The registry of the process (empty until it is loaded or installed).
const SpineEventCache& spineEventCache();

// One table's text; the error names the animation and the event at fault.
[[nodiscard]] Result<SpineEventTable> parseSpineEventTable(std::string_view json);
namespace spine_events {
// The loader `include`: every table on folder/include.json, read from folder/<name>.json. A name
// is a plain file name (letters, digits, "_" and "-").
[[nodiscard]] Result<SpineEventCache> include(const std::string& folder);
}  // namespace spine_events

// The content root (the folder holding res/) the first scene loads the registry from.
void setSpineEventRoot(std::string root);
// Loads the registry from the root once; throws ClientError when it does not load.
void ensureSpineEventsIncluded();
// Installs a registry as loaded (tests).
void setSpineEventCache(SpineEventCache cache);
// No registry and no root.
void resetSpineEvents();

}  // namespace battle
