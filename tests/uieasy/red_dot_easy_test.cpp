/*
 * Checks the red-dot badge helper and the judgements behind it: which tasks can be claimed, which
 * weapons can be forged or raised, and how far a hero bond has come. Each test first fills plain
 * records held by the fixture (modules, currencies, items, cards, level), then calls the function
 * under test, which reads them back through the screen host. Results are returned by value, so a
 * test that changes a record has to call again to see the effect. The task functions are also
 * exercised through a script table, where lists count from 1.
 */
#include "uieasy/red_dot_easy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sprite.h"
#include "kit_widgets.h"
#include "uieasy/table.h"

namespace {

using namespace uieasy;

// The same id keys the silver a test hands out and is the currency expected in each bond price.
constexpr int64_t kSilver = 10001;

// The shipped tables, a player of level 40 and the records a test sets.
class RedDotEasy : public KitWidgets {
protected:
    // The base set-up has to run first: the host is copied as it stands after it, and only the
    // player callback is replaced before it is put back.
    void SetUp() override {
        KitWidgets::SetUp();
        ScreenHost screen = screenHost();
        // The callback builds the player afresh on each call, so a test may change level_ or
        // currencies_ midway without installing the host again.
        screen.player = [this] {
            Value p = test::playerWithCurrencies(currencies_);
            p.set("level", level_);
            return p;
        };
        setScreenHost(std::move(screen));
    }

    // Keeps the row order, which the ElementsAre check below depends on.
    std::vector<int64_t> ids(const std::vector<Value>& rows) const {
        std::vector<int64_t> out;
        for (const Value& r : rows)
            out.push_back(r.getInt("id"));
        return out;
    }

    int64_t level_ = 40;
};

TEST_F(RedDotEasy, BadgeMadeOnceAtItsFirstPlace) {
    Ref<engine::Node> node = engine::Node::create();
    node->setContentSize({100, 60});
    engine::Sprite* first = addRedDot(node.get(), engine::Vec2{10, 20}, true, 3, 0.5);
    ASSERT_NE(first, nullptr);
    // The second call names another place and leaves out order and scale; the place is ignored
    // because the badge already exists, while the left-out values fall back to their defaults.
    engine::Sprite* second = addRedDot(node.get(), engine::Vec2{70, 80}, false);
    EXPECT_EQ(first, second);
    EXPECT_EQ(node->getChildrenCount(), 1u);
    EXPECT_EQ(first->getName(), "sp_red_dot");
    EXPECT_EQ(first->getPosition(), (engine::Vec2{10, 20}));
    // Visibility, drawing order and scale follow the last call (defaults 0 and 1).
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->getLocalZOrder(), 0);
    EXPECT_DOUBLE_EQ(first->getScale(), 1);

    // Without a place: 5 inwards from the corner opposite the anchor.
    const struct {
        engine::Vec2 anchor;
        // Each coordinate is (1 - anchor) * size - 5: for a 100 by 60 node with anchor 0.5 that
        // gives 50 - 5 = 45 and 30 - 5 = 25.
        engine::Vec2 expected;
    } cases[] = {
        {{0, 0}, {95, 55}},
        {{0.5, 0.5}, {45, 25}},
        {{1, 1}, {-5, -5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.anchor.x));
        Ref<engine::Node> n = engine::Node::create();
        n->setContentSize({100, 60});
        n->setAnchorPoint(c.anchor);
        engine::Sprite* dot = addRedDot(n.get(), std::nullopt, true);
        ASSERT_NE(dot, nullptr);
        EXPECT_EQ(dot->getPosition(), c.expected);
        EXPECT_TRUE(dot->isVisible());
    }
    EXPECT_EQ(addRedDot(nullptr, std::nullopt, true), nullptr);
}

