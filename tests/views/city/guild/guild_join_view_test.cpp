// The join screen, the create dialog and the application list on the real view stack, with the
// server link against the loopback test server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "def/game_def.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "stub_views.h"
#include "uieasy/guild_easy.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "views/city/guild/guild_apply_panel.h"
#include "views/city/guild/guild_create_view.h"
#include "views/city/guild/guild_join_rules.h"
#include "views/city/guild/guild_join_view.h"
#include "views/city/guild/guild_panels_fixture.h"
#include "views/common/red_dot_manager.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the three screens the way a player would, on the fixture's view stack: a test gives the
// loopback server its replies, opens a screen, then taps a node or calls the screen's method.
// settle lets the requests finish and advance runs the frames, after which the test reads the
// requests sent, the toasts, the message boxes and which views are still stacked. Pushes are
// posted as messages, without the server. The replies have to be in place before a screen opens,
// since the screens ask for their lists on opening.
constexpr std::string_view kJoin = "city.guild.guild_join";
constexpr std::string_view kCreate = "city.guild.guild_create";
constexpr std::string_view kApply = "city.guild.guild_apply";

// With no argument the reply is a success holding an empty table. The search test relies on this
// for a reply without a list, and the application test for an apply that does not make the player
// a member.
Value ok(const Value& data = makeTable()) {
    return test::okReply(data);
}

// An empty name turns into "G" and the id, so guild 5 is "G5". The capacity is fixed at 20, so 20
// members make a full guild.
Value guildEntry(int64_t id, int64_t verify, int64_t members, int64_t minLevel = 1,
                 std::string name = "") {
    return makeMap({{"guildId", id},
                    {"name", name.empty() ? "G" + std::to_string(id) : name},
                    {"level", 2},
                    {"membersNum", members},
                    {"maxMembersNum", 20},
                    {"minLevel", minLevel},
                    {"verify", verify},
                    {"outNotice", "Hello.a"}});
}

Value membership() {
    return test::guildMembership();
}

// A status push as the push model posts it under "push_functionType_1" (its data).
Value statusPush() {
    return makeMap({{"code", 0}, {"data", makeMap({{"functionType", 1}, {"functionInType", 0}})}});
}

class GuildJoinScreens : public test::GuildPanelsFixture {
protected:
    // The server with the offer and the other actions given.
    void serve(Value actions = makeTable()) {
        // Set last, so this offer replaces one a caller may have put in under the same action. The
        // string in the list is dropped by the screen, which leaves guilds 5 to 9 as rows 0 to 4:
        // free to join, by application, closed, full, and asking for level 40.
        actions.set(
            "guild/openSearchPage",
            ok(makeMap(
                {{"list", makeList({guildEntry(5, 0, 6), guildEntry(6, 1, 12, 1, "ui_guild_level"),
                                    "not a guild", guildEntry(7, 2, 3), guildEntry(8, 0, 20),
                                    guildEntry(9, 0, 9, 40)})}})));
        startServer(actions);
    }
    // Null once the screen has left the stack, so the tests also use it to ask whether the screen
    // is still open.
    Guild* join() const { return dynamic_cast<Guild*>(ui_->getStackViewByName(kJoin)); }
    // Needs serve first. The rows exist only after the offer's reply, hence settle before the
    // screen is handed out.
    Guild& openJoin() {
        ui_->stackUI(kJoin);
        EXPECT_TRUE(settle());
        advance(0.5);
        EXPECT_TRUE(join());
        return *join();
    }
    // The index counts the rows shown and is not a guild id: guild 7 is row 2.
    engine::Widget& row(Guild& screen, size_t i) { return *screen.list()->getItems().at(i); }
    // A missing text comes back as a marker with its path, so the failed comparison names the node
    // and the test does not crash.
    static std::string rowText(engine::Node& row, std::string_view path) {
        auto* t = dynamic_cast<engine::Text*>(row.getChildByPath(path));
        return t ? t->getString() : "<no text " + std::string(path) + ">";
    }
    static engine::Button& button(engine::Node& row, std::string_view path) {
        auto* b = dynamic_cast<engine::Button*>(row.getChildByPath(path));
        EXPECT_TRUE(b) << path;
        return *b;
    }
    void setPersonal(const Value& record) { setRecord(ModulesRecord::guildPersonalModule, record); }
};

