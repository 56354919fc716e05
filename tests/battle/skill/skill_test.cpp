/*
 * Checks how a Skill turns its design rows into a timeline of timed nodes, and how a cast plays
 * that timeline tick by tick. The fixture supplies skill rows, node rows and one look's event
 * times, then puts a caster and a target into a scene with a recording view. Timeline tests build
 * skills and compare their nodes; cast tests call startSkill, then update until the cast is over,
 * and read HP, MP, random draws, world time and view calls. The event table must be installed
 * before a skill builds its timeline, because text run times and animation ends are looked up in
 * it.
 */
#include "battle/skill/skill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "config/tsv.h"

namespace {

using battle::ObjectModel;
using battle::Skill;
using namespace battle_test;

// The event-time table of the casters' look "hero1".
constexpr std::string_view kHero1Events = R"({
    "attack": [{"name": "inskill", "time": 0.5333}, {"name": "endani", "time": 1.1667}],
    "skill1": [{"name": "inskill1", "time": 0.3}, {"name": "inskill1", "time": 0.6},
               {"name": "inskill2", "time": 0.9}, {"name": "endani", "time": 1.5}],
    "skill2": [{"name": "inskill", "time": 0.2}, {"name": "inskill", "time": 0.4},
               {"name": "inskill", "time": 0.6}, {"name": "endani", "time": 1}],
    "skill1_loop": [{"name": "inskill", "time": 0}],
    "early": [{"name": "endani", "time": 0.0333}, {"name": "inskill1", "time": 1}],
    "two_end": [{"name": "endani", "time": 1.5667}, {"name": "endani", "time": 8.1333}]})";

// One timeline to build: the rows become a skill of their own, and the nodes and log counts that
// result are compared with the other members.
struct TimelineCase {
    const char* name;
    int64_t skillType;
    const char* rows;  // node rows by their offset from the skill id
    // In ms from the cast's start, with the closing node at endani included where one is expected;
    // it runs parallel to events, so both lists need the same length.
    std::vector<double> times;
    std::vector<std::string> events;  // "" for a number
    // Exact counts of two log messages, so a 0 also proves that the message stayed away.
    size_t errors, warnings;
};

