// The level-up panel: the labels and feature preview, the close gate and the analytics event,
// the store-rating offer by channel and platform, and the city's check that opens it.

#include "views/common/lord_up_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/tsv.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "store_fixture.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "utils_storage/user_data.h"
#include "views/city/city_fixture.h"
#include "views/common/message_box.h"
#include "views/common/pingjia_box.h"

namespace {

using ::testing::ElementsAre;

// Tests the level-up panel on its own and through the city that opens it. The panel tests set the
// player's new level, build the panel with open, which hands it the previous level, and then read
// its labels or tap it shut once the clock has moved far enough. Closing can lead on to the rating
// prompt, whose answer is kept in local user data, so the tests that expect a prompt clear that
// key first. Outcomes are read from the message layer, the fake native bridge, the server's list
// of requests and the stubbed screens.
constexpr std::string_view kPanel = "common.my_level_up";

class LordUpPanelTest : public test::CityFixture {
protected:
    // Features {id, open level} with `levelPreview` 1.
    static void features(std::initializer_list<std::pair<int, int>> rows) {
        // The whole function_on table is replaced, not added to, so a case sees only the features
        // it lists and nothing left by the case before.
        Value table = makeTable();
        for (const auto& [id, level] : rows)
            table.set(Value(int64_t{id}),
                      makeMap({{"isOpen", 1},
                               {"openLevel", level},
                               {"levelPreview", 1},
                               {"functionName", "name_" + std::to_string(id)},
                               {"functionDesc", "desc"},
                               {"functionIcon", "function_icon_" + std::to_string(id)}}));
        tsv::store().get("common").set("function_on", table);
    }
    // The previous level is a Value so that a test can pass something that is no number. Returns
    // null when the view made is not a LordUpPanel.
    LordUpPanel* open(Value previous) {
        Ref<ViewBase> view = ui_->createView(kPanel, &ui_->messageLayer());
        panel_ = Ref<LordUpPanel>(dynamic_cast<LordUpPanel*>(view.get()));
        if (!panel_) return nullptr;
        panel_->addToRootLayer(GameUI::kMessageLayerName);
        panel_->init({previous});
        return panel_.get();
    }
    std::string label(std::string_view path) const {
        engine::Node* found = panel_->getResourceNode(path);
        // A path that getResourceNode does not find is tried again as a member path below the
        // panel's root node; if that fails too, the result is "?".
        if (engine::Node* res = panel_->getResourceNode(); !found && res)
            found = widgettool::member(*res, path);
        auto* t = dynamic_cast<engine::Text*>(found);
        return t ? t->getString() : "?";
    }
    std::vector<std::string> slots() const {
        std::vector<std::string> out;
        for (int i = 1; i <= 2; ++i) {
            const std::string base = "node_bg.node_open_func_" + std::to_string(i);
            out.push_back(label(base + ".lab_name") + " " + label(base + ".lab_open_or_wait"));
        }
        return out;
    }
    bool shown() const {
        // Looks in the layer rather than at panel_, because panel_ goes on holding a panel that
        // has closed.
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (dynamic_cast<LordUpPanel*>(child.get())) return true;
        return false;
    }
    PingJiaBox* prompt() const {
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* b = dynamic_cast<PingJiaBox*>(child.get())) return b;
        return nullptr;
    }
    Ref<LordUpPanel> panel_;
};

