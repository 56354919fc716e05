/*
 * Checks protocol::build and the builder table behind it, once against a long request list read
 * from a fixture and then against literal JSON texts. Each list line is cut into columns and
 * turned into a ListedRequest, whose field names, fixed values and flags say what the built record
 * must contain. The smaller tests pin down what a table comparison cannot show: fields left out
 * for absent values, a caller's record changed in place, lists not shared between calls, and the
 * error for an unknown name.
 */
#include "net/protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/json.h"

namespace {

protocol::AppValues testApp() {
    protocol::AppValues app;
    app.packageId = 70001;
    app.deviceId = "device-test";
    app.platformStr = "android";
    app.subChannel = "sub-test";
    return app;
}

// One line of the request list in tests/fixtures/net/requests.txt.
struct ListedRequest {
    // Counted from 1 in the fixture and used in failure traces.
    int line = 0;
    std::string name;
    std::vector<std::string> fields;
    // Runs parallel to fields: entry i tells whether field i takes a map.
    std::vector<bool> mapFields;
    // Values are already decoded here, with the $ placeholders replaced by application values.
    std::vector<std::pair<std::string, Value>> fixed;
    // Set when the built data must carry the wrapKey "account" and keepParams; otherwise the key
    // must be empty and keepParams false.
    bool account = false;
    // Such a request has a builder in developer builds only.
    bool developer = false;
};

// Splits at runs of white space, so a blank column gives an empty list rather than one empty word.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Keeps empty columns: "a||b" gives "a", "" and "b". The result has one entry more than the line
// has bars, so the four columns a request needs mean exactly three bars.
std::vector<std::string> columns(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t bar = line.find('|', start);
        out.push_back(line.substr(start, bar == std::string::npos ? bar : bar - start));
        if (bar == std::string::npos) return out;
        start = bar + 1;
    }
}

// Text without a known placeholder is read as JSON, so a string constant needs its quotes in the
// list. The list is split at blanks and bars first, so a fixed value can contain neither.
Value fixedValue(const std::string& text, const protocol::AppValues& app) {
    if (text == "$PACKAGE_ID") return app.packageId;
    if (text == "$DEVICE_ID") return app.deviceId;
    if (text == "$PLATFORM_STR") return app.platformStr;
    auto v = jsonDecode(text);
    if (!v.ok()) throw std::runtime_error("bad fixed value " + text);
    return *v;
}

std::vector<ListedRequest> loadRequestList(const protocol::AppValues& app) {
    auto text = readWholeFile(GAME_FIXTURES_DIR "/net/requests.txt");
    if (!text.ok()) throw std::runtime_error(text.error().message);
    std::vector<ListedRequest> out;
    std::istringstream in(*text);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before the skip below, so that comments and empty lines keep the number in step
        // with the fixture.
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        auto cols = columns(line);
        if (cols.size() != 4) throw std::runtime_error("bad line " + std::to_string(lineNo));
        ListedRequest r;
        r.line = lineNo;
        // at(0) throws when the name column is blank, which stops the test instead of listing a
        // nameless request.
        r.name = words(cols[0]).at(0);
        for (const std::string& f : words(cols[1])) {
            bool isMap = f.ends_with(":map");
            // The four characters of ":map" are cut off: "items:map" becomes "items".
            r.fields.push_back(isMap ? f.substr(0, f.size() - 4) : f);
            r.mapFields.push_back(isMap);
        }
        for (const std::string& f : words(cols[2])) {
            // The cut is at the first equals sign, so the value itself may contain more of them.
            size_t eq = f.find('=');
            r.fixed.emplace_back(f.substr(0, eq), fixedValue(f.substr(eq + 1), app));
        }
        for (const std::string& k : words(cols[3])) {
            if (k == "account") r.account = true;
            if (k == "developer") r.developer = true;
        }
        out.push_back(std::move(r));
    }
    return out;
}

// As a constant rather than more #ifdef blocks, this lets both expectations compile in either
// build.
constexpr bool kDeveloperBuild =
#ifdef GAME_DEVELOPER_BUILD
    true;
#else
    false;