TEST_F(GuildJoinScreens, RowsShowTheOfferAndTheirApplyButtons) {
    serve();
    // Stands in for the real tips view and records its opening, which the tap on the notice at the
    // end checks.
    test::StubViews stubs({"common.tips.tips_entrance"});
    Guild& screen = openJoin();
    // The entry that is no record is skipped.
    ASSERT_EQ(screen.list()->getItems().size(), 5u);
    struct Case {
        size_t row;
        const char* key;
        bool enabled;
    };
    const Case cases[] = {{0, "ui_guild_join_immediately", true},
                          {1, "ui_guild_immediately", true},
                          {2, "ui_guild_condition3", false},
                          {3, "ui_guild_num_enough", false},
                          {4, "ui_guild_level_not_enough", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        engine::Widget& r = row(screen, c.row);
        EXPECT_EQ(rowText(r, "btn_apply.lab_apply"), langtool::getStr(c.key));
        EXPECT_EQ(button(r, "btn_apply").isEnabled(), c.enabled);
    }
    engine::Widget& first = row(screen, 0);
    EXPECT_EQ(rowText(first, "lab_name"), "G5");
    EXPECT_EQ(rowText(first, "lab_num"), "6/20");
    // The entry was sent with "Hello.a"; the row shows it without the last character.
    EXPECT_EQ(rowText(first, "lab_notice"), "Hello.");
    EXPECT_EQ(rowText(first, "lab_level"), langtool::formatStr(Value("ui_guild_level"), 2));
    // A name that is also a text key shows as typed.
    EXPECT_EQ(rowText(row(screen, 1), "lab_name"), "ui_guild_level");

    tapNode(*first.getChildByPath("lab_notice"));
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].name, "common.tips.tips_entrance");
}

TEST_F(GuildJoinScreens, SearchSendsTheTextAsTypedAndAReplyWithoutListListsNothing) {
    serve(makeMap({{"guild/search", ok()}}));
    Guild& screen = openJoin();
    ASSERT_EQ(screen.list()->getItems().size(), 5u);
    // Quotes and a percent sign show that the text reaches the request unchanged: the check below
    // compares it with the JSON encoding of this very string.
    const std::string typed = "5' OR name LIKE \"%\"";
    dynamic_cast<engine::TextField*>(
        screen.getResourceNode()->getChildByPath("panel_box.img_search_bg.input_search"))
        ->setString(typed);
    screen.search();
    ASSERT_TRUE(settle());
    EXPECT_THAT(sent("guild/search"), ElementsAre(jsonEncode(makeMap({{"guildIdOrName", typed}}))));
    // The five rows of the offer are gone, so a reply without a list clears the old rows and does
    // not leave them standing.
    EXPECT_TRUE(screen.list()->getItems().empty());
}

