// The donation panel and the worship dialog on the real view stack, with the server link against
// the loopback test server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "developer_build.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "settings/build_settings.h"
#include "stub_views.h"
#include "uieasy/item_easy_widgets.h"
#include "utils/langtool.h"
#include "views/city/guild/guild_donate_panel.h"
#include "views/city/guild/guild_panels_fixture.h"
#include "views/city/guild/guild_worship_panel.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the two guild routines from the call behind a button to the request, the reply and what
// the screen shows afterwards. The fixture joins the player to a guild and counts the
// guild_info_refresh messages, so a test can tell an accepted action from a refused one by three
// signs: the request in sent(), the tip in toasts() and the count in refreshed_. The replies are
// fixed in startServer() before a panel acts, and settle() has to run before any of these signs
// are read.
constexpr std::string_view kDonate = "city.guild.guild_donate";
constexpr std::string_view kWorship = "city.guild.guild_worship";

// A reply that counts one use of the daily counter.
Value used(int64_t timesId) {
    // Puts 1 under the counter's id in the store, for example 3/40/10064/1. Merged with the reply,
    // this is what lowers the number of donations left on the panel.
    return test::okReply(makeMap(
        {{"autoStore", makeMap({{"3", makeMap({{"40", makeMap({{std::to_string(timesId),
                                                                makeMap({{"1", 1}})}})}})}})}}));
}

class GuildRoutines : public test::GuildPanelsFixture {
protected:
    void SetUp() override {
        GuildPanelsFixture::SetUp();
        merge(test::guildMembership());
        // The lambda captures nothing; the message system hands the registered target back as
        // self, through which the counter is reached.
        message::regMessage("guild_info_refresh", this,
                            [](GuildRoutines& self, std::string_view, Args) { ++self.refreshed_; });
    }
    GuildDonatePanel& openDonate() {
        ui_->stackUI(kDonate);
        advance(0.5);
        auto* panel = dynamic_cast<GuildDonatePanel*>(ui_->getStackViewByName(kDonate));
        EXPECT_TRUE(panel);
        return *panel;
    }
    // The dialog takes the id of the player to worship and then that member's level, which it
    // compares with the player's own.
    GuildWorshipPanel& openWorship(int64_t memberLevel) {
        ui_->stackUI(kWorship, {Value(500013), Value(memberLevel)});
        advance(0.5);
        auto* panel = dynamic_cast<GuildWorshipPanel*>(ui_->getStackViewByName(kWorship));
        EXPECT_TRUE(panel);
        return *panel;
    }
    std::string count(GuildDonatePanel& panel) {
        auto* t = at<engine::Text>(panel, "panel_box.lab_count");
        return t ? t->getString() : "<none>";
    }

    int refreshed_ = 0;
};

TEST_F(GuildRoutines, TheLastDonationOfTheDayGoesThroughAndTheNextIsRefused) {
    setPlayer({{"silver", 20000}});
    startServer(makeMap({{"guild/donate", used(10064)}}));
    GuildDonatePanel& panel = openDonate();
    const std::string lead = langtool::getUIStr("sm_lls_last_num");
    // The text is donations left over the daily limit: 1/1 before the donation, 0/1 once the
    // reply's counter is merged.
    EXPECT_EQ(count(panel), lead + " 1/1");
    panel.donate(1);
    ASSERT_TRUE(settle());
    EXPECT_THAT(sent("guild/donate"), ElementsAre(jsonEncode(makeMap({{"donateType", 1}}))));
    EXPECT_THAT(toasts(), ElementsAre(langtool::formatStr(Value("ui_guild_donate_suss"), 15, 10)));
    EXPECT_EQ(refreshed_, 1);
    EXPECT_EQ(count(panel), lead + " 0/1");

    // Drops the success tip, so that the check below sees the refusal alone.
    ui_->messageLayer().removeAllChildren();
    panel.donate(2);
    ASSERT_TRUE(settle());
    // sent() goes on collecting through the test: a size of still 1 shows that the second donation
    // was stopped before a request was made.
    EXPECT_EQ(sent("guild/donate").size(), 1u);
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr("ui_guild_donate_not_num")));
}

TEST_F(GuildRoutines, TheGoldTierWaitsForItsFeatureAndTheSilverTiersDoNot) {
    // Feature 102 opens at level 10.
    setPlayer({{"level", 5}, {"silver", 20000}});
    startServer(makeMap({{"guild/donate", test::okReply()}}));
    GuildDonatePanel& panel = openDonate();
    // At level 5 the third tier is below its opening level of 10, so no request goes out although
    // a reply is ready.
    panel.donate(3);
    ASSERT_TRUE(settle());
    EXPECT_THAT(sent("guild/donate"), IsEmpty());
    panel.donate(1);
    ASSERT_TRUE(settle());
    EXPECT_THAT(sent("guild/donate"), ElementsAre(jsonEncode(makeMap({{"donateType", 1}}))));
}

