/*
 * Drives the event bus of a three-unit scene: listeners are registered with JSON arguments and an
 * optional condition, events are raised, and the firings are counted. Whether a listener fires
 * depends on whose events it hears, its chance roll, the check that belongs to the event type, and
 * its condition. Draws are counted beside firings, because a roll is consumed even where another
 * check fails. Some events are raised by hand, others come from the scene through updates, new
 * units or attribute changes. Tests with several cases delete or clear old listeners, which would
 * otherwise answer later events too.
 */
#include "battle/event.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_fixture.h"

namespace {

using battle::BEventType;
using battle::ObjectModel;
using namespace battle_test;

class EventTest : public ThreeUnitScene {
protected:
    battle::BEventManager& bus() { return scene.getEventManager(); }
    // Registers a listener of unit u that counts its firings.
    int64_t listen(ObjectModel* u, BEventType type, std::string_view args,
                   const Value& cond = Value()) {
        // Gives back the listener's index, which delEvent needs together with the type, or 0 when
        // the bus refuses the arguments.
        return bus().registEvent(u, type, json(args), cond, [this](const Value&) { ++fired; });
    }

    // Shared by all listeners made through listen, so a test with several phases sets it back to 0
    // between them.
    int fired = 0;
};

TEST_F(EventTest, AChanceIsDrawnOnEveryAttemptWhatComesAfterIt) {
    // The check fails (a main-skill listener hears normal attacks); the draw is made anyway.
    listen(units[0], BEventType::objAttack, R"({"prob": 0.3, "skillType": 1})");
    // A certain chance draws too, and so does a listener whose condition fails.
    listen(units[0], BEventType::objAttack, R"({"prob": 1})", Value("false"));
    // Read after registration, so that only the triggers count: ten events times two listeners
    // with a prob make 20 draws, though neither listener fires.
    const uint64_t draws = scene.myrandom.draws();
    for (int i = 0; i < 10; ++i)
        bus().triggerEvent(units[0], BEventType::objAttack, json(R"({"skillType": 0})"));
    EXPECT_EQ(scene.myrandom.draws(), draws + 20);
    EXPECT_EQ(fired, 0);
}

TEST_F(EventTest, TargetTypesChooseWhoseEventsAListenerHears) {
    struct Case {
        int64_t targetType;
        std::vector<int> heard;  // by subject: units[0], units[1], units[2], none
    };
    // Seen from units[0]: 0 hears the unit alone, 1 its side including itself, 2 the other side,
    // and 999 events raised without a unit. 5 matches none of the subjects, which the empty list
    // stands for.
    const Case cases[] = {
        {0, {1, 0, 0, 0}}, {1, {1, 1, 0, 0}}, {2, {0, 0, 1, 0}}, {999, {0, 0, 0, 1}}, {5, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetType);
        std::vector<int> heard;
        ObjectModel* subjects[] = {units[0], units[1], units[2], nullptr};
        const int64_t idx = bus().registEvent(units[0], BEventType::allTrue,
                                              makeMap({{"targetType", c.targetType}}), Value(),
                                              [&](const Value&) { heard.back() = 1; });
        for (ObjectModel* s : subjects) {
            // The callback marks the last entry, so the entry for this subject has to be there
            // before the trigger.
            heard.push_back(0);
            bus().triggerEvent(s, BEventType::allTrue, makeTable());
        }
        if (c.heard.empty()) {
            EXPECT_EQ(heard, (std::vector<int>{0, 0, 0, 0}));
        } else {
            EXPECT_EQ(heard, c.heard);
        }
        // The callback refers to heard, which ends with this pass, so the listener must be gone
        // before the next event of this type.
        bus().delEvent(BEventType::allTrue, idx);
    }
    // A side listener of battleStart fires once for each unit of its side at a round start.
    listen(units[0], BEventType::battleStart, R"({"targetType": 1})");
    scene.onBattleEvent(BEventType::battleStart, makeTable());
    EXPECT_EQ(fired, 2);
}

TEST_F(EventTest, FirstBloodTellsWhoseSideLostAUnit) {
    struct Case {
        const char* args;  // the listener of side 1
        int64_t died;
        bool fires;
    };
    // With a faction, k false asks that this side lost the unit and k true that the other side
    // did. Without a faction k has no effect: the rows with k alone fire whichever of the two
    // sides lost one.
    const Case cases[] = {
        {"{}", 1, true},
        {"{}", 2, true},
        {R"({"faction": 1, "k": false})", 1, true},  // own side lost one
        {R"({"faction": 1, "k": false})", 2, false},
        {R"({"faction": 1, "k": true})", 2, true},  // own side made a kill
        {R"({"faction": 1, "k": true})", 1, false},
        {R"({"faction": 2, "k": false})", 2, true},  // the other side lost one
        {R"({"k": false})", 2, true},
        {R"({"k": true})", 1, true},
        {R"({"faction": 1, "k": false})", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.args) + " died " + std::to_string(c.died));
        fired = 0;
        const int64_t idx = listen(units[0], BEventType::firstBlood, c.args);
        // The event's faction names the side that lost the unit, while the listener's faction
        // names the side it asks about.
        bus().triggerEvent(units[0], BEventType::firstBlood, makeMap({{"faction", c.died}}));
        EXPECT_EQ(fired, c.fires ? 1 : 0);
        bus().delEvent(BEventType::firstBlood, idx);
    }
}