TEST_F(GuildJoinScreens, WaitsStopTheApplicationAndSayHowLong) {
    serve(makeMap({{"guild/apply", ok()}}));
    Guild& screen = openJoin();
    // The records are made at the tap's time, half a second ahead so that the tap's frames do
    // not carry the time left over a whole second.
    struct Case {
        const char* name;
        // A function and not a ready record, because the clock moves on between the cases and each
        // record has to be made from the time of its own tap.
        std::function<Value(double now)> personal;
        size_t row;
        std::string tip;  // empty: sent
    };
    auto leftTwentyMinutesAgo = [](double now) {
        // The half second makes the time left 10800 - 1199.5 = 9600.5 s for the old guild, which
        // still reads "02:40:00" after the 0.1 s that the tap takes.
        return makeMap({{"oldGuildId", 5}, {"exitTimer", now - 1200 + 0.5}});
    };
    // Row 0 is guild 5, the one left in these records, and row 1 is guild 6. The same leaving time
    // therefore gives the three-hour wait in the first case and the one-hour wait in the second.
    const Case cases[] = {
        {"the guild left", leftTwentyMinutesAgo, 0,
         langtool::formatStr(Value("ui_guild_wait1"), guild_join::durationText(10800), "02:40:00")},
        {"another guild", leftTwentyMinutesAgo, 1,
         langtool::formatStr(Value("ui_guild_wait2"), guild_join::durationText(3600), "00:40:00")},
        {"an application wait passed 1 s ago",
         [](double now) {
             return makeMap({{"applyList", makeMap({{5, makeMap({{"endTimer", now - 1}})}})}});
         },
         0, ""},
        {"a leaving time of 0",
         [](double) {
             return makeMap({{"oldGuildId", 5}, {"exitTimer", 0}});
         },
         0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Toasts and received requests pile up over the loop; both are emptied so that the checks
        // count this case only.
        ui_->messageLayer().removeAllChildren();
        server_.received.clear();
        advance(1);  // a button takes one tap a second
        // Made after the one-second advance. Made before it, the record would be a second old at
        // the tap and the text would read "02:39:59".
        setPersonal(c.personal(timetool::getTime()));
        tapNode(button(row(screen, c.row), "btn_apply"));
        ASSERT_TRUE(settle());
        if (c.tip.empty()) {
            EXPECT_EQ(sent("guild/apply").size(), 1u);
            EXPECT_THAT(toasts(), IsEmpty());
        } else {
            EXPECT_THAT(sent("guild/apply"), IsEmpty());
            EXPECT_THAT(toasts(), ElementsAre(c.tip));
        }
        // The personal record is replaced whole by the next case.
        setPersonal(makeMap({{"oldGuildId", 0}, {"exitTimer", 0}, {"applyList", makeTable()}}));
    }
}

TEST_F(GuildJoinScreens, TheJoinStepRunsOnceForTheReplyAndThePush) {
    // The apply reply itself carries the membership, so the player is in the guild as soon as it
    // has been handled and the join step can run at once.
    serve(makeMap({{"guild/apply", ok(membership())},
                   {"guild/getGuildClientData", ok(makeMap({{"membersShow", makeTable()}}))}}));
    test::StubViews stubs({"city.guild.guild"});
    // The reference keeps the screen alive after it has left the stack, since joinSuccess is
    // called on it further down.
    Ref<Guild> screen(&openJoin());
    tapNode(button(row(*screen, 0), "btn_apply"));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(join());
    // The status push of the same join, and the step asked again on the closed screen.
    message::postMessage("push_functionType_1", statusPush().get("data"));
    screen->joinSuccess();
    ASSERT_TRUE(settle());
    advance(0.5);
    // Reply, push and direct call each ask for the join step, yet there is one request and one
    // box. No toast either: the push finds the player in a guild, so it is not taken for a
    // refusal.
    EXPECT_EQ(sent("guild/getGuildClientData").size(), 1u);
    EXPECT_EQ(boxes(), 1);
    EXPECT_THAT(toasts(), IsEmpty());
    // The box's confirm enters the guild.
    answerBox("btn_confirm");
    ASSERT_TRUE(settle());
    advance(0.2);
    EXPECT_THAT(stubs.openedLines(), ElementsAre("city.guild.guild"));
}

TEST_F(GuildJoinScreens, APushFindsTheJoinOrSaysTheApplicationWasRefused) {
    serve(makeMap({{"guild/apply", ok()},
                   {"guild/getGuildClientData", ok(makeMap({{"membersShow", makeTable()}}))}}));
    Guild& screen = openJoin();
    // Row 1 is guild 6, which takes members by application; its reply carries no membership.
    tapNode(button(row(screen, 1), "btn_apply"));
    ASSERT_TRUE(settle());
    // An application: the screen stays.
    EXPECT_TRUE(join());
    // The join step must not count as done yet, or the later push that brings the acceptance would
    // be ignored.
    EXPECT_FALSE(screen.joinDone());
    // The player is still in no guild, so this push is read as a refusal: a toast, no request for
    // the guild's data, and the screen stays open for another try.
    message::postMessage("push_functionType_1", statusPush().get("data"));
    advance(0.1);
    EXPECT_TRUE(join());
    EXPECT_THAT(sent("guild/getGuildClientData"), IsEmpty());
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr("ui_guild_apply_info")));
    // Accepted later: the push finds the player in the guild.
    merge(membership());
    // The push is the same as the one before and does not say how the application ended. What
    // differs is the membership merged just above, which is why the merge has to come first.
    message::postMessage("push_functionType_1", statusPush().get("data"));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(join());
    EXPECT_EQ(sent("guild/getGuildClientData").size(), 1u);
}