TEST_F(GuildRoutines, TheTestRowShowsOnlyWithTheAidsAndSendsOneDonationAfterTheOther) {
    SKIP_WITHOUT_DEVELOPER_BUILD();
    startServer(makeMap({{"guild/donate", test::okReply()}}));
    {
        GuildDonatePanel& panel = openDonate();
        EXPECT_FALSE(at(panel, "panel_box.panel_test")->isVisible());
        // The first panel goes before the flags change; the row is then checked on a panel that
        // was opened with the aids on.
        clearScreens();
    }
    // Both flags are global to the process, so the old values are kept here and put back at the
    // end for the tests that follow.
    const int oldDebug = DEBUG();
    const bool oldEditor = gBuildSettings.EDITOR_ENABLE;
    setDEBUG(2);
    gBuildSettings.EDITOR_ENABLE = true;
    GuildDonatePanel& panel = openDonate();
    EXPECT_TRUE(at(panel, "panel_box.panel_test")->isVisible());
    // The button reads the number of donations from this field, so 3 typed here becomes three
    // requests.
    at<engine::TextField>(panel, "panel_box.panel_test.img_times_bg.input_times")->setString("3");
    tapNode(*at(panel, "panel_box.panel_test.btn_test"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent("guild/donate").size(), 3u);
    // One request at a time: the next goes out with the previous reply.
    panel.donateRepeatedly(2);
    // Two donations were asked for, yet one request is waiting: the second is held back until the
    // first is answered.
    EXPECT_EQ(net_->awaitedCount(), 1);
    ASSERT_TRUE(settle());
    // The three from the button and the two from the direct call.
    EXPECT_EQ(sent("guild/donate").size(), 5u);
    EXPECT_THAT(sent("guild/donate"), ::testing::Each(jsonEncode(makeMap({{"donateType", 3}}))));
    setDEBUG(oldDebug);
    gBuildSettings.EDITOR_ENABLE = oldEditor;
}

TEST_F(GuildRoutines, WorshipChecksTheLevelAndTheCost) {
    startServer(makeMap({{"guild/worship", test::okReply()}}));
    // The stub takes the place of the prompt for missing gold and records its opening, which is
    // what the prompts column counts.
    test::StubViews stubs({"common.gold.no_gold_tip"});
    // The player is at level 30 and may worship a higher member: 31 passes, 30 is refused with a
    // tip. The first choice costs nothing, so it goes through with 0 silver. The third costs gold,
    // and 119 is too little: that opens the prompt and gives neither a request nor a tip.
    struct Case {
        const char* name;
        int64_t memberLevel;
        int64_t choice;
        Value silver, gold;
        bool sent;
        std::vector<std::string> toasts;
        size_t prompts;
    };
    const Case cases[] = {
        {"the free choice without silver",
         31,
         1,
         Value(0),
         Value(5000),
         true,
         {langtool::formatStr(Value("ui_guild_worsh_suss"), 15)},
         0},
        {"a member of the player's level",
         30,
         1,
         Value(0),
         Value(5000),
         false,
         {langtool::getStr("ui_guild_worsh_up")},
         0},
        {"gold short", 31, 3, Value(0), Value(119), false, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one server and one counter; without this reset the request of the first
        // case would be counted in the next.
        server_.received.clear();
        refreshed_ = 0;
        setPlayer({{"silver", c.silver}, {"gold", c.gold}});
        GuildWorshipPanel& panel = openWorship(c.memberLevel);
        panel.worship(c.choice);
        ASSERT_TRUE(settle());
        advance(0.1);
        EXPECT_EQ(sent("guild/worship").size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(sent("guild/worship")[0],
                      jsonEncode(makeMap({{"targetPlayerId", 500013}, {"worshipType", c.choice}})));
        }
        EXPECT_EQ(refreshed_, c.sent ? 1 : 0);
        EXPECT_EQ(toasts(), c.toasts);
        EXPECT_EQ(stubs.opened().size(), c.prompts);
        // The dialog stays open after a worship.
        EXPECT_TRUE(ui_->getStackViewByName(kWorship));
        clearScreens();
    }
}

// The three choices draw the worship items in their order.
TEST_F(GuildRoutines, WorshipChoicesShowTheirItems) {
    uieasy::loadAllIconPlist();
    GuildWorshipPanel& panel = openWorship(40);
    for (int c = 1; c <= 3; ++c) {
        SCOPED_TRACE(c);
        engine::Node* holder = panel.getResourceNode("panel_worship.panel_worship_" +
                                                     std::to_string(c) + ".node_icon");
        ASSERT_NE(holder, nullptr);
        // Searches depth first and returns the first match. It is a std::function because the
        // lambda has to call itself by name.
        std::function<engine::Node*(engine::Node&)> find = [&](engine::Node& n) -> engine::Node* {
            for (const Ref<engine::Node>& child : n.getChildren()) {
                if (child->getName() == "img_icon") return child.get();
                if (engine::Node* deeper = find(*child)) return deeper;
            }
            return nullptr;
        };
        // A search without result gives null, which the cast passes on, so one check covers both a
        // missing icon and a node of another type.
        auto* picture = dynamic_cast<engine::ImageView*>(find(*holder));
        ASSERT_NE(picture, nullptr);
        // Choices 1, 2 and 3 stand for items 910, 911 and 912.
        EXPECT_EQ(picture->getPictureName(), "item_icon/" + std::to_string(909 + c) + ".astc");
    }
}

}  // namespace
