// The guild settings, the icon picker and the name input on the real view stack, with the
// server link against the loopback test server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "def/app_def.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "stub_views.h"
#include "utils/langtool.h"
#include "views/city/guild/guild_create_view.h"
#include "views/city/guild/guild_icon_panel.h"
#include "views/city/guild/guild_panels_fixture.h"
#include "views/city/guild/guild_setting_panel.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Follows an edit of the guild from the pickers to the saved record. The settings panel keeps the
// changes to itself until save(); a new icon or name reaches it as a message from a separate view,
// so the tests can post that message without opening the view. A save with a changed name first
// asks for confirmation of the cost, while other changes go straight to the server. Tests join a
// guild first, because the panel starts from that guild's base data, and compare the request with
// the text that record() builds.
constexpr std::string_view kSetting = "city.guild.guild_setting";
constexpr std::string_view kIcon = "city.guild.guild_change_icon";
constexpr std::string_view kName = "city.guild.guild_change_name";

// Builds the expected request body with the same encoder. Without a name the key is absent, not
// empty, which is how a save that costs nothing is told from a rename.
std::string record(int64_t verify, int64_t minLevel, int64_t avatar,
                   std::optional<std::string> name = std::nullopt) {
    Value base = makeMap({{"verify", verify}, {"minLevel", minLevel}, {"avatar", avatar}});
    if (name) base.set("name", *name);
    return jsonEncode(makeMap({{"baseData", base}}));
}

class GuildSettings : public test::GuildPanelsFixture {
protected:
    void join(const Value& guild) { merge(test::guildMembership(0, guild)); }
    GuildSettingPanel& open() {
        ui_->stackUI(kSetting);
        advance(0.5);
        auto* panel = dynamic_cast<GuildSettingPanel*>(ui_->getStackViewByName(kSetting));
        EXPECT_TRUE(panel);
        return *panel;
    }
    static std::string label(GuildSettingPanel& panel, std::string_view name) {
        auto* t = at<engine::Text>(panel, "panel_setting." + std::string(name));
        return t ? t->getString() : "<none>";
    }
};

