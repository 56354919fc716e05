/*
 * Checks what the handbook shows and when its rewards can be had: the items on a page, the hero
 * groups listed, the step to a group's next stage and the chest of the collection level. All rows
 * are small JSON tables written in the tests, and hero data arrives through a callback, so the
 * results do not depend on shipped tables. The tables hold gaps, closed rows and levels past the
 * end on purpose, since these decide where a list or a progression stops.
 */
#include "config/handbook.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "base/number.h"
#include "def/game_def.h"
#include "store_fixture.h"

namespace {

using config::HandbookCategory;
using config::HeroStanding;
using config::StageConditionType;

TEST(HandbookPages, CategoriesTakeTheItemTypesOfTheGame) {
    const struct {
        HandbookCategory category;
        const char* type;
    } cases[] = {{HandbookCategory::Equipment, "Equipment"},
                 {HandbookCategory::Treasures, "Treasure"},
                 {HandbookCategory::Weapons, "ShenBing"},
                 {HandbookCategory::Skins, "Skin"}};
    for (const auto& c : cases)
        EXPECT_EQ(config::handbookItemType(c.category), *game::ITEM_TYPE.find(c.type)) << c.type;
    // Hero groups are not items, so their category has no type and gives 0.
    EXPECT_EQ(config::handbookItemType(HandbookCategory::HeroGroups), 0);
}

// A JSON object whose keys at every depth read as numbers, as the lookups key their members.
Value numericTable(std::string_view json) {
    // A plain lambda cannot name itself, so std::function makes the recursion possible. It
    // captures itself by reference and is used up before this function returns.
    std::function<Value(const Value&)> rekey = [&](const Value& v) -> Value {
        const Table* t = v.tablePtr();
        if (!t) return v;
        Value out = makeTable();
        // JSON object keys are text; without this conversion at each depth, a lookup by number
        // would miss the inner rows.
        t->forEach([&](const Value& k, const Value& e) { out.set(numericKey(k), rekey(e)); });
        return out;
    };
    return rekey(fixture::table(json));
}

TEST(HandbookPages, EntriesOfAPageByQuality) {
    // quality -> item id -> row, as the itemAccType lookup holds one item type.
    Value equipment = numericTable(R"({"1": {"150": {}, "201": {}, "306": {}, "399": {},
                                               "400": {}}, "2": {"211": {}}})");
    Value treasures = numericTable(R"({"2": {"40013": {}, "40012": {}}, "3": {"40014": {}}})");
    Value weapons = numericTable(R"({"3": {"5001": {"attribute2": 1}, "5002": {"attribute2": 9},
                                             "5003": {}}})");
    Value skins = numericTable(R"({"2": {"8012": {}, "8011": {}}, "4": {"8041": {}}})");
    // Just rows 1 and 2 exist, so weapon 5002, which names row 9, and 5003, which names none, drop
    // out.
    Value weaponRows = fixture::table(R"({"1": {}, "2": {}})");
    // The equipment page takes its sub type as the quality: 211 lies within the id range but has
    // quality 2, so page 1 leaves it out, along with 150 and 400. Ids are expected in ascending
    // order, as with 40012 before 40013, which the treasure table lists the other way round.
    const struct {
        const char* what;
        HandbookCategory category;
        int64_t subType;
        Value items;
        std::vector<int64_t> ids;
    } cases[] = {
        {"equipment keeps ids 201 to 399",
         HandbookCategory::Equipment,
         1,
         equipment,
         {201, 306, 399}},
        {"treasure page 13 is quality 2",
         HandbookCategory::Treasures,
         13,
         treasures,
         {40012, 40013}},
        {"treasure page without items", HandbookCategory::Treasures, 17, treasures, {}},
        {"weapons that name a weapon row", HandbookCategory::Weapons, 14, weapons, {5001}},
        {"the skin page takes every quality",
         HandbookCategory::Skins,
         1,
         skins,
         {8011, 8012, 8041}},
        {"hero groups are no items", HandbookCategory::HeroGroups, 1, skins, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(config::handbookPageEntries(c.category, c.subType, c.items, weaponRows), c.ids);
    }
}

TEST(HeroGroups, ShownFromGroupOneToTheFirstGap) {
    Value page = fixture::table(R"({"1": {"groupId": 1, "open": 1}, "2": {"groupId": 2, "open": 1},
        "3": {"groupId": 3, "open": 0}, "4": {"groupId": 4, "open": 1},
        "6": {"groupId": 6, "open": 1}})");
    std::vector<int64_t> shown;
    for (const Value& row : config::shownHeroGroups(page))
        shown.push_back(row.getInt("groupId"));
    // A closed group is skipped and the walk goes on, so 4 follows 2. The missing group 5 ends it,
    // and group 6 stays hidden although it is open.
    EXPECT_EQ(shown, (std::vector<int64_t>{1, 2, 4}));
    EXPECT_TRUE(config::shownHeroGroups(Value()).empty());
}