TEST_F(EventTest, AnAttributeListenerFiresWhenTheValueCrossesItsMark) {
    struct Case {
        const char* args;
        double old, cur;
        bool fires;
    };
    // Going down, the old value must lie above the mark and the new one at or below it. With
    // maxVal 1000 a val of 0.5 puts the mark at 500, so 600 to 500 fires and 400 to 300 does not;
    // up mirrors this. Without per, val is an absolute value, and without attrType the listener
    // watches hp.
    const Case cases[] = {
        {R"({"per": true, "val": 0.5})", 600, 400, true},
        {R"({"per": true, "val": 0.5})", 400, 300, false},
        {R"({"per": true, "val": 0.5})", 600, 500, true},
        {R"({"per": true, "val": 0.5, "up": true})", 400, 500, true},
        {R"({"per": true, "val": 0.5, "up": true})", 500, 600, false},
        {R"({"val": 300})", 400, 300, true},
        {R"({"per": 1, "val": 300})", 400, 300, true},  // per only counts when true
        {R"({"attrType": "mp", "val": 300})", 400, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.args) + " " + std::to_string(c.old) + " -> " +
                     std::to_string(c.cur));
        fired = 0;
        const int64_t idx = listen(units[0], BEventType::objAttrChange, c.args);
        bus().triggerEvent(
            units[0], BEventType::objAttrChange,
            makeMap({{"attrType", "hp"}, {"oldVal", c.old}, {"curVal", c.cur}, {"maxVal", 1000}}));
        EXPECT_EQ(fired, c.fires ? 1 : 0);
        bus().delEvent(BEventType::objAttrChange, idx);
    }
    // Registering asks the unit to watch the attribute, so its own changes raise the event.
    EXPECT_TRUE(units[0]->buffs.attrListeners.contains("hp"));
    // The loop has already deleted its listeners, so the watch on an attribute outlasts the
    // listener that asked for it.
    EXPECT_TRUE(units[0]->buffs.attrListeners.contains("mp"));
    listen(units[0], BEventType::objAttrChange, R"({"attrType": "mp", "val": 500, "up": true})");
    fired = 0;
    // Goes through the setter instead of a hand-made event; the listener fires as MP passes 500 on
    // its way up to 600.
    units[0]->setMP(600);
    EXPECT_EQ(fired, 1);
}