TEST_F(GuildSettings, SavesSendTheNameOnlyWhenItIsNew) {
    join(makeMap({{"verify", 1}, {"minLevel", 20}, {"avatar", 3}, {"name", "Fifth Hand"}}));
    startServer(makeMap({{"guild/changeGuildBaseData", test::okReply()}}));
    test::StubViews stubs({"common.gold.no_gold_tip"});
    struct Case {
        const char* name;
        std::vector<std::string> names;  // the names the input hands back, in order
    };
    // What counts is the name at the moment of saving: going to Other and back to Fifth Hand is no
    // rename, so it brings no question and no name in the request.
    const Case cases[] = {{"untouched", {}},
                          {"a new name and the old again", {"Other", "Fifth Hand"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.received.clear();
        int refreshed = 0;
        // The handler holds a reference to a counter that lives for one pass of the loop, so it
        // has to be unregistered before the pass ends.
        message::regMessage("guild_info_refresh", this,
                            [&refreshed](GuildSettings&, std::string_view, Args) { ++refreshed; });
        GuildSettingPanel& panel = open();
        for (const std::string& n : c.names)
            message::postMessage("guild_change_name", Value(n));
        panel.save();
        ASSERT_TRUE(settle());
        // Neither the question about the cost nor the prompt for missing gold may appear when the
        // name is unchanged.
        EXPECT_EQ(boxes(), 0);
        EXPECT_THAT(stubs.opened(), IsEmpty());
        EXPECT_THAT(sent("guild/changeGuildBaseData"), ElementsAre(record(1, 20, 3)));
        EXPECT_EQ(refreshed, 1);
        EXPECT_FALSE(ui_->getStackViewByName(kSetting));
        message::unRegTargetMessages(this);
        advance(0.3);
    }
}

TEST_F(GuildSettings, StepsWrapAndAGuildWithoutIconSaves10001) {
    // The guild has no avatar here; the save then fills in 10001.
    join(makeMap({{"verify", 0}, {"minLevel", 1}}));
    startServer(makeMap({{"guild/changeGuildBaseData", test::okReply()}}));
    GuildSettingPanel& panel = open();
    EXPECT_EQ(label(panel, "lab_condition"), langtool::getStr("ui_guild_condition1"));
    // From the first condition a step back wraps to the third, which the record stores as verify
    // 2, since it counts from zero.
    panel.stepCondition(-1);
    EXPECT_EQ(label(panel, "lab_condition"), langtool::getStr("ui_guild_condition3"));
    // The level wraps in the same way: 1 goes back to 90, and 90 goes on to 1.
    panel.stepLevel(-1);
    EXPECT_EQ(label(panel, "lab_level"), "90");
    panel.stepLevel(1);
    EXPECT_EQ(label(panel, "lab_level"), "1");
    panel.stepLevel(-1);
    panel.save();
    ASSERT_TRUE(settle());
    EXPECT_THAT(sent("guild/changeGuildBaseData"), ElementsAre(record(2, 90, 10001)));
}

TEST_F(GuildSettings, TheRenameAsksForItsCostAndCancelSavesNothing) {
    join(makeMap({{"verify", 0}, {"minLevel", 10}, {"avatar", 3}, {"name", "Fifth Hand"}}));
    // A list answers request by request: the first save is refused with code 5, the second
    // accepted.
    startServer(
        makeMap({{"guild/changeGuildBaseData",
                  makeList({makeMap({{"code", 5}, {"message", "no"}}), test::okReply()})}}));
    GuildSettingPanel& panel = open();
    // Raises verify from 0 to 1, so that the later requests show this edit has outlived the cancel
    // and the refusal.
    panel.stepCondition(1);
    message::postMessage("guild_change_name", Value("New Hand"));
    EXPECT_EQ(label(panel, "lab_name"), "New Hand");
    panel.save();
    advance(0.3);
    ASSERT_TRUE(box());
    answerBox("btn_cancel");
    ASSERT_TRUE(settle());
    EXPECT_THAT(sent("guild/changeGuildBaseData"), IsEmpty());
    // Cancelling leaves the panel open with its edits, ready for another save.
    EXPECT_TRUE(ui_->getStackViewByName(kSetting));

    // Refused, then asked and sent again with the name.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ui_->messageLayer().removeAllChildren();
        panel.save();
        advance(0.3);
        ASSERT_TRUE(box());
        answerBox("btn_confirm");
        ASSERT_TRUE(settle());
        EXPECT_EQ(sent("guild/changeGuildBaseData").size(), static_cast<size_t>(attempt));
        EXPECT_EQ(sent("guild/changeGuildBaseData").back(), record(1, 10, 3, "New Hand"));
        // The refusal brings up an error panel, which has to be answered before the next attempt
        // can get at its own question.
        if (attempt == 1) answerBox("btn_confirm", ErrorPanel::Yes);
    }
    // The panel stayed open through the refusal and closes with the accepted save.
    EXPECT_FALSE(ui_->getStackViewByName(kSetting));
}

TEST_F(GuildSettings, TheRenameCostIsTheBaseValueOnEveryChannel) {
    for (const char* channel : {"", "pordell"}) {
        SCOPED_TRACE(channel);
        // The empty entry leaves the channel as it is, so the first pass checks the default.
        if (*channel) app::CHANNEL = channel;
        // Values looked up under the previous channel must go before the configuration is loaded
        // again, or the second pass would read them.
        easy::resetDerivedLookups();
        easy::loadConfig();
        EXPECT_EQ(GuildSettingPanel::renameCost(), 100);
        // Founding reads the channel's value.
        EXPECT_EQ(GuildCreate::cost(), *channel ? 5000 : 300);
    }
}

TEST_F(GuildSettings, ThePickerListsEveryIconFourToARowAndHandsOneBack) {
    startServer();
    ui_->stackUI(kIcon);
    advance(0.5);
    auto* picker = dynamic_cast<GuildIconPanel*>(ui_->getStackViewByName(kIcon));
    ASSERT_TRUE(picker);
    EXPECT_EQ(GuildIconPanel::iconIds().size(), 140u);
    // 140 icons at four to a row fill exactly 35 rows.
    ASSERT_EQ(picker->list()->getItems().size(), 35u);
    std::vector<int64_t> picked;
    message::regMessage(
        "guild_icon_change", this,
        [&picked](GuildSettings&, std::string_view, Args a) { picked.push_back(a[0].toInt()); });
    // The second cell of the first row carries icon id 2. The tap posts that id and closes the
    // picker.
    engine::Node* second = find(*picker->list()->getItems().at(0), "panel_icon_2");
    ASSERT_TRUE(second);
    tapNode(*second);
    EXPECT_THAT(picked, ElementsAre(2));
    EXPECT_FALSE(ui_->getStackViewByName(kIcon));
}

TEST_F(GuildSettings, TheNameInputKeepsARefusedNameAndHandsBackOneThatPasses) {
    join(makeMap({{"name", "Fifth Hand"}}));
    startServer();
    ui_->stackUI(kName);
    advance(0.5);
    ViewBase* input = ui_->getStackViewByName(kName);
    ASSERT_TRUE(input);
    auto* field = at<engine::TextField>(*input, "panel_modify_name.img_name_bg.input_name");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->getString(), "Fifth Hand");
    std::vector<std::string> names;
    message::regMessage("guild_change_name", this,
                        [&names](GuildSettings&, std::string_view, Args a) {
                            names.push_back(std::string(a[0].asString()));
                        });
    engine::Node* confirm = find(*input, "btn_confirm");
    ASSERT_TRUE(confirm);
    // Eleven characters are refused with the tip about the length; the view stays open and the
    // text can be corrected.
    field->setString("Fifth Hands");
    tapNode(*confirm);
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr("guild_name_count_tip")));
    EXPECT_TRUE(ui_->getStackViewByName(kName));
    field->setString("Hands");
    advance(1);
    tapNode(*confirm);
    // The list holds the accepted name alone, so the refused one was never posted.
    EXPECT_THAT(names, ElementsAre("Hands"));
    EXPECT_FALSE(ui_->getStackViewByName(kName));
}

}  // namespace
