/*
 * These tests check how chat records from several sources become one set per channel, how entries
 * are sorted and cut to a window, and how a message turns into display text. Sources are filled
 * from JSON literals and results are compared by value, except where a test must prove that the
 * same record object survived. The global channel keeps state between calls, so the fixture resets
 * it around each test. The text tests work from the small helpers (end marker, replay line, guild
 * help) up to the display function that picks a text by channel and content type.
 */
#include "uieasy/chat_easy.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/json.h"
#include "def/app_def.h"
#include "store_fixture.h"
#include "strict_weak_order.h"

namespace {

// A parse error is recorded as a non-fatal failure with the offending text, and the test goes on
// with a nil value.
Value json(std::string_view text) {
    auto parsed = jsonDecode(text);
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed.ok() ? parsed.value() : Value();
}

Value entry(const Value& key, const Value& channel, const Value& time) {
    return makeMap({{"k", key}, {"chatType", channel}, {"time", time}, {"data", makeTable()}});
}

// Non-string keys go through describe(), so an entry that is nil as a whole still gets a readable
// place in the expected list, as "nil".
std::vector<std::string> keysOf(const std::vector<Value>& entries) {
    std::vector<std::string> keys;
    for (const Value& e : entries)
        keys.push_back(e.get("k").isString() ? std::string(e.get("k").asString())
                                             : e.get("k").describe());
    return keys;
}

// The language and the global chat set outlive a single test. The language is saved and put back,
// and the set is reset both before and after, so no test sees records left by another.
class ChatKit : public ::testing::Test {
protected:
    void SetUp() override {
        previousLanguage_ = app::LANGUAGE;
        app::LANGUAGE = "en";
        uieasy::resetGlobalChatSet();
    }
    void TearDown() override {
        app::LANGUAGE = previousLanguage_;
        uieasy::resetGlobalChatSet();
    }