// Event times are in seconds and node times in ms, so 0.5333 becomes 533.3. With runTime 1 the
// second animation starts at the first one's endani, 1166.7: its node lands 1 ms later at 1167.7,
// while its closing node counts from the start itself, 1166.7 + 1000 = 2166.7. A last node beyond
// endani leaves no closing node but a warning, as with 1200 against 1166.7. Other tests pick the
// entry at index 3 and the last entry by position, so a new case belongs between those two.
const TimelineCase kTimelines[] = {
    {"runTime 0 starts the animation where the last node is; a text is an event",
     2,
     R"({"0": {"action": "attack", "runTime": 0}, "1": {"runTime": "inskill"}})",
     {0, 533.3, 1166.7},
     {"", "inskill", "endani"},
     0,
     0},
    {"runTime 1 starts it where the previous animation ends",
     2,
     R"({"0": {"action": "attack", "runTime": 0}, "1": {"action": "skill2", "runTime": 1}})",
     {0, 1167.7, 2166.7},
     {"", "", "endani"},
     0,
     0},
    {"another number is ms after the animation's start",
     2,
     R"({"0": {"action": " skill2 ", "runTime": 300}})",
     {300, 1000},
     {"", "endani"},
     0,
     0},
    {"number loop entries compound from the third entry on",
     2,
     R"({"0": {"action": "skill2", "runTime": 300, "loop": [0, 100, 100]}})",
     {300, 400, 600, 1000},
     {"", "", "", "endani"},
     1,
     0},
    {"the k-th entry takes the k-th occurrence, else the first",
     2,
     R"({"0": {"action": "skill1", "runTime": 0}, "1": {"runTime": "inskill1", "loop": [0, 0, 0]}})",
     {0, 300, 600, 600, 1500},
     {"", "inskill1", "inskill1", "inskill1", "endani"},
     1,
     0},
    {"text loop entries name the events",
     2,
     R"({"0": {"action": "skill2", "runTime": 0}, "1": {"loop": ["inskill", "inskill", "endani"]}})",
     {0, 200, 400, 1000},
     {"", "inskill", "inskill", "endani"},
     0,
     0},
    {"a text runTime starts no animation",
     2,
     R"({"0": {"action": "attack", "runTime": "inskill"}})",
     {0},
     {"inskill"},
     0,
     0},
    {"nodes past the animation's end",
     2,
     R"({"0": {"action": "attack", "runTime": 1200}})",
     {1200},
     {""},
     0,
     1},
    {"an animation without endani chains from its own start",
     2,
     R"({"0": {"action": "skill1_loop", "runTime": 0}, "1": {"action": "attack", "runTime": 1},
         "2": {"runTime": "inskill"}})",
     {0, 1, 533.3, 1166.7},
     {"", "", "inskill", "endani"},
     0,
     0},
    {"an endani before the strikes ends the animation early",
     2,
     R"({"0": {"action": "early", "runTime": 0}, "1": {"action": "attack", "runTime": 1},
         "2": {"action": "early", "runTime": 0}, "3": {"runTime": "inskill1"}})",
     {0, 34.3, 34.3, 1034.3},
     {"", "", "", "inskill1"},
     0,
     1},
    {"chaining and closing use the first endani",
     2,
     R"({"0": {"action": "two_end", "runTime": 0}, "1": {"action": "attack", "runTime": 1}})",
     {0, 1567.7, 2733.4},
     {"", "", "endani"},
     0,
     0},
    {"a passive skill reads every time as 0 and closes nothing",
     4,
     R"({"0": {"action": "attack", "runTime": 0}, "1": {"runTime": "inskill"}})",
     {0, 0},
     {"", "inskill"},
     0,
     0},
    {"an animation the look's table lacks has no events and no length",
     2,
     R"({"0": {"action": "missing", "runTime": 0}, "1": {"runTime": "inskill"},
         "2": {"action": "attack", "runTime": 1}, "3": {"action": "missing", "runTime": 1}})",
     {0, 0, 1, 1167.7},
     {"", "inskill", "", ""},
     0,
     1},
    {"an empty loop list places the row once",
     2,
     R"({"0": {"action": "skill2", "runTime": 300, "loop": []}})",
     {300, 1000},
     {"", "endani"},
     0,
     0},
    {"no rows: no nodes", 2, "{}", {}, {}, 0, 0},
    {"a looped row grants its MP on its last repeat",
     2,
     R"({"0": {"action": "skill2", "runTime": 300, "loop": [0, 100], "addMpHere": true}})",
     {300, 400, 1000},
     {"", "", "endani"},
     0,
     0},
};

// Far above the 7000s, so generated skills and nodes can't collide with the cast skills.
constexpr int64_t kTimelineBase = 50000;

// Each case owns a block of 100 ids, so its row offsets must stay below 100. Case 3 becomes skill
// 50300, and a row "1" in case 4 becomes node 50401.
int64_t timelineId(size_t i) {
    return kTimelineBase + static_cast<int64_t>(i) * 100;
}

// Cast skills: 7000 a normal attack (addMp 150) striking its target at "inskill"; 7100 a main
// skill whose start node pauses the world and whose first strike ends the pause; 7200 a heal of
// the ally with the lowest HP share, physical; 7300 nodes with conditions; 7400 addMpHere.
constexpr std::string_view kCastSkills = R"(
    "7000": {"skillType": 0, "power": 1, "addMp": 150},
    "7100": {"skillType": 1, "orderIdx": 1, "power": 2},
    "7200": {"skillType": 2, "orderIdx": 3, "power": 1},
    "7300": {"skillType": 2, "power": 1},
    "7400": {"skillType": 2, "power": 1, "addMp": 40},
    "7500": {"skillType": 2, "orderIdx": 3, "power": "skillLevel * 2", "addPower": "1.5",
             "fixPower": 7, "awakePower": 3})";

// A node's id is its skill's id plus an offset, so 7101 is the second row of skill 7100. The text
// has neither outer braces nor a comma after its last row, because skillNodes() adds the braces
// and starts each row it appends with a comma.
constexpr std::string_view kCastNodes = R"(
    "7000": {"action": "attack", "runTime": 0},
    "7001": {"runTime": "inskill", "targetType": 0, "damage": 1},
    "7100": {"action": "skill1", "runTime": 0, "viewPause": 1},
    "7101": {"runTime": "inskill1", "targetType": 0, "damage": 1},
    "7102": {"runTime": "inskill2", "targetType": 3, "damage": 0.5},
    "7200": {"action": "skill2", "runTime": 0},
    "7201": {"runTime": "inskill", "targetType": 9,
             "targetArgs": {"attrName": "hpNow", "isPer": true}, "damage": {"mode": 2, "val": 1}},
    "7300": {"action": "skill2", "runTime": 0},
    "7301": {"runTime": "inskill", "conditions": "targetsCount > 5", "targetType": 3},
    "7302": {"runTime": 500, "conditions": "false", "jump2NextNode": true},
    "7303": {"runTime": 900, "targetType": 0, "damage": 1},
    "7400": {"action": "skill2", "runTime": 0, "addMpHere": true},
    "7401": {"runTime": "inskill", "targetType": 0, "damage": 1})";

