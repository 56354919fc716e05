/*
 * Checks how the speed and auto buttons of a battle choose their starting state and answer taps. A
 * case puts the player's level and the stored choices in place, opens a story or arena battle and
 * passes the allowed buttons to setOperatorBtns, which picks the start from them; so the stored
 * values must be set before that call. Taps then change the view's speed step and auto flag, the
 * director's time scale, the stored choices and the toasts, which the cases read back.
 * BATTLE_SETTINGS1 holds the auto choice and BATTLE_SETTINGS2 the speed step.
 */
#include "views/battle/module/settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/model_link.h"
#include "battle/gate/gate.h"
#include "battle/scene.h"
#include "case_folder.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "uieasy/function_enter_easy.h"
#include "utils/langtool.h"
#include "utils_storage/user_data.h"
#include "views/battle/battle_view_fixture.h"

namespace {

using battleview::BattleView;
using battleview::Settings;

constexpr int64_t kStory = 10101;
constexpr int64_t kArena = 10086;

class SettingsTest : public test::BattleViewFixture {
public:
    void SetUp() override {
        BattleViewFixture::SetUp();
        // The stored choices go to a folder of the case's own: cases run side by side.
        engine::FileUtils::instance().setWritablePath(test::caseFolder("views").string() + "/");
        model_ = linkModel();
        // Both choices start out unset, so a case sees a stored value only if it writes one.
        userdata::setLocalData("BATTLE_SETTINGS1", Value());
        userdata::setLocalData("BATTLE_SETTINGS2", Value());
    }
    void TearDown() override {
        userdata::setLocalData("BATTLE_SETTINGS1", Value());
        userdata::setLocalData("BATTLE_SETTINGS2", Value());
        BattleViewFixture::TearDown();
        model_.reset();
    }

    // Feeds the level in as a server sync and checks that the unlock state took it. The ASSERT
    // leaves only this helper, not the calling case.
    void setLevel(int64_t level) {
        syncModelFromServer(
            makeMap(
                {{"autoStore",
                  makeMap({{int64_t{0}, makeMap({{"playerId", 1500042}, {"level", level}})}})}}),
            false);
        ASSERT_EQ(uieasy::unlockState().level, level);
    }
    // The cast to a reference throws if the module is of another type, so a wrong module ends the
    // case at once.
    Settings& settings(BattleView& view) {
        return dynamic_cast<Settings&>(*view.module("settings"));
    }
    // The texts of the toasts now on the message layer.
    std::vector<std::string> tips() {
        std::vector<std::string> out;
        // A toast is a child with a "panel_tip" that holds a text "lab_tip"; other children of the
        // layer are passed over.
        for (const Ref<engine::Node>& n : ui_->messageLayer().getChildren())
            if (engine::Node* panel = n->getChildByName("panel_tip"))
                if (auto* text = dynamic_cast<engine::Text*>(panel->getChildByName("lab_tip")))
                    out.push_back(text->getString());
        return out;
    }
    void clearTips() {
        // Works on a copy of the child list, because removeFromParent changes the list itself.
        std::vector<Ref<engine::Node>> all = ui_->messageLayer().getChildren();
        for (const Ref<engine::Node>& n : all)
            if (n->getChildByName("panel_tip")) n->removeFromParent();
    }
    // Builds the argument of setOperatorBtns. Each list says whether the button is shown, whether
    // it may be switched, and the mode's own value: buttons(true, true, false, true, true, 1)
    // shows both as switchable, with auto off and speed step 1.
    static Value buttons(bool autoShown, bool autoSwitch, bool autoOn, bool speedShown,
                         bool speedChange, int64_t speedStep) {
        return makeMap({{"canAutoSkill", makeList({autoShown, autoSwitch, autoOn})},
                        {"canSpeed", makeList({speedShown, speedChange, speedStep})}});
    }
    double timeScale() { return engine::Director::instance().getTimeScale(); }

