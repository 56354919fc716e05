// The city hub's shell: the rebuild on one object, the clock, the head area and its messages,
// the edge slide-ins after the last screen closes, and the messages that carry bad input.

#include "views/city/city_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "city_fixture.h"
#include "engine/label.h"
#include "engine/ui/layout.h"
#include "log_capture.h"
#include "uieasy/sound_easy.h"
#include "utils/message.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Audio is checked through the engine's recorded calls, so a test can tell music that was started
// again from music that was left playing.
class CityShell : public test::CityFixture {
protected:
    // Adds 1 for each recorded call that has both the right operation and exactly this path. The
    // result is a running total over the recorded calls, so a caller compares it with the total it
    // expects so far, such as 1 after the first creation and 2 after the rebuild.
    int musicPlays(std::string_view file) const {
        int n = 0;
        for (const engine::AudioCall& c : engine::AudioEngine::instance().getCalls())
            n += c.op == engine::AudioOp::PlayMusic && c.file == file;
        return n;
    }
    int effectPlays(std::string_view file) const {
        int n = 0;
        for (const engine::AudioCall& c : engine::AudioEngine::instance().getCalls())
            n += c.op == engine::AudioOp::PlayEffect && c.file == file;
        return n;
    }
    // The path must be written as the audio engine records it, prefix and extension included; any
    // other spelling matches no call and counts 0.
    static constexpr std::string_view kCityMusic = "res/sound/music/main_scene.mp3";
};

// Leaves marks on the city, closes it for a battle and comes back twice. The first return must
// reset the marks, restart the music and run the stored function; the second must do neither of
// the last two.
TEST_F(CityShell, ARebuildAfterABattleRunsTheCreationAgainOnTheSameObject) {
    CityView& city = openCity();
    EXPECT_EQ(city.lastPlayerLv(), 30);
    EXPECT_EQ(musicPlays(kCityMusic), 1);
    // This entry and the scroll to 0 are marks for the rebuild to wipe. Without them the later
    // checks for an empty map and for 50 percent could pass on a screen that was not reset.
    city.countDownFuncs()["btn_online"] = [](CityView&, std::string_view) {};
    scene().jumpToPercentHorizontal(0);
    std::vector<std::string> ran;
    // The second function replaces the first instead of joining it, so only "second" may end up in
    // the list.
    for (const char* name : {"first", "second"}) {
        message::postMessage("msgSetRebuildFunc",
                             Value::function([&ran, name](Args) { ran.emplace_back(name); }));
    }
    // A value that is no function must leave the stored one in place; if it cleared it, nothing
    // would run at the rebuild.
    message::postMessage("msgSetRebuildFunc", Value("no function"));

    // A stub root stands where the battle will be; the player levels up meanwhile.
    ui_->closeUIRoot();
    ui_->switchUI("battle.view");
    // Other music has to play here, because the city starts its own only when that is not what
    // plays already. This is what moves the count from 1 to 2.
    uieasy::playMusic("music/embattle");
    setPlayer({{"level", 31}});
    ui_->closeUIRoot();
    Ref<ViewBase> back = ui_->switchUI("city.view");
    // Comparing addresses shows that the view stack handed back the same object, which is also why
    // the reference taken at the start can still be used.
    EXPECT_EQ(back.get(), &city);
    // The player is at 31 by now, yet the field still holds 30: the rebuild does not take over the
    // new level.
    EXPECT_EQ(city.lastPlayerLv(), 30);
    EXPECT_TRUE(city.countDownFuncs().empty());
    EXPECT_DOUBLE_EQ(scene().getScrolledPercentHorizontal(), 50);
    EXPECT_EQ(musicPlays(kCityMusic), 2);
    EXPECT_THAT(ran, ElementsAre("second"));

    // Once only; and the music that plays already is not started again.
    ui_->closeUIRoot();
    // This round plays no battle music, so the city's own still counts as playing and its total
    // stays at 2.
    ui_->switchUI("battle.view");
    ui_->closeUIRoot();
    ui_->switchUI("city.view");
    EXPECT_THAT(ran, ElementsAre("second"));
    EXPECT_EQ(musicPlays(kCityMusic), 2);
    // The stash stripped what the creation adds; the second creation made it again, once.
    EXPECT_EQ(node("panel_avatar")->getChildrenCount(), 1u);
    // A creation that added to what the previous one left would show two or three children here
    // after the two rebuilds.
    EXPECT_EQ(node("node_name")->getChildrenCount(), 1u);
}