    // The templates differ in where the name stands, so a mixed-up choice between the initiative
    // and passive texts shows up in the result.
    fixture::ScopedStore store_{{}, {{"string_map", R"({
        "qiecuo_chat_text_win_initiative": {"en": "I beat %s"},
        "qiecuo_chat_text_failure_initiative": {"en": "I lost to %s"},
        "qiecuo_chat_text_win_passive": {"en": "%s lost to me"},
        "qiecuo_chat_text_failure_passive": {"en": "%s beat me"},
        "jtts_help_chat_content": {"en": "%s asks: %s, %s"},
        "shuxing": {"en": "quality+"}, "combo": {"en": "combo "}})"}}};
    std::string previousLanguage_;
};

TEST_F(ChatKit, TheGlobalSetJoinsBothSourcesAndKeepsTakenRecords) {
    uieasy::ChatSources s;
    s.globalChat = json(R"({"a": {"time": 1, "content": "hia"}, "b": {"time": 2}})");
    s.pushedGlobal = json(R"([{"key": "b", "time": 9}, {"key": "c", "time": 3}])");
    // Two account records and two pushed ones share the key "b", so the joined set has three
    // entries: a, b and c.
    const Value first = uieasy::getAllTypeChatData(s).get(Value(uieasy::chat::Global));
    ASSERT_TRUE(first.isTable());
    EXPECT_EQ(first.asTable().size(), 3u);
    // The account's record of "b" came first and stays.
    EXPECT_EQ(first.get("b").getInt("time"), 2);
    // The JSON for "a" is parsed anew below, which makes a new table with equal content. Only an
    // unchanged identity proves that the set kept its earlier record instead of taking the new
    // one.
    const void* kept = first.get("a").identity();

    // The server removed "b" from both sources.
    s.globalChat = json(R"({"a": {"time": 1, "content": "hia"}})");
    s.pushedGlobal = json(R"([{"key": "c", "time": 3}])");
    const Value second = uieasy::getAllTypeChatData(s).get(Value(uieasy::chat::Global));
    // Keeping records does not mean keeping them forever: a key found in neither source is
    // dropped, which leaves a and c.
    EXPECT_TRUE(second.get("b").isNil());
    EXPECT_EQ(second.asTable().size(), 2u);
    EXPECT_EQ(second.get("a").identity(), kept);
}

TEST_F(ChatKit, ChannelsReadTheirRecordsAndNoticesGetPositionKeys) {
    uieasy::ChatSources s;
    s.serverChat = json(R"({"7": {"time": 5}})");
    // A source of the wrong type must give an empty channel, not a nil one.
    s.guildChat = Value("not a map");
    // Both notices have the same time and no key of their own, so keys built from the time would
    // collide. Position keys keep both.
    s.notices = json(R"([{"time": 100, "content": "one"}, {"time": 100, "content": "two"}])");
    const Value all = uieasy::getAllTypeChatData(s);
    // Most sources are left unset here, yet a caller may index every channel without a nil check.
    for (int64_t channel : uieasy::chat::kChannels) {
        SCOPED_TRACE(channel);
        EXPECT_TRUE(all.get(Value(channel)).isTable());
    }
    EXPECT_EQ(all.get(Value(uieasy::chat::Server)).asTable().size(), 1u);
    EXPECT_TRUE(all.get(Value(uieasy::chat::Guild)).asTable().empty());
    const Value system = all.get(Value(uieasy::chat::System));
    EXPECT_EQ(system.get("System_1").getString("content"), "one");
    EXPECT_EQ(system.get("System_2").getString("content"), "two");
}

TEST_F(ChatKit, OrderPutsIncompleteEntriesFirstThenTimeChannelAndKey) {
    // Five entries share time 10, so only the channel can order them. "old" differs by its time,
    // and "bad" has a time that is not a number, which makes it incomplete like the nil entry
    // added below.
    const Value items[] = {
        entry("p", uieasy::chat::Private, 10),      entry("g", uieasy::chat::Guild, 10),
        entry("s", uieasy::chat::Server, 10),       entry("w", uieasy::chat::Global, 10),
        entry("y", uieasy::chat::System, 10),       entry("old", uieasy::chat::Private, 5),
        entry("bad", uieasy::chat::Server, "soon"),
    };
    std::vector<Value> entries(std::begin(items), std::end(items));
    entries.push_back(Value());
    const std::vector<Value> sorted = uieasy::newestChatEntries(entries, 100);
    EXPECT_EQ(keysOf(sorted),
              (std::vector<std::string>{"bad", "nil", "old", "y", "w", "s", "g", "p"}));
    // The window keeps the newest.
    EXPECT_EQ(keysOf(uieasy::newestChatEntries(entries, 2)), (std::vector<std::string>{"g", "p"}));
}

TEST_F(ChatKit, OrderIsStrictWeakOverRandomEntriesAndSortsThemClean) {
    // The fixed seed makes a failure repeatable.
    std::mt19937 rng(7);
    std::vector<Value> entries;
    for (int i = 0; i < 1000; ++i) {
        // Rolls 0 and 1 spoil the time and roll 2 drops the channel, so about three entries in ten
        // are incomplete. Times below 20 and keys below 50 force many ties, and keys mix integers
        // with strings, so 7 and "7" can meet.
        const int roll = static_cast<int>(rng() % 10);
        const Value time = roll == 0   ? Value()
                           : roll == 1 ? Value("x")
                                       : Value(int64_t(rng() % 20));
        const Value channel = roll == 2 ? Value() : Value(uieasy::chat::kChannels[rng() % 5]);
        const Value key =
            rng() % 2 ? Value(int64_t(rng() % 50)) : Value(std::to_string(rng() % 50));
        entries.push_back(entry(key, channel, time));
    }
    // Transitivity is a property of triples: 40 entries have 64,000 of them, while 1000 would have
    // a billion.
    std::vector<Value> sample(entries.begin(), entries.begin() + 40);
    expectStrictWeakOrdering(sample, uieasy::chatSortData);

    const std::vector<Value> sorted = uieasy::newestChatEntries(entries, entries.size());
    ASSERT_EQ(sorted.size(), entries.size());
    // Once a complete entry has been seen, no incomplete one may follow.
    bool seenComplete = false;
    for (const Value& e : sorted) {
        const bool complete = e.get("time").isNumber() && e.get("chatType").isNumber();
        EXPECT_FALSE(seenComplete && !complete);
        seenComplete = seenComplete || complete;
    }
}

TEST_F(ChatKit, TheMarkerRoundTripKeepsTextsWhole) {
    struct Case {
        Value text;
        bool decode;
        const char* result;
    };
    // Encoding adds one "a" and decoding removes at most one from the end. Decoding cannot tell a
    // marker from a text's own last letter, so "banana" loses its final "a", while "hello" passes
    // unchanged. Nil counts as empty text: it encodes to "a".
    const Case cases[] = {
        {Value("12345"), false, "12345a"},
        {Value("12345a"), true, "12345"},
        {Value(int64_t{42}), false, "42a"},
        {Value(), true, ""},
        {Value(), false, "a"},
        {Value("banana"), true, "banan"},
        {Value("hello"), true, "hello"},
        {Value("aa"), true, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.describe());
        EXPECT_EQ(uieasy::chatMsgHandler(c.text, c.decode), c.result);
    }
    // The leading zeros must survive, so the text may not pass through a number on the way.
    EXPECT_EQ(uieasy::chatMsgHandler(Value(uieasy::chatMsgHandler(Value("007"), false)), true),
              "007");
}

TEST_F(ChatKit, ReplayTextsNameTheOpponentByRoleAndResult) {
    const Value replay = json(R"({"playerData1": {"playerId": 100001, "name": "Ann"},
                                  "playerData2": {"playerId": 300002, "name": "Bo"},
                                  "serverData": {"win": 1}})");
    const Value lost = json(R"({"playerData1": {"playerId": 100001, "name": "Ann"},
                                "playerData2": {"playerId": 300002, "name": "Bo"},
                                "serverData": {"win": 0}})");
    struct Case {
        Value replay;
        Value sender;
        const char* text;
    };
    // A sender who is playerData1 gets the initiative texts with the second player's name; a
    // sender who is playerData2 gets the passive texts with the first one's. The win flag is told
    // from playerData1's side: with win 1 and sender 300002 the line is "[S1]-Ann beat me". A
    // replay that is no map, or a nil sender, gives an empty text.
    const Case cases[] = {
        {replay, Value(int64_t{100001}), "I beat [S3]-Bo"},
        {lost, Value(int64_t{100001}), "I lost to [S3]-Bo"},
        {replay, Value(int64_t{300002}), "[S1]-Ann beat me"},
        {lost, Value(int64_t{300002}), "[S1]-Ann lost to me"},
        {Value("nope"), Value(int64_t{100001}), ""},
        {replay, Value(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(uieasy::getRepalyContent(c.replay, c.sender), c.text);
    }
}

TEST_F(ChatKit, GuildHelpTakesTheFourthRequirement) {
    struct Case {
        const char* message;
        const char* text;
    };
    // The first three requirements are [1, 1], so reading the wrong one would show combo 1 instead
    // of 3. A task list too short to hold requirements gives combo 0, and a missing biggerQuality
    // reads as quality+1.
    const Case cases[] = {
        {R"({"player": {"name": "Ann"}, "biggerQuality": 2,
             "task": [0, 0, 0, 0, 0, 0, [[1, 1], [1, 1], [1, 1], [5, 3]]]})",
         "Ann asks: quality+1, combo 3"},
        {R"({"player": {"name": "Ann"}, "biggerQuality": 9,
             "task": [0, 0, 0, 0, 0, 0, [[1, 1], [1, 1], [1, 1], [5, 3]]]})",
         "Ann asks: quality+4, combo 3"},
        {R"({"player": {"name": "Ann"}, "task": [0, 0]})", "Ann asks: quality+1, combo 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(uieasy::getGuildTansuoContent(json(c.message)), c.text);
    }
}