TEST_F(GuildJoinScreens, CreatingChecksTheNameAndTheGoldBeforeSending) {
    serve(makeMap({{"guild/create", ok(membership())},
                   {"guild/getGuildClientData", ok(makeMap({{"membersShow", makeTable()}}))}}));
    test::StubViews stubs({"common.gold.no_gold_tip", "city.guild.guild"});
    openJoin();
    ui_->stackUI(kCreate);
    advance(0.5);
    auto* dialog = dynamic_cast<GuildCreate*>(ui_->getStackViewByName(kCreate));
    ASSERT_TRUE(dialog);
    // The dialog has an icon in this range from the start, before the picker has been used.
    EXPECT_GE(dialog->icon(), 1);
    EXPECT_LE(dialog->icon(), 140);
    auto* input = dynamic_cast<engine::TextField*>(
        dialog->getResourceNode()->getChildByPath("panel_box.img_name_bg.input_name"));
    ASSERT_TRUE(input);

    // One character is below the least length, so create stops at the name and shows the count
    // tip.
    input->setString("A");
    dialog->create();
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr("guild_name_count_tip")));

    input->setString("Haven");
    // With a valid name the check goes on to the gold. One less than the cost is the nearest miss,
    // and it opens the gold tip in place of sending.
    setPlayer({{"gold", GuildCreate::cost() - 1}});
    dialog->create();
    advance(0.1);
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].name, "common.gold.no_gold_tip");
    EXPECT_EQ(stubs.opened()[0].args.at(0), Value(300));
    EXPECT_THAT(sent("guild/create"), IsEmpty());
    ui_->getStackViewByName("common.gold.no_gold_tip")->onClose();
    advance(0.2);

    // The icon picker's choice is sent with the name.
    message::postMessage("guild_icon_change", Value(17));
    setPlayer({{"gold", 5000}});
    bool over = false;
    // The handler is registered on the fixture as target, and the fixture's TearDown drops the
    // handlers of that target.
    message::regMessage("guild_create_over", this,
                        [&over](GuildJoinScreens&, std::string_view, Args) { over = true; });
    dialog->create();
    ASSERT_TRUE(settle());
    advance(0.2);
    // Settled a second time because the frames after the create reply can send a further request,
    // such as the one for the guild's client data served above.
    ASSERT_TRUE(settle());
    // One request in the whole test: neither the short name nor the missing gold let one through.
    // The avatar is 17, so the picker's message replaced the icon the dialog began with.
    EXPECT_THAT(sent("guild/create"),
                ElementsAre(jsonEncode(makeMap({{"name", "Haven"}, {"avatar", 17}}))));
    EXPECT_TRUE(over);
    EXPECT_FALSE(ui_->getStackViewByName(kCreate));
    EXPECT_FALSE(join());
}

