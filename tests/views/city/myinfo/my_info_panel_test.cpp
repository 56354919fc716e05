// The profile on the real view stack: its values and their edge cases (no duels, the level cap,
// no guild, no rank), the defence team without a hero the player lost and an empty one, the
// review mode, the refresh when the hero selection closes, the screens its buttons open and
// the log-out that reloads into a login screen that waits.

#include "views/city/myinfo/my_info_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "def/app_def.h"
#include "engine/label.h"
#include "engine/ui/loading_bar.h"
#include "settings/gvars.h"
#include "stub_views.h"
#include "views/city/myinfo/myinfo_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::string_view kProfile = "city.myinfo.my_info";

// Gives the player heroes 1, 4 and 7 with combat powers 100, 250 and 40. The values differ so that
// a team's total shows which heroes were counted: 350 can only be 1 and 4.
class MyInfoTest : public test::MyInfoFixture {
protected:
    void SetUp() override {
        MyInfoFixture::SetUp();
        // Heroes are keyed by their id as text. They go in after the base SetUp and before a case
        // opens the panel, which shows their number and power.
        merge(makeMap({{"autoStore", makeMap({{"2", makeMap({{"1", test::heroArray(1, 100)},
                                                             {"4", test::heroArray(4, 250)},
                                                             {"7", test::heroArray(7, 40)}})}})}}));
    }
    void TearDown() override {
        // Both flags are globals that outlive a case, and reloadAfterLogout is still true when the
        // log-out case ends. Without the reset the next case would start in review mode or with a
        // pending log-out.
        app::IS_SHEN_HE = false;
        GVARS.reloadAfterLogout = false;
        MyInfoFixture::TearDown();
    }
    MyInfoPanel* open() { return openOver<MyInfoPanel>(kProfile); }
    // The slot nodes are numbered from 1 and stay in place when empty, so a slot counts as filled
    // only if something was added under it.
    int filledSlots(MyInfoPanel& p) {
        int n = 0;
        for (int k = 1; k <= MyInfoPanel::kTeamSlots; ++k)
            if (!at(p, "node_hero_" + std::to_string(k))->getChildren().empty()) ++n;
        return n;
    }
};

// The leading blanks in the expected texts belong to the labels and must match exactly. The case
// sets no duel, guild or team data, so each of those lines has to show its fallback.
TEST_F(MyInfoTest, ShowsTheCardWithoutDuelsGuildOrRank) {
    MyInfoPanel* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(textAt(*p, "lab_level"), " 30");
    EXPECT_EQ(textAt(*p, "lab_account_id"), "   10086");
    EXPECT_EQ(textAt(*p, "lab_player_id"), "   500012");
    EXPECT_EQ(textAt(*p, "lab_hero_num"), " 3");
    EXPECT_EQ(textAt(*p, "lab_guild"), langtool::getStr("not_joined_guild"));
    EXPECT_EQ(textAt(*p, "lab_rank"), langtool::getStr("no_ranking"));
    EXPECT_EQ(textAt(*p, "lab_power"), " 4321");
    EXPECT_EQ(textAt(*p, "lab_duel_num"), " 0");
    EXPECT_EQ(textAt(*p, "lab_duel_rate"), " 0.00%");
    // An empty friend team: five empty slots and a power of 0.
    EXPECT_EQ(filledSlots(*p), 0);
    EXPECT_EQ(textAt(*p, "lab_team_power"), " 0");
    EXPECT_TRUE(at(*p, "panel_box.btn_dhm")->isVisible());
}

TEST_F(MyInfoTest, TheLevelCapShowsTheNeededValueOnBothSidesAndAFullBar) {
    setPlayer({{"level", 90}, {"exp", 999999}, {"pvpRank", 12}});
    setRecord(ModulesRecord::statModule, makeMap({{"45", 3}, {"46", 2}, {"51", 1}, {"52", 1}}));
    MyInfoPanel* p = open();
    ASSERT_NE(p, nullptr);
    // The need is read from the game's own table, so a change to the level data does not break the
    // case. The stored exp of 999999 must not appear in the line.
    const Value need = tsv::common("levelup_exp").get(90).get("player_exp");
    EXPECT_EQ(textAt(*p, "lab_exp"), need.describe() + "/" + need.describe());
    EXPECT_EQ(at<engine::LoadingBar>(*p, "panel_box.bar_exp")->getPercent(), 100);
    EXPECT_EQ(textAt(*p, "lab_rank"), " 12");
    EXPECT_EQ(textAt(*p, "lab_duel_num"), " 4");
    // Keys 45 and 51 give 3 + 1 = 4 duels, keys 46 and 52 give 2 + 1 = 3, and 3 of 4 is 75 percent
    // with two decimals.
    EXPECT_EQ(textAt(*p, "lab_duel_rate"), " 75.00%");
}