TEST_F(EventTest, CountListenersCountWhatHappened) {
    // These hits carry no faction, which the faction part at the end of the test relies on.
    auto hit = [&](int64_t target) {
        bus().triggerEvent(units[0], BEventType::count,
                           makeMap({{"e", "hit"}, {"skillType", 0}, {"targetId", target}}));
    };
    // r starts the count again after a firing: of 7 hits the third and the sixth fire, and the
    // seventh is the first of a new count.
    listen(units[0], BEventType::count, R"({"e": "hit", "c": 3, "r": true})");
    for (int i = 0; i < 7; ++i)
        hit(1001);
    EXPECT_EQ(fired, 2) << "every third hit";

    fired = 0;
    // Removes the repeating listener, which would otherwise keep adding to fired in the next part.
    scene.getEventManager().clear();
    listen(units[0], BEventType::count, R"({"e": "hit", "c": 2})");
    for (int i = 0; i < 5; ++i)
        hit(1001);
    EXPECT_EQ(fired, 1) << "without r the count is over for good";

    fired = 0;
    scene.getEventManager().clear();
    // The count runs 1, 2, back to 0 on 1002, then 1, 2, 3. The reset keeps 1001 as the counted
    // target, and the hit on 1002 does not count as the first of a new row; otherwise the last hit
    // would not be the third.
    listen(units[0], BEventType::count, R"({"e": "hit", "c": 3, "r": true, "oneTarget": true})");
    hit(1001);
    hit(1001);
    hit(1002);  // another target: back to 0
    hit(1001);
    hit(1001);
    EXPECT_EQ(fired, 0);
    hit(1001);
    EXPECT_EQ(fired, 1) << "the third hit in a row on the first target it counted";

    // A count that names a faction only hears events that carry one ("skill").
    fired = 0;
    scene.getEventManager().clear();
    listen(units[0], BEventType::count, R"({"e": "hit", "c": 1, "r": true, "faction": 1})");
    hit(1001);
    bus().triggerEvent(units[0], BEventType::count, json(R"({"e": "hit", "faction": 1})"));
    EXPECT_EQ(fired, 1);

    // The capture has to exist before the refused registration, which logs an error and returns 0
    // instead of throwing.
    test::LogCapture logs;
    EXPECT_EQ(listen(units[0], BEventType::count, R"({"e": "hit"})"), 0);
    EXPECT_EQ(logs.count(LogLevel::Error, "without a number c"), 1u);
}

TEST_F(EventTest, TimedListenersFireFromTheirOwnTimers) {
    std::vector<int> firstAt, cycleAt;
    // The callbacks read tick by reference, so each notes the frame in which it ran.
    int tick = 0;
    bus().registEvent(units[0], BEventType::battleTime, json(R"({"t": 5000})"), Value(),
                      [&](const Value&) { firstAt.push_back(tick); });
    // Another battleTime listener of the unit does not fire with it, but draws its chance.
    bus().registEvent(units[0], BEventType::battleTime, json(R"({"t": 20000, "prob": 0.5})"),
                      Value(), [&](const Value&) { firstAt.push_back(-tick); });
    // c limits the repeats: three firings 61 frames apart and then silence, although a fourth at
    // frame 244 would still fall within the 400 frames.
    bus().registEvent(units[0], BEventType::cycleCheck, json(R"({"t": 1000, "c": 3})"), Value(),
                      [&](const Value&) { cycleAt.push_back(tick); });
    uint64_t drawsBefore = 0;
    for (tick = 1; tick <= 400; ++tick) {
        // Read just before the update, so that the difference covers frame 300 alone. The 5000
        // timer runs out there, and the single draw belongs to the listener with prob 0.5, which
        // is rolled for without firing.
        if (tick == 300) drawsBefore = scene.myrandom.draws();
        scene.update(game::FRAME_TICK);
        if (tick == 300) {
            EXPECT_EQ(scene.myrandom.draws(), drawsBefore + 1);
        }
    }
    EXPECT_EQ(firstAt, std::vector<int>{300});
    EXPECT_EQ(cycleAt, (std::vector<int>{61, 122, 183}));
}

TEST_F(EventTest, ListenersAddedOrRemovedDuringATrigger) {
    std::vector<std::string> order;
    int64_t third = 0;
    bus().registEvent(units[0], BEventType::objSkillEnd, makeTable(), Value(), [&](const Value&) {
        order.push_back("first");
        // Appended now, reached by this same walk.
        bus().registEvent(units[0], BEventType::objSkillEnd, makeTable(), Value(),
                          [&](const Value&) { order.push_back("added"); });
    });
    const int64_t second = bus().registEvent(units[0], BEventType::objSkillEnd, makeTable(),
                                             Value(), [&](const Value&) {
                                                 order.push_back("second");
                                                 // Removing itself shifts the next one under
                                                 // the walk's position: it is passed over.
                                                 bus().delEvent(BEventType::objSkillEnd, 2);
                                             });
    third = bus().registEvent(units[0], BEventType::objSkillEnd, makeTable(), Value(),
                              [&](const Value&) { order.push_back("third"); });
    // The second callback removes itself by the literal index 2, so numbering from 1 must hold
    // before the trigger runs.
    ASSERT_EQ(second, 2);
    ASSERT_EQ(third, 3);
    // The walk goes by position over the live list. At 0, first appends added; at 1, second
    // removes itself, so third slides to 1 and added to 2. Position 2 comes next, which reaches
    // added and leaves third out.
    bus().triggerEvent(units[0], BEventType::objSkillEnd, makeTable());
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "added"}));
}