    std::shared_ptr<GameModel> model_;
};

TEST_F(SettingsTest, EachSpeedStepSetsItsConfiguredTimeScale) {
    const double scales[] = {1.2, 1.5, 2, 3.5};
    // Steps count from 1 and the array from 0: step 3 expects scales[2], which is 2.
    for (int64_t step = 1; step <= 4; ++step)
        EXPECT_DOUBLE_EQ(Settings::speedScale(step), scales[step - 1]) << step;
    // A step without a configured scale runs at normal speed.
    EXPECT_DOUBLE_EQ(Settings::speedScale(9), 1);
}

TEST_F(SettingsTest, APveBattleStartsAtTheHighestUnlockedStepAndWrapsWithTheNextTip) {
    setLevel(10);  // function 7 (step 2) is open, 8 and 11 are not
    // Above the highest step open at level 10, so the battle starts at 2 and not at 3.
    userdata::setLocalData("BATTLE_SETTINGS2", Value(3));
    BattleView& view = open(onStage(kStory));
    Settings& s = settings(view);
    s.setOperatorBtns(buttons(true, true, false, true, true, 1));
    EXPECT_EQ(s.highestStep(), 2);
    EXPECT_EQ(view.battleSpeedIdx, 2);
    EXPECT_DOUBLE_EQ(timeScale(), 1.5);
    // Removes toasts left from opening the battle, so that only those of the tap are compared.
    clearTips();
    // Step 2 is the highest open one, so the tap wraps to 1, stores it, and tells how the next
    // step is unlocked.
    s.onSpeedTap();
    EXPECT_EQ(view.battleSpeedIdx, 1);
    EXPECT_DOUBLE_EQ(timeScale(), 1.2);
    EXPECT_EQ(userdata::getLocalData("BATTLE_SETTINGS2"), Value(1));
    EXPECT_EQ(tips(), std::vector<std::string>{langtool::getStr(Value("battle_check_speed_tip3"))});
}

TEST_F(SettingsTest, AnArenaStartsAtAStoredFourAndWrapsWithoutATipAndCannotSwitchAuto) {
    // No level is synced in this case, and the arena still takes the stored step 4.
    userdata::setLocalData("BATTLE_SETTINGS2", Value(4));
    userdata::setLocalData("BATTLE_SETTINGS1", Value(false));
    BattleView& view = open(onStage(kArena));
    Settings& s = settings(view);
    s.setOperatorBtns(buttons(true, false, true, true, true, 1));
    EXPECT_EQ(view.battleSpeedIdx, 4);
    EXPECT_DOUBLE_EQ(timeScale(), 3.5);
    EXPECT_TRUE(view.isAutoSkill);  // the stored choice counts only where it can be switched
    clearTips();
    s.onSpeedTap();
    EXPECT_EQ(view.battleSpeedIdx, 1);
    EXPECT_TRUE(tips().empty());
    // Switching is not allowed here, so the tap leaves auto on and shows a tip.
    s.onAutoTap();
    EXPECT_TRUE(view.isAutoSkill);
    EXPECT_EQ(tips(), std::vector<std::string>{langtool::getStr(Value("ui_zidong"))});
}

TEST_F(SettingsTest, StoredChoicesAreReadOnlyInTheirKindAndClamped) {
    setLevel(10);
    // With steps 1 and 2 open, numbers are clamped to that range: -3 gives 1 and 9 gives 2. A
    // fraction loses its decimals, 2.7 to 2, and the text "2" is not parsed but counts as no
    // choice.
    struct Case {
        const char* name;
        Value stored;
        int64_t start;
    };
    for (const Case& c :
         {Case{"zero", Value(0), 1}, Case{"below", Value(-3), 1}, Case{"a text", Value("2"), 1},
          Case{"a fraction", Value(2.7), 2}, Case{"above", Value(9), 2}}) {
        SCOPED_TRACE(c.name);
        userdata::setLocalData("BATTLE_SETTINGS2", c.stored);
        BattleView& view = open(onStage(kStory));
        settings(view).setOperatorBtns(buttons(true, true, false, true, true, 1));
        EXPECT_EQ(view.battleSpeedIdx, c.start);
        // Each row closes its view and opens a new one, so no step carries over from the row
        // before.
        view.onClose();
    }
}

TEST_F(SettingsTest, ARecordedBattleBeforeTheUnlockSwitchesAutoFromTheModesDefault) {
    setLevel(10);  // function 6 waits for a stage
    userdata::setLocalData("BATTLE_SETTINGS1", Value(true));
    Value data = onStage(kStory);
    data.set("isBattleRecord", true);
    BattleView& view = open(data);
    Settings& s = settings(view);
    s.setOperatorBtns(buttons(true, true, false, true, true, 1));
    // The stored true is passed over while auto is still locked; the mode's default, off, counts.
    EXPECT_FALSE(view.isAutoSkill);
    s.onAutoTap();
    EXPECT_TRUE(view.isAutoSkill);
    EXPECT_EQ(userdata::getLocalData("BATTLE_SETTINGS1"), Value(true));
    // The tap reaches the engine's fight mode as well as the view's flag.
    EXPECT_TRUE(view.getSceneModel()->gate->fightModes.autoFight);
    // Not recorded, the same battle shows the unlock tip instead.
    BattleView& plain = open(onStage(kStory));
    // BATTLE_SETTINGS1 still holds true from the first half, yet auto stays off here.
    Settings& p = settings(plain);
    p.setOperatorBtns(buttons(true, true, false, true, true, 1));
    clearTips();
    p.onAutoTap();
    EXPECT_FALSE(plain.isAutoSkill);
    EXPECT_EQ(tips(), std::vector<std::string>{langtool::getStr(Value("battle_check_auto_tip"))});
}

TEST_F(SettingsTest, MissingArgumentsHideTheirButtonAndAFixedSpeedTellsSo) {
    BattleView& view = open(onStage(kArena));
    Settings& s = settings(view);
    // canAutoSkill is missing and canSpeed is a text instead of a list; both hide their button.
    s.setOperatorBtns(makeMap({{"canSpeed", "fast"}}));
    EXPECT_FALSE(view.uiNode("panel_auto")->isVisible());
    EXPECT_FALSE(view.uiNode("panel_speed")->isVisible());
    // Shown but not switchable: the battle keeps the step it was given, 2, and a tap only shows a
    // tip.
    s.setOperatorBtns(buttons(false, false, false, true, false, 2));
    EXPECT_TRUE(view.uiNode("panel_speed")->isVisible());
    EXPECT_EQ(view.battleSpeedIdx, 2);
    clearTips();
    s.onSpeedTap();
    EXPECT_EQ(view.battleSpeedIdx, 2);
    EXPECT_EQ(tips(), std::vector<std::string>{langtool::getStr(Value("battle_check_speed_tip5"))});
}

}  // namespace