TEST_F(RedDotEasy, TaskListsAndTheirAnyMode) {
    // Daily 2 complete but behind stage 1-3-5, 6 begun, 3 claimed today; the level chain at
    // step 6 (target 30).
    modules_.set(14, makeMap({{"record", makeMap({{2, 5}, {6, 1}})},
                              {"rewardLine", makeList({3})},
                              {"score", 25}}));
    // Holds the last finished step of chain 1, so 5 makes step 6 the current one.
    modules_.set(10, makeMap({{1, 5}}));
    modules_.set(11, makeMap({{1, makeMap({{1, makeMap({{1, 3}, {7, 3}})}})}}));
    level_ = 25;
    TaskLists lists = getTaskData();
    // Rows behind other stages or above level 25 stay out.
    EXPECT_THAT(ids(lists.dailyRows), ::testing::ElementsAre(6, 7, 8, 11, 14, 15, 16, 18, 20));
    // Rows and judgements are parallel: index 0 in both is daily 6, which stands at 1 of 3.
    ASSERT_EQ(lists.dailyJudgements.size(), lists.dailyRows.size());
    EXPECT_FALSE(lists.dailyJudgements[0].complete);
    EXPECT_EQ(lists.dailyJudgements[0].progress, 1);
    EXPECT_EQ(lists.dailyJudgements[0].target, 3);
    ASSERT_EQ(lists.mainRows.size(), 1u);
    EXPECT_EQ(lists.mainRows[0].getInt("typeId"), 6);
    // A level task gives no counts.
    EXPECT_FALSE(lists.mainJudgements[0].complete);
    EXPECT_FALSE(lists.mainJudgements[0].progress);
    EXPECT_FALSE(anyTaskClaimable());

    // Only the level changes, and 30 meets the target of 30 exactly.
    level_ = 30;
    EXPECT_TRUE(getTaskData().mainJudgements.at(0).complete);
    EXPECT_TRUE(anyTaskClaimable());

    // A finished chain adds nothing; a complete daily task alone answers yes.
    modules_.set(10, makeMap({{1, 10}}));
    EXPECT_TRUE(getTaskData().mainRows.empty());
    EXPECT_FALSE(anyTaskClaimable());
    // Writes into the table held by modules_ rather than a copy, raising daily 6 from 1 to its
    // target of 3.
    modules_.get(14).get("record").set(6, 3);
    EXPECT_TRUE(anyTaskClaimable());

    // Members of the wrong kind read as absent.
    modules_.set(14, makeMap({{"record", "x"}, {"rewardLine", 3}, {"score", "85"}}));
    // With no readable record, daily 6 is still listed, but its progress drops from 3 to 0.
    lists = getTaskData();
    EXPECT_THAT(ids(lists.dailyRows), ::testing::Contains(6));
    for (const TaskJudgement& j : lists.dailyJudgements)
        EXPECT_EQ(j.progress, 0);

    // Through the table: four parallel lists, or the flag alone.
    uieasy::Table t;
    addRedDotEasy(t);
    const Value four = t.call("getTaskData");
    EXPECT_EQ(four.asTable().length(), 4u);
    EXPECT_EQ(four.get(1).asTable().length(), lists.dailyRows.size());
    // Reads the judgement list (2), its first row (1), then that row's complete flag (1).
    EXPECT_EQ(four.get(2).get(1).get(1), Value(false));
    // The true argument asks for the flag alone; it is false because the chain is finished and no
    // daily task has progress.
    EXPECT_EQ(t.call("getTaskData", Value(true)), Value(false));
}

