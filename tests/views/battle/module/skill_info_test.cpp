/*
 * Tests the bar of hero entries by calling its methods by name through notify. onInit builds one
 * entry per unit id, onHPMPChange feeds the bars, the glow and the fallen state, onNewRound brings
 * the bar to its place, and a tap on an entry can order the unit's main skill. The view is paused
 * once the units stand, so changes come from the case's own calls and from frames it steps for
 * running animations. Entries must exist before their parts can be read.
 */
#include "views/battle/module/skill_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/clock.h"
#include "base/log.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "battle/unit/object_model.h"
#include "engine/audio_engine.h"
#include "engine/touch_injection.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/widget.h"
#include "log_capture.h"
#include "utils/message.h"
#include "views/battle/battle_view_fixture.h"
#include "views/battle/module/object_manager.h"

namespace {

using battleview::argAt;
using battleview::BattleView;
using battleview::SkillInfo;

// A battle view on the 3 v 3 arena, stepped until both sides stand and then paused: the engine
// sends nothing more while a case runs.
class SkillInfoTest : public test::BattleViewFixture {
public:
    void SetUp() override {
        BattleViewFixture::SetUp();
        view_ = &open(onStage(10086));
        // Steps at most 200 frames, about 3.3 seconds, and stops as soon as units 3 and 1003, one
        // of each side, have their sprites.
        for (int i = 0; i < 200 && !(view_->objmanager().getSceneObjById(3) &&
                                     view_->objmanager().getSceneObjById(1003));
             ++i)
            director().stepFrame(1.0 / 60);
        view_->battlePause();
        director().stepFrame(1.0 / 60);
        // Forgets the sounds of the opening, so that energySounds counts only those a case causes.
        engine::AudioEngine::instance().clearCalls();
    }
    void TearDown() override {
        // The buff icon case installs a clock that captures one of its local variables; it must be
        // out of use once that case has returned.
        clocks::setDeviceTimeSource({});
        BattleViewFixture::TearDown();
    }

    SkillInfo& bar() { return dynamic_cast<SkillInfo&>(*view_->module("skillinfo")); }
    // Args is built from a pointer and a length, so the values are copied into a vector that lives
    // until notify has returned.
    std::optional<Value> call(std::string_view method, std::initializer_list<Value> args) {
        std::vector<Value> list(args);
        return bar().notify(method, Args(list.data(), list.size()));
    }
    // Maps each unit id to its card. Ids 1 to 3 use the card of the same number and higher ones
    // card 1, so units({7}) is unit 7 with card 1.
    static Value units(std::initializer_list<int64_t> ids) {
        Value map = makeTable();
        for (int64_t id : ids)
            map.set(id, makeMap({{"cardId", id <= 3 ? id : 1}, {"skinId", 0}}));
        return map;
    }
    // Returns null if the unit has no entry or the entry no such child.
    engine::Node* part(int64_t unitId, std::string_view name) {
        engine::Widget* e = bar().entry(unitId);
        return e ? e->getChildByName(name) : nullptr;
    }
    // Only for a unit with an entry and a child that is a loading bar: the result of the cast is
    // used directly.
    double percent(int64_t unitId, std::string_view name) {
        return dynamic_cast<engine::LoadingBar*>(part(unitId, name))->getPercent();
    }
    battle::ObjectModel& unit(battle::UnitId id) {
        return *view_->model().getScene()->getObject(id);
    }
    size_t energySounds() {
        size_t n = 0;
        // The comparison yields 0 or 1, so the sum is the number of matching calls.
        for (const std::string& c : engine::AudioEngine::instance().describeCalls())
            n += c.find("battle_energy_full") != std::string::npos;
        return n;
    }
    // Steps n frames of a sixtieth of a second: 12 are 0.2 seconds.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            director().stepFrame(1.0 / 60);
    }

    BattleView* view_ = nullptr;
};