// Replaces the base's skill and node tables with the rows above, so a Skill made from an id finds
// them, and keeps one caster and one target ready for each test.
class SkillTest : public BattleStore {
protected:
    // Joins the fixed rows and one minimal row per timeline case into a single JSON object; case 0
    // adds "50000": {"skillType": 2}.
    std::string skills() const override {
        std::string rows = "{" + std::string(kCastSkills);
        for (size_t i = 0; i < std::size(kTimelines); ++i)
            rows += ",\"" + std::to_string(timelineId(i)) +
                    "\": {\"skillType\": " + std::to_string(kTimelines[i].skillType) + "}";
        return rows + "}";
    }
    std::string skillNodes() const override {
        std::string rows = "{" + std::string(kCastNodes);
        for (size_t i = 0; i < std::size(kTimelines); ++i) {
            // Parses the case's rows and writes each back under its absolute id, so offset "1" of
            // case 0 ends up as "50001". The case with "{}" adds nothing and leaves its skill
            // without nodes.
            json(kTimelines[i].rows).asTable().forEach([&](const Value& k, const Value& row) {
                rows +=
                    ",\"" + std::to_string(timelineId(i) + k.toInt()) + "\": " + jsonEncode(row);
            });
        }
        return rows + "}";
    }
    // The base is set up first, then the event table goes into the shared cache, and only then are
    // the scene and its units made. Replacing the whole cache gives each test the same single
    // look.
    void SetUp() override {
        BattleStore::SetUp();
        battle::SpineEventCache cache;
        cache.add("hero1", *battle::parseSpineEventTable(kHero1Events));
        battle::setSpineEventCache(std::move(cache));
        scene.init(battleData(12, {}, {}), battle::ViewProxy(view));
        caster = make(1);
        target = make(1001);
        // The two stand 100 apart, closer than the 150 a skill reaches when its row names no
        // range.
        caster->motion.curPos = {500, 500};
        target->motion.curPos = {600, 500};
    }
    // Picks the side from the id: above 1000 is side 2, the rest side 1. A failed creation is
    // recorded as a test failure but still returns null to the caller.
    ObjectModel* make(int64_t id, std::string_view extra = "{}") {
        ObjectModel* u =
            scene.gate->createRoleObjAndInit(id, heroCard(id, id > 1000 ? 2 : 1, extra));
        EXPECT_NE(u, nullptr);
        return u;
    }
    // Casts the skill at target and updates it tick by tick until it is over; the ticks of the
    // target's HP losses, and the cast's length in ticks.
    std::pair<std::vector<int>, int> cast(Skill& skill, ObjectModel* at) {
        // Starting here lets one Skill be cast repeatedly, even when its previous cast is still
        // running.
        skill.startSkill(at);
        std::vector<int> hits;
        int ticks = 0;
        // A null target is allowed, as for a heal that finds its own; the list of hits then stays
        // empty.
        double hp = at ? at->hpNow() : 0;
        // The cap ends the loop for a cast that never finishes; it then shows up as a length of
        // 1000 ticks instead of a hanging test.
        while (!skill.isSkillOver() && ticks < 1000) {
            skill.update(game::FRAME_TICK);
            ++ticks;
            // Compares HP after each update, so several strikes within one tick count once. Ticks
            // count from 1, since the counter is raised before this check.
            if (at && at->hpNow() != hp) hits.push_back(ticks);
            if (at) hp = at->hpNow();
        }
        return {hits, ticks};
    }

    battle::Scene scene;
    // Shared with the scene through the ViewProxy, which lets tests read back the calls the battle
    // made on its view.
    Ref<battle::RecordingBattleView> view = makeRef<battle::RecordingBattleView>();
    // Both units are made through the scene's gate in SetUp; the tests only borrow these pointers.
    ObjectModel* caster = nullptr;
    ObjectModel* target = nullptr;
};

