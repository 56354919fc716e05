// The boss introduction: which hero a stage introduces and its main skill, and in a recorded
// story battle on the real view stack the pause in round 3, the opening's timeline, OK resuming
// the battle and the stages that never pause.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "engine/touch_injection.h"
#include "engine/ui/text.h"
#include "frame_pump.h"
#include "log_capture.h"
#include "models/module_records.h"
#include "views/battle/battle_city_fixture.h"
#include "views/battle/boss_info/boss_info_panel.h"
#include "views/battle/view.h"

namespace {

// Checks the boss introduction first as plain lookups on the design tables, then as a panel over a
// recorded battle. The BossIntroduction fixture writes the player's dungeon record, opens the city
// and enters the battle; the tests then pump frames until panel() finds the introduction under the
// battle's UI layer. They compare scene()->tick before and after a stretch of frames to tell a
// standing battle from a running one. BossIntroductionLogin replaces the written record with login
// data and server replies from one script, so the same road is also followed to the result
// request. Each wait is bounded by kWatchdog, so a battle that hangs fails its test.
constexpr int kWatchdog = test::kBattleWatchdog;

TEST(BossInfoData, TheStageRowNamesTheHeroOnlyWithAWholeNewCard) {
    // A plain TEST has no fixture to load the design tables, so they are loaded here before the
    // first lookup.
    auto loaded = tsv::load(GAME_RES_DIR "/config");
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    EXPECT_EQ(bossinfo::newCardOf(Value(10104)), 1207);
    EXPECT_EQ(bossinfo::newCardOf(Value(10103)), std::nullopt);   // a row without new_card
    EXPECT_EQ(bossinfo::newCardOf(Value(999999)), std::nullopt);  // no row
    EXPECT_EQ(bossinfo::newCardOf(Value()), std::nullopt);
}

TEST(BossInfoData, TheMainSkillIsTheSecondIdOfTheFirstListInAnyShape) {
    // A nested list gives the second entry of its first inner list: {{7000, 7100, 7200}, {1, 2}}
    // gives 7100. A flat list is read as if it were that inner list. Where there is no second id
    // the result is nil; the first id never stands in for it.
    const struct {
        const char* name;
        Value skills;
        Value want;
    } cases[] = {
        {"a list of lists", makeList({makeList({7000, 7100, 7200}), makeList({1, 2})}),
         Value(7100)},
        {"one flat list", makeList({7000, 7100}), Value(7100)},
        {"a single id", Value(7000), Value()},
        {"a list of one id", makeList({makeList({7000})}), Value()},
        {"none", Value(), Value()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bossinfo::mainSkillOf(makeMap({{"skills", c.skills}})), c.want) << c.name;
}

class BossIntroduction : public test::BattleCityFixture {
protected:
    // Chapter 1 with its first three places passed: place 4 (stage 10104) is not.
    void leaveStageFourUncleared() {
        setRecord(ModulesRecord::dungeonModule, makeMap({{"1", makeTable()}}));
        // The record nests type, chapter and place: type 1, chapter 1, places 1 to 3 with the
        // value 3. Place 4 is left uncleared simply by having no entry.
        setRecord(ModulesRecord::dungeonModule,
                  makeMap({{"1", makeMap({{"1", makeMap({{"1", 3}, {"2", 3}, {"3", 3}})}})}}));
    }
    // Looks the panel up by name at each call instead of keeping a pointer, so it is null before
    // the introduction, after it has closed and while there is no battle view. The tests use it
    // both as a wait condition and as proof that the panel is gone.
    BossInfoPanel* panel() const {
        battleview::BattleView* v = view();
        return v ? dynamic_cast<BossInfoPanel*>(
                       v->uiLayer().getChildByName(std::string(BossInfoPanel::kViewName)))
                 : nullptr;
    }
    // Hides the base fixture's enter(). An empty sceneId keeps the stage written in the record;
    // otherwise the text must read as a number, since std::stoi throws on anything else.
    void enter(std::string_view sceneId = "") {
        Value data = record("story_3_waves.json");
        if (!sceneId.empty()) data.set("sceneID", std::stoi(std::string(sceneId)));
        BattleCityFixture::enter(data);
    }
    // Gives false at the watchdog, so a battle that stays paused after OK fails the expectation.
    bool pumpToEnd() {
        return test::pumpUntil([&] { return scene() && scene()->isAllEnd; }, kWatchdog, 1.0 / 60);
    }
    // The ASSERT leaves only this helper: after a null node the failure is recorded, but the
    // calling test goes on.
    static void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        engine::touch::tap(engine::touch::centreOf(*node));
    }
};

TEST_F(BossIntroduction, AMissingStampPictureFallsBackToThePlaceholder) {
    // The number becomes part of the path, 14 giving zz_14. A number without a picture (99) and a
    // value that is no number ("x") both end at the placeholder's path, so the caller gets a path
    // in all four cases.
    EXPECT_EQ(bossinfo::stampPicture(Value(14)), "text_yq/zz_14.astc");
    EXPECT_EQ(bossinfo::stampPicture(Value(17)), "text_yq/zz_17.astc");
    EXPECT_EQ(bossinfo::stampPicture(Value(99)), "3_lingsansucai_yq/weizhi_avatar.astc");
    EXPECT_EQ(bossinfo::stampPicture(Value("x")), "3_lingsansucai_yq/weizhi_avatar.astc");
}

TEST_F(BossIntroduction, RoundThreeOfAnUnclearedStagePausesUntilOkAndTheBattleGoesOnToItsEnd) {
    // Written before the battle is entered, so the stage already counts as uncleared when round 3
    // comes.
    leaveStageFourUncleared();
    openCity();
    enter();
    ASSERT_TRUE(test::pumpUntil([&] { return panel() != nullptr; }, kWatchdog, 1.0 / 60));
    EXPECT_EQ(scene()->gate->curRound, 3);
    BossInfoPanel& shown = *panel();
    EXPECT_TRUE(shown.filled());
    EXPECT_EQ(shown.getLocalZOrder(), battleview::BattleView::kBossInfoZ);
    // The pause is read two frames after the panel appears, and the tick is sampled only once the
    // model is known to be paused; sampled earlier, it could still move.
    test::pumpFrames(2);
    EXPECT_TRUE(view()->isModelPaused());
    const double frozen = scene()->tick;
    // 120 frames at 1/60 are 2 s. That shows the battle standing still and also carries the panel
    // past its last step at 0.55 s and OK's fade-in, which the final scales and opacities checked
    // below rely on.
    test::pumpFrames(120, 1.0 / 60);
    EXPECT_EQ(scene()->tick, frozen);

    // The opening: hero at 0, lines at 0.2 s, texts at 0.5 s, stamp at 0.55 s.
    const std::vector<std::pair<std::string, double>> want = {
        {"hero", 0}, {"lines", 0.2}, {"texts", 0.5}, {"stamp", 0.55}};
    ASSERT_EQ(shown.stepLog().size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(shown.stepLog()[i].first, want[i].first);
        // A step can only start on a frame, so its time may miss by a little. 2.5 frames are about
        // 0.042 s, still less than the 0.05 s between texts and stamp.
        EXPECT_NEAR(shown.stepLog()[i].second, want[i].second, 2.5 / 60) << want[i].first;
    }
    auto text = [&](std::string_view path) {
        // A missing node or one that is no Text gives "?", so the comparison fails with a readable
        // value instead of a null pointer being followed.
        auto* t = dynamic_cast<engine::Text*>(shown.getResourceNode(path));
        return t ? t->getString() : "?";
    };
    EXPECT_EQ(text("node_panel.node_5.lab_name"), "Ashen Warlord");
    EXPECT_EQ(text("node_panel.node_5.lab_dingwei"), "Front-line fighter");
    EXPECT_EQ(text("node_panel.node_6.lab_skill_name"), "Cinder Cleave");
    EXPECT_DOUBLE_EQ(shown.getResourceNode("img_title")->getScale(), 1);
    EXPECT_DOUBLE_EQ(shown.getResourceNode("node_zizhi.img_zizhi")->getScale(), 0.55);
    EXPECT_EQ(shown.getResourceNode("node_panel.btn_ok")->getOpacity(), 255);
    EXPECT_EQ(shown.getResourceNode("node_hero")->getOpacity(), 255);

    // The tap removes the panel, so "shown" must not be used after it; the checks go through
    // panel() again.
    tap(shown.getResourceNode("node_panel.btn_ok"));
    test::pumpFrames(1);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(view()->isModelPaused());
    EXPECT_TRUE(pumpToEnd());
}

TEST_F(BossIntroduction, OkBeforeTheOpeningEndsResumesAtOnceAndEndsThePanelsSteps) {
    leaveStageFourUncleared();
    openCity();
    enter();
    ASSERT_TRUE(test::pumpUntil([&] { return panel() != nullptr; }, kWatchdog, 1.0 / 60));
    // 0.3 s lies between the lines at 0.2 s and the texts at 0.5 s, so exactly two steps, hero and
    // lines, have been logged.
    test::pumpFrames(18, 1.0 / 60);  // 0.3 s
    ASSERT_EQ(panel()->stepLog().size(), 2u);
    // OK fades in only from 1 s; a tap reaches it all the same once the opening block is over.
    panel()->onClose();
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(view()->isModelPaused());
    EXPECT_FALSE(view()->isViewPaused());
    // Two more frames give a pending pause or a leftover step the time to act; the model must
    // still be running after them.
    test::pumpFrames(2);
    EXPECT_FALSE(view()->isModelPaused());
    EXPECT_TRUE(pumpToEnd());
}

TEST_F(BossIntroduction, AClearedStageAndAStageWithoutNewCardNeverPause) {
    // The order of the cases matters: both share one fixture, and leaveStageFourUncleared() is not
    // undone, so the cleared replay has to run before the record is written.
    const struct {
        const char* name;
        bool cleared;
        const char* scene;
    } cases[] = {{"a replay of the cleared stage", true, ""},
                 {"a stage without new_card", false, "10103"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.cleared) leaveStageFourUncleared();
        openCity();
        enter(c.scene);
        bool everShown = false;
        EXPECT_TRUE(test::pumpUntil(
            [&] {
                // The flag is latched while the battle runs, because a panel that came and went
                // would not be seen by a look at the end.
                everShown = everShown || panel() != nullptr;
                return scene() && scene()->isAllEnd;
            },
            kWatchdog, 1.0 / 60));
        EXPECT_FALSE(everShown);
        ui_->closeAllStackUI();
    }
}

TEST_F(BossIntroduction, AHeroWithoutRowsLeavesTheBareLayoutAndOkStillResumes) {
    openCity();
    enter();
    ASSERT_TRUE(
        test::pumpUntil([&] { return scene() && scene()->gate->curRound >= 1; }, kWatchdog));
    // The fixture's own record counts the stage as cleared, so no introduction comes by itself.
    // The test pauses the battle by hand to have something for OK to resume.
    view()->battlePause();
    test::pumpFrames(2);
    ASSERT_TRUE(view()->isModelPaused());
    // The panel is made under the battle's UI layer, where panel() looks for it, and gets the
    // battle view and a hero id without rows.
    Ref<ViewBase> bare = gGameUI->createView(BossInfoPanel::kViewName, &view()->uiLayer());
    bare->init({Value::object(Ref<RefCounted>(view())), Value(987654)});
    test::pumpFrames(60);
    EXPECT_FALSE(panel()->filled());
    EXPECT_TRUE(panel()->stepLog().empty());
    EXPECT_TRUE(panel()->getResourceNode("node_panel.btn_ok")->isVisible());
    tap(panel()->getResourceNode("node_panel.btn_ok"));
    test::pumpFrames(1);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(view()->isModelPaused());
}

// The test server's login of a player who has passed chapter 1 up to its third place
// (tests/fixtures/testserver/boss_intro/login.json): the model starts from its login data, and
// the server answers by its script.
class BossIntroductionLogin : public BossIntroduction {
protected:
    // Read and decoded anew at each call. A file that can't be read or decoded records a failure
    // and gives nil.
    static Value script() {
        auto text = readWholeFile(GAME_FIXTURES_DIR "/testserver/boss_intro/login.json");
        EXPECT_TRUE(text);
        if (!text) return Value();
        auto decoded = jsonDecode(*text);
        EXPECT_TRUE(decoded);
        return decoded ? *decoded : Value();
    }
    // The login data and the replies come from the same script, so the player's progress and the
    // server's answers belong together.
    Value loginData() const override {
        return script().getPath({"ws", "actions", "player/getLoginData", "data"});
    }
    Value serverActions() const override { return script().getPath({"ws", "actions"}); }
};

TEST_F(BossIntroductionLogin, StoryThreeWavesPausesInRoundThreeAndOkLetsItGoOnToItsResult) {
    // Created before the battle so that it also catches what is logged while the panel and its
    // skeletons load.
    test::LogCapture log;
    openCity();
    enter();
    ASSERT_TRUE(test::pumpUntil([&] { return panel() != nullptr; }, kWatchdog, 1.0 / 60));
    EXPECT_EQ(scene()->gate->curRound, 3);
    EXPECT_TRUE(panel()->filled());
    test::pumpFrames(2);
    EXPECT_TRUE(view()->isModelPaused());
    const double frozen = scene()->tick;
    // The opening, OK's fade-in included, is over by 1.6 s; the battle stands still meanwhile.
    test::pumpFrames(100, 1.0 / 60);
    EXPECT_EQ(scene()->tick, frozen);
    EXPECT_EQ(panel()->getResourceNode("node_panel.btn_ok")->getOpacity(), 255);
    // The pedestal loops the one animation its skeleton has.
    EXPECT_FALSE(log.contains("circle_card_activity.skel has no animation"));

    tap(panel()->getResourceNode("node_panel.btn_ok"));
    test::pumpFrames(1);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_FALSE(view()->isModelPaused());
    EXPECT_TRUE(pumpToEnd());
    // The result request is answered by the script and the result panel comes up.
    ASSERT_TRUE(test::pumpUntil(
        [&] {
            // The stack may still be empty while the result request is on its way, hence the null
            // check before the name.
            const ViewBase* top = ui_->getStackTopView();
            return top && top->getViewName() == "battle.end_panels.normal_end";
        },
        kWatchdog, 0.25));
    const std::vector<std::string> actions = received();
    EXPECT_NE(std::find(actions.begin(), actions.end(), "instance/end"), actions.end());
}

}  // namespace
