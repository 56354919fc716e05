// The figures a battle shows and the event-time tables the battle times its skills by: every look
// a unit of the sample wears has a skeleton descriptor and a listed table, and every listed table
// whose skeleton ships a descriptor holds the descriptor's events, animation by animation and
// event by event (the descriptors are the source; docs/sample-content.md).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/format.h"
#include "base/json.h"
#include "battle/spine_events/spine_event_cache.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/skeleton_data.h"
#include "engine/sprite_frame_cache.h"
#include "views/battle/battle_res.h"
#include "views/battle/battle_sprite/battle_sprite.h"
#include "views/battle/battle_view_fixture.h"

namespace {

// The folder on disk for files the tests read themselves; paths that start with "res/" go through
// the engine instead.
const std::string kRes = GAME_RES_DIR;

// One line per difference between the skeleton's events and the table; empty when they agree.
std::vector<std::string> eventDifferences(const engine::SkeletonData& skeleton,
                                          const battle::SpineEventTable& table) {
    std::vector<std::string> out;
    const std::string& name = skeleton.getName();
    // First from the table's side, where each animation must exist in the skeleton with the same
    // events; the last loop looks from the skeleton's side for what the table leaves out.
    for (const auto& [animation, events] : table) {
        const engine::SkeletonAnimationData* a = skeleton.findAnimation(animation);
        if (!a) {
            out.push_back(name + ": the table's " + animation + " is no animation");
            continue;
        }
        // A different count gives one line and ends this animation, because the loop below uses
        // the same index in both lists and could run past the shorter one.
        if (a->events.size() != events.size()) {
            out.push_back(formatText("{} {}: {} events, the table has {}", name, animation,
                                     a->events.size(), events.size()));
            continue;
        }
        // Events are matched by position, so two swapped events differ even if both lists hold the
        // same ones. Times may be apart by 1e-9, and the event number in the message counts from
        // 1.
        for (size_t i = 0; i < events.size(); ++i)
            if (a->events[i].name != events[i].name ||
                std::abs(a->events[i].time - events[i].time) > 1e-9)
                out.push_back(formatText("{} {} event {}: {} at {}, the table {} at {}", name,
                                         animation, i + 1, a->events[i].name, a->events[i].time,
                                         events[i].name, events[i].time));
    }
    // An animation without events may be absent from the table; only one that has events must be
    // listed.
    for (const engine::SkeletonAnimationData& a : skeleton.getAnimations())
        if (!a.events.empty() && !table.contains(a.name))
            out.push_back(name + " " + a.name + ": events the table lacks");
    return out;
}

// Reads the names from include.json. If the file can't be read, the failure is recorded and an
// empty list is decoded in its place, so the caller goes on with no names.
std::vector<std::string> listedTables() {
    auto text = readWholeFile(kRes + "/battle/spine_events/include.json");
    EXPECT_TRUE(text.ok());
    auto list = jsonDecode(text.ok() ? *text : "[]");
    EXPECT_TRUE(list && list->isTable());
    std::vector<std::string> names;
    if (list)
        list->asTable().forEachIndex(
            [&](const Value&, const Value& v) { names.emplace_back(v.asString()); });
    return names;
}

// Reads and parses one table by its listed name. A missing or unreadable one records a failure and
// comes back empty, so a comparison then also reports the skeleton's events as lacking.
battle::SpineEventTable tableOf(const std::string& name) {
    auto text = readWholeFile(kRes + "/battle/spine_events/" + name + ".json");
    EXPECT_TRUE(text.ok()) << name;
    auto table = battle::parseSpineEventTable(text.ok() ? *text : "{}");
    EXPECT_TRUE(table.ok()) << name;
    return table.ok() ? *table : battle::SpineEventTable{};
}

// The descriptor of a skeleton name anywhere under res/spine/hero, as a skeleton path.
std::optional<std::string> heroSkeletonNamed(const std::string& name) {
    // Takes the first file of that name. Only the folder directly around it goes into the result,
    // so the path fits descriptors one level below hero: hero/hero1/hero1.json gives
    // res/spine/hero/hero1/hero1.skel.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kRes + "/spine/hero"))
        if (entry.path().filename() == name + ".json")
            return "res/spine/hero/" + entry.path().parent_path().filename().string() + "/" + name +
                   ".skel";
    return std::nullopt;
}

// Records a failure and returns null when the skeleton can't be loaded, so callers must check the
// result before using it.
Ref<engine::SkeletonData> load(const std::string& path) {
    auto data = engine::SkeletonCache::instance().load(path);
    EXPECT_TRUE(data.ok()) << path << ": " << (data.ok() ? "" : data.error().message);
    return data.ok() ? *data : nullptr;
}

// With the shipped tables and the package's content.
class SkeletonTablesTest : public test::BattleViewFixture {};

TEST_F(SkeletonTablesTest, EveryBattleLookHasADescriptorAndAListedTable) {
    // Keyed by skeleton name, so a look shared by several cards is checked once, with the folder
    // entered last.
    std::map<std::string, std::string> looks;  // skeleton name -> folder
    const Value cards = tsv::common("card");
    tsv::common("card_attr").asTable().forEach([&](const Value&, const Value& attr) {
        // Goes from the attribute rows to their cards, so a card that no attribute row refers to
        // adds no look here.
        const Value card = cards.get(attr.get("id"));
        if (card.get("cardAni").isString())
            looks[std::string(card.getString("cardAni"))] = card.getString("cardAni");
    });
    tsv::common("card_skin").asTable().forEach([&](const Value&, const Value& skin) {
        // A skin has a skeleton name of its own but lies in the folder of its card, so a skin
        // whose card has no cardAni is left out.
        const Value folder = cards.get(skin.get("id")).get("cardAni");
        if (skin.get("aniName").isString() && folder.isString())
            looks[std::string(skin.getString("aniName"))] = folder.asString();
    });
    // Keeps the loop below from passing on empty or nearly empty tables.
    ASSERT_GE(looks.size(), 40u);
    const std::vector<std::string> listed = listedTables();
    for (const auto& [name, folder] : looks) {
        SCOPED_TRACE(name);
        const std::optional<battleview::UnitLook> look =
            battleview::unitLook(Value(folder), Value(name));
        // Fatal, because the look is dereferenced right after.
        ASSERT_TRUE(look);
        const std::string path = battleview::unitSkeletons(*look).body;
        EXPECT_TRUE(engine::skeletonExists(path)) << path;
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end());
        Ref<engine::SkeletonData> data = load(path);
        // The failure is already recorded by load; the other looks are still checked.
        if (!data) continue;
        // Each look needs the full set, whether or not a given card has a use for all of them.
        for (const char* animation : {"stand", "walk", "attack", "skill1", "skill2", "skill3",
                                      "hurt", "hurt2_1", "hurt2_2", "hurt2_3", "hurt2_4", "hurt2_5",
                                      "die", "celebrate", "fail", "fail2", "win", "dizziness"})
            EXPECT_TRUE(data->findAnimation(animation)) << animation;
    }
}

