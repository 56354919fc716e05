/*
 * Checks how the current world boss is found from two server inputs. The event names a row of
 * "worldBoss" through nextId or, failing that, id, and slot 4 of that row is the boss id. Both
 * inputs come from a screen host that each test installs for the whole process, so TearDown has to
 * reset it.
 */
#include "uieasy/world_boss_easy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "uieasy/process_state.h"
#include "uieasy/screen_host.h"
#include "uieasy/table.h"

namespace {

// The current boss from a world boss event and the server's `worldBoss` rows in the screen host.
class WorldBossCurrentBoss : public ::testing::Test {
protected:
    void TearDown() override { uieasy::resetProcessState(); }
    static void install(const Value& event, const Value& rows) {
        uieasy::ScreenHost host;
        // The event sits under key 1 of the answer for id 11; other ids get nil, so asking for a
        // wrong one finds no boss.
        host.serverExInfo = [event](int64_t id) {
            return id == 11 && !event.isNil() ? makeMap({{1, event}}) : Value();
        };
        host.serverTsv = [rows](std::string_view name) {
            return name == "worldBoss" ? rows : Value();
        };
        uieasy::setScreenHost(std::move(host));
    }
};

TEST_F(WorldBossCurrentBoss, TheNextBossBeforeTheCurrentOne) {
    const Value rows = makeMap({{7, Value(Table::list({1, "10:00", "11:00", 2501}))},
                                {8, Value(Table::list({2, "12:00", "13:00", 2502}))},
                                {9, Value(Table::list({3, "14:00", "15:00"}))},
                                {10, Value(Table::list({4, "16:00", "17:00", "boss"}))}});
    struct Case {
        const char* name;
        Value event;
        // Empty when no boss can be named. With id 7 and nextId 8, row 8 wins and gives 2502.
        std::optional<int64_t> boss;
    };
    const Case cases[] = {
        {"id and nextId", makeMap({{"id", 7}, {"nextId", 8}}), 2502},
        {"id alone", makeMap({{"id", 7}}), 2501},
        {"neither", makeMap({{"status", 1}}), std::nullopt},
        {"a key without a row", makeMap({{"id", 44}}), std::nullopt},
        {"a row of three slots", makeMap({{"id", 9}}), std::nullopt},
        {"slot 4 no number", makeMap({{"id", 10}}), std::nullopt},
        {"no event", Value(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        install(c.event, rows);
        EXPECT_EQ(uieasy::WBGetCurrBossId(), c.boss);
    }
}

TEST_F(WorldBossCurrentBoss, RowsWithoutAKeyAreFoundByTheirId) {
    const Value rows = Value(Table::list({makeMap({{"id", 3}, {4, 2502}})}));
    // The row stands at position 1 of the list, so key 3 finds nothing and its id field has to
    // match.
    install(makeMap({{"id", 3}}), rows);
    EXPECT_EQ(uieasy::WBGetCurrBossId(), 2502);
    install(makeMap({{"id", 1}}), Value());
    EXPECT_EQ(uieasy::WBGetCurrBossId(), std::nullopt) << "no rows yet";
}

TEST_F(WorldBossCurrentBoss, IsAMemberOfTheKitTable) {
    install(makeMap({{"id", 7}}), makeMap({{7, Value(Table::list({1, "a", "b", 2501}))}}));
    uieasy::Table table;
    uieasy::addWorldBossEasy(table);
    EXPECT_EQ(table.call("WBGetCurrBossId"), Value(2501));
    EXPECT_EQ(table.moduleOf("WBGetCurrBossId"), "world_boss_easy");
}

}  // namespace
