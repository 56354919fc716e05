// The guild boss and coin trial battles on the real view stack against the loopback test server
// (tests/fixtures/testserver/battle_end/trial_results.json): the recorded battle plays over the
// city to its end, its result request is answered, its own result panel shows what the battle
// dealt and earned, and taps through the touch dispatcher open the statistics overlay over the
// panel and take the player back to the city.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "battle/battle_data_check.h"
#include "battle/scene.h"
#include "battle/spine_events/spine_event_cache.h"
#include "engine/touch_injection.h"
#include "engine/ui/text.h"
#include "frame_pump.h"
#include "uieasy/preload_easy.h"
#include "utils/easy/config.h"
#include "views/battle/end_panels/cbdk_end.h"
#include "views/battle/end_panels/guild_boss_end.h"
#include "views/battle/end_panels/posted_messages.h"
#include "views/battle/end_panels/pvp_end.h"
#include "views/battle/view.h"
#include "views/city/city_fixture.h"

namespace {

constexpr int kWatchdog = 60 * 600;

Value fixture(const std::string& path) {
    auto text = readWholeFile(std::string(GAME_FIXTURES_DIR) + "/" + path);
    EXPECT_TRUE(text) << path;
    if (!text) return Value();
    auto v = jsonDecode(*text);
    EXPECT_TRUE(v) << path;
    return v ? *v : Value();
}

class TrialEndRoad : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        battle::setSpineEventRoot(std::string(GAME_RES_DIR) + "/..");
        startServer(fixture("testserver/battle_end/trial_results.json").getPath({"ws", "actions"}));
        openCity();
    }
    void TearDown() override {
        ui_->closeAllStackUI();
        easy::resetDerivedLookups();
        battle::resetSpineEvents();
        CityFixture::TearDown();
    }
    battleview::BattleView* battleRoot() const {
        return dynamic_cast<battleview::BattleView*>(ui_->getUIRoot());
    }
    bool preloadingShown() const {
        return ui_->messageLayer().getChildByName("common.preloading") != nullptr;
    }
    // Plays the record from the city to its end, in frames of a quarter second, and waits for the
    // panel on top.
    template <class Panel>
    Panel* fight(const std::string& name) {
        auto read = battle::readBattleRecord(std::string(GAME_FIXTURES_DIR) + "/battle/" + name);
        EXPECT_TRUE(read.ok()) << read.error().message;
        if (!read.ok()) return nullptr;
        uieasy::BattleEntry entry;
        entry.battleData = *read;
        entry.budget = 250;
        entry.minSeconds = 0.1;
        EXPECT_TRUE(uieasy::enterBattle(std::move(entry)));
        EXPECT_TRUE(test::pumpUntil([&] { return battleRoot() != nullptr; }, kWatchdog));
        EXPECT_TRUE(
            test::pumpUntil([&] { return dynamic_cast<Panel*>(ui_->getStackTopView()) != nullptr; },
                            kWatchdog, 0.25));
        return dynamic_cast<Panel*>(ui_->getStackTopView());
    }
    static void tapAt(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        engine::touch::tap(engine::touch::centreOf(*node));
    }
    static std::string text(ViewBase& p, std::string_view path) {
        engine::Node* n = p.getResourceNode(path);
        if (auto* t = dynamic_cast<engine::Text*>(n)) return t->getString();
        if (auto* t = dynamic_cast<engine::TextBMFont*>(n)) return t->getString();
        return "?";
    }
    // Taps the statistics button, checks the overlay's row, closes it by the tap the row takes
    // and checks that the panel below is on top again.
    void statsRoundTrip(ViewBase& panel, std::string_view button, bool titled) {
        tapAt(panel.getResourceNode(button));
        test::pumpFrames(2);
        auto* stats = dynamic_cast<PVPEndPanel*>(ui_->getStackTopView());
        ASSERT_NE(stats, nullptr);
        EXPECT_EQ(stats->row().title, titled);
        EXPECT_FALSE(stats->row().closeByBack);
        test::pumpFrames(60);
        // Any tap beside its widgets closes it.
        engine::touch::tap({10, 10});
        test::pumpFrames(2);
        EXPECT_EQ(ui_->getStackTopView(), &panel);
        EXPECT_FALSE(preloadingShown());
        // The panel on top again takes taps once its new touch block has gone.
        test::pumpFrames(30);
    }
    void leave(ViewBase& panel, std::string_view button) {
        tapAt(panel.getResourceNode(button));
        test::pumpFrames(1);
        EXPECT_TRUE(preloadingShown());
        EXPECT_TRUE(test::pumpUntil(
            [&] { return !preloadingShown() && ui_->getUIRootName() == "city.view"; }, kWatchdog));
    }
};

TEST_F(TrialEndRoad, AGuildBossBattleEndsOnItsPanelWhoseButtonsTakeTheirWays) {
    test::PostedMessages posted;
    auto* panel = fight<GuildbossEndPanel>("guild_boss.json");
    ASSERT_NE(panel, nullptr);
    const std::vector<std::string> asked = received();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "guildInstance/end"), asked.end());
    ASSERT_TRUE(test::pumpUntil([&] { return panel->stepLog().size() == 10; }, 600));
    test::pumpFrames(30);
    const endpanel::GuildBossValues& v = panel->values();
    EXPECT_EQ(v.bossId, Value(1902));
    EXPECT_EQ(v.bossHp, 200000);
    EXPECT_EQ(v.scoreRate, 2);
    // The record's boss stands with part of its hit points (battle-sim plays the same battle).
    EXPECT_EQ(v.hpLeft, 177701);
    EXPECT_EQ(v.totalDamage, 22299);
    EXPECT_EQ(text(*panel, "panel_dmg.lab_dmg"), "22299");
    EXPECT_EQ(text(*panel, "node_guild_boss_hp.lab_percent"), "177701/200000");
    EXPECT_EQ(text(*panel, "panel_show.lab_jifen"), "44598");
    EXPECT_EQ(text(*panel, "panel_show.lab_shanghaibili"), "11.14%");
    EXPECT_FALSE(panel->getResourceNode("panel_dmg.img_monizhan")->isVisible());

    statsRoundTrip(*panel, "panel_show.node_back.btn_stats", true);
    EXPECT_TRUE(posted.lines.empty());
    leave(*panel, "panel_show.node_back.btn_back");
    EXPECT_EQ(posted.lines, (std::vector<std::string>{"onDungeonEnd 130101 false nil"}));
}

TEST_F(TrialEndRoad, ACoinTrialEndsOnItsPanelWithTheRepliedRewardsAndLeavesPostingNothing) {
    test::PostedMessages posted;
    auto* panel = fight<CbdkEndPanel>("coin_trial.json");
    ASSERT_NE(panel, nullptr);
    const std::vector<std::string> asked = received();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "instance/end"), asked.end());
    test::pumpFrames(30);
    EXPECT_EQ(text(*panel, "panel_box.lab_total_damage"), "6133");
    EXPECT_EQ(text(*panel, "panel_box.lab_base_reward"), "1200");
    // Five heroes of three stars at 0.01.
    EXPECT_EQ(text(*panel, "panel_box.lab_star_add"), "15%");
    EXPECT_EQ(text(*panel, "panel_box.fnt_total_reward"), "1380");

    statsRoundTrip(*panel, "panel_box.btn_hurt_preview", false);
    leave(*panel, "panel_box.btn_back");
    EXPECT_TRUE(posted.lines.empty());
}

}  // namespace
