#pragma once
// The data model of a badge test, set in a few lines: a builder of the reply that merges the
// player, items, heroes, numbered module records, serverExInfo and guildExInfo records and server
// tables into the model, beside the account's `redDot` record; and a scoped replacement of one
// design table of the loaded store by a small one written in the test.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "base/value.h"
#include "config/tsv.h"
#include "store_fixture.h"

namespace test {

class BadgeModel {
public:
    // Player fields.
    BadgeModel& player(std::initializer_list<std::pair<const char*, Value>> fields) {
        for (const auto& [k, v] : fields)
            part("0").set(k, v);
        return *this;
    }
    BadgeModel& item(int64_t id, double count) {
        part("1").set(std::to_string(id), count);
        return *this;
    }
    // A hero's record as the server writes it: the 14-slot array.
    struct Hero {
        int64_t star = 1;
        int64_t starStep = 0;
        int64_t quality = 0;
        int64_t level = 1;
        Value skills = makeList({1, 0, 0, 0});
        Value equips = makeList({-1, -1, -1, -1, -1, -1});
        Value connections = makeTable();
    };
    BadgeModel& hero(int64_t cardId, const Hero& h) {
        part("2").set(
            std::to_string(cardId),
            makeList({cardId, h.star, h.starStep, h.quality, h.level, "0", h.skills, h.equips, 1000,
                      h.connections, makeList({0, 0, 0, 0, 0}), makeTable(), 0, 0}));
        return *this;
    }
    BadgeModel& module(int64_t number, const Value& record) {
        return numbered("3", number, record);
    }
    BadgeModel& serverInfo(int64_t number, const Value& record) {
        return numbered("4", number, record);
    }
    // The model keeps guild records only while the player's guildId is not 0.
    BadgeModel& guildInfo(int64_t number, const Value& record) {
        return numbered("5", number, record);
    }
    // A server table (serverTsv), its rows keyed 1 to n.
    BadgeModel& serverTable(std::string_view name, const Value& rows) {
        if (!config_.isTable()) config_ = makeTable();
        config_.set(std::string(name), rows);
        return *this;
    }
    // The account's server badge record.
    BadgeModel& badges(std::initializer_list<std::pair<const char*, Value>> fields) {
        if (!badges_.isTable()) badges_ = makeTable();
        for (const auto& [k, v] : fields)
            badges_.set(k, v);
        return *this;
    }

    // The reply data to merge (keys as texts, as the server sends them).
    Value reply() const {
        Value data = makeMap({{"autoStore", store_}});
        if (config_.isTable()) data.set("config", config_);
        return data;
    }
    const Value& badgeRecord() const { return badges_; }

private:
    // The part of the store (a shared table: setting into it sets into the store).
    Value part(const char* id) {
        if (!store_.get(id).isTable()) store_.set(id, makeTable());
        return store_.get(id);
    }
    BadgeModel& numbered(const char* id, int64_t number, const Value& record) {
        part(id).set(std::to_string(number), record);
        return *this;
    }

    Value store_ = makeTable();
    Value config_;
    Value badges_ = makeTable();
};

// One common design table of the loaded store replaced by the given rows (JSON, row key -> row)
// while the object lives.
class ScopedCommonTable {
public:
    ScopedCommonTable(std::string_view name, std::string_view json)
        : name_(name), common_(tsv::store().get("common")) {
        previous_ = common_.get(name_);
        common_.set(name_, fixture::table(json));
    }
    ~ScopedCommonTable() {
        if (common_.isTable()) common_.set(name_, previous_);
    }
    ScopedCommonTable(const ScopedCommonTable&) = delete;
    ScopedCommonTable& operator=(const ScopedCommonTable&) = delete;

private:
    std::string name_;
    Value common_;
    Value previous_;
};

}  // namespace test
