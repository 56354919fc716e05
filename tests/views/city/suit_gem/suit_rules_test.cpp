// The suit screen's rules over small treasure tables: worn treasures by position, the states of
// slots and sockets, the wear effects' change map, the panel routing, the one-click wear choice
// and the readers of message arguments.

#include "views/city/suit_gem/suit_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "base/json.h"
#include "config/treasure.h"
#include "store_fixture.h"

namespace {

using suit::SlotKind;
using suit::Status;

// Treasures 1 to 4 of positions 1 to 4 (qualification 13, wear level 30), 5 of position 4 at
// qualification 14 and wear level 35, 6 of position 4 at qualification 15, 7 of position 9.
constexpr std::string_view kTreasures = R"({
    "1": {"position": 1, "qualification": 13, "wearLevel": 30},
    "2": {"position": 2, "qualification": 13, "wearLevel": 30},
    "3": {"position": 3, "qualification": 13, "wearLevel": 30},
    "4": {"position": 4, "qualification": 13, "wearLevel": 30},
    "5": {"position": 4, "qualification": 14, "wearLevel": 35},
    "6": {"position": 4, "qualification": 15, "wearLevel": 30},
    "7": {"position": 9, "qualification": 17}})";

Value records(std::string_view text) {
    return fixture::table(text);
}

std::vector<uieasy::TreasureEntry> entries(std::string_view text) {
    std::vector<uieasy::TreasureEntry> out;
    records(text).asTable().forEach([&](const Value& id, const Value& data) {
        out.push_back({id, data});
    });
    return out;
}

std::string positions(const suit::WornIndex& index) {
    std::string out;
    for (const auto& [pos, e] : index)
        out += std::to_string(pos) + "=" + e.id.describe() + " ";
    return out;
}

class SuitRules : public ::testing::Test {
protected:
    fixture::ScopedStore store_{{{"treasure", kTreasures}}};
};

TEST_F(SuitRules, WornTreasuresByPositionLeaveOutThoseWithoutARow) {
    // Instance 12 names no row, 13 a row without a valid position, 14 no treasure id.
    const suit::WornIndex index = suit::indexByPosition(entries(
        R"({"11": [1, 4, 1], "10": [1, 1, 1], "12": [1, 99, 1], "13": [1, 7, 1], "14": [1]})"));
    EXPECT_EQ(positions(index), "1=10 4=11 ");
    std::string order;
    for (const auto& e : suit::wornInPositionOrder(index))
        order += e.id.describe() + " ";
    EXPECT_EQ(order, "10 11 ");
}