#endif

// Keys are compared as texts and without regard to order; an integer key 1 and a text key "1" look
// the same here.
std::set<std::string> keysOf(const Value& record) {
    std::set<std::string> out;
    record.asTable().forEach([&](const Value& k, const Value&) { out.insert(k.toString()); });
    return out;
}

// Every builder against the list: its key set, the argument order (each argument is a distinct
// value), text keys of map fields, fixed fields and the account flags.
TEST(Protocol, EveryBuilderMatchesTheRequestList) {
    // The list and the builders must get the same values, or the fixed fields filled from
    // placeholders would differ.
    const protocol::AppValues app = testApp();
    const std::vector<ListedRequest> listed = loadRequestList(app);
    // A truncated or empty fixture would otherwise let the loop below pass with little or nothing
    // checked.
    ASSERT_GT(listed.size(), 300u);

    std::set<std::string> expectedNames;
    for (const ListedRequest& r : listed) {
        SCOPED_TRACE("requests.txt:" + std::to_string(r.line) + " " + r.name);
        // The name also stays out of expectedNames, so the reverse check at the end fails if
        // names() still offers it.
        if (r.developer && !kDeveloperBuild) {
            EXPECT_EQ(protocol::find(r.name), nullptr);
            continue;
        }
        expectedNames.insert(r.name);
        // Recorded without leaving the test, so one run reports all the missing builders.
        if (protocol::find(r.name) == nullptr) {
            ADD_FAILURE() << "no builder";
            continue;
        }

        std::vector<Value> args;
        std::vector<Value> maps;
        for (size_t i = 0; i < r.fields.size(); ++i) {
            if (r.mapFields[i]) {
                // Integer keys on purpose: the record must hold "1" and "2", which shows that the
                // builder converted them.
                maps.push_back(makeMap({{1, 5}, {2, 7}}));
                args.push_back(maps.back());
            } else {
                // Field 0 gets "arg1", field 1 "arg2" and so on, so two swapped arguments fail on
                // both fields.
                args.push_back(Value("arg" + std::to_string(i + 1)));
            }
        }
        args.push_back("extra");  // ignored

        protocol::ProtocolData built = protocol::build(r.name, args, app);
        ASSERT_TRUE(built.record.isTable());

        std::set<std::string> expectedKeys(r.fields.begin(), r.fields.end());
        for (const auto& [key, value] : r.fixed)
            expectedKeys.insert(key);
        // Equal sets rule out a missing key as well as one too many.
        EXPECT_EQ(keysOf(built.record), expectedKeys);

        for (size_t i = 0; i < r.fields.size(); ++i) {
            SCOPED_TRACE(r.fields[i]);
            Value got = built.record.get(r.fields[i]);
            if (r.mapFields[i]) {
                EXPECT_TRUE(deepEquals(got, makeMap({{"1", 5}, {"2", 7}})));
                EXPECT_FALSE(got == args[i]) << "the caller's map must not be sent or changed";
                EXPECT_TRUE(deepEquals(args[i], makeMap({{1, 5}, {2, 7}})));
            } else {
                EXPECT_TRUE(got == args[i]);
            }
        }
        for (const auto& [key, value] : r.fixed) {
            SCOPED_TRACE(key);
            // Compared by content, since a fixed value may be a list or map decoded separately
            // from the one in the record.
            EXPECT_TRUE(deepEquals(built.record.get(key), value))
                << built.record.get(key).describe();
        }
        EXPECT_EQ(built.wrapKey, r.account ? "account" : "");
        EXPECT_EQ(built.keepParams, r.account);
    }

    // The loop above finds listed requests without a builder; this finds builders without a listed
    // request.
    for (std::string_view name : protocol::names())
        EXPECT_TRUE(expectedNames.count(std::string(name)))
            << "a builder not in the list: " << name;
}