TEST_F(MyInfoTest, TheDefenceTeamSkipsAHeroNoLongerOwned) {
    // Hero 99 is in the saved team but not among the player's heroes.
    setRecord(ModulesRecord::teamModule,
              makeMap({{"3", makeMap({{"heros", makeList({1, 99, 4})}})}}));
    MyInfoPanel* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(at(*p, "node_hero_1")->getChildren().empty());
    EXPECT_FALSE(at(*p, "node_hero_2")->getChildren().empty());
    // The team closes up: hero 4 moves into the second slot and the gap appears at the end, not
    // where 99 stood. The power is 100 + 250.
    EXPECT_TRUE(at(*p, "node_hero_3")->getChildren().empty());
    EXPECT_EQ(textAt(*p, "lab_team_power"), " 350");

    // Closing the hero selection it opened refreshes the team at once.
    setRecord(ModulesRecord::teamModule, makeMap({{"3", makeMap({{"heros", makeList({7})}})}}));
    // The new team is already in the record when the message goes out, because the refresh reads
    // it from there. The count of 1 afterwards proves that the two earlier heroes were removed and
    // not just drawn over.
    message::postMessage("select_heros_view_close");
    EXPECT_EQ(filledSlots(*p), 1);
    EXPECT_EQ(textAt(*p, "lab_team_power"), " 40");
}

TEST_F(MyInfoTest, ReviewModeHidesTheGiftCodeButton) {
    // Set before opening, so the panel is built in review mode.
    app::IS_SHEN_HE = true;
    MyInfoPanel* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(at(*p, "panel_box.btn_dhm")->isVisible());
}

TEST_F(MyInfoTest, ButtonsOpenTheirScreens) {
    test::StubViews stubs({"city.myinfo.choose_head_settings", "city.myinfo.notification_set",
                           "city.myinfo.yijianfankui", "common.select_heros.select_heros"});
    MyInfoPanel* p = open();
    ASSERT_NE(p, nullptr);
    struct Case {
        const char* button;
        std::string view;
        std::vector<Value> args;
    };
    const std::vector<Case> cases = {
        {"panel_box.btn_title", "city.myinfo.choose_head_settings", {Value(3)}},
        {"panel_box.btn_ts", "city.myinfo.notification_set", {}},
        {"panel_box.btn_feekback", "city.myinfo.yijianfankui", {}},
        {"panel_box.panel_team.btn_gh", "common.select_heros.select_heros", {Value(10085)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const size_t before = stubs.opened().size();
        tapAt(*p, c.button);
        // Has to stop the case on failure, since back() on an empty list would be undefined.
        ASSERT_EQ(stubs.opened().size(), before + 1);
        EXPECT_EQ(stubs.opened().back().name, c.view);
        EXPECT_EQ(stubs.opened().back().args, c.args);
        // Clears the opened screen and the profile under it, which leaves p dangling. The profile
        // is opened again for the next button, over the same city.
        ui_->closeAllStackUI();
        advance(0.5);
        p = open();
        ASSERT_NE(p, nullptr);
    }
    // This button opens no screen and answers with a toast alone.
    tapAt(*p, "panel_box.btn_wjss");
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr("wjss")));
}

TEST_F(MyInfoTest, HeadAndTitleMessagesRedrawTheHeadAndTheNameLine) {
    MyInfoPanel* p = open();
    ASSERT_NE(p, nullptr);
    setPlayer({{"name", "Bea"}});
    // The name was changed in the store first; the message is what makes the open panel draw it
    // again.
    message::postMessage("my_title_change");
    // Looked up after the message and not before, so the check reads the line that is on show
    // after the redraw.
    auto* name = dynamic_cast<engine::Label*>(
        at(*p, "panel_box.node_name")->getChildren().at(0)->getChildByName("lab_name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "Bea");
}

TEST_F(MyInfoTest, LogOutReloadsIntoALoginScreenThatWaits) {
    MyInfoPanel* p = open();
    ASSERT_NE(p, nullptr);
    p->logout();
    // The reload is not expected inside logout() itself, so the case lets a little time pass
    // before it counts.
    advance(0.2);
    EXPECT_EQ(reloads_, 1);
    EXPECT_TRUE(GVARS.reloadAfterLogout);
}

}  // namespace