// The clock reads the server's date in the build's zone whatever the device's zone, and is
// redrawn on every third tick of the one-second schedule.
TEST_F(CityShell, TheClockShowsTheServerDateAndMovesEveryThirdSecond) {
    const char* previous = std::getenv("TZ");
    // The text is copied because the pointer from getenv may go stale once setenv changes the
    // variable. An empty optional means the variable was not set, which is different from set to
    // nothing.
    const std::optional<std::string> saved =
        previous ? std::optional<std::string>(previous) : std::nullopt;
    for (const char* zone : {"UTC", "America/New_York"}) {
        SCOPED_TRACE(zone);
        ::setenv("TZ", zone, 1);
        ::tzset();
        // Each pass starts from the same second again, since the pass before it moved the clock on
        // by 92 seconds and several ticks.
        timetool::syncServerTime(test::kCityServerTime);
        ui_->closeUIRoot();
        openCity();
        EXPECT_EQ(text("lab_sys_time"), "Server time 03/04 05:06");
        // 05:06:58 at the creation: the minute turns before the first redraw, at tick 3.
        std::vector<std::string> seen;
        for (int tick = 1; tick <= 6; ++tick) {
            // The jump sets the clock to 05:08:30 between two redraws. Ticks 4 and 5 must still
            // show 05:07, and only tick 6 draws 05:08, which proves that the label is redrawn by
            // count and not whenever the minute changes.
            if (tick == 4) timetool::syncServerTime(test::kCityServerTime + 92);
            advance(1.0);
            seen.push_back(text("lab_sys_time"));
        }
        EXPECT_THAT(seen, ElementsAre("Server time 03/04 05:06", "Server time 03/04 05:06",
                                      "Server time 03/04 05:07", "Server time 03/04 05:07",
                                      "Server time 03/04 05:07", "Server time 03/04 05:08"));
        ui_->closeUIRoot();
        // Another root takes the city's place, so the next pass, and the part after the loop, can
        // close it and create the city again.
        ui_->switchUI("battle.view");
    }
    // The zone belongs to the whole process, so tests that run later would otherwise see New York
    // time.
    if (saved) {
        ::setenv("TZ", saved->c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();

    // On this channel the clock stays empty. Waiting 3.1 seconds passes the third tick, so the
    // periodic redraw is covered as well as the creation.
    app::CHANNEL = "kev";
    ui_->closeUIRoot();
    ui_->switchUI("city.view");
    EXPECT_EQ(text("lab_sys_time"), "");
    advance(3.1);
    EXPECT_EQ(text("lab_sys_time"), "");
}

TEST_F(CityShell, TheHeadFollowsThePlayerThroughItsThreeMessages) {
    openCity();
    // The label is looked up at each call, so a name line that a message has rebuilt is read and
    // not an old node. "?" keeps a missing label apart from an empty name.
    auto nameLabel = [&]() -> std::string {
        engine::Node* line = node("node_name")->getChildren().front().get();
        auto* label = dynamic_cast<engine::Label*>(line->getChildByName("lab_name"));
        return label ? label->getString() : "?";
    };
    // The title is found as the first child that is not the name label; with no such child the
    // result is empty.
    auto titlePicture = [&]() -> std::string {
        for (const Ref<engine::Node>& child :
             node("node_name")->getChildren().front()->getChildren())
            if (child->getName() != "lab_name") return child->inspectPicture().value_or("");
        return "";
    };
    auto headIcon = [&]() -> std::string {
        engine::Node* head = node("panel_avatar")->getChildByName("node_player_head");
        engine::Node* icon = head ? head->getChildByName("img_icon") : nullptr;
        return icon ? icon->inspectPicture().value_or("") : "";
    };
    // These starting values differ from what the steps below expect, so a message that redraws
    // nothing fails the test.
    EXPECT_EQ(text("lab_power"), "4321");
    EXPECT_DOUBLE_EQ(node<engine::Text>("lab_power")->getAdditionalKerning(), -3);
    EXPECT_EQ(text("node_head.btn_vip.vip"), "4");
    EXPECT_EQ(nameLabel(), "Ann");
    EXPECT_EQ(titlePicture(), "res/img/card_title/title_3.astc");
    EXPECT_EQ(headIcon(), "item_icon/1.astc");
    // The head shows no VIP badge of its own: the VIP button carries the level.
    EXPECT_EQ(
        node("panel_avatar")->getChildByName("node_player_head")->getChildByName("img_vip_bg"),
        nullptr);

    // One message with the data change made before it and the whole head expected after it. The
    // expectations add up: "Bo" from the first step must still show after the other two.
    struct Step {
        const char* message;
        std::function<void()> change;
        const char* power;
        const char* vip;
        const char* name;
        const char* title;
        const char* icon;
    };
    const Step steps[] = {
        {"currencyRefresh",
         [&] {
             setPlayer({{"cp", 5000}, {"vip", 6}, {"name", "Bo"}});
         },
         "5000", "6", "Bo", "res/img/card_title/title_3.astc", "item_icon/1.astc"},
        {"my_title_change",
         [&] {
             setRecord(ModulesRecord::titleModule, makeMap({{"playerTitle", 5}}));
         },
         "5000", "6", "Bo", "res/img/card_title/title_5.astc", "item_icon/1.astc"},
        {"my_head_icon_change",
         [&] {
             setPlayer({{"avatar", 100002}});
         },
         "5000", "6", "Bo", "res/img/card_title/title_5.astc", "item_icon/2.astc"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.message);
        // The data changes first and the message follows, because the head reads the player and
        // title records when the message arrives.
        s.change();
        message::postMessage(s.message);
        EXPECT_EQ(text("lab_power"), s.power);
        EXPECT_EQ(text("node_head.btn_vip.vip"), s.vip);
        EXPECT_EQ(nameLabel(), s.name);
        EXPECT_EQ(titlePicture(), s.title);
        EXPECT_EQ(headIcon(), s.icon);
    }
    // Every currency refresh plays the money sound, whatever changed.
    message::postMessage("currencyRefresh");
    // One play comes from the first step and one from the message just posted; the title and icon
    // messages add none.
    EXPECT_EQ(effectPlays("res/sound/ui/cost_money.mp3"), 2);
}

TEST_F(CityShell, PlayerFieldsOfTheWrongKindShowTheirDefaults) {
    // The wrong kinds are in place before the city opens, so the creation itself has to cope with
    // a number as name, a text as power and a table as VIP level.
    setPlayer({{"name", 12}, {"cp", "lots"}, {"vip", makeTable()}});
    setRecord(ModulesRecord::titleModule, makeMap({{"playerTitle", "x"}}));
    openCity();
    engine::Node* line = node("node_name")->getChildren().front().get();
    EXPECT_EQ(dynamic_cast<engine::Label*>(line->getChildByName("lab_name"))->getString(), "");
    EXPECT_EQ(line->getChildrenCount(), 1u);  // no title
    EXPECT_EQ(text("lab_power"), "0");
    EXPECT_EQ(text("node_head.btn_vip.vip"), "0");
}

TEST_F(CityShell, TheVipServiceButtonShowsFromItsConfiguredLevel) {
    // No configured level, or -1, hides the button even at VIP 9. The level itself is included:
    // with 5 configured, VIP 4 sees nothing and VIP 5 sees the button.
    struct Case {
        Value from;
        int64_t vip;
        bool shown;
    };
    // Once shown the button stays for the life of the city screen, so the shown case is last.
    const Case cases[] = {
        {Value(), 9, false}, {Value(-1), 9, false}, {Value(5), 4, false}, {Value(5), 5, true}};
    openCity();
    // The test relies on this value sharing the row with the loaded table, so that setting "val"
    // below changes what the city reads at its next refresh.
    Value row = tsv::commonRow("config", "OPEN_MEINV_VIP_KEFU");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.describe() + " at VIP " + std::to_string(c.vip));
        row.set("val", c.from);
        setPlayer({{"vip", c.vip}});
        message::postMessage("currencyRefresh");
        EXPECT_EQ(node("node_head.btn_vip_meinv")->isVisible(), c.shown);
    }
    // Both conditions for showing now fail, and the button must stay: a refresh can show it but
    // does not hide it again.
    row.set("val", Value(-1));
    setPlayer({{"vip", 0}});
    message::postMessage("currencyRefresh");
    EXPECT_TRUE(node("node_head.btn_vip_meinv")->isVisible());
}