TEST(Protocol, RecordsOnTheWire) {
    struct Case {
        const char* name;
        std::vector<Value> args;
        const char* json;
    };
    // A nil argument drops its field: instance/end with a nil in the middle sends instanceId and
    // win alone. Map keys become texts, also 2.5 and a 15-digit id, while dismantlingManyItems
    // sends just the map's values, 3 and 4, as a list. An argument that is no map passes through
    // unchanged.
    const Case cases[] = {
        {"player/changeName", {}, "{}"},
        {"instance/end", {1001, Value(), 1}, R"({"instanceId":1001,"win":1})"},
        {"items/sell", {makeMap({{10001, 5}})}, R"({"items":{"10001":5}})"},
        {"items/useManyItems", {makeMap({{1, 3}, {2, 4}})}, R"({"items":{"1":3,"2":4}})"},
        {"items/dismantlingManyItems", {makeMap({{1, 3}, {2, 4}})}, R"({"items":[3,4]})"},
        {"clientBattle/battleEnd",
         {7, makeMap({{int64_t{100001234567890}, makeMap({{2.5, 1}})}})},
         R"({"battleId":7,"battleResult":{"100001234567890":{"2.5":1}}})"},
        {"items/sell", {"not a map"}, R"({"items":"not a map"})"},
        {"heros/culture", {5, 1, 10}, R"({"heroId":5,"type":1,"times":10,"washIdxs":[0,1,2,3,4]})"},
        {"recharge/recharge",
         {makeMap({{"orderId", "o-1"}}), true},
         R"({"productParam":{"orderId":"o-1"},"packageId":70001})"},
        {"getServerList", {}, R"({"idfa":"","imei":"","clientType":"android"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jsonEncode(protocol::build(c.name, c.args, testApp()).record), c.json);
    }
}

TEST(Protocol, AbsentAppValuesLeaveFixedFieldsOut) {
    // Everything but platformStr stays unset, and the record must omit such values rather than
    // send them as null.
    protocol::AppValues app;
    app.platformStr = "ios";
    Value record = protocol::build("player/create", {{"hero", 3}}, app).record;
    EXPECT_EQ(jsonEncode(record), R"({"name":"hero","serverId":3,"clientType":"ios"})");
}

TEST(Protocol, ExternalLoginStampsTheSubChannelIntoTheCallersRecord) {
    Value param = makeMap({{"token", "t"}, {"subChannel", "old"}});
    // The record shares param with the caller, so "old" is overwritten in the caller's own table
    // while token stays.
    Value record =
        protocol::build("authAccount/externalLogin", {"google", param}, testApp()).record;
    EXPECT_EQ(param.getString("subChannel"), "sub-test");
    EXPECT_EQ(param.getString("token"), "t");
    EXPECT_TRUE(record.get("channelParam") == param);

    protocol::AppValues noSub = testApp();
    noSub.subChannel = Value();
    // param still holds "sub-test" from the first call, so an absent sub-channel must remove the
    // key, not merely skip writing it.
    protocol::build("authAccount/externalLogin", {"google", param}, noSub);
    EXPECT_FALSE(param.asTable().has("subChannel"));

    // Binding an account sends its channelParam untouched.
    Value bind = makeMap({{"token", "t"}});
    protocol::build("player/bindAccount", {"google", bind}, testApp());
    EXPECT_FALSE(bind.asTable().has("subChannel"));
}

TEST(Protocol, WashIdxsIsANewListEachTime) {
    Value first = protocol::build("heros/culture", {1, 1, 1}, testApp()).record.get("washIdxs");
    // If the builder handed out one shared list, this change would show up in the second record.
    first.set(1, 99);
    Value second = protocol::build("heros/culture", {1, 1, 1}, testApp()).record.get("washIdxs");
    EXPECT_EQ(jsonEncode(second), "[0,1,2,3,4]");
}

TEST(Protocol, NameWithoutBuilderIsAProgrammingError) {
    for (const char* name : {"player/changeNam", "", "guildStore/unknown", "task/finish"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(protocol::find(name), nullptr);
        // Caught by hand because the message is compared too, including its leading space.
        try {
            (void)protocol::build(name, {}, testApp());
            ADD_FAILURE() << "no error";
        } catch (const protocol::ProtocolError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string(" net/protocol has not protocol: ") + name);
        }
    }
}

}  // namespace