TEST_F(SkillTest, TheTimelineIsBuiltFromTheRowsAndTheAnimationEvents) {
    for (size_t i = 0; i < std::size(kTimelines); ++i) {
        const TimelineCase& c = kTimelines[i];
        SCOPED_TRACE(c.name);
        // Made anew for each case and before the skill, so that messages from building this
        // timeline are caught and those of earlier cases aren't counted.
        test::LogCapture logs;
        Skill skill(&scene, caster, timelineId(i), 1);
        std::vector<double> times;
        std::vector<std::string> events;
        for (const Skill::Node& n : skill.getTimeline()->nodes) {
            times.push_back(n.time);
            events.push_back(n.event);
        }
        // Stops here on a wrong node count, because the loop below indexes both lists by the same
        // k.
        ASSERT_EQ(times.size(), c.times.size());
        // A small tolerance is needed because the times are sums of scaled decimals, for example
        // 34.3 + 1000 in the case with an early endani.
        for (size_t k = 0; k < times.size(); ++k)
            EXPECT_NEAR(times[k], c.times[k], 1e-9) << k;
        EXPECT_EQ(events, c.events);
        // The timeline's own length is the time of its last node, closing node or not, and 0 when
        // there are no nodes.
        EXPECT_EQ(skill.getTimeline()->time, c.times.empty() ? 0 : c.times.back());
        EXPECT_EQ(logs.count(LogLevel::Error, " [skill] [error]: skill node runTime error"),
                  c.errors);
        EXPECT_EQ(logs.count(LogLevel::Warn, " [skill] [warning]: nodeTime > aniTime"), c.warnings);
    }
    // The events kept are those of the animations the rows name.
    Skill main(&scene, caster, 7100, 1);
    EXPECT_TRUE(main.getTimeline()->hasEvent("skill1", "inskill2"));
    EXPECT_TRUE(main.getTimeline()->hasEvent("skill1", "endani"));
    // "inskill" exists in the look's table, but under attack and skill2, so the lookup has to
    // match animation and event together.
    EXPECT_FALSE(main.getTimeline()->hasEvent("skill1", "inskill"));
    EXPECT_FALSE(main.getTimeline()->hasEvent("skill2", "endani")) << "not named by a row";
    // The occurrence counts from 1: skill1 has inskill1 at 0.3 and 0.6, so the second gives 600,
    // and a third, which doesn't exist, falls back to 300.
    EXPECT_DOUBLE_EQ(main.getActionEventTime("skill1", "inskill1", 2), 600);
    EXPECT_DOUBLE_EQ(main.getActionEventTime("skill1", "inskill1", 3), 300) << "the first";
    // An event the animation lacks gives 0 rather than an error.
    EXPECT_EQ(main.getActionEventTime("skill1", "inskill"), 0);
}