TEST_F(CityShell, TheBindingButtonShowsOnlyOnKevAndOpensTheBinding) {
    test::StubViews stubs({"city.myinfo.account_binding"});
    openCity();
    EXPECT_FALSE(node("node_head.btn_bind")->isVisible());
    // The channel changes while the city is open, so it is the refresh that must look at it again,
    // not just the creation.
    app::CHANNEL = "kev";
    message::postMessage("currencyRefresh");
    ASSERT_TRUE(node("node_head.btn_bind")->isVisible());
    tap("node_head.btn_bind");
    EXPECT_THAT(stubs.openedLines(), ElementsAre("city.myinfo.account_binding"));
}

TEST_F(CityShell, PointsRisingShowOneTipAndFallingNone) {
    app::CHANNEL = "ulv";
    openCity();
    EXPECT_TRUE(node("node_head.spr_dianquan")->isVisible());
    EXPECT_EQ(text("lab_dianquan"), "Points: 10");
    // The points found at the opening are the starting level for later comparisons and cause no
    // tip themselves.
    EXPECT_THAT(toasts(), IsEmpty());
    setPlayer({{"point", 15}});
    message::postMessage("currencyRefresh");
    EXPECT_THAT(toasts(), ElementsAre("Your points rose to 15."));
    setPlayer({{"point", 12}});
    message::postMessage("currencyRefresh");
    // The list still holds just the tip from the rise to 15. The fall to 12 changes the label
    // below but adds no tip.
    EXPECT_THAT(toasts(), ElementsAre("Your points rose to 15."));
    EXPECT_EQ(text("lab_dianquan"), "Points: 12");
}

