#pragma once
// The timed activities of a test in a few lines: raw activity arrays as the server writes them
// (eleven slots, cells as texts such as "10011,50|10002,100"), merged into record 8 of the
// server's extra records by the model's own merge, so that the formatted records are the model's;
// progress records into module record 12; player fields, other module records and server tables;
// the account's opening date, the per-run gvars and the server clock. Everything merges through
// the test's account, its texts that read as numbers made numbers first, as the server link does.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/lib.h"
#include "app/scoped_account.h"
#include "base/json.h"
#include "base/value.h"
#include "store_fixture.h"
#include "utils/foo/func.h"
#include "utils/foo/time.h"

namespace test {

// One activity as the server sends it, set in a chain: RawActivity(10).rows(...).end(t). Rows are
// lists of cells; begin and end are Unix seconds (or, for a begin of 9999 or less, days after the
// opening date), and an absent time is sent as "".
class RawActivity {
public:
    explicit RawActivity(int64_t id) : id_(id) {}
    RawActivity& rows(Value rows) {
        rows_ = std::move(rows);
        return *this;
    }
    RawActivity& begin(std::optional<double> t) {
        begin_ = t;
        return *this;
    }
    RawActivity& end(std::optional<double> t) {
        end_ = t;
        return *this;
    }
    RawActivity& order(double order) {
        order_ = order;
        return *this;
    }
    // Slot 10: the display configuration (festivals).
    RawActivity& display(Value display) {
        display_ = std::move(display);
        return *this;
    }
    RawActivity& title(std::string title) {
        title_ = std::move(title);
        return *this;
    }
    int64_t id() const { return id_; }

    // The eleven slots of the raw array.
    Value array() const {
        auto time = [](std::optional<double> t) { return t ? Value(*t) : Value(""); };
        return makeList({id_, id_ * 100, order_, title_, 1, 0, time(begin_), time(end_), 0,
                         display_.isNil() ? Value(makeTable()) : display_, rows_});
    }

private:
    int64_t id_;
    Value rows_ = makeTable();
    std::optional<double> begin_;
    std::optional<double> end_;
    double order_ = 0;
    Value display_;
    std::string title_ = "Activity";
};

class ActivityWorld {
public:
    explicit ActivityWorld(ScopedAccount& account) : account_(account) {}

    // The activity starts running (its raw array replaces the one before).
    ActivityWorld& activity(const RawActivity& a) { return raw(a.id(), a.array()); }
    // A raw value of any shape under the id, as a broken server might send it.
    ActivityWorld& raw(int64_t id, const Value& array) {
        return store("4", 8, makeMap({{std::to_string(id), array}}));
    }
    // The activity stops running.
    ActivityWorld& end(int64_t id) {
        merge(makeMap({{"autoStoreDel",
                        makeMap({{"4", makeMap({{"8", makeMap({{std::to_string(id), 1}})}})}})}}));
        return *this;
    }
    // The player's progress record (JSON, as the server writes it), replacing the one before.
    ActivityWorld& progress(int64_t id, std::string_view json) {
        return store("3", 12, makeMap({{std::to_string(id), fixture::table(json)}}));
    }
    ActivityWorld& player(std::initializer_list<std::pair<const char*, Value>> fields) {
        Value p = makeTable();
        for (const auto& [k, v] : fields)
            p.set(k, v);
        merge(makeMap({{"autoStore", makeMap({{"0", p}})}}));
        return *this;
    }
    // A numbered module record (JSON), merged as the server merges it.
    ActivityWorld& module(int64_t number, std::string_view json) {
        merge(makeMap(
            {{"autoStore",
              makeMap({{"3", makeMap({{std::to_string(number), fixture::table(json)}})}})}}));
        return *this;
    }
    // Owned item counts by item id (JSON), merged into the items model.
    ActivityWorld& items(std::string_view json) {
        merge(makeMap({{"autoStore", makeMap({{"1", fixture::table(json)}})}}));
        return *this;
    }
    // A server table (serverTsv), rows as JSON.
    ActivityWorld& serverTable(std::string_view name, std::string_view json) {
        merge(makeMap({{"config", makeMap({{std::string(name), fixture::table(json)}})}}));
        return *this;
    }
    ActivityWorld& openServerDate(std::string_view date) {
        account_.set("openServerDate", Value(date));
        return *this;
    }
    // The activity's page was opened in this run (gvars.firstEnterActivityIdTb).
    ActivityWorld& pageOpened(int64_t id) {
        if (!gvars.isTable()) gvars = makeTable();
        Value opened = gvars.get("firstEnterActivityIdTb");
        if (!opened.isTable()) gvars.set("firstEnterActivityIdTb", opened = makeTable());
        opened.set(id, true);
        return *this;
    }
    // The run starts again: gvars is emptied, as a reload empties it.
    ActivityWorld& reload() {
        gvars = makeTable();
        return *this;
    }
    // The server's clock reads t now (the device clock runs on from here).
    ActivityWorld& at(double t) {
        timetool::syncServerTime(t);
        return *this;
    }

private:
    ActivityWorld& store(const char* model, int64_t record, const Value& entries) {
        merge(makeMap(
            {{"autoStore", makeMap({{model, makeMap({{std::to_string(record), entries}})}})}}));
        return *this;
    }
    void merge(const Value& data) { account_.merge()(fmtTableKV2Number(data), false); }

    ScopedAccount& account_;
};

}  // namespace test