// Covers the cells that move while nodes are built: viewPause goes from its row's node to the next
// one, and addMpHere of a looped row stays only on the last repeat.
TEST_F(SkillTest, NodesKeepTheirRowsWithTheViewPauseMovedOnAndTheGrantOnTheLastRepeat) {
    Skill main(&scene, caster, 7100, 1);
    // Three rows, 7100 to 7102, plus the closing node that is added at endani.
    ASSERT_EQ(main.getTimeline()->nodes.size(), 4u);
    EXPECT_TRUE(main.getTimeline()->nodes[0].reads->viewPause.isNil());
    // Row 7101 has no viewPause of its own; the value comes from 7100, so the pause set off at the
    // start is ended by the first strike.
    EXPECT_EQ(main.getTimeline()->nodes[1].reads->viewPause, Value(1));
    EXPECT_EQ(main.getTimeline()->nodes[1].nodeId, 7101);
    // The closing node takes the id after the last row and the name of the running animation. It
    // has no row behind it, so its reads are null and code that walks the nodes must check for
    // that.
    const Skill::Node& closing = main.getTimeline()->nodes[3];
    EXPECT_EQ(closing.nodeId, 7103);
    EXPECT_EQ(closing.action, "skill1");
    EXPECT_EQ(closing.reads, nullptr);

    Skill looped(&scene, caster, timelineId(3), 1);  // loop [0, 100, 100]
    // Repeats are numbered from 1, so the second node of the looped row carries 2.
    EXPECT_EQ(looped.getTimeline()->nodes[1].loopIdx, 2);
    Skill granted(&scene, caster, 7400, 1);
    EXPECT_EQ(granted.getTimeline()->nodes[0].reads->addMpHere, Value(true));
    // The last case repeats its row at 300 and 400 ms; only the node at 400 may keep the grant, or
    // the MP would be paid twice.
    Skill repeated(&scene, caster, timelineId(std::size(kTimelines) - 1), 1);
    EXPECT_TRUE(repeated.getTimeline()->nodes[0].reads->addMpHere.isNil());
    EXPECT_EQ(repeated.getTimeline()->nodes[1].reads->addMpHere, Value(true));

    // The design rows keep their own cells.
    const Value pausing = tsv::dataRow("skill_node", Value(7100));
    // Read after the skills above were built: moving cells and adding nodeId must happen on a
    // node's own data, since the stored rows serve later skills as well.
    EXPECT_EQ(pausing.get("viewPause"), Value(1));
    EXPECT_TRUE(pausing.get("nodeId").isNil());
    const Value looping = tsv::dataRow("skill_node", Value(timelineId(std::size(kTimelines) - 1)));
    EXPECT_EQ(looping.get("addMpHere"), Value(true));
    EXPECT_TRUE(looping.get("nodeId").isNil());

    // A look without a table reads every time as 0.
    caster->identity.aniName = "nosuch";
    Skill blind(&scene, caster, 7000, 1);
    // Without a table there is no endani to close at, and "inskill" falls back to 0, so only the
    // two rows remain.
    ASSERT_EQ(blind.getTimeline()->nodes.size(), 2u) << "no closing node";
    EXPECT_EQ(blind.getTimeline()->nodes[1].time, 0);
}

// A node's reads take every entry they name from the row (one walk over it), nil for the rest,
// and the damage as a record with its mode.
TEST(SkillNodeReads, EveryEntryIsTakenByItsKey) {
    // Pairs each row key with the member that should receive it, so one loop can fill the row and
    // another can check the result.
    const std::pair<const char*, Value Skill::NodeReads::*> members[] = {
        {"targetType", &Skill::NodeReads::targetType},
        {"targetArgs", &Skill::NodeReads::targetArgs},
        {"conditions", &Skill::NodeReads::conditions},
        {"jump2NextNode", &Skill::NodeReads::jump2NextNode},
        {"viewPause", &Skill::NodeReads::viewPause},
        {"action", &Skill::NodeReads::action},
        {"objScale", &Skill::NodeReads::objScale},
        {"viewEffect", &Skill::NodeReads::viewEffect},
        {"viewSound", &Skill::NodeReads::viewSound},
        {"viewSound2", &Skill::NodeReads::viewSound2},
        {"viewShake", &Skill::NodeReads::viewShake},
        {"objFaceToTarget", &Skill::NodeReads::objFaceToTarget},
        {"objMove", &Skill::NodeReads::objMove},
        {"objFlash", &Skill::NodeReads::objFlash},
        {"objSpeState", &Skill::NodeReads::objSpeState},
        {"newObj", &Skill::NodeReads::newObj},
        {"castSkill", &Skill::NodeReads::castSkill},
        {"addMpHere", &Skill::NodeReads::addMpHere},
        {"fuhuoTeammate", &Skill::NodeReads::fuhuoTeammate},
        {"targetConditions", &Skill::NodeReads::targetConditions},
        {"addBuffs", &Skill::NodeReads::addBuffs},
        {"combo", &Skill::NodeReads::combo},
        {"flyObjId", &Skill::NodeReads::flyObjId},
        {"runTime", &Skill::NodeReads::runTime},
        {"loop", &Skill::NodeReads::loop}};
    Value row = makeMap({{"damage", 250}, {"other", 1}});
    int64_t n = 0;
    // Gives each key its own number, 1 for targetType up to 25 for loop, so a value that lands in
    // the wrong member is noticed.
    for (const auto& [key, member] : members)
        row.set(key, ++n);
    // Keys that share a taken key's length and its telling letter, set after it.
    for (const char* nearMiss : {"targetTypo", "viewPaused", "objScales", "objSpell", "addBuffz",
                                 "jump2NextNodE", "loOp", "actiom", "conditionz"})
        row.set(nearMiss, -1);
    const Skill::NodeReads reads(row);
    // Restarts the count, so the check expects the numbers in the order in which they were set.
    n = 0;
    for (const auto& [key, member] : members)
        EXPECT_EQ(reads.*member, Value(++n)) << key;
    // A plain number as damage stands for mode 1 with that number as its value, and without force.
    EXPECT_EQ(reads.damageMode, 1);
    EXPECT_EQ(reads.damageVal, Value(250));
    EXPECT_FALSE(reads.damageForce);

    // With only damage in the row, each listed member must stay nil, while the record's mode,
    // value and force are taken over as given.
    const Skill::NodeReads bare(json(R"({"damage": {"mode": 2, "val": 0.5, "force": 1}})"));
    for (const auto& [key, member] : members)
        EXPECT_TRUE((bare.*member).isNil()) << key;
    EXPECT_EQ(bare.damageMode, 2);
    EXPECT_EQ(bare.damageVal, Value(0.5));
    EXPECT_TRUE(bare.damageForce);

    // A record without a mode damages (mode 1); no damage, or one of another kind, none (0).
    const std::pair<const char*, int64_t> modes[] = {
        {R"({"damage": {"val": 2}})", 1}, {R"({"other": 1})", 0}, {R"({"damage": "x"})", 0}};
    for (const auto& [text, mode] : modes)
        EXPECT_EQ(Skill::NodeReads(json(text)).damageMode, mode) << text;
}