TEST_F(EventTest, OnceOnlyListenersAndConditions) {
    listen(units[0], BEventType::battleEnd, R"({"triggerOnce": true})");
    bus().triggerEvent(units[0], BEventType::battleEnd, makeTable());
    bus().triggerEvent(units[0], BEventType::battleEnd, makeTable());
    EXPECT_EQ(fired, 1);

    // The condition sees the unit's traits as they were at its first evaluation, and the scene.
    fired = 0;
    // Set ahead of the first trigger, because the condition keeps the traits it saw then: after
    // the change to 4 below, star == 3 still holds and the second trigger fires too.
    units[0]->identity.star = 3;
    // random() * 0 is 0 whatever is drawn, so the last term holds and serves only to consume one
    // number per evaluation.
    listen(units[0], BEventType::objCreated, "{}",
           Value("star == 3 and caster.level == 10 and scene:getFactionNum(1) == 2 and "
                 "math.floor(random() * 0) == 0"));
    const uint64_t draws = scene.myrandom.draws();
    bus().triggerEvent(units[0], BEventType::objCreated, makeTable());
    units[0]->identity.star = 4;
    bus().triggerEvent(units[0], BEventType::objCreated, makeTable());
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(scene.myrandom.draws(), draws + 2) << "a condition draws through random";

    // A formula that does not compile is the one failure the bus raises.
    listen(units[0], BEventType::objTargetChange, "{}", Value("1 +"));
    // Registration accepts the broken formula; the exception comes with the trigger, when the
    // condition is needed.
    EXPECT_THROW(bus().triggerEvent(units[0], BEventType::objTargetChange, makeTable()),
                 std::exception);
}

TEST_F(EventTest, SkillTypeRule) {
    struct Case {
        Value listener, event;
        bool match;
    };
    // A nil listener takes any event, while an ordinary number needs an equal one, so an event
    // without a skill type does not match it. 10 and 11 cover more than their own number: both
    // take 3 and refuse 4, and 10 refuses 0 as well.
    const Case cases[] = {
        {Value(), Value(), true},     {Value(), Value(4), true},    {Value(1), Value(1), true},
        {Value(1), Value(2), false},  {Value(1), Value(), false},   {Value(10), Value(0), false},
        {Value(10), Value(3), true},  {Value(10), Value(4), false}, {Value(11), Value(3), true},
        {Value(11), Value(4), false}, {Value(4), Value(4), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listener.describe() + " / " + c.event.describe());
        EXPECT_EQ(battle::skillTypeMatches(c.listener, c.event), c.match);
    }
    // Design rows name event types by number: the 24 numbers of the list, each its own type.
    int named = 0;
    // Walks through the gaps between the numbers too, so that a number accepted by mistake raises
    // the count above 24.
    for (int64_t id = -1; id <= 1000; ++id) {
        const std::optional<BEventType> type = battle::eventTypeOf(id);
        if (!type) continue;
        ++named;
        // The enumerator's own value must be the number in the design row, so changing one without
        // the other fails here.
        EXPECT_EQ(static_cast<int64_t>(*type), id);
    }
    EXPECT_EQ(named, 24);
    EXPECT_EQ(battle::eventTypeOf(301), BEventType::cycleCheck);
    EXPECT_EQ(battle::eventTypeOf(110), BEventType::objAddBbuff);
    EXPECT_EQ(battle::eventTypeOf(7), std::nullopt);
}

TEST_F(EventTest, TeamListenersMatchTheCardAndTheSide) {
    // cfgId is compared with the card and not with the unit's id: the units 3 and 4 created below
    // both satisfy cfgId 1.
    listen(units[0], BEventType::teamAddObj, R"({"targetType": 1, "cfgId": 1, "faction": 1})");
    // The new unit already counts among the living of its side when the event is raised, hence
    // three firings and not two.
    scene.gate->createRoleObjAndInit(3, heroCard(3, 1));
    EXPECT_EQ(fired, 3) << "raised on every living unit of the new unit's side: 1, 2 and 3";
    fired = 0;
    listen(units[0], BEventType::teamAddObj, R"({"targetType": 1, "cfgId": 7})");
    scene.gate->createRoleObjAndInit(4, heroCard(4, 1));
    EXPECT_EQ(fired, 4) << "the first listener, on units 1, 2, 3 and 4; the second never";
}

}  // namespace
