#pragma once
// The shipped pack of `fixture::ShippedPack` with short accessors for the tables and rows that
// the hero, stage and guild table tests read, and a join of content-check failures.

#include <string>
#include <vector>

#include "config/tsv.h"
#include "store_fixture.h"

class ShippedTables : public fixture::ShippedPack {
protected:
    static Value table(const char* name) { return tsv::common(name); }
    static Value row(const char* name, const Value& key) { return tsv::commonRow(name, key); }
};

// Failure lines of a content check, joined for one assertion message.
inline std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}