TEST_F(SuitRules, TheChangeMapMarksOnlyFilledAndEmptiedPositions) {
    const struct {
        const char* before;
        const char* now;
        std::map<int64_t, int> changes;
    } cases[] = {
        {"{}", R"({"1": [1, 2], "2": [1, 4]})", {{2, 1}, {4, 1}}},
        {R"({"1": [1, 1], "2": [1, 2], "3": [1, 3], "4": [1, 4]})",
         "{}",
         {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        // Another treasure in a filled position is no change.
        {R"({"1": [1, 4]})", R"({"2": [1, 6]})", {}},
        {R"({"1": [1, 1], "2": [1, 4]})", R"({"1": [1, 1], "3": [1, 3]})", {{3, 1}, {4, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.now);
        EXPECT_EQ(suit::changeMap(suit::indexByPosition(entries(c.before)),
                                  suit::indexByPosition(entries(c.now))),
                  c.changes);
    }
}

TEST_F(SuitRules, SlotAndSocketStates) {
    // Position 1 holds a gem, 2 none, 3 an empty gem list, 4 nothing worn; slot 5 of 3 is no list.
    const suit::WornIndex worn = suit::indexByPosition(
        entries(R"({"1": [1, 1, 1, 0, [7]], "2": [1, 2, 1, 0, []], "3": [1, 3, 1, 0, 5]})"));
    const struct {
        bool gemsOpen;
        std::array<Status, 4> slots;
        std::array<Status, 4> sockets;
    } cases[] = {
        {true,
         {Status::Have, Status::Have, Status::Have, Status::CanAdd},
         {Status::Have, Status::CanAdd, Status::CanAdd, Status::NoSuit}},
        {false,
         {Status::Have, Status::Have, Status::Have, Status::CanAdd},
         {Status::Have, Status::GemUnOpen, Status::GemUnOpen, Status::GemUnOpen}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gemsOpen ? "gems open" : "gems locked");
        const suit::CentreStates s = suit::centreStates(worn, c.gemsOpen);
        EXPECT_EQ(s.slots, c.slots);
        EXPECT_EQ(s.sockets, c.sockets);
    }
    // A hero wearing nothing: four plus slots, four empty sockets or four locks.
    for (bool open : {true, false}) {
        const suit::CentreStates s = suit::centreStates({}, open);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(s.slots[i], Status::CanAdd);
            EXPECT_EQ(s.sockets[i], open ? Status::NoSuit : Status::GemUnOpen);
        }
    }
}

TEST_F(SuitRules, TheRoutingTable) {
    const Value hero(3), treasure(21), gem(40);
    const struct {
        SlotKind kind;
        Status status;
        Value treasureId;
        Value gemId;
        const char* view;  // empty: no panel
        std::vector<Value> args;
    } cases[] = {
        {SlotKind::Treasure,
         Status::CanAdd,
         Value(),
         Value(),
         "city.suit_gem.suit_select",
         {Value(2), hero}},
        {SlotKind::Treasure,
         Status::Have,
         treasure,
         Value(),
         "city.suit_gem.suit_up",
         {hero, treasure}},
        {SlotKind::Treasure, Status::Have, Value(), Value(), "", {}},
        {SlotKind::Gem, Status::Have, treasure, gem, "city.suit_gem.suit_gem_info", {hero, gem}},
        {SlotKind::Gem, Status::Have, treasure, Value(), "", {}},
        {SlotKind::Gem,
         Status::CanAdd,
         treasure,
         Value(),
         "city.suit_gem.suit_gem_select",
         {treasure}},
        {SlotKind::Gem, Status::CanAdd, Value(), Value(), "", {}},
        {SlotKind::Treasure, Status::Default, Value(), Value(), "city.suit_gem.suit_info", {hero}},
        {SlotKind::Gem, Status::NoSuit, Value(), Value(), "city.suit_gem.suit_info", {hero}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind == SlotKind::Gem ? "socket " : "slot ") +
                     std::to_string(static_cast<int>(c.status)));
        std::optional<suit::PanelChoice> choice =
            suit::panelFor(c.kind, c.status, 2, hero, c.treasureId, c.gemId);
        if (std::string_view(c.view).empty()) {
            EXPECT_FALSE(choice);
            continue;
        }
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->view, c.view);
        EXPECT_EQ(choice->args, c.args);
    }
}

TEST_F(SuitRules, OneClickWearTakesTheBestFreeTreasureEachEmptyPositionFits) {
    const struct {
        const char* name;
        const char* treasures;
        const char* worn;
        double heroLevel;
        std::map<int64_t, Value> picks;
    } cases[] = {
        // 15 over 14 whatever the levels; 14 is also above the hero's level.
        {"quality first", R"({"1": [99, 5, 0], "2": [1, 6, 0]})", "{}", 40, {{4, Value(2)}}},
        {"then the level",
         R"({"1": [3, 4, 0], "2": [8, 4, 0], "3": [5, 4, 0]})",
         "{}",
         30,
         {{4, Value(2)}}},
        // A full tie (a star decides nothing) keeps the lowest instance id.
        {"full tie", R"({"9": [3, 4, 0, 5], "2": [3, 4, 0, 0]})", "{}", 30, {{4, Value(2)}}},
        {"another hero's", R"({"1": [50, 6, 2], "2": [1, 4, 0]})", "{}", 30, {{4, Value(2)}}},
        {"above the wear level", R"({"1": [1, 5, 0]})", "{}", 34, {}},
        {"a wearer that is no number", R"({"1": [1, 1, "0"]})", "{}", 30, {}},
        {"filled positions",
         R"({"1": [1, 1, 0], "2": [1, 2, 0]})",
         R"({"8": [1, 1, 7]})",
         30,
         {{2, Value(2)}}},
        {"no row or position", R"({"1": [1, 99, 0], "2": [1, 7, 0]})", "{}", 90, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(suit::oneClickWearPicks(records(c.treasures), tsv::common("treasure"),
                                          suit::indexByPosition(entries(c.worn)), c.heroLevel),
                  c.picks);
    }
}

TEST_F(SuitRules, MessageArgumentsOfTheWrongKindFallBack) {
    const std::pair<int64_t, int64_t> rows[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}};
    for (auto [n, r] : rows)
        EXPECT_EQ(suit::attrRowCount(n), r) << n;
    const std::pair<Value, int64_t> positions[] = {{Value(3), 3}, {Value(4), 4},   {Value(0), 1},
                                                   {Value(5), 1}, {Value("2"), 1}, {Value(), 1}};
    for (const auto& [value, pos] : positions)
        EXPECT_EQ(suit::syncPosition(value), pos) << value.describe();

    const Value cp(5000);
    EXPECT_EQ(suit::cpChangeFrom(makeMap({{"fromCp", 4200}}), cp), 4200);
    EXPECT_FALSE(suit::cpChangeFrom(makeMap({{"fromCp", 5000}}), cp));
    EXPECT_FALSE(suit::cpChangeFrom(makeMap({{"fromCp", "4200"}}), cp));
    EXPECT_FALSE(suit::cpChangeFrom(makeTable(), cp));
    EXPECT_FALSE(suit::cpChangeFrom(makeMap({{"fromCp", 4200}}), Value("5000")));
}

TEST(SuitShippedRules, TheHighestStarOf40013RaisesEveryAttributeBy36Percent) {
    auto loaded = tsv::load(GAME_RES_DIR "/config");
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    Value starRow;
    tsv::common("treasure_star").asTable().forEach([&](const Value&, const Value& row) {
        if (row.getInt("id") == 40013 && row.getInt("star") == 5) starRow = row;
    });
    const Value row = tsv::commonRow("treasure", 40013);
    const std::array<double, 2> values = config::treasureShownValues(row, Value(), starRow, 0);
    EXPECT_NEAR(values[0], row.getNumber("attr1BaseVlaue") * 1.36, 1e-9);
    tsv::clear();
}

}  // namespace