TEST_F(SkillTest, UnitsOfOneLookShareASkillsTimelineWithinTheirScene) {
    ObjectModel* twin = make(2);  // the caster's look
    Skill first(&scene, caster, 7000, 1);
    Skill second(&scene, twin, 7000, 1);
    // Compares the pointers: both skills must hold the very same timeline object, not merely equal
    // ones.
    EXPECT_EQ(first.getTimeline(), second.getTimeline());
    // Each cast keeps its own clock over the shared nodes.
    first.startSkill(target);
    // Leaves the first cast hanging after 10 ticks while the second runs to its end; if the
    // position were kept in the shared timeline, one cast would disturb the other.
    for (int i = 0; i < 10; ++i)
        first.update(game::FRAME_TICK);
    auto [hits, ticks] = cast(second, target);
    EXPECT_EQ(hits, std::vector<int>{ticksFor(533.3)});
    EXPECT_DOUBLE_EQ(first.curSkillTime, 10 * game::FRAME_TICK) << "the first cast runs on";

    twin->identity.aniName = "nosuch";
    Skill blind(&scene, twin, 7000, 1);
    EXPECT_NE(blind.getTimeline(), first.getTimeline()) << "another look times the nodes anew";
    EXPECT_EQ(blind.getTimeline()->nodes.size(), 2u);

    battle::Scene other;
    other.init(battleData(12, {}, {}));
    ObjectModel* there = other.gate->createRoleObjAndInit(1, heroCard(1, 1));
    ASSERT_NE(there, nullptr);
    Skill elsewhere(&other, there, 7000, 1);
    // The store may not exist before a scene's first timeline, hence the null check. The size is
    // taken before getTimeline() is called, because that call does the building.
    const size_t builtBefore = other.skillTimelines ? other.skillTimelines->built.size() : 0;
    EXPECT_NE(elsewhere.getTimeline(), first.getTimeline()) << "a scene builds its own";
    EXPECT_EQ(other.skillTimelines->built.size(), builtBefore + 1) << "at the skill's first use";
    other.onClean();
    EXPECT_EQ(other.skillTimelines, nullptr);
    // The skill must still give its three nodes (two rows and the closing node) after its scene
    // has dropped the store.
    EXPECT_EQ(elsewhere.getTimeline()->nodes.size(), first.getTimeline()->nodes.size());
}

TEST_F(SkillTest, LevelsAndTheDamageValue) {
    Skill s(&scene, caster, 7500, 10);
    EXPECT_EQ(s.realLevel, 30) << "orderIdx 3 adds 20";
    // orderIdx 1 adds nothing, so the real level equals the level passed in.
    EXPECT_EQ(Skill(&scene, caster, 7100, 4).realLevel, 4);
    // The formula "skillLevel * 2" sees the level passed in, 10, and not the real level 30, which
    // would give 60.
    EXPECT_EQ(s.skillPowerTb.power, 20) << "a formula in the skill's environment";
    EXPECT_EQ(s.skillPowerTb.addPower, 1.5);
    // 2000 + 15 + 7 = 2022; the fixed part is added after both products.
    EXPECT_EQ(s.getSkillDamage(), 100 * 20 + 10 * 1.5 + 7);
    caster->identity.isAwake = true;
    // awakePower multiplies the whole sum, 2022 * 3 = 6066, and counts only once the caster is
    // awake.
    EXPECT_EQ(s.getSkillDamage(), (100 * 20 + 10 * 1.5 + 7) * 3);
    // The share 0.8 is passed along as skillPer and is not yet multiplied in: skillDmg stays 6066.
    const Value args = s.getSkillDamageArgs(Value(0.8));
    EXPECT_EQ(
        battle::canonicalText(args),
        R"({"skillDmg"=6066,"skillId"=7500,"skillType"=2,"dmgType"=1,"skillPer"=0.80000000000000004,"weatherDmgAddPer"=1,"dmg2Mp"=0,"skillLevel"=10,"skillRealLevel"=30})");
}