TEST_F(GuildJoinScreens, TheApplicationListSetsTheBadgeFromWhatIsLeft) {
    // The head: the badge is a leader's.
    merge(test::guildMembership(0));
    // Builds one reply of the list action: a table keyed by the applicant's id as a string, each
    // with a name, avatar and level.
    auto applicants = [](std::initializer_list<int64_t> ids) {
        Value list = makeTable();
        for (int64_t id : ids)
            list.set(
                std::to_string(id),
                makeMap({{"name", "P" + std::to_string(id)}, {"avatar", 100001}, {"level", 20}}));
        return ok(makeMap({{"applyClientData", list}}));
    };
    // The four lists are handed out one for each time the panel asks: two applicants on the first
    // opening, one after the first answer, the same one on the second opening, and after the
    // second answer a string in place of a table.
    serve(makeMap({{"guild/getGuildApplyList",
                    makeList({applicants({500301, 500302}), applicants({500302}),
                              applicants({500302}), ok(makeMap({{"applyClientData", "none"}}))})},
                   {"guild/controlGuildApply", ok()}}));
    auto* manager = dynamic_cast<RedDotManager*>(ui_->redDotManager());
    ASSERT_TRUE(manager);
    const Value badge(game::RED_DOT_TYPE["guildApply"]);
    // The badge is lit beforehand, so that its being off at the end is the panel's doing and not
    // the starting state.
    account_->set("redDot", makeMap({{"guildApply", true}}));
    std::vector<std::string> posted;
    // Both messages go into one list, which lets the checks cover their order as well as their
    // number.
    for (const char* name : {"red_dot_update", "guild_hall_refresh_guild_member_count"})
        message::regMessage(name, this, [&posted](GuildJoinScreens&, std::string_view n, Args) {
            posted.push_back(std::string(n));
        });
    auto open = [&]() -> GuildApplyPanel* {
        // Emptied on each opening, so the messages checked later belong to this run of the panel
        // alone.
        posted.clear();
        ui_->stackUI(kApply);
        EXPECT_TRUE(settle());
        advance(0.5);
        return dynamic_cast<GuildApplyPanel*>(ui_->getStackViewByName(kApply));
    };

    GuildApplyPanel* panel = open();
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->list()->getItems().size(), 2u);
    // The merged membership holds one member, the player, hence the 1; the maximum is read from
    // the same helper and not written out here.
    EXPECT_EQ(dynamic_cast<engine::Text*>(
                  panel->getResourceNode()->getChildByPath("panel_apply.lab_member_count"))
                  ->getString(),
              "1/" + std::to_string(static_cast<int64_t>(uieasy::getMyGuildMaxCount())));
    EXPECT_FALSE(panel->getResourceNode()->getChildByPath("panel_apply.img_empty")->isVisible());
    // True accepts and is sent as type 1; false refuses and is sent as type 0, as the requests at
    // the end show.
    panel->answer(Value(500301), true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(panel->list()->getItems().size(), 1u);
    panel->onClose();
    // One applicant is still listed when the panel closes, so the badge stays lit.
    EXPECT_TRUE(manager->isShowRedDot(badge));
    EXPECT_THAT(posted, ElementsAre("red_dot_update", "guild_hall_refresh_guild_member_count"));
    advance(0.3);

    panel = open();
    ASSERT_TRUE(panel);
    panel->answer(Value(500302), false);
    ASSERT_TRUE(settle());
    // The last list is no record: nobody, and the empty picture.
    EXPECT_TRUE(panel->list()->getItems().empty());
    EXPECT_TRUE(panel->getResourceNode()->getChildByPath("panel_apply.img_empty")->isVisible());
    panel->onClose();
    // With nobody left the badge goes out. The same two messages are posted as in the first run,
    // whether the badge changes or not.
    EXPECT_FALSE(manager->isShowRedDot(badge));
    EXPECT_THAT(posted, ElementsAre("red_dot_update", "guild_hall_refresh_guild_member_count"));
    // The received requests were not cleared between the two openings, so both answers appear here
    // in the order they were given.
    EXPECT_THAT(sent("guild/controlGuildApply"),
                ElementsAre(jsonEncode(makeMap({{"applyPlayerId", 500301}, {"type", 1}})),
                            jsonEncode(makeMap({{"applyPlayerId", 500302}, {"type", 0}}))));
}

}  // namespace
