/*
 * Checks how the collection service turns a player's holdings and saved record into item, page,
 * chest and level states, and when those states light a badge. A test fills `Holdings`, whose host
 * callbacks hand the data to the service; `getTJData()` then works out the states from it, while
 * `dataChangeLogic` refreshes just the flagged kinds in the tree that `redDot()` returns. The
 * service keeps state between calls, so it is reset around each test, and the tables must be
 * loaded before it is used. Most tests run on small tables written here; the last one checks the
 * chest thresholds on the shipped ones.
 */
#include "views/common/collection_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/json.h"
#include "store_fixture.h"
#include "uieasy/host.h"
#include "uieasy/screen_host.h"
#include "utils/easy/config.h"
#include "utils/foo/func.h"

namespace {

using ::testing::ElementsAre;

// Keys such as "1" become numbers, since the tests and the service look rows up by integer. Text
// that does not parse fails the test but yields nil, so the caller carries on.
Value json(std::string_view text) {
    auto v = jsonDecode(text);
    EXPECT_TRUE(v.ok()) << text;
    return v.ok() ? keyToNumber(*v) : Value();
}

// What the player holds, as the hosts hand it to the service.
struct Holdings {
    std::map<int64_t, Value> modules;  // record number -> record
    std::map<int64_t, double> items;   // item id -> count
    std::map<int64_t, Value> cards;    // hero id -> {star, level, quality}

    // The callbacks hold `this`, so this object must outlive the installed hosts. In return,
    // changes to the maps are seen at the next call without a new install. Both hosts are replaced
    // whole, which drops any callbacks set earlier.
    void install() {
        uieasy::ScreenHost sh;
        sh.modulesRecord = [this](int64_t id) {
            auto it = modules.find(id);
            return it == modules.end() ? Value() : it->second;
        };
        sh.itemCount = [this](const Value& id) {
            auto it = items.find(id.toInt());
            return it == items.end() ? 0.0 : it->second;
        };
        uieasy::setScreenHost(std::move(sh));
        uieasy::Host h;
        // An empty optional means that the hero is not owned; a hero with all values 0 still
        // counts as owned.
        h.getCard = [this](const Value& id) -> std::optional<Value> {
            auto it = cards.find(id.toInt());
            if (it == cards.end()) return std::nullopt;
            return it->second;
        };
        uieasy::setHost(std::move(h));
    }
};

Value card(int64_t star, int64_t level, int64_t quality) {
    return makeMap({{"star", star}, {"level", level}, {"quality", quality}});
}

// Two equipment pages (5 + 4 entries: an odd total of 9), one treasure page of quality 2 (13),
// one weapon page, one skin page and two hero pages; items of each type.
class CollectionState : public ::testing::Test {
protected:
    // In `tujian_config`, `id` is the category, `subType` the page and `maxNumber` the entries
    // that complete it. Row 8 has no `subType` and a large `maxNumber`, so counting it by mistake
    // would push category 1's thresholds out of reach. The two level tables are lists, so a row's
    // position, from 1, is its stage or level.
    CollectionState()
        : store_({{"tujian_config", R"({
            "1": {"id": 1, "subType": 1, "maxNumber": 5},
            "2": {"id": 1, "subType": 2, "maxNumber": 4},
            "3": {"id": 2, "subType": 13, "maxNumber": 2},
            "4": {"id": 3, "subType": 14, "maxNumber": 2},
            "5": {"id": 4, "subType": 1, "maxNumber": 2},
            "6": {"id": 5, "subType": 1, "maxNumber": 2},
            "7": {"id": 5, "subType": 2, "maxNumber": 1},
            "8": {"id": 1, "maxNumber": 100}
          })"},
                  {"item", R"({
            "201": {"itemType": 26, "itemQuality": 1},
            "202": {"itemType": 26, "itemQuality": 1},
            "301": {"itemType": 26, "itemQuality": 2},
            "4001": {"itemType": 20, "itemQuality": 2},
            "4002": {"itemType": 20, "itemQuality": 2},
            "1101": {"itemType": 17, "itemQuality": 3, "attribute2": 11},
            "1102": {"itemType": 17, "itemQuality": 3, "attribute2": 12},
            "8011": {"itemType": 11, "itemQuality": 1},
            "8021": {"itemType": 11, "itemQuality": 3}
          })"},
                  {"tujian_card", R"({
            "1": {"id": 1, "groupId": 1, "heroIds": [1, 2], "open": 1},
            "2": {"id": 1, "groupId": 2, "heroIds": [3], "open": 1},
            "3": {"id": 1, "groupId": 3, "heroIds": 4, "open": 1},
            "4": {"id": 2, "groupId": 1, "heroIds": [1], "open": 0}
          })"},
                  {"tujian_card_level", R"([
            {"type": 1, "param": 1}, {"type": 2, "param": 30}, {"type": 3, "param": 5},
            {"type": 9, "param": 1}, {"param": 1}
          ])"},
                  {"tujian_level", R"([{"exp": 100}, {"exp": 140}, {}, {"exp": 220}])"}}) {
        // `store_` is already built by the initializer list, so the tables are in place for this
        // load. The reset then drops whatever an earlier test left in the service.
        easy::loadConfig();
        collection::resetState();
        have_.install();
    }
    ~CollectionState() override {
        easy::resetDerivedLookups();
        // The hosts are emptied here because their callbacks point into `have_`, which is
        // destroyed as soon as this body ends.
        uieasy::setScreenHost({});
        uieasy::setHost({});
        collection::resetState();
    }

    // Record 73 is the collection's own saved state: activated entries under "category_page",
    // taken rewards, level and experience.
    void setRecord(std::string_view text) { have_.modules[73] = json(text); }

    // Every call goes through `getTJData()`, so it reflects the holdings as they are now. A path
    // that does not end in a number gives -1, which marks a state that is absent.
    int64_t stateAt(std::initializer_list<Value> path) {
        Value v = collection::getTJData();
        for (const Value& k : path)
            v = v.get(k);
        return v.isNumber() ? v.toInt() : -1;
    }

    fixture::ScopedStore store_;
    Holdings have_;
};