// The row's reach, pause and MP share, read when the skill is made, and their defaults.
TEST_F(SkillTest, TheReachThePauseAndTheMpShareOfTheRow) {
    struct Case {
        const char* row;
        double range, endInterval, dmg2Mp;
    };
    // interval is given in seconds and read in ms, so 1.5 becomes 1500. A text range or a boolean
    // interval is ignored and leaves the default, 150 or 0.
    const Case cases[] = {
        {R"({"skillType": 0})", 150, 0, 0},
        {R"({"skillType": 0, "range": 320, "interval": 1.5, "dmg2Mp": 0.25})", 320, 1500, 0.25},
        {R"({"skillType": 0, "range": "far", "interval": true})", 150, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // The row is handed straight to the constructor, so id 7900 needs no entry in the tables.
        const Skill s(&scene, caster, 7900, 1, json(c.row));
        EXPECT_EQ(s.getRange(), c.range);
        EXPECT_EQ(s.getEndInterval(), c.endInterval);
        EXPECT_EQ(s.getDmg2Mp(), c.dmg2Mp);
    }
}

TEST_F(SkillTest, ACastFiresItsNodesOnTheirTicksAndGrantsItsMpOnce) {
    Skill attack(&scene, caster, 7000, 1);
    // Draws are compared as a difference, so those made before the cast don't matter. Their number
    // is part of the behaviour: one more or one fewer would shift each later roll.
    const uint64_t before = scene.myrandom.draws();
    auto [hits, ticks] = cast(attack, target);
    EXPECT_EQ(hits, std::vector<int>{ticksFor(533.3)}) << "the strike on inskill";
    EXPECT_EQ(ticks, ticksFor(1166.7)) << "the cast lasts to endani";
    EXPECT_EQ(scene.myrandom.draws() - before, 2u) << "the hit test and the critical roll";
    EXPECT_EQ(caster->mpNow(), 150);
    EXPECT_EQ(view->callsTo("sprite:" + caster->body.viewKey, "setActionState").back().args[0],
              Value("attack"));
    // One update past the end must neither fire a node nor grant MP again.
    attack.update(game::FRAME_TICK);
    EXPECT_EQ(caster->mpNow(), 150) << "an ended cast does nothing";
    // A second cast starts clean and grants again.
    auto [again, length] = cast(attack, target);
    EXPECT_EQ(again, std::vector<int>{ticksFor(533.3)});
    EXPECT_EQ(caster->mpNow(), 300);
    // Ended early: no grant.
    attack.startSkill(target);
    attack.update(game::FRAME_TICK);
    // Ending the cast by hand after one tick skips the closing node, and the 150 MP with it.
    attack.onSkillEnd();
    EXPECT_EQ(caster->mpNow(), 300);
    // Granted at its node instead of the end.
    Skill here(&scene, caster, 7400, 1);
    here.startSkill(target);
    here.update(game::FRAME_TICK);
    // The first update reaches the node at 0 ms, which carries addMpHere, so the 40 MP arrive at
    // once: 300 + 40. Running on to the end must not add them again.
    EXPECT_EQ(caster->mpNow(), 340);
    while (!here.isSkillOver())
        here.update(game::FRAME_TICK);
    EXPECT_EQ(caster->mpNow(), 340);
}

TEST_F(SkillTest, ACastStartedAgainMidwayFiresItsNodesFromTheFirstOnTheirTicks) {
    Skill attack(&scene, caster, 7000, 1);
    attack.startSkill(target);
    // Past the strike, with the closing node next.
    for (int tick = 0; tick < ticksFor(533.3) + 3; ++tick)
        attack.update(game::FRAME_TICK);
    // Guards the setup: if the cast were already over, this would only test an ordinary second
    // cast.
    ASSERT_FALSE(attack.isSkillOver());
    auto [hits, ticks] = cast(attack, target);
    EXPECT_EQ(hits, std::vector<int>{ticksFor(533.3)});
    EXPECT_EQ(ticks, ticksFor(1166.7));
}

TEST_F(SkillTest, AHerosMainSkillStopsWorldTimeUntilItsFirstStrike) {
    ObjectModel* monster = make(1002, R"({"isMonster": true})");
    // Both get MP to pay with, so the zeros below show that startSkill took it.
    caster->setMP(1000);
    monster->setMP(1000);
    Skill heroMain(&scene, caster, 7100, 1);
    Skill monsterMain(&scene, monster, 7100, 1);

    heroMain.startSkill(target);
    EXPECT_EQ(caster->mpNow(), 0) << "paid at the start";
    // Paying happens in startSkill, but the pause waits for the first update, which fires the
    // viewPause node at 0 ms.
    EXPECT_FALSE(scene.isWorldTimeStopped);
    heroMain.update(game::FRAME_TICK);
    EXPECT_TRUE(scene.isWorldTimeStopped);
    EXPECT_EQ(scene.casterMainSkillObjId, 1);
    EXPECT_EQ(view->callsTo("skillinfo", "onMainSkillMPUsedAni").size(), 1u);
    EXPECT_EQ(view->callsTo("sprite:" + caster->body.viewKey, "playSkillStartEffect").size(), 1u);
    // Starts at 1 because the update above already counted as the first tick.
    int ticks = 1;
    while (scene.isWorldTimeStopped && ticks < 100) {
        heroMain.update(game::FRAME_TICK);
        ++ticks;
    }
    // The pause moved on to node 7101, whose first inskill1 is at 300 ms, so the strike and the
    // end of the pause share a tick.
    EXPECT_EQ(ticks, ticksFor(300)) << "resumed by the node after the viewPause node";
    EXPECT_LT(target->hpNow(), 1000);

    monsterMain.startSkill(caster);
    EXPECT_EQ(monster->mpNow(), 0) << "a monster pays too";
    monsterMain.update(game::FRAME_TICK);
    // The monster casts the same rows, yet neither stops world time nor adds another MP animation.
    EXPECT_FALSE(scene.isWorldTimeStopped);
    EXPECT_EQ(view->callsTo("skillinfo", "onMainSkillMPUsedAni").size(), 1u);

    // A cast ended while it holds the pause gives world time back.
    caster->setMP(1000);
    // The earlier cast of this skill was left midway; starting again begins from the first node
    // and so takes the pause anew.
    heroMain.startSkill(target);
    heroMain.update(game::FRAME_TICK);
    ASSERT_TRUE(scene.isWorldTimeStopped);
    heroMain.onSkillEnd();
    EXPECT_FALSE(scene.isWorldTimeStopped);
}

TEST_F(SkillTest, ConditionsAndHeals) {
    // 7301's condition fails (one target) and only it does nothing; 7302's fails with the jump:
    // 7303 fires in the same update, at 500 ms instead of 900.
    Skill conditional(&scene, caster, 7300, 1);
    auto [hits, ticks] = cast(conditional, target);
    EXPECT_EQ(hits, std::vector<int>{ticksFor(500)});
    // The targets are picked before the condition is tested, since it reads targetsCount, so they
    // are kept even though the node then does nothing.
    EXPECT_EQ(conditional.targetsOfNode(7301).size(), 1u);

    // A physical heal of the ally with the lowest share makes a hit test and heals.
    ObjectModel* hurt = make(2);
    hurt->motion.curPos = {450, 500};
    // Lowers this ally to 400 while the caster stays unhurt, so the heal has one clear choice.
    hurt->attrs.setCurHp(400);
    Skill heal(&scene, caster, 7200, 1);
    const uint64_t before = scene.myrandom.draws();
    cast(heal, nullptr);
    EXPECT_EQ(hurt->hpNow(), 500) << "400 + the skill's damage value 100";
    EXPECT_EQ(scene.myrandom.draws() - before, 1u) << "the hit test only";
    // The healing is booked under the caster, side 1 and id 1, not under the healed unit 2.
    EXPECT_EQ(scene.damageRecords[1][1].heal, 100);
}

}  // namespace