TEST_F(SkillInfoTest, TheRowIsCentredWithTheLowestUnitIdAtTheRightAndAtMostFiveEntries) {
    // Distance between two entries: 3 * 1920 / 1136 is about 5.07, so w is floor(205.07) = 205.
    const double w = std::floor(200 + 3 * 1920.0 / 1136);
    struct Case {
        const char* name;
        Value map;
        std::vector<std::pair<int64_t, double>> xs;
    };
    // The row is centred on 0 and runs from right to left by rising id. Four entries stand at
    // 307.5, 102.5, -102.5 and -307.5; five reach from 410 to -410. With six units the highest id
    // gets no entry.
    const Case cases[] = {
        {"four", units({4, 2, 1, 3}), {{1, 1.5 * w}, {2, 0.5 * w}, {3, -0.5 * w}, {4, -1.5 * w}}},
        {"one", units({7}), {{7, 0}}},
        {"six own units of a race",
         units({6, 5, 4, 3, 2, 1}),
         {{1, 2 * w}, {2, w}, {3, 0}, {4, -w}, {5, -2 * w}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row builds on the same bar, so onInit must also replace the entries of the row
        // before.
        call("onInit", {c.map});
        for (const auto& [id, x] : c.xs) {
            ASSERT_NE(bar().entry(id), nullptr) << id;
            EXPECT_DOUBLE_EQ(bar().entry(id)->getPositionX(), x) << id;
            EXPECT_TRUE(bar().entry(id)->isVisible());
            EXPECT_FALSE(part(id, "img_zhenwang")->isVisible());
            EXPECT_FALSE(part(id, "bar_full")->isVisible());
            EXPECT_EQ(part(id, "img_avatar")->getDrawTag(), 3);
        }
        EXPECT_EQ(bar().entry(6), nullptr);
    }
    // An empty map, or one without a numeric id, keeps the entries.
    call("onInit", {makeTable()});
    call("onInit", {makeMap({{"x", makeMap({{"cardId", 1}})}})});
    // Entry 5 comes from the last row of the table and is still there after both calls.
    EXPECT_NE(bar().entry(5), nullptr);
}

TEST_F(SkillInfoTest, TheBarSlidesInOverFourTenthsAndDrops550Px) {
    engine::Node* container = view_->uiNode("sc_avatar");
    const engine::Vec2 origin = bar().originPos();
    call("resetPositionDown", {});
    EXPECT_DOUBLE_EQ(container->getPositionY(), origin.y - 550);
    // True starts the slide. After 12 frames, 0.2 of 0.4 seconds, the bar is still more than 10 px
    // below its place; after 25 frames, about 0.42 seconds, it has arrived.
    call("onNewRound", {Value(true)});
    frames(12);
    EXPECT_LT(container->getPositionY(), origin.y - 10);
    frames(13);
    EXPECT_NEAR(container->getPositionY(), origin.y, 1e-9);
    call("resetPositionDown", {});
    // False puts the bar in place at once, without a frame in between.
    call("onNewRound", {Value(false)});
    EXPECT_DOUBLE_EQ(container->getPositionY(), origin.y);
}

TEST_F(SkillInfoTest, AFullHeroCastsItsMainSkillOnlyWhenEveryConditionHolds) {
    // The first row meets every condition and each other row breaks exactly one. The MP of the
    // unit in the engine and the share shown on the bar are separate conditions, hence two
    // columns.
    struct Case {
        const char* name;
        bool autoFight;
        bool dead;
        double mpShare;  // of the unit's maximum
        double barShare;
        bool cast;
    };
    const Case cases[] = {
        {"at full MP", false, false, 1, 1, true},
        {"in automatic mode", true, false, 1, 1, false},
        {"dead", false, true, 1, 1, false},
        {"below full MP", false, false, 0.5, 1, false},
        {"the bar below full", false, false, 1, 0.5, false},
    };
    std::vector<std::pair<std::string, Value>> clicks;
    // The address of clicks is also the key of the registration. It is a local variable, so the
    // case removes the registration under the same key before it ends.
    message::regMessage("MsgGuideClick", &clicks,
                        [&](std::vector<std::pair<std::string, Value>>&, std::string_view, Args a) {
                            clicks.emplace_back(std::string(argAt(a, 0).toString()), argAt(a, 1));
                        });
    call("onInit", {units({1, 2, 3})});
    // Brings the bar to its resting place before the tap point is measured; the point is then used
    // for all rows.
    call("onNewRound", {Value(false)});
    const engine::Vec2 entry = engine::touch::centreOf(*part(1, "di"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        battle::ObjectModel& u = unit(1);
        const bool wasDead = u.life.isDead;
        u.life.isDead = c.dead;
        u.attrs.mpNow = u.mp() * c.mpShare;
        view_->model().getScene()->gate->fightModes.autoFight = c.autoFight;
        // Passes only the MP share; the place of the HP share stays nil.
        call("onHPMPChange", {Value(1), Value(), Value(c.barShare)});
        // Drops messages caused by the setup, so that only those of the tap are counted.
        clicks.clear();
        const int oldLevel = debugLevel();
        // The order to the unit is seen through its debug log line, so the level is raised for the
        // tap and put back after it.
        setDebugLevel(2);
        test::LogCapture log;
        // The player's tap, through the touch dispatcher.
        engine::touch::tap(entry);
        setDebugLevel(oldLevel);
        EXPECT_EQ(log.count(LogLevel::Debug, "unit 1 ordered to cast slot 1"), c.cast ? 1u : 0u);
        // Asserted, because the next lines read the first element.
        ASSERT_EQ(clicks.size(), c.cast ? 1u : 0u);
        if (c.cast) {
            EXPECT_EQ(clicks[0].first, "avatar_skill");
            EXPECT_EQ(clicks[0].second, Value(1));
        }
        // Undoes the dead flag and the auto mode for the next row; the MP is set anew by each row.
        u.life.isDead = wasDead;
        view_->model().getScene()->gate->fightModes.autoFight = false;
        // Past the entry's double-tap guard.
        frames(20);
    }
    message::unRegTargetMessages(&clicks);
}

TEST_F(SkillInfoTest, FullMpPlaysItsSoundOnceAGlowAndTheMainSkillPlaysItOut) {
    call("onInit", {units({1, 2})});
    // A hero whose MP never was full has no glow.
    call("onMainSkillMPUsedAni", {Value(2)});
    // The glow node is created only when the MP first gets full, so there is none yet.
    EXPECT_EQ(bar().glow(2), nullptr);

    // Going from 0.4 to 1 plays the sound; 1.2 comes while the bar is already full and plays none.
    // The bar is capped at 100 percent.
    call("onHPMPChange", {Value(1), Value(), Value(0.4)});
    call("onHPMPChange", {Value(1), Value(), Value(1)});
    call("onHPMPChange", {Value(1), Value(), Value(1.2)});
    EXPECT_EQ(energySounds(), 1u);
    EXPECT_DOUBLE_EQ(percent(1, "mp_bar"), 100);
    EXPECT_TRUE(part(1, "bar_full")->isVisible());
    EXPECT_TRUE(part(1, "di2")->isVisible());
    ASSERT_NE(bar().glow(1), nullptr);
    EXPECT_TRUE(bar().glow(1)->isVisible());

    // Falling below full hides the glow and the full bar, and lets the sound play again at the
    // next filling.
    call("onHPMPChange", {Value(1), Value(), Value(0.3)});
    frames(2);
    EXPECT_FALSE(bar().glow(1)->isVisible());
    EXPECT_FALSE(part(1, "bar_full")->isVisible());
    call("onHPMPChange", {Value(1), Value(), Value(1)});
    EXPECT_EQ(energySounds(), 2u);

    // The glow is still shown right after the call and is gone 120 frames, two seconds, later.
    call("onMainSkillMPUsedAni", {Value(1)});
    EXPECT_TRUE(bar().glow(1)->isVisible());
    frames(120);
    EXPECT_FALSE(bar().glow(1)->isVisible());
}

TEST_F(SkillInfoTest, AFallenHeroIsGreyedWithItsMarkerAndARevivalBringsItBack) {
    call("onInit", {units({1})});
    // Shares become percentages: 0.5 gives 50 for HP and 0.25 gives 25 for MP.
    call("onHPMPChange", {Value(1), Value(0.5), Value(0.25)});
    EXPECT_DOUBLE_EQ(percent(1, "hp_bar"), 50);
    EXPECT_DOUBLE_EQ(percent(1, "mp_bar"), 25);
    // The fourth argument is the dead flag. Set, it hides both bars and shows the marker, though
    // no shares are passed with it.
    call("onHPMPChange", {Value(1), Value(), Value(), Value(true)});
    EXPECT_FALSE(part(1, "hp_bar")->isVisible());
    EXPECT_FALSE(part(1, "mp_bar")->isVisible());
    EXPECT_TRUE(part(1, "img_zhenwang")->isVisible());
    // A revival brings the new shares with the cleared flag, so the bars return already filled to
    // them.
    call("onHPMPChange", {Value(1), Value(1), Value(0), Value(false)});
    EXPECT_TRUE(part(1, "hp_bar")->isVisible());
    EXPECT_TRUE(part(1, "mp_bar")->isVisible());
    EXPECT_FALSE(part(1, "img_zhenwang")->isVisible());
    EXPECT_DOUBLE_EQ(percent(1, "hp_bar"), 100);
    // Unknown ids and values that are no numbers change nothing.
    call("onHPMPChange", {Value(99), Value(0.1)});
    call("onHPMPChange", {Value(1), Value("half")});
    EXPECT_DOUBLE_EQ(percent(1, "hp_bar"), 100);
}

TEST_F(SkillInfoTest, BuffIconsCountShowTheFiveNewestAndTheSixthComesBack) {
    // The case moves this clock by hand, one step per icon, so that the icons have different times
    // and their order is fixed.
    double now = 1000;
    clocks::setDeviceTimeSource([&] { return now; });
    call("onInit", {units({1})});
    engine::Node* holder = part(1, "node_buff_icon");
    // Icons of one name are counted: two additions and one removal leave one, so it is still
    // shown.
    call("onAddBuffEffectIcon", {Value(1), Value("txt_stun")});
    call("onAddBuffEffectIcon", {Value(1), Value("txt_stun")});
    call("onDeleteBuffEffectIcon", {Value(1), Value("txt_stun")});
    EXPECT_EQ(holder->getChildren().size(), 1u);
    for (const char* name : {"bingdong", "shihua", "break", "water", "wind"}) {
        now += 1;
        call("onAddBuffEffectIcon", {Value(1), Value(name)});
    }
    // Newest first, with all six names listed although only five are drawn; "txt_stun", the
    // oldest, is the one held back.
    EXPECT_EQ(bar().buffIcons(1), (std::vector<std::string>{"wind", "water", "break", "shihua",
                                                            "bingdong", "txt_stun"}));
    EXPECT_EQ(holder->getChildren().size(), 5u);
    // Five names remain after the removal, so "txt_stun" gets a place again and the number drawn
    // stays at five.
    call("onDeleteBuffEffectIcon", {Value(1), Value("water")});
    EXPECT_EQ(holder->getChildren().size(), 5u);
    EXPECT_EQ(bar().buffIcons(1).back(), "txt_stun");
    // A picture that does not exist is not listed; its removal finds nothing.
    call("onAddBuffEffectIcon", {Value(1), Value("no_such_icon")});
    call("onDeleteBuffEffectIcon", {Value(1), Value("no_such_icon")});
    EXPECT_EQ(bar().buffIcons(1).size(), 5u);
    // The lists survive a rebuild.
    call("onInit", {units({1})});
    EXPECT_EQ(bar().buffIcons(1).size(), 5u);
}

TEST_F(SkillInfoTest, TheGuideFindsAnEntryByCardIdOrPlace) {
    call("onInit", {units({1, 2})});
    call("onNewRound", {Value(false)});
    for (const Value& key : {Value(2), Value(int64_t{2})}) {
        const Value rect = bar().getNodeRect(key);
        ASSERT_TRUE(rect.isTable());
        // The expected rectangle is worked out from the entry's "di" node: its position in world
        // space less half its width is the left edge. The returned list holds the rectangle, the
        // name of the click and the unit.
        engine::Node* di = part(2, "di");
        const engine::Vec2 world = di->getParent()->convertToWorldSpace(
            engine::Vec2(di->getPositionX(), di->getPositionY()));
        EXPECT_DOUBLE_EQ(rect.get(1).getNumber("x"), world.x - di->getContentSize().width / 2);
        EXPECT_DOUBLE_EQ(rect.get(1).getNumber("width"), di->getContentSize().width);
        EXPECT_EQ(rect.get(2), Value("avatar_skill"));
        EXPECT_EQ(rect.get(3), Value(2));
    }
    // Place 1 is the lowest unit id.
    EXPECT_EQ(view_->setGuideBattleCardInView(Value(1)).get(3), Value(1));
    // Neither a card nor a place matches 9, so the result is nil.
    EXPECT_TRUE(bar().getNodeRect(Value(9)).isNil());
}

}  // namespace