TEST_F(LordUpPanelTest, ThePreviewTakesTheGainedLevelsDownwardThenTheComingOnes) {
    struct Case {
        const char* name;
        int from, to;
        std::initializer_list<std::pair<int, int>> rows;
        std::vector<std::string> slots;
    };
    // Each pair is {id, open level}. From 5 to 8, levels 6 and 7 come out as 7 then 6, but 7 and 8
    // as 7 then 8: the feature of the level just reached stands after the one passed on the way. A
    // level still ahead, 12 for a player at 10, reads "Level 12".
    const Case cases[] = {
        {"9 to 10", 9, 10, {{1, 10}, {2, 12}}, {"name_1 Unlocked", "name_2 Level 12"}},
        {"5 to 8, 6 and 7", 5, 8, {{1, 6}, {2, 7}}, {"name_2 Unlocked", "name_1 Unlocked"}},
        {"5 to 8, 7 and 8", 5, 8, {{1, 7}, {2, 8}}, {"name_1 Unlocked", "name_2 Unlocked"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        features(c.rows);
        setPlayer({{"level", c.to}});
        ASSERT_TRUE(open(Value(c.from)));
        EXPECT_EQ(slots(), c.slots);
        EXPECT_EQ(label("lab_lord_level_befor"), std::to_string(c.from));
        EXPECT_EQ(label("lab_card_level_after"), std::to_string(c.to));
        panel_->removeFromParent();
    }
}

TEST_F(LordUpPanelTest, StaminaBeforeSubtractsTheGainedLevelsAndStopsAtZero) {
    Value rows = tsv::common("levelup_stamina");
    rows.get(Value(int64_t{11})).set("pve_stamina_regen", 30);
    rows.get(Value(int64_t{12})).set("pve_stamina_regen", 30);
    struct Case {
        int stamina;
        Value from;
        const char* before;
        const char* capBefore;
    };
    // Going from 10 to 12 gains 30 for each of the levels 11 and 12. With 100 stamina now, the
    // panel shows 100 - 60 = 40 before; with 10 it would be -50 and shows 0. A previous level of
    // "x" makes both the stamina and the cap before read 0.
    for (const Case& c : {Case{10, Value(10), "0", "70"}, Case{100, Value(10), "40", "70"},
                          Case{10, Value("x"), "0", "0"}}) {
        SCOPED_TRACE(c.stamina);
        setPlayer({{"level", 12}, {"pveStamina", c.stamina}});
        ASSERT_TRUE(open(c.from));
        EXPECT_EQ(label("lab_cur_stamina_befor"), c.before);
        EXPECT_EQ(label("lab_cur_stamina_after"), std::to_string(c.stamina));
        EXPECT_EQ(label("lab_stamina_max_befor"), c.capBefore);
        EXPECT_EQ(label("lab_stamina_max_after"), "72");
        panel_->removeFromParent();
    }
}

TEST_F(LordUpPanelTest, ATapClosesOnlyAfterTheGateAndTheEventGoesOutAfterATenth) {
    app::CHANNEL = "ulv";
    app::PLATFORM = app::Platform::Android;
    app::IS_3_CHANNEL = true;
    auto bridge = std::make_unique<engine::FakeNativeBridge>("android");
    // Taken before the move below, since bridge is null afterwards; the pointer holds as long as
    // the installed bridge does.
    engine::FakeNativeBridge* calls = bridge.get();
    engine::setNativeBridge(std::move(bridge));
    auto levelUps = [&] {
        int n = 0;
        for (const engine::NativeCall& c : calls->calls())
            if (c.funcName == "eventTracking" && c.json.find("\"levelUp\"") != std::string::npos)
                ++n;
        return n;
    };
    setPlayer({{"level", 31}});
    ASSERT_TRUE(open(Value(30)));
    advance(0.06);
    EXPECT_EQ(levelUps(), 0);
    advance(0.08);
    EXPECT_EQ(levelUps(), 1);
    // The clock is at 0.14 s, with the event out but the gate still shut, so this tap does
    // nothing; the same tap at 0.44 s closes the panel.
    engine::touch::tap({30, 30});
    EXPECT_TRUE(shown());
    advance(0.3);
    engine::touch::tap({30, 30});
    EXPECT_FALSE(shown());
}

TEST_F(LordUpPanelTest, TheRatingPromptIsOfferedOnTwoChannelsOnceAndAnswersAreKept) {
    struct Case {
        const char* channel;
        app::Platform platform;
        bool offered;
    };
    // Channel and platform count together: strelo passes on Android but not on IPhone, and
    // test_channel on Windows but not on Android. The argument matters as well: 4 is refused even
    // where 30 is offered.
    const Case cases[] = {
        {"strelo", app::Platform::Android, true},
        {"test_channel", app::Platform::Windows, true},
        {"strelo", app::Platform::IPhone, false},
        {"ulv", app::Platform::Android, false},
        {"test_channel", app::Platform::Android, false},
    };
    tsv::common("config").set("EVALUATION_REWARD_OPEN", makeMap({{"val", 1}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.channel) + (c.offered ? " offered" : " not offered"));
        app::CHANNEL = c.channel;
        app::PLATFORM = c.platform;
        EXPECT_EQ(LordUpPanel::ratingOffered(30), c.offered);
        EXPECT_FALSE(LordUpPanel::ratingOffered(4));
    }
    setRecord(ModulesRecord::flagModule, makeMap({{"evaluationReward", 1}}));
    EXPECT_FALSE(LordUpPanel::ratingOffered(30));
}

TEST_F(LordUpPanelTest, ClosingOffersThePromptOnceAConfirmOpensTheStoreAndShowsTheReward) {
    test::StubViews stubs({"common.awards_display"});
    tsv::common("config").set("EVALUATION_REWARD_OPEN", makeMap({{"val", 1}}));
    app::CHANNEL = "strelo";
    app::PLATFORM = app::Platform::Android;
    app::IS_3_CHANNEL = true;
    auto bridge = std::make_unique<engine::FakeNativeBridge>("android");
    engine::FakeNativeBridge* calls = bridge.get();
    engine::setNativeBridge(std::move(bridge));
    startServer(makeMap(
        {{"channel/getEvaluationReward",
          makeMap({{"code", 0}, {"data", makeMap({{"reward", makeMap({{"10002", 100}})}})}})}}));
    openCity();
    const std::string key = userdata::keyWith(userdata::KEY.GAME_EVALUATION_POPUP, 500012);
    // Storing an empty Value clears any answer kept under this key, since a kept answer would hold
    // back the prompt.
    userdata::setLocalData(key, Value());
    auto openAndClose = [&] {
        ASSERT_TRUE(open(Value(29)));
        advance(0.5);
        engine::touch::tap({30, 30});
        advance(0.1);
    };
    openAndClose();
    PingJiaBox* box = prompt();
    ASSERT_TRUE(box);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(box->rewardPanel()->isVisible());
    engine::touch::tap(engine::touch::centreOf(*box->btnConfirm()));
    // Confirming sends a request, and the reward shown comes from its reply, so the exchange has
    // to finish before the checks.
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_EQ(userdata::getLocalData(key).describe(), "1");
    int urls = 0;
    for (const engine::NativeCall& c : calls->calls())
        if (c.funcName == "openURL") ++urls;
    EXPECT_EQ(urls, 1);
    EXPECT_THAT(received(), ElementsAre("channel/getEvaluationReward"));
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].args[0].getInt(Value(int64_t{10002})), 100);

    // Answered: the next level-up offers nothing.
    openAndClose();
    EXPECT_FALSE(prompt());
}

