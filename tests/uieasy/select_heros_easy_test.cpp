// The kit's team helpers on a device store of the case's own: the empty team record, the strict
// reading of stored teams, and the stale-hero check, which takes unowned heroes out of a stored
// list of teams instead of deleting the whole list.

#include "uieasy/select_heros_easy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/json.h"
#include "engine/key_value_store.h"
#include "local_store_fixture.h"
#include "log_capture.h"
#include "uieasy/host.h"
#include "uieasy/screen_host.h"
#include "uieasy/table.h"
#include "utils_storage/user_data.h"

namespace {

constexpr std::string_view kKey = "PRESUPPOSITION_TEAM_77001";

Value json(std::string_view text) {
    auto v = jsonDecode(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : Value();
}

class TeamHelpers : public test::LocalStoreFixture {
protected:
    void SetUp() override {
        LocalStoreFixture::SetUp();
        for (int64_t id : {1, 2, 3})
            owned_.set(id, makeMap({{"cardId", id}}));
        uieasy::Host host;
        host.getCard = [this](const Value& id) -> std::optional<Value> {
            if (!model_) return std::nullopt;
            return owned_.get(id);
        };
        uieasy::setHost(std::move(host));
        uieasy::ScreenHost screen;
        screen.player = [this] { return player_; };
        uieasy::setScreenHost(std::move(screen));
    }
    void TearDown() override {
        uieasy::setScreenHost({});
        uieasy::setHost({});
        LocalStoreFixture::TearDown();
    }

    // The stored text as JSON, map keys restored, or "nothing".
    static std::string stored(std::string_view key = kKey) {
        const Value v = userdata::getLocalData(key);
        return v.isNil() ? "nothing" : jsonEncode(v);
    }
    void storeRaw(std::string_view text) { kv().set(kKey, std::string(text)); }

    Value owned_ = makeTable();
    Value player_ = json(R"({"accountId": 77001})");
    bool model_ = true;
};

TEST_F(TeamHelpers, TheEmptyRecordIsFreshEveryTime) {
    Value a = uieasy::SHTeamDataFormat();
    EXPECT_EQ(jsonEncode(a), R"({"name":"","heros":{},"extra":{},"plan":{}})");
    a.get("heros").asTable().append(Value(1));
    EXPECT_TRUE(uieasy::SHTeamDataFormat().get("heros").asTable().empty());
    // The kit's table holds both members.
    uieasy::Table t;
    uieasy::addSelectHerosEasy(t);
    EXPECT_EQ(jsonEncode(t.call("SHTeamDataFormat")), jsonEncode(uieasy::SHTeamDataFormat()));
    EXPECT_TRUE(t.get("SHjudgeLocalData").isFunction());
}

// One stale hero goes from every list of its preset, the preset stays; a preset left without
// heroes goes; the others are stored as they were, in their order.
TEST_F(TeamHelpers, TheCheckTakesUnownedHeroesOutAndKeepsTheRest) {
    struct Case {
        const char* name;
        const char* before;
        const char* after;  // "same": not written again
    };
    const Case cases[] = {
        {"all owned",
         R"([{"name": "a", "heros": [1, 2], "plan": [1], "extra": [], "posIds": [2, 1]}])", "same"},
        {"one stale hero in every list",
         R"([{"name": "a", "heros": [1, 65], "plan": [2], "extra": [65], "reinforcements": [65, 3],
              "posIds": [65, 1]},
             {"name": "b", "heros": [2], "plan": []}])",
         R"([{"name":"a","heros":[1],"plan":[2],"extra":{},"reinforcements":[3],"posIds":[1]},)"
         R"({"name":"b","heros":[2],"plan":{}}])"},
        {"a preset of stale heroes only",
         R"([{"name": "a", "heros": [65, 30]}, {"name": "b", "heros": [3]}])",
         R"([{"name":"b","heros":[3]}])"},
        // An empty list reads back as an empty table.
        {"every preset stale", R"([{"name": "a", "heros": [65]}])", "{}"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        userdata::setLocalData(kKey, json(k.before));
        const std::string before = stored();
        test::LogCapture log;
        uieasy::SHjudgeLocalData(kKey);
        if (std::string(k.after) == "same") {
            EXPECT_EQ(stored(), before);
            EXPECT_FALSE(log.contains("no longer owned"));
        } else {
            EXPECT_EQ(stored(), k.after);
            EXPECT_TRUE(log.contains("heroes no longer owned taken out"));
        }
    }
}