TEST_F(SkeletonTablesTest, EveryListedTableHoldsItsDescriptorsEvents) {
    // Counts the tables really compared, since those without a descriptor are skipped; without the
    // minimum at the end the test could pass having compared nothing.
    size_t compared = 0;
    for (const std::string& name : listedTables()) {
        const std::optional<std::string> path = heroSkeletonNamed(name);
        if (!path) continue;
        SCOPED_TRACE(*path);
        Ref<engine::SkeletonData> data = load(*path);
        ASSERT_TRUE(data);
        // Compared with an empty list instead of tested for emptiness, so that a failure prints
        // each difference.
        EXPECT_EQ(eventDifferences(*data, tableOf(name)), std::vector<std::string>());
        ++compared;
    }
    EXPECT_GE(compared, 44u);
}

// Tests the comparison itself: starting from a pair that agrees, each single change must give
// exactly one line.
TEST_F(SkeletonTablesTest, OneEventTimeChangedOnEitherSideIsADifference) {
    Ref<engine::SkeletonData> data = load("res/spine/hero/hero1/hero1.skel");
    ASSERT_TRUE(data);
    battle::SpineEventTable table = tableOf("hero1");
    ASSERT_TRUE(eventDifferences(*data, table).empty());

    // Each change is made on a copy, so that table keeps agreeing with the descriptor for the
    // steps after it.
    battle::SpineEventTable later = table;
    // Moves the second event by 0.0333, far more than the 1e-9 allowed.
    later["skill1"][1].time += 0.0333;
    EXPECT_EQ(eventDifferences(*data, later).size(), 1u);

    auto text = readWholeFile(kRes + "/spine/hero/hero1/hero1.json");
    ASSERT_TRUE(text.ok());
    auto doc = jsonDecode(*text);
    ASSERT_TRUE(doc);
    // The value shares its contents with the document, so setting the time here changes what
    // fromValue reads below.
    Value attack = doc->get("animations").get("attack").get("events").get(1);
    attack.set("time", attack.get("time").asNumber() + 0.0333);
    auto changed = engine::SkeletonData::fromValue(*doc, "hero1");
    ASSERT_TRUE(changed.ok());
    EXPECT_EQ(eventDifferences(**changed, table).size(), 1u);

    battle::SpineEventTable extra = table;
    // Replaces whatever the table had under "win" with one event the descriptor doesn't match; a
    // differing count or a differing event gives one line either way.
    extra["win"] = {{"endani", 1}};
    EXPECT_EQ(eventDifferences(*data, extra).size(), 1u);
}

}  // namespace