TEST_F(ChatKit, DisplayTextFollowsTheContentKind) {
    struct Case {
        int64_t channel;
        const char* message;
        const char* text;
    };
    // Content type 1 loses its end marker, while the system notice, which has no content type,
    // keeps its final "a". Type 2 takes the sender from the player and the record from the replays
    // map, whatever its key. Missing content or a replays value that is no map yields an empty
    // text, not an error.
    const Case cases[] = {
        {uieasy::chat::Global, R"({"contentType": 1, "content": "#C1x#a"})", "#C1x#"},
        {uieasy::chat::Global, R"({"contentType": 1, "content": 123})", "123"},
        {uieasy::chat::Server, R"({"contentType": 1})", ""},
        {uieasy::chat::System, R"({"content": "notice a"})", "notice a"},
        {uieasy::chat::Global,
         R"({"contentType": 2, "player": {"playerId": 100001},
             "replays": {"9": {"playerData1": {"playerId": 100001}, "serverData": {"win": 1},
                               "playerData2": {"playerId": 200001, "name": "Bo"}}}})",
         "I beat [S2]-Bo"},
        {uieasy::chat::Global, R"({"contentType": 2, "replays": 5})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(uieasy::chatDisplayText(c.channel, json(c.message)), c.text);
    }
}

}  // namespace