// What the check leaves alone: a single team record (the device team), values that do not read
// as a list of teams, and everything while there is no data model.
TEST_F(TeamHelpers, TheCheckLeavesWhatIsNoListOfTeamsAndWaitsForTheModel) {
    const char* untouched[] = {
        R"({"name": "pve", "heros": [1, 65], "plan": []})",
        R"([{"name": "a", "heros": [1, "x"]}])",
        R"([{"name": "a", "heros": [1, 65]}, 7])",
        R"("text")",
    };
    for (const char* value : untouched) {
        SCOPED_TRACE(value);
        userdata::setLocalData(kKey, json(value));
        const std::string before = stored();
        uieasy::SHjudgeLocalData(kKey);
        EXPECT_EQ(stored(), before);
    }
    storeRaw("{not json");
    uieasy::SHjudgeLocalData(kKey);
    EXPECT_EQ(*kv().get(kKey), "{not json");

    model_ = false;
    userdata::setLocalData(kKey, json(R"([{"name": "a", "heros": [65]}])"));
    uieasy::SHjudgeLocalData(kKey);
    EXPECT_EQ(stored(), R"([{"name":"a","heros":[65]}])");
    uieasy::SHjudgeLocalData("NOTHING_STORED");
    EXPECT_EQ(stored("NOTHING_STORED"), "nothing");
}

// Stored values that do not read are ignored with one line each: a bad team reads as nothing,
// a bad list as an empty list.
TEST_F(TeamHelpers, StoredTeamsThatDoNotReadAreIgnoredWithALine) {
    struct Case {
        const char* raw;
        const char* teamFault;  // nullptr: reads as a team
        const char* listFault;  // nullptr: reads as a list
    };
    const Case cases[] = {
        {R"({"1": {"name": "a", "heros": {"1": 1}}})", "it is a list", nullptr},
        {R"({"name": "pve", "heros": {"1": 1, "2": 3}, "plan": {}})", nullptr, "it is no list"},
        {"{not json", nullptr, nullptr},
        {R"("a text")", "it is no record", "it is no list"},
        {R"({"heros": {"1": 1.5}})", "heros entry 1 is no hero id", "it is no list"},
        {R"({"heros": "x"})", "heros is no list", "it is no list"},
        {R"({"heros": {}, "plan": 3})", "plan is no list", "it is no list"},
        {R"({"heros": {"2": 1}})", "heros is no list", "it is no list"},
        {R"({"1": {"heros": {"1": "x"}}})", "it is a list", "team 1: heros entry 1 is no hero id"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.raw);
        storeRaw(k.raw);
        test::LogCapture log;
        const std::optional<Value> team = uieasy::readStoredTeam(kKey);
        const Value list = uieasy::readStoredTeamList(kKey);
        if (std::string(k.raw) == "{not json") {
            EXPECT_FALSE(team);
            EXPECT_TRUE(list.asTable().empty());
            EXPECT_TRUE(log.contains("is not JSON"));
            continue;
        }
        if (k.teamFault) {
            EXPECT_FALSE(team);
            EXPECT_TRUE(log.contains(k.teamFault));
        } else {
            EXPECT_TRUE(team);
        }
        if (k.listFault) {
            EXPECT_TRUE(list.asTable().empty());
            EXPECT_TRUE(log.contains(std::string("are ignored: ") + k.listFault));
        } else {
            EXPECT_FALSE(list.asTable().empty());
        }
    }
    // Nothing stored: no team, an empty list, no line.
    test::LogCapture log;
    EXPECT_FALSE(uieasy::readStoredTeam("NOTHING_STORED"));
    EXPECT_TRUE(uieasy::readStoredTeamList("NOTHING_STORED").asTable().empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(TeamHelpers, TheDeviceKeysCarryTheAccountId) {
    EXPECT_EQ(uieasy::accountKey("PVE_TEAM_%s"), "PVE_TEAM_77001");
    player_ = makeTable();
    test::LogCapture log;
    EXPECT_EQ(uieasy::accountKey("PRESUPPOSITION_TEAM_%s"), "PRESUPPOSITION_TEAM_0");
    EXPECT_TRUE(log.contains("no account id"));
}

}  // namespace