TEST_F(CollectionState, ItemStatesByTypeFollowWhatThePlayerHolds) {
    // An activation here wins over holdings: 201 and 4002 are active though the player holds
    // neither. The "x" checks that an id that is no number does no harm to its neighbours.
    setRecord(R"({"1_1": [201, "x"], "2_13": [4002], "3_14": [], "4_1": [8021]})");
    have_.items = {{202, 1}, {301, 0}};
    // A treasure's item id is the second element of its entry, so this one means 4001 and not 7.
    have_.modules[22] = json(R"({"1": [7, 4001]})");
    // A weapon is matched through its `attribute2`, not its item id: key 12 belongs to 1102, while
    // 1101 would need key 11.
    have_.modules[20] = json(R"({"12": [1]})");
    have_.modules[24] = json(R"({"8011": 1, "8021": 1})");
    const struct {
        const char* what;
        int64_t category, item, state;
    } cases[] = {
        {"equipment activated", 1, 201, collection::kActive},
        {"equipment held", 1, 202, collection::kCanActive},
        {"equipment held none", 1, 301, collection::kUnActive},
        {"treasure in the treasure record", 2, 4001, collection::kCanActive},
        {"treasure activated, not held", 2, 4002, collection::kActive},
        {"weapon without its weapon entry", 3, 1101, collection::kUnActive},
        {"weapon with its weapon entry", 3, 1102, collection::kCanActive},
        {"skin owned, any quality", 4, 8011, collection::kCanActive},
        {"skin activated", 4, 8021, collection::kActive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stateAt({"TJItems", c.category, c.item}), c.state);
    }
}

TEST_F(CollectionState, TreasuresOnceSeenStayOwned) {
    // Only the numbered entries are treasures; "heros" holds who wears what.
    have_.modules[22] = json(R"({"1": [7, 4001], "2": "broken", "heros": {"1": [1], "2": 4002}})");
    EXPECT_EQ(stateAt({"TJItems", 2, 4001}), collection::kCanActive);
    EXPECT_EQ(stateAt({"TJItems", 2, 4002}), collection::kUnActive);
    // The record is now empty, yet 4001 stays available because the service remembers the
    // treasures it has seen in `getOwnSuitHash()`. Only the later `resetState()` clears that
    // memory.
    have_.modules[22] = json("{}");  // dismantled
    EXPECT_EQ(stateAt({"TJItems", 2, 4001}), collection::kCanActive);
    EXPECT_TRUE(collection::getOwnSuitHash().get(4001).truthy());
    collection::resetState();  // a rebuild forgets it
    EXPECT_EQ(stateAt({"TJItems", 2, 4001}), collection::kUnActive);
}