TEST(HeroGroups, StepToTheNextStage) {
    // The stage rows of the game: the condition of each stage over the one below.
    Value stages = fixture::table(R"({"1": {"type": 1, "param": 1}, "2": {"type": 2, "param": 30},
        "3": {"type": 3, "param": 5}, "4": {"type": 1, "param": 3}, "5": {"type": 2, "param": 40},
        "6": {"type": 3, "param": 7}, "7": {"type": 1, "param": 5}})");
    Value group = fixture::table(R"({"1": {"id": 1, "groupId": 1, "heroIds": [1, 4]}})").get(1);
    // Stage n is measured against row n + 1: at stage 1 row 2 asks for level 30. Activation from
    // stage 0 asks for ownership alone and reports no condition. Later steps need every hero of
    // the group to reach the value, so 30 and 29 fail, and extra levels or quality do not make up
    // for a star that is missing. A hero no longer owned fails the step even if the other one
    // meets it.
    const struct {
        const char* what;
        int64_t stage;
        std::map<int64_t, HeroStanding> owned;  // hero -> star, level, quality
        bool ready;
        bool atTop;
        std::optional<StageConditionType> condition;
        int64_t param;
    } cases[] = {
        {"activation needs every hero", 0, {{1, {1, 1, 1}}}, false, false, std::nullopt, 0},
        {"activation with both owned",
         0,
         {{1, {1, 1, 1}}, {4, {1, 1, 1}}},
         true,
         false,
         std::nullopt,
         0},
        {"stage 2 needs level 30 of both",
         1,
         {{1, {1, 30, 1}}, {4, {1, 29, 1}}},
         false,
         false,
         StageConditionType::Level,
         30},
        {"level 30 reached",
         1,
         {{1, {1, 30, 1}}, {4, {1, 31, 1}}},
         true,
         false,
         StageConditionType::Level,
         30},
        {"stage 3 needs quality 5",
         2,
         {{1, {7, 99, 5}}, {4, {7, 99, 5}}},
         true,
         false,
         StageConditionType::Quality,
         5},
        {"stage 4 needs 3 stars",
         3,
         {{1, {3, 1, 1}}, {4, {2, 99, 21}}},
         false,
         false,
         StageConditionType::Star,
         3},
        {"a hero sold since", 6, {{1, {5, 1, 1}}}, false, false, StageConditionType::Star, 5},
        {"the last stage", 7, {{1, {7, 99, 21}}, {4, {7, 99, 21}}}, false, true, std::nullopt, 0},
        {"beyond the last stage", 1000000000, {}, false, true, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty result stands for a hero who is not owned, which is different from one with low
        // values.
        auto heroes = [&](int64_t id) -> std::optional<HeroStanding> {
            auto it = c.owned.find(id);
            if (it == c.owned.end()) return std::nullopt;
            return it->second;
        };
        auto step = config::heroGroupStep(group, c.stage, stages, heroes);
        EXPECT_EQ(step.ready, c.ready);
        EXPECT_EQ(step.atTop, c.atTop);
        EXPECT_EQ(step.condition, c.condition);
        EXPECT_EQ(step.param, c.param);
        // At the top there is no next stage to compare.
        if (!c.atTop) {
            EXPECT_EQ(step.nextStage, c.stage + 1);
        }
        if (c.condition) {
            // The text key ends in the number of the condition type, so every type needs a text of
            // its own.
            EXPECT_EQ(step.conditionKey,
                      "all_member_" + std::to_string(static_cast<int64_t>(*c.condition)));
        }
    }
}

TEST(CollectionLevel, LevelUpChestOnceTheExperienceIsReached) {
    Value levels = fixture::table(R"({"1": {"exp": 100, "reward": [[10002, 100]]},
        "2": {"exp": 140, "reward": [[10002, 140]]}, "3": {"exp": 180, "reward": [[10002, 180]]}})");
    // The row of the current level gives the experience to reach, and reaching it exactly is
    // enough: 99 of 100 is not claimable, 100 is. Level 0 has no row, so 5000 experience claims
    // nothing. From the last row on, nothing more is needed, and a level of 9 is reported as it
    // stands instead of being lowered to 3.
    const struct {
        const char* what;
        const char* record;
        int64_t level;
        bool claimable;
        bool atTop;
        int64_t needed;
    } cases[] = {
        {"no level yet", R"({"exp": 5000})", 0, false, false, 0},
        {"short of the row", R"({"level": 1, "exp": 99})", 1, false, false, 100},
        {"reached", R"({"level": 1, "exp": 100})", 1, true, false, 100},
        {"one below the top", R"({"level": 2, "exp": 140})", 2, true, false, 140},
        {"the top level", R"({"level": 3, "exp": 99999})", 3, false, true, 0},
        {"beyond the top", R"({"level": 9, "exp": 99999})", 9, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto up = config::collectionLevelUp(levels, fixture::table(c.record));
        EXPECT_EQ(up.level, c.level);
        EXPECT_EQ(up.claimable, c.claimable);
        EXPECT_EQ(up.atTop, c.atTop);
        EXPECT_EQ(up.neededExp, c.needed);
        // The reward is filled whenever a further level exists, also while the experience is still
        // short, so it can be shown before it is claimable.
        EXPECT_EQ(up.reward.isTable(), c.needed > 0);
    }
}

}  // namespace