TEST_F(LordUpPanelTest, ADeclineIsKeptAndSendsNothing) {
    tsv::common("config").set("EVALUATION_REWARD_OPEN", makeMap({{"val", 1}}));
    app::CHANNEL = "test_channel";
    app::PLATFORM = app::Platform::Windows;
    startServer();
    const std::string key = userdata::keyWith(userdata::KEY.GAME_EVALUATION_POPUP, 500012);
    userdata::setLocalData(key, Value());
    ASSERT_TRUE(open(Value(29)));
    advance(0.5);
    engine::touch::tap({30, 30});
    advance(0.1);
    PingJiaBox* box = prompt();
    ASSERT_TRUE(box);
    // Cancel brings up a MessageBox, and the test goes on through its confirm button before it
    // expects the prompt to be gone.
    engine::touch::tap(engine::touch::centreOf(*box->btnCancel()));
    advance(0.1);
    MessageBox* ask = nullptr;
    for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
        if (auto* b = dynamic_cast<MessageBox*>(child.get())) ask = b;
    ASSERT_TRUE(ask);
    engine::touch::tap(engine::touch::centreOf(*ask->btnConfirm()));
    advance(0.1);
    EXPECT_FALSE(prompt());
    // A decline stores the same 1 as a confirm, so either answer counts as given.
    EXPECT_EQ(userdata::getLocalData(key).describe(), "1");
    // Lets anything sent reach the server first; without this an empty list would prove little.
    settle();
    EXPECT_TRUE(received().empty());
}

TEST_F(LordUpPanelTest, TheCityOpensThePanelWhenTheLevelIsAboveTheOneItSawLast) {
    const std::string key = userdata::keyWith(userdata::KEY.CITY_LAST_LEVEL, 500012);
    struct Case {
        const char* name;
        Value seen;
        bool stacked;
        bool opened;
    };
    // The player is at level 30 here. With nothing stored the city has no level to compare and
    // just keeps 30 for the next look; with 29 stored it opens the panel; with 30 there is no
    // gain.
    const Case cases[] = {
        {"first look", Value(), false, false},
        {"level 29 seen", Value(29), false, true},
        {"level 30 seen", Value(30), false, false},
        // The panel opens over a stacked screen as well.
        {"a screen stacked", Value(29), true, true},
    };
    startServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        userdata::setLocalData(key, c.seen);
        test::StubViews stubs({"test.stacked"});
        openCity();
        if (c.stacked) ui_->stackUI("test.stacked");
        advance(0.6);
        EXPECT_EQ(shown(), c.opened);
        if (c.opened) {
            auto* panel =
                dynamic_cast<LordUpPanel*>(ui_->messageLayer().getChildren().back().get());
            ASSERT_TRUE(panel);
            EXPECT_EQ(panel->previousLevel(), 29);
        }
        if (!c.stacked) {
            EXPECT_EQ(userdata::getLocalData(key).describe(), "30");
        }
        // The cases share one fixture, so the screens, the panel and the city are taken down here;
        // a panel left in the layer would make shown true for the next case.
        clearScreens();
        ui_->switchUI("test.plain");
        city_.reset();
    }
}

}  // namespace
