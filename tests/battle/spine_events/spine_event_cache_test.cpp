/*
 * Checks the path of spine event tables from JSON text to the shared registry that battles read.
 * The parser tests cover order, equal spellings and refused input; the loader test reads a folder
 * by its list of tables; the last test shows that constructing a Scene fills the registry from the
 * configured root. Registry and root outlive a single test, so the fixture resets them after each
 * one.
 */
#include "battle/spine_events/spine_event_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error_hook.h"
#include "battle/scene.h"

namespace {

using battle::SpineEventCache;

// GAME_FIXTURES_DIR comes from the build as a string literal.
const std::string kFixtures = std::string(GAME_FIXTURES_DIR) + "/battle";

class SpineEventsTest : public ::testing::Test {
protected:
    // Without this reset, tables loaded by one test would still be there for the next, and the
    // check for an empty registry would depend on test order.
    void TearDown() override { battle::resetSpineEvents(); }
};

TEST_F(SpineEventsTest, ATableKeepsItsListsInOrderAndItsTimesAsRead) {
    auto t = battle::parseSpineEventTable(R"({
        "attack": [{"name": "inskill", "time": 0.6333}, {"name": "inskill2", "time": 0.6333},
                   {"name": "endani", "time": 1}],
        "fail2": [{"name": "endani", "time": 0}, {"name": "endani", "time": 5}]})");
    ASSERT_TRUE(t.ok()) << t.error().message;
    const battle::SpineEventList& attack = t->at("attack");
    ASSERT_EQ(attack.size(), 3u);
    EXPECT_EQ(attack[0].name, "inskill");
    EXPECT_EQ(attack[1].name, "inskill2") << "two events at one time keep their order";
    // Compared exactly and in seconds: the parser neither rounds nor converts to ms.
    EXPECT_EQ(attack[0].time, 0.6333);
    EXPECT_EQ(t->at("fail2").size(), 2u);
    EXPECT_TRUE(battle::parseSpineEventTable("{}")->empty()) << "a table may hold nothing";
}

TEST_F(SpineEventsTest, EveryWayOfWritingATableReadsAsItsShippedForm) {
    // The reference that each text below must match, name for name and time for time.
    const auto expected = battle::parseSpineEventTable(
        R"({"attack": [{"name": "in", "time": 0.5}, {"name": "endani", "time": 1}],
            "die": [{"name": "endani", "time": 0.4333}]})");
    ASSERT_TRUE(expected.ok()) << expected.error().message;
    const char* const texts[] = {
        // members the other way round, an escaped name, times as 5e-1, 1.0 and 4333e-4
        R"({"attack": [{"time": 0.5, "name": "in"}, {"name": "endani", "time": 1}],
            "die": [{"name": "endani", "time": 0.4333}]})",
        R"({"attack": [{"name": "in", "time": 0.5}, {"name": "endani", "time": 1}],
            "die": [{"name": "endani", "time": 0.4333}]})",
        R"({"attack": [{"name": "in", "time": 5e-1}, {"name": "endani", "time": 1.0}],
            "die": [{"name": "endani", "time": 4333e-4}]})",
        "\r\n\t{ \"die\" :[ {\"name\":\"endani\",\"time\":0.4333} ] ,\"attack\":[{\"name\":"
        "\"in\",\"time\":0.5},{\"name\":\"endani\",\"time\":1}]}\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        auto t = battle::parseSpineEventTable(text);
        ASSERT_TRUE(t.ok()) << t.error().message;
        ASSERT_EQ(t->size(), expected->size());
        for (const auto& [animation, events] : *expected) {
            // Looked up by name, because the last text lists "die" before "attack" and the order
            // of animations carries no meaning.
            const battle::SpineEventList& got = t->at(animation);
            ASSERT_EQ(got.size(), events.size()) << animation;
            for (size_t i = 0; i < events.size(); ++i) {
                EXPECT_EQ(got[i].name, events[i].name) << animation << " " << i;
                // Exact equality is intended: 5e-1 and 4333e-4 must give the same doubles as 0.5
                // and 0.4333.
                EXPECT_EQ(got[i].time, events[i].time) << animation << " " << i;
            }
        }
    }
}