TEST_F(CityShell, MessagesWithoutTheirArgumentAreLoggedAndIgnored) {
    CityView& city = openCity();
    test::LogCapture log;
    message::postMessage("paomadeng_refresh");
    message::postMessage("msgSetRebuildFunc", 5);
    // The message sets only fields the city offers by name. This one is refused with a warning
    // although the view has a getter for it, so the level stays 30 and not 99.
    message::postMessage("msgSetKeyValue", "lastPlayerLv", 99);
    EXPECT_EQ(log.count(LogLevel::Warn, "paomadeng_refresh without a text"), 1u);
    EXPECT_EQ(log.count(LogLevel::Warn, "msgSetRebuildFunc without a function"), 1u);
    EXPECT_EQ(log.count(LogLevel::Warn, "no field lastPlayerLv"), 1u);
    EXPECT_EQ(city.lastPlayerLv(), 30);
    EXPECT_EQ(city.uiWidget()->getChildByName("view_pmd_warning"), nullptr);

    // The peak arena hub clears the flag this way; a text posts the scrolling notice.
    message::postMessage("msgSetKeyValue", "fromDFYWBtn", true);
    EXPECT_TRUE(city.fromDFYWBtn());
    message::postMessage("msgSetKeyValue", "fromDFYWBtn", false);
    EXPECT_FALSE(city.fromDFYWBtn());
    message::postMessage("paomadeng_refresh", "Server maintenance at noon");
    EXPECT_NE(city.uiWidget()->getChildByName("view_pmd_warning"), nullptr);
}

// After the last stacked screen closes, the screen-edge panels slide in again, unless the screen
// was one that leaves the city as it was.
TEST_F(CityShell, ClosingTheLastScreenReplaysTheEdgeSlideInsUnlessItIsListed) {
    test::StubViews stubs({"city.card.card", "city.gonggao"});
    openCity();
    // True only while all four edge panels have an action running, so a single panel left out of
    // the replay is noticed.
    auto sliding = [&] {
        for (const char* panel : {"node_head", "panel_left", "panel_up", "panel_btns"})
            if (node(panel)->getNumberOfRunningActions() == 0) return false;
        return true;
    };
    // Taken before any replay. Each slide has to end exactly here, or the panels would drift a
    // little with every closed screen.
    const engine::Vec2 home = node("panel_left")->getPosition();
    for (const char* view : {"city.card.card", "city.gonggao"}) {
        SCOPED_TRACE(view);
        Ref<ViewBase> screen = ui_->stackUI(view);
        advance(0.1);
        screen->onClose();
        // The expected value depends on the screen: true for the card screen, false for
        // "city.gonggao", which is on the list of screens that leave the city alone.
        EXPECT_EQ(sliding(), std::string(view) == "city.card.card");
        advance(0.5);
        EXPECT_EQ(node("panel_left")->getPosition(), home);
    }
}

TEST_F(CityShell, AForcedRenameComesFirstWithTheCallbackThatStartsTheEntrySequence) {
    test::StubViews stubs({"login.name_force_change"});
    // The flag is set before the city opens, because the creation decides then whether the rename
    // comes first.
    app::IN_NAME_FORCE_CHANGE = true;
    openCity();
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].name, "login.name_force_change");
    ASSERT_EQ(stubs.opened()[0].args.size(), 1u);
    EXPECT_TRUE(stubs.opened()[0].args[0].isFunction());
    EXPECT_EQ(ui_->rootLayerCount("messageLayer"), 1);
    const int level = debugLevel();
    // The guide check shows up in the log only at a raised debug level, so the level is lifted
    // here and put back at the end.
    setDebugLevel(2);
    test::LogCapture log;
    // Calling the passed function stands for a finished rename. The sequence starts after a delay:
    // nothing is logged at once, and the guide check has run by 0.6 seconds later.
    stubs.opened()[0].args[0].call({});
    // The sequence's first step checks the guides of the next story stage.
    EXPECT_FALSE(log.contains("check guide instanceId="));
    advance(0.6);
    EXPECT_TRUE(log.contains("check guide instanceId="));
    setDebugLevel(level);
    app::IN_NAME_FORCE_CHANGE = false;
}

}  // namespace