TEST_F(RedDotEasy, MainTaskJudgedByItsOwnRow) {
    level_ = 12;
    // The row is looked up again by type and step; a step without a row gives {false}.
    const struct {
        const char* name;
        // The targets given here must not count: 99 would fail at level 12, yet step 2 passes on
        // its table target of 10, and step 11 fails although a target of 1 would be met.
        Value row;
        bool complete;
    } cases[] = {
        {"level 10 reached", makeMap({{"type", 1}, {"typeId", 2}, {"target", 99}}), true},
        {"level 15 not", makeMap({{"type", 1}, {"typeId", 3}}), false},
        {"no such step", makeMap({{"type", 1}, {"typeId", 11}, {"target", 1}}), false},
        {"no type", makeMap({{"typeId", 1}}), false},
        {"nothing", Value(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(judgeMain(c.row).complete, c.complete);
    }
    // Shown from the row's own level; exactly at openLevel shows, one below does not.
    modules_.set(11, makeMap({{1, makeMap({{1, makeMap({{1, 0}})}})}}));
    const Value step1 = makeMap({{"type", 1}, {"typeId", 1}, {"openLevel", 12}});
    EXPECT_TRUE(judgeMainCanShow(step1));
    level_ = 11;
    EXPECT_FALSE(judgeMainCanShow(step1));
    EXPECT_FALSE(judgeDaliyCanShow(makeMap({{"id", 99}, {"type", 4}})));  // no openLevel
    // The row carries a type and a target but no id, so no progress can be found for it.
    EXPECT_FALSE(judgeDaily(makeMap({{"type", 4}, {"target", 1}})).complete);
}

TEST_F(RedDotEasy, WeaponListsByQualification) {
    // The first list element is the weapon's level. Weapon 1 has no entry and so reads as level 0.
    modules_.set(20, makeMap({{2, makeList({20, 1})}}));
    WeaponLists lists = getSBData();
    size_t total = 0;
    for (const auto& l : lists)
        total += l.size();
    EXPECT_EQ(total, 4u);  // weapon 5 is hidden
    ASSERT_FALSE(lists[0].empty());
    // Refers into lists, which is assigned again below; after that the entry must be fetched anew,
    // as the later checks do.
    const WeaponEntry& first = lists[0][0];
    EXPECT_EQ(first.sbId, Value(1));
    EXPECT_EQ(first.level, 0);
    EXPECT_FALSE(first.canActive);
    EXPECT_FALSE(anyWeaponUpgradable());

    // Forging weapon 1: 5000 silver, 10 chips (5101), 10 of 651 and 652, 100 of 658.
    currencies_.set(kSilver, Value(5000));
    // These amounts equal the price exactly, so having just enough must count as affordable.
    for (auto [id, n] : {std::pair{5101, 10}, {651, 10}, {652, 10}, {658, 100}})
        items_.set(id, Value(n));
    lists = getSBData();
    EXPECT_TRUE(lists[0][0].canActive);
    EXPECT_TRUE(lists[0][0].canUpdate);
    EXPECT_TRUE(anyWeaponUpgradable());
    // Weapon 2 stands at its maxLevel 20: neither flag.
    const WeaponEntry& top = lists[1][0];
    EXPECT_EQ(top.sbId, Value(2));
    EXPECT_EQ(top.level, 20);
    EXPECT_FALSE(top.canActive);
    EXPECT_FALSE(top.canUpdate);
}

TEST_F(RedDotEasy, BondProgressAndPrice) {
    const Value heroBond =
        makeMap({{"activeStar", 2}, {"attrValue", 5}, {"connectType", 1}, {"connectSon1", 2}});
    const Value weaponBond =
        makeMap({{"activeStar", 2}, {"attrValue", 5}, {"connectType", 2}, {"connectSon1", 1}});
    // Key 7 in connections is the bond id passed to getCardJBProcessData below, and its value is
    // the bond's current level.
    auto hero = [](int64_t star, int64_t bondLevel) {
        return makeMap({{"star", star},
                        {"level", 30},
                        {"quality", 4},
                        {"connections", makeMap({{7, bondLevel}})}});
    };
    const struct {
        const char* name;
        Value bond;
        // What the case sets up; a partnerStar or weaponLevel of 0 stands for not owned.
        int64_t star, bondLevel, partnerStar, weaponLevel;
        // What is expected back. heroStar is the star needed for the next level: activeStar 2 from
        // level 0, otherwise one above bondLevel, so 2 gives 3 and 7 gives 8. count is the price,
        // and is 0 in each case where the condition is not met.
        int64_t heroStar, sbLevel, count;
        bool meet, max;
    } cases[] = {
        {"hero bond at 0", heroBond, 2, 0, 2, 0, 2, 1, 50000, true, false},
        {"hero bond at 2", heroBond, 3, 2, 3, 0, 3, 0, 100000, true, false},
        {"partner short of stars", heroBond, 3, 2, 2, 0, 3, 0, 0, false, false},
        {"partner not owned", heroBond, 3, 2, 0, 0, 3, 0, 0, false, false},
        {"weapon bond at 3", weaponBond, 4, 3, 0, 10, 4, 10, 200000, true, false},
        {"weapon bond at 4", weaponBond, 5, 4, 0, 19, 5, 20, 0, false, false},
        {"weapon not owned", weaponBond, 5, 4, 0, 0, 5, 20, 0, false, false},
        {"beyond the top star", heroBond, 1, 7, 1, 0, 8, 50, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replacing the whole table drops the partner left by the previous case.
        cards_ = makeMap({{1, hero(c.star, c.bondLevel)}});
        if (c.partnerStar > 0) cards_.set(2, hero(c.partnerStar, 0));
        // Weapon 1 is the partner of weaponBond: level 10 meets the required 10, while 19 falls
        // one short of 20.
        modules_.set(20, makeMap({{1, makeList({c.weaponLevel, 1})}}));
        const std::optional<BondProcess> p = getCardJBProcessData(Value(7), Value(1), c.bond);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->state.heroStar, c.heroStar);
        EXPECT_EQ(p->state.sbLevel, c.sbLevel);
        EXPECT_EQ(p->state.conditionMeet, c.meet);
        EXPECT_EQ(p->state.max, c.max);
        EXPECT_EQ(p->state.count, c.count);
        // The currency is filled in even where count is 0.
        EXPECT_EQ(p->state.currency, kSilver);
        ASSERT_EQ(p->members.size(), 2u);
        EXPECT_EQ(p->members[0].id, Value(1));
    }
    // The bonus shown: at activeStar while inactive, else at the level.
    cards_ = makeMap({{1, hero(2, 0)}});
    // attrValue 5 times activeStar 2 while the bond is at 0; at level 3 below it is 5 * 3 = 15.
    EXPECT_DOUBLE_EQ(getCardJBProcessData(Value(7), Value(1), heroBond)->state.addition, 10);
    // Hero 2 is not in cards_ here, so this 2 is not an owned star; it matches the bond's
    // activeStar.
    EXPECT_EQ(getCardJBProcessData(Value(7), Value(1), heroBond)->members[1].star, 2);
    cards_ = makeMap({{1, hero(2, 3)}});
    EXPECT_DOUBLE_EQ(getCardJBProcessData(Value(7), Value(1), heroBond)->state.addition, 15);
    // Absent for a missing row or a hero not owned.
    EXPECT_FALSE(getCardJBProcessData(Value(7), Value(1), Value()));
    EXPECT_FALSE(getCardJBProcessData(Value(7), Value(5), heroBond));
}

}  // namespace