TEST_F(SpineEventsTest, MalformedTablesAreErrorsNamingTheFault) {
    struct Case {
        const char* text;
        // A part of the expected message. An empty text is found in any message, so those cases
        // only require that parsing fails.
        const char* fault;
    };
    // Events are counted from 1 in the messages: in the list with times 1 and 0.5, the second is
    // reported as event 2. Equal times are allowed, and only a step back is refused.
    const Case cases[] = {
        {"[1]", "a table is an object"},
        {R"({"attack": []})", "attack: not a list of events"},
        {R"({"attack": {"name": "endani"}})", "attack: not a list of events"},
        {R"({"attack": [{"name": "endani"}]})", "attack event 1: not {name, time}"},
        {R"({"attack": [{"name": 3, "time": 1}]})", "attack event 1: not {name, time}"},
        {R"({"attack": [{"name": "a", "time": 1, "loop": true}]})", "not {name, time}"},
        {R"({"attack": [{"name": "a", "time": -0.1}]})", "at most four decimals"},
        {R"({"attack": [{"name": "a", "time": 0.12345}]})", "at most four decimals"},
        {R"({"attack": [{"name": "a", "time": 1}, {"name": "b", "time": 0.5}]})",
         "attack event 2: earlier than the event before it"},
        {R"({"attack": [{"name": "a", "time": null}]})", "null"},
        {R"({"attack": [{"name": "a", "time": 01}]})", ""},
        {R"({"attack": [{"name": "a", "time": 1.}]})", ""},
        {R"({"attack": [{"name": "a", "time": 1}]} x)", ""},
        {R"({"attack": [{"name": "a", "time": 1}], "attack": [{"name": "b", "time": 1}]})",
         "attack"},
        {R"({"attack": [{"name": "a", "time": 1}, {"name": "b", "time": 1}],})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto t = battle::parseSpineEventTable(c.text);
        ASSERT_FALSE(t.ok());
        EXPECT_NE(t.error().message.find(c.fault), std::string::npos) << t.error().message;
    }
}

TEST_F(SpineEventsTest, TheLoaderLoadsTheTablesOnItsListAndNoOther) {
    auto cache = battle::spine_events::include(kFixtures + "/spine_events");
    ASSERT_TRUE(cache.ok()) << cache.error().message;
    // Three tables are on the list; hero_unlisted lies in the same folder but must not raise the
    // count.
    EXPECT_EQ(cache->size(), 3u);
    ASSERT_NE(cache->events("hero_a", "skill1-q"), nullptr) << "\"-\" is an ordinary key";
    EXPECT_EQ(cache->events("hero_a", "skill1-q")->size(), 3u);
    // A listed table without animations is still present, so table() finds it while events() gives
    // null.
    EXPECT_NE(cache->table("hero_empty"), nullptr);
    EXPECT_EQ(cache->events("hero_empty", "attack"), nullptr);
    EXPECT_EQ(cache->table("hero_unlisted"), nullptr) << "in the folder, not on the list";
    EXPECT_EQ(cache->events("hero_a", "skill9"), nullptr);

    auto missing =
        battle::spine_events::include(kFixtures + "/spine_root_missing/res/battle/spine_events");
    ASSERT_FALSE(missing.ok());
    // One listed table that can't be found fails the whole load, and the message names it.
    EXPECT_NE(missing.error().message.find("table hero_gone"), std::string::npos);
    EXPECT_FALSE(battle::spine_events::include(kFixtures + "/no_such_folder").ok());
}

TEST_F(SpineEventsTest, TheFirstSceneLoadsTheRegistryOnceFromTheContentRoot) {
    // A scene made without a root leaves the registry empty and doesn't count as the one load, so
    // the next scene can still fill it.
    battle::Scene before;
    EXPECT_EQ(battle::spineEventCache().size(), 0u) << "no root: no tables";

    battle::setSpineEventRoot(std::string(GAME_RES_DIR) + "/..");
    { battle::Scene first; }
    const size_t loaded = battle::spineEventCache().size();
    EXPECT_GT(loaded, 0u);
    EXPECT_NE(battle::spineEventCache().events("hero1", "attack"), nullptr);
    // This root has a listed table missing, so a second load would throw; the unchanged size shows
    // that the scene didn't try.
    battle::setSpineEventRoot(kFixtures + "/spine_root_missing");
    { battle::Scene second; }
    EXPECT_EQ(battle::spineEventCache().size(), loaded) << "loaded once";

    // A listed table that is not there is a packaging error.
    battle::resetSpineEvents();
    battle::setSpineEventRoot(kFixtures + "/spine_root_missing");
    // After the reset the load is due again, and its failure comes out of the Scene constructor as
    // a ClientError instead of leaving an empty registry.
    EXPECT_THROW(battle::Scene broken, ClientError);
}

}  // namespace