namespace {

// The unit sprite's shipped pieces: the circles with the animations it plays, every buff's effect
// skeleton and status picture, every skill's hit effect, and the combo marks and life bar.
TEST_F(SkeletonTablesTest, EveryPieceTheUnitSpriteShowsIsInThePackage) {
    // Checks that a skeleton exists, loads, and has the named animations.
    auto animations = [](const std::string& path, std::vector<std::string> names) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(engine::skeletonExists(path));
        Ref<engine::SkeletonData> data = load(path);
        // Leaves only this lambda, so the pieces after it are still checked.
        if (!data) return;
        for (const std::string& n : names)
            EXPECT_TRUE(data->findAnimation(n)) << n;
    };
    // The circle's name is given twice, once for each place in the path pattern.
    animations(formatText(ui::SPINE_BATTLE_PATH, battleview::BattleSprite::kBossCircle,
                          battleview::BattleSprite::kBossCircle),
               {"stand"});
    animations(std::string(battleview::BattleSprite::kSkillCircle),
               {"skill1_1", "skill1_2", "skill2_1", "skill2_2"});

    size_t effects = 0;
    tsv::data("buff").asTable().forEach([&](const Value& id, const Value& row) {
        SCOPED_TRACE(id.describe());
        // effectRes is either a plain string, the resource alone, or a table with a res and an
        // optional action; a row without it has no effect to check.
        const Value e = row.get("effectRes");
        if (!e.isNil()) {
            const Value res = e.isString() ? e : e.get("res");
            const Value action = e.isString() ? Value() : e.get("action");
            // Inside the lambda a fatal failure ends this row only, and forEach goes on with the
            // next.
            ASSERT_TRUE(res.isString());
            animations(formatText(ui::SPINE_PATH1, res),
                       {action.isString() ? std::string(action.asString()) : "play"});
            // Counts rows, not different skeletons; the minimum below fails if the table is empty
            // or the field is no longer found.
            ++effects;
        }
        if (const Value t = row.get("textRes"); !t.isNil()) {
            EXPECT_TRUE(engine::pictureExists(formatText("res/img/buff_icon/%s.astc", t)))
                << t.describe();
        }
    });
    EXPECT_GE(effects, 3u);

    size_t hits = 0;
    tsv::data("skill").asTable().forEach([&](const Value& id, const Value& row) {
        SCOPED_TRACE(id.describe());
        const Value res = row.get("hitEffectRes");
        // Skips this skill only, as the lambda runs once for each row.
        if (res.isNil()) return;
        const Value action = row.get("hitEffectAction");
        // Without an action of its own a hit effect must have "play", the same default as for the
        // buffs above.
        animations(formatText(ui::SPINE_PATH1, res),
                   {action.isString() ? std::string(action.asString()) : "play"});
        ++hits;
    });
    EXPECT_GE(hits, 3u);

    for (const char* picture :
         {"res/img/buff_icon/break.astc", "res/img/buff_icon/water.astc",
          "res/img/buff_icon/wind.astc", "res/img/buff_icon/bingdong.astc",
          "3_lingsansucai_yq/hp_black_small.astc", "3_lingsansucai_yq/hp_green_small.astc",
          "3_lingsansucai_yq/hp_red_small.astc"})
        EXPECT_TRUE(engine::pictureExists(picture)) << picture;
    // Each combo count from 1 to 9 fills the path pattern and needs a picture of its own.
    for (int64_t combo = 1; combo <= 9; ++combo)
        EXPECT_TRUE(engine::pictureExists(formatText(ui::SKILL_ATTR_PATH, combo))) << combo;
}

}  // namespace