TEST_F(CollectionState, PageRewardsAndChestsCountTheActivations) {
    // Each value is 0 for not reached, 1 for ready and 2 for taken. The half chest opens at 9 / 2
    // = 4 activations and the full one at 2 * 4 = 8, so 5 + 3 is enough for both. The number after
    // the underscore is a page in `subTypeReward` but a chest in `typeReward`. In the last case
    // only three ids count, one below the half chest.
    const struct {
        const char* what;
        const char* record;
        std::vector<int64_t> pages;  // page 1, page 2, half chest, full chest
    } cases[] = {
        {"no record", "null", {0, 0, 0, 0}},
        {"half of 9 is 4", R"({"1_1": [1, 2, 3, 4]})", {0, 0, 1, 0}},
        {"page 1 complete, full at 8 of 9",
         R"({"1_1": [1, 2, 3, 4, 5], "1_2": [6, 7, 8]})",
         {1, 0, 1, 1}},
        {"taken rewards win over counts",
         R"({"1_2": [6], "subTypeReward": ["1_2"], "typeReward": ["1_1"]})",
         {0, 2, 2, 0}},
        {"members of the wrong kind count none",
         R"({"1_1": {"a": 1}, "1_2": "6,7,8,9", "subTypeReward": "1_1"})",
         {0, 0, 0, 0}},
        {"ids that are not numbers are skipped", R"({"1_1": ["a", "b", 3, 4, 5]})", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setRecord(c.record);
        Value r = collection::getTJData().get("TJRewards").get(1);
        std::vector<int64_t> got = {r.getInt(1), r.getInt(2), r.get("total").getInt(1),
                                    r.get("total").getInt(2)};
        EXPECT_EQ(got, c.pages);
        EXPECT_TRUE(r.get(3).isNil());  // the row without subType is no page
    }
}

TEST_F(CollectionState, HeroGroupStatesByStageRows) {
    // A group at stage n is raised by row n + 1, which every hero in it must meet. At stage 1 that
    // is row 2, level 30: levels 30 and 29 fail, 30 and 31 pass. Stage 5 has no row 6, so the
    // group stays active however strong its heroes are. The stage "2" given as text counts as not
    // activated, which leaves the group ready to activate.
    const struct {
        const char* what;
        const char* record;
        std::map<int64_t, Value> cards;
        int64_t group1;
    } cases[] = {
        {"one hero missing", "{}", {{1, card(1, 1, 1)}}, collection::kUnActive},
        {"all owned", "{}", {{1, card(1, 1, 1)}, {2, card(1, 1, 1)}}, collection::kCanActive},
        {"stage 1, row 2 needs level 30",
         R"({"5_1": {"1": 1}})",
         {{1, card(1, 30, 1)}, {2, card(1, 29, 1)}},
         collection::kActive},
        {"stage 1, both at level 30",
         R"({"5_1": {"1": 1}})",
         {{1, card(1, 30, 1)}, {2, card(1, 31, 1)}},
         collection::kCanUp},
        {"stage 2, quality 5",
         R"({"5_1": {"1": 2}})",
         {{1, card(1, 1, 5)}, {2, card(1, 1, 5)}},
         collection::kCanUp},
        {"stage 2, a hero gone",
         R"({"5_1": {"1": 2}})",
         {{1, card(9, 99, 9)}},
         collection::kActive},
        {"an unknown type passes",
         R"({"5_1": {"1": 3}})",
         {{1, card(0, 0, 0)}, {2, card(0, 0, 0)}},
         collection::kCanUp},
        {"a row without type does not",
         R"({"5_1": {"1": 4}})",
         {{1, card(9, 99, 9)}, {2, card(9, 99, 9)}},
         collection::kActive},
        {"the last stage",
         R"({"5_1": {"1": 5}})",
         {{1, card(9, 99, 9)}, {2, card(9, 99, 9)}},
         collection::kActive},
        {"a stage that is no number",
         R"({"5_1": {"1": "2"}})",
         {{1, card(1, 1, 1)}, {2, card(1, 1, 1)}},
         collection::kCanActive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setRecord(c.record);
        // The last case's heroes and record stay in place after the loop, and the check of the
        // closed group relies on them: hero 1 is owned and "5_2" is absent.
        have_.cards = c.cards;
        EXPECT_EQ(stateAt({"TJItems", 5, 1, 1}), c.group1);
    }
    // A group whose heroIds is not a list has no state; a closed group has one.
    EXPECT_EQ(stateAt({"TJItems", 5, 1, 3}), -1);
    EXPECT_EQ(stateAt({"TJItems", 5, 2, 1}), collection::kCanActive);  // hero 1 owned
}

TEST_F(CollectionState, LevelRewardFromLevelOneBelowTheLast) {
    // The experience must reach the `exp` of the current level's row, and an exact match is
    // enough: 140 passes at level 2, 99 fails against 100 at level 1. Level 4 has a row asking
    // 220, but as the last level it gives no reward even at 999.
    const struct {
        const char* record;
        int64_t state;
    } cases[] = {
        {R"({"level": 0, "exp": 999})", collection::kUnReach},
        {R"({"level": 1, "exp": 99})", collection::kUnReach},
        {R"({"level": 2, "exp": 140})", collection::kCanReceive},
        {R"({"level": 3, "exp": 999})", collection::kUnReach},  // the row has no exp
        {R"({"level": 4, "exp": 999})", collection::kUnReach},  // the last level
        {R"({"level": "2", "exp": 999})", collection::kUnReach},
        {R"({"level": 2, "exp": "999"})", collection::kUnReach},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        setRecord(c.record);
        EXPECT_EQ(stateAt({"TJLvRewardState"}), c.state);
    }
}

TEST_F(CollectionState, DataChangesRefreshAndPostOncePerMovedKind) {
    setRecord("{}");
    // Builds the starting states while the player holds nothing. The holdings change only
    // afterwards, so any state that differs later was refreshed by `dataChangeLogic`.
    collection::getTJData();
    have_.items = {{202, 1}};
    have_.modules[24] = json(R"({"8011": 1, "8021": 1})");
    have_.cards = {{3, card(1, 1, 1)}};
    std::vector<std::string> posts;
    collection::ChangeFlags flags;
    // Three hero flags and one skin flag give two posts, not four: all the hero flags belong to
    // one kind.
    flags.CardCount = flags.CardStarCount = flags.CardQualityCount = true;
    flags.skinCount = true;
    collection::dataChangeLogic(Value(), flags, [&] { posts.push_back("red_dot_update 91"); });
    EXPECT_THAT(posts, ElementsAre("red_dot_update 91", "red_dot_update 91"));
    // Read through `redDot()` on purpose. `getTJData()` would refresh everything and hide which
    // kinds were left alone.
    const Value items = collection::redDot().get("TJItems");
    EXPECT_EQ(items.get(5).get(1).getInt(2), collection::kCanActive);
    // The skin refresh by page quality keeps only the skins of quality 1 until a full refresh.
    EXPECT_EQ(items.get(4).getInt(8011), collection::kCanActive);
    EXPECT_TRUE(items.get(4).get(8021).isNil());
    // Equipment was not named: it keeps its state from before.
    EXPECT_EQ(items.get(1).getInt(202), collection::kUnActive);
    flags = {};
    // Nothing the player holds has changed since the last call, yet four flagged kinds give four
    // posts: a post follows the flag, not a difference in the states.
    flags.treasureCount = flags.SBCount = flags.skinCount = flags.CardCount = true;
    posts.clear();
    collection::dataChangeLogic(Value(), flags, [&] { posts.push_back("post"); });
    EXPECT_EQ(posts.size(), 4u);
}

TEST_F(CollectionState, BadgeFromGroupsOnAnyPageChestsAndTheLevel) {
    // Every page reward and chest taken; both hero pages complete at their last stage.
    const std::string settled =
        R"("subTypeReward": ["1_1", "1_2", "2_13", "3_14", "4_1", "5_1", "5_2"],)"
        R"("typeReward": ["1_1", "1_2", "2_1", "2_2", "3_1", "3_2", "4_1", "4_2", "5_1")";
    const struct {
        const char* what;
        std::string record;
        std::map<int64_t, Value> cards;
        bool badge;
    } cases[] = {
        {"nothing",
         R"({"5_1": {"1": 5, "2": 5}, "5_2": {"1": 5}, )" + settled + R"(, "5_2"]})",
         {},
         false},
        {"a group to activate on page 2 (closed)",
         R"({"5_1": {"1": 5, "2": 5}, )" + settled + R"(, "5_2"]})",
         {{1, card(1, 1, 1)}},
         true},
        {"a group to raise is no badge",
         R"({"5_1": {"1": 1, "2": 5}, "5_2": {"1": 5}, )" + settled + R"(, "5_2"]})",
         {{1, card(1, 30, 1)}, {2, card(1, 30, 1)}},
         false},
        {"a full chest",
         R"({"5_1": {"1": 5, "2": 5}, "5_2": {"1": 5}, )" + settled + "]}",
         {},
         true},
        {"the level reward",
         R"({"level": 1, "exp": 100, "5_1": {"1": 5, "2": 5}, "5_2": {"1": 5}, )" + settled +
             R"(, "5_2"]})",
         {},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setRecord(c.record);
        have_.cards = c.cards;
        EXPECT_EQ(collection::hasBadge(collection::getTJData()), c.badge);
    }
}

TEST(CollectionBadgeShape, PageMapsAndEachCategorysTotal) {
    // `hasBadge` needs only the tree it is given, so no tables or hosts are set up. Each case
    // supplies just one branch, and the absent ones must count as no badge. State 1 lights the
    // badge at any depth used here, while 2 and 3 do not.
    const struct {
        const char* name;
        const char* json;
        bool badge;
    } cases[] = {
        {"a hero group on a page", R"({"TJItems": {"5": {"2": {"3": 1}}}})", true},
        {"a hero group to raise", R"({"TJItems": {"5": {"2": {"3": 3}}}})", false},
        {"a category's full chest", R"({"TJRewards": {"1": {"1": 2, "total": {"2": 1}}}})", true},
        {"chests taken", R"({"TJRewards": {"1": {"1": 2, "total": {"1": 2, "2": 2}}}})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(collection::hasBadge(json(c.json)), c.badge);
    }
}

// The shipped tables: Equip, Weapon and Card totals are odd; the full chest opens one short.
class ShippedCollection : public fixture::ShippedPack {};

TEST_F(ShippedCollection, ChestThresholdsOfTheShippedTotals) {
    easy::loadConfig();
    // The installed callbacks point at this local, so the hosts have to be emptied before the test
    // returns.
    Holdings have;
    have.install();
    const struct { int64_t category, total; } cases[] = {{1, 157}, {3, 31}, {5, 27}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        int64_t total = 0;
        for (const Value& row : collection::pageRows(c.category))
            total += row.getInt("maxNumber");
        // Ties the expected totals to the tables; if this fails, the threshold checks below are
        // working with the wrong numbers.
        EXPECT_EQ(total, c.total);
        // Fill the first pages up to n activations and read both chests.
        auto chestsAt = [&](int64_t n) {
            Value rec = makeTable();
            // The ids simply count up from 1 across the pages and need not be real entries, as
            // only their number matters here. Once `left` reaches 0, the remaining pages get empty
            // tables.
            int64_t left = n, id = 1;
            for (const Value& row : collection::pageRows(c.category)) {
                const int64_t take = std::min(left, row.getInt("maxNumber"));
                // Category 5 records map a group to its stage, whereas the others are plain lists
                // of ids. An entry of the wrong kind would count as nothing.
                Value entries = makeTable();
                for (int64_t k = 0; k < take; ++k, ++id)
                    c.category == 5 ? entries.set(id, 1) : entries.asTable().append(id);
                rec.set(collection::pageKey(c.category, row.getInt("subType")), entries);
                left -= take;
            }
            have.modules[73] = rec;
            // Recomputes the rewards of this category alone, so the result is read from `redDot()`
            // directly afterwards.
            collection::refreshTJRewardOne(c.category);
            const Value lines = collection::redDot().get("TJRewards").get(c.category).get("total");
            return std::make_pair(lines.getInt(1), lines.getInt(2));
        };
        // Integer division drops the odd entry: 157 gives 78, so the full chest opens at 156. The
        // checks sit on both sides of each threshold: 77 and 78, then 155 and 156.
        const int64_t half = c.total / 2;
        EXPECT_EQ(chestsAt(half - 1), std::make_pair(int64_t{0}, int64_t{0}));
        EXPECT_EQ(chestsAt(half), std::make_pair(int64_t{1}, int64_t{0}));
        EXPECT_EQ(chestsAt(half * 2 - 1), std::make_pair(int64_t{1}, int64_t{0}));
        EXPECT_EQ(chestsAt(half * 2), std::make_pair(int64_t{1}, int64_t{1}));
    }
    // This fixture is not `CollectionState`, so the test undoes its own setup. The checks above
    // are EXPECTs, which let a failing run still get here; an ASSERT would return early and leave
    // the hosts pointing at a destroyed `have`.
    easy::resetDerivedLookups();
    uieasy::setScreenHost({});
    uieasy::setHost({});
    collection::resetState();
}

}  // namespace
