// The guild hall, the notice editor, the member panels and the impeachment vote on the real view
// stack, with the server link against the loopback test server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "def/ui_def.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "scoped_env.h"
#include "stub_views.h"
#include "uieasy/widget_parts.h"
#include "utils/foo/time.h"
#include "utils/langtool.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/guild/guild_hall_view.h"
#include "views/city/guild/guild_impeach_panel.h"
#include "views/city/guild/guild_member_panel.h"
#include "views/city/guild/guild_notice_panel.h"
#include "views/city/guild/guild_panels_fixture.h"
#include "views/common/message_box.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Page = GuildHallView::Page;

// The views are opened and looked up on the stack by these names, so a view that closes itself is
// checked by looking its name up again and expecting nothing.
constexpr std::string_view kHall = "city.guild.guild_hall";
constexpr std::string_view kNotice = "city.guild.guild_gonggao";
constexpr std::string_view kList = "city.guild.guild_member";
constexpr std::string_view kInfo = "city.guild.guild_member_info";
constexpr std::string_view kVote = "city.guild.guild_vote";
// The player's own member id. Tests that put the player into a reply or a vote list use it, and
// the deputies test spells it out as the key "500012", so the two must stay equal.
constexpr int64_t kMe = 500012;

// The tests share one pattern: join() merges guild state into the player's data, startServer()
// sets the canned replies, open() stacks a real view, and the checks read labels, toasts, boxes
// and the requests the server received. settle() comes before checks that depend on a reply.
class GuildHall : public test::GuildPanelsFixture {
protected:
    // The player in guild 5 with the job; the other members by id and job.
    void join(int64_t job, std::initializer_list<std::pair<int64_t, int64_t>> others = {},
              const Value& guild = makeTable()) {
        // The player's own membership goes in first; the others are then added under
        // autoStore.5.1, keyed by member id. With no others the second merge is skipped and the
        // state is just what guildMembership() built.
        merge(test::guildMembership(job, guild));
        Value members = makeTable();
        for (const auto& [id, j] : others)
            members.set(std::to_string(id), makeMap({{"job", j}}));
        if (members.asTable().size() > 0)
            merge(makeMap({{"autoStore", makeMap({{"5", makeMap({{"1", members}})}})}}));
    }
    // Gives a readable placeholder when no message box is up, so a missing box fails as a text
    // mismatch instead of a null dereference.
    std::string boxText() const {
        auto* b = dynamic_cast<MessageBox*>(box());
        return b ? b->contentText() : "<no box>";
    }
    // Stacks the view, runs half a second so that it can open, then finds it by name and casts it
    // to the wanted type. The reference points at a view held by the stack, so tests open the view
    // again after clearScreens() instead of reusing it.
    template <class V>
    V& open(std::string_view name, std::vector<Value> args = {}) {
        ui_->stackUI(name, std::move(args));
        advance(0.5);
        auto* v = dynamic_cast<V*>(ui_->getStackViewByName(name));
        EXPECT_TRUE(v) << name;
        return *v;
    }
    static std::string label(ViewBase& v, std::string_view path) {
        auto* t = at<engine::Text>(v, path);
        return t ? t->getString() : "<none " + std::string(path) + ">";
    }
    // Builds a reply to guild/getGuildClientMembersShowData: the display data of the members,
    // keyed by id under membersShow. Jobs are not part of it; those come from join().
    static Value shows(std::initializer_list<std::pair<int64_t, Value>> members) {
        Value m = makeTable();
        for (const auto& [id, show] : members)
            m.set(std::to_string(id), show);
        return test::okReply(makeMap({{"membersShow", m}}));
    }
};

// Ends in a dot so that a child's name can be appended directly.
const std::string kPanel = "panel_main.panel_guild.";

// Each case isolates one check. Job 2 is refused with the full 14000, so contribution cannot be
// the reason; 14000 passes and 13999 does not, so the need is inclusive; at level 20 even 999999
// sends nothing and shows no tip.
TEST_F(GuildHall, TheLevelUpChecksTheCapTheRightAndTheNeed) {
    struct Case {
        const char* name;
        int64_t job;
        int64_t level;
        int64_t ctbt;
        bool sent;
        std::string tip;  // empty: none
    };
    // Level 4 needs 14000 (`guild_levelup`).
    const Case cases[] = {
        {"at the cap", 0, 20, 999999, false, ""},
        {"exactly the need", 1, 3, 14000, true, ""},
        {"one below", 0, 3, 13999, false, langtool::getStr("ui_guild_not_ctbt")},
        {"no right", 2, 3, 14000, false, langtool::getStr("guild_insufficient_permissions_1")},
    };
    startServer(makeMap({{"guild/levelUp", test::okReply()}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server and the message layer outlive a case, so requests and toasts are cleared
        // here; otherwise the exact counts below would include those of the case before.
        server_.received.clear();
        ui_->messageLayer().removeAllChildren();
        join(c.job, {}, makeMap({{"level", c.level}, {"ctbt", c.ctbt}}));
        GuildHallView& hall = open<GuildHallView>(kHall);
        // At the cap there is no next need to show: both sides of the progress label become the
        // "highest" text and the bar stands full.
        if (c.level == 20) {
            const std::string highest = langtool::getStr("highest");
            EXPECT_EQ(label(hall, kPanel + "lab_level_progress"), highest + "/" + highest);
            EXPECT_DOUBLE_EQ(at<engine::LoadingBar>(hall, kPanel + "bar_level")->getPercent(), 100);
            EXPECT_EQ(label(hall, kPanel + "lab_level"), "20/20");
        }
        hall.levelUp();
        // Waits even when no request is expected, so that one sent by mistake would have arrived
        // before the count.
        ASSERT_TRUE(settle());
        EXPECT_EQ(sent("guild/levelUp").size(), c.sent ? 1u : 0u);
        if (c.tip.empty())
            EXPECT_THAT(toasts(), IsEmpty());
        else
            EXPECT_THAT(toasts(), ElementsAre(c.tip));
        // The next case joins with another job and level, and needs a hall built from that state.
        clearScreens();
    }
}

TEST_F(GuildHall, CapsTurnColourWhenReached) {
    // Level 1: 20 members at most (no technology), daily cap 6000.
    join(0, {}, makeMap({{"level", 1}, {"ctbt", 10}}));
    // Today's contribution lives in its own record, autoStore.5.2, apart from the guild's level
    // and total.
    merge(makeMap(
        {{"autoStore", makeMap({{"5", makeMap({{"2", makeMap({{"ctbtDaily", 6000}})}})}})}}));
    startServer();
    GuildHallView& hall = open<GuildHallView>(kHall);
    auto colour = [&](std::string_view name) {
        return at<engine::Text>(hall, kPanel + std::string(name))->getTextColor();
    };
    EXPECT_EQ(label(hall, kPanel + "lab_ctbt_today"), "6000/6000");
    // 6000 of 6000 has reached the cap and takes colour 13. The member count, below 20, and the
    // total contribution of 10 keep colour 10, which shows that each label is judged by its own
    // value.
    EXPECT_EQ(colour("lab_ctbt_today"), uieasy::parts::color4(ui::TEXT_COLOR[13]));
    EXPECT_EQ(colour("lab_member_count"), uieasy::parts::color4(ui::TEXT_COLOR[10]));
    EXPECT_EQ(colour("lab_ctbt"), uieasy::parts::color4(ui::TEXT_COLOR[10]));
}

// Job 1 sees the management tab, yet three of its entries are refused. The second half takes the
// job away while that page is open.
TEST_F(GuildHall, DeputiesManageButNotNoticesOrDismissal) {
    join(1, {{500013, 0}});
    startServer();
    // Stubs take the place of the notice and member views and record being opened, so the empty
    // list below proves that the refusal came before any view was stacked.
    test::StubViews stubs({"city.guild.guild_gonggao", "city.guild.guild_member"});
    GuildHallView& hall = open<GuildHallView>(kHall);
    EXPECT_TRUE(at(hall, "panel_main.panel_tabs.btn_tab_4")->isVisible());
    hall.choosePage(Page::Management);
    // Each entry must add exactly one toast, and no confirm box may appear either, so the right is
    // checked before the player is asked anything.
    for (int entry : {3, 4, 6})
        hall.openEntry(entry);
    const std::string refused = langtool::getStr("guild_insufficient_permissions");
    EXPECT_THAT(toasts(), ElementsAre(refused, refused, refused));
    EXPECT_THAT(stubs.opened(), IsEmpty());
    EXPECT_EQ(boxes(), 0);

    // The job lost while Management is open: back to Members, the tab hidden.
    merge(makeMap(
        {{"autoStore",
          makeMap({{"5", makeMap({{"1", makeMap({{"500012", makeMap({{"job", 2}})}})}})}})}}));
    // The merge changes the data and this message tells the hall about it; the hall then has to
    // leave a page that job 2 may not use.
    message::postMessage("guild_member_job_change");
    advance(0.1);
    EXPECT_EQ(hall.currentPage(), Page::Detail);
    EXPECT_FALSE(at(hall, "panel_main.panel_tabs.btn_tab_4")->isVisible());
}

TEST_F(GuildHall, QuittingAsksByJobAndMembers) {
    // The member refreshes in turn: two members, the player alone, two members.
    const Value two =
        shows({{kMe, makeMap({{"name", "Me"}})}, {500013, makeMap({{"name", "Other"}})}});
    // The replies are used up in order, one for each hall opened, so their order must match that
    // of the cases below.
    startServer(makeMap({{"guild/getGuildClientMembersShowData",
                          makeList({two, shows({{kMe, makeMap({{"name", "Me"}})}}), two})}}));
    struct Case {
        const char* name;
        int64_t job;
        std::string tip;
        std::string box;
    };
    const Case cases[] = {
        {"head with others", 0, langtool::getStr("ui_guild_quit2"), ""},
        {"head alone", 0, "", langtool::getStr("ui_guild_quit")},
        {"member", 2, "", langtool::getStr("ui_guild_quit1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the member cache kept from the case before. Without this the next hall would
        // have no reason to fetch, and the replies would fall out of step with the cases.
        uieasy::resetGuildData();
        // No other members are passed, so whether the head is alone is decided by the fetched
        // display data.
        join(c.job);
        // The hall fills the empty member cache itself.
        GuildHallView& hall = open<GuildHallView>(kHall);
        ASSERT_TRUE(settle());
        hall.quit();
        advance(0.1);
        // A head with others is turned down by a toast and gets no box. The other two cases get a
        // confirm box, each with its own text.
        if (!c.tip.empty()) {
            EXPECT_THAT(toasts(), ElementsAre(c.tip));
            EXPECT_EQ(boxes(), 0);
        } else {
            EXPECT_EQ(boxText(), c.box);
        }
        clearScreens();
    }
}

TEST_F(GuildHall, WorshipButtonsStandOnlyByHigherMembers) {
    setPlayer({{"level", 30}});
    join(2, {{500013, 2}, {500014, 2}});
    startServer(makeMap({{"guild/getGuildClientMembersShowData",
                          shows({{kMe, makeMap({{"name", "Me"}, {"level", 30}})},
                                 {500013, makeMap({{"name", "Equal"}, {"level", 30}})},
                                 {500014, makeMap({{"name", "Higher"}, {"level", 31}})}})}}));
    // Fills the member cache before the hall opens, so its list can be built at once.
    uieasy::updateGuildData({}, false);
    ASSERT_TRUE(settle());
    GuildHallView& hall = open<GuildHallView>(kHall);
    engine::ListView& list = *hall.memberList();
    ASSERT_EQ(list.getItems().size(), 3u);
    // By level: Higher, then Me and Equal by id.
    std::vector<std::string> names;
    std::vector<bool> worship;
    // The button needs a strictly higher level: 31 against the player's 30 shows it, the equal 30
    // does not, and neither does the player's own row. The tie at 30 is ordered by id, 500012
    // before 500013.
    for (const auto& row : list.getItems()) {
        names.push_back(dynamic_cast<engine::Text*>(nodetool::get(*row, "lab_name"))->getString());
        worship.push_back(nodetool::get(*row, "btn_worship")->isVisible());
    }
    EXPECT_THAT(names, ElementsAre("Higher", "Me", "Equal"));
    EXPECT_THAT(worship, ElementsAre(true, false, false));
}

TEST_F(GuildHall, TheLogShowsNewestFirstAndIsFetchedOnceUntilMembersChange) {
    // The test finds midnight by arithmetic on UTC seconds, so the view's local day must be the
    // UTC day; in another zone the date row could fall elsewhere.
    test::ScopedEnv tz("TZ", "UTC");
    join(0);
    const auto now = static_cast<int64_t>(timetool::getTime());
    // Drops the seconds since midnight: for 90000, the remainder by 86400 is 3600, which leaves
    // 86400. One second after midnight is then today, and 3600 seconds before it is 23:00
    // yesterday.
    const int64_t midnight = now - now % 86400;
    // Record 2 is a plain string and must be skipped without disturbing its neighbours.
    const Value log = makeMap(
        {{"1", makeMap({{"logTimer", midnight + 1}, {"type", 2}, {"playerName", "Emrys"}})},
         {"2", "not a record"},
         {"3", makeMap({{"logTimer", midnight - 3600}, {"type", 4}, {"playerName", "Fenna"}})}});
    startServer(makeMap({{"guildFunctionLog/getFunctionLog", test::okReply(log)}}));
    GuildHallView& hall = open<GuildHallView>(kHall);
    hall.choosePage(Page::Log);
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_THAT(sent("guildFunctionLog/getFunctionLog"), ElementsAre(R"({"type":3})"));
    std::vector<std::string> rows;
    // A row is either a date heading or a record, told apart by whether lab_date is visible. Each
    // is reduced to one string so that the order can be compared in one go.
    for (const auto& row : hall.logList()->getItems()) {
        auto* date = dynamic_cast<engine::Text*>(nodetool::get(*row, "lab_date"));
        auto* name = dynamic_cast<engine::Text*>(nodetool::get(*row, "lab_name"));
        rows.push_back(date->isVisible() ? date->getString() : name->getString());
    }
    // Today's record has no heading above it; yesterday's date comes before the first record of
    // that day.
    EXPECT_THAT(rows, ElementsAre("Emrys", guild_hall::logDate(midnight - 3600), "Fenna"));
    // Leaving the page and coming back must reuse the log already fetched, so the count stays at
    // one.
    hall.choosePage(Page::Detail);
    hall.choosePage(Page::Log);
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent("guildFunctionLog/getFunctionLog").size(), 1u);
    // A member change makes the fetched log stale. As the log page is open, the second request
    // goes out without choosing the page again.
    message::postMessage("guild_member_count_change");
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent("guildFunctionLog/getFunctionLog").size(), 2u);
}

TEST_F(GuildHall, TheHallIgnoresItsMessagesOutsideAGuild) {
    join(0);
    startServer();
    GuildHallView& hall = open<GuildHallView>(kHall);
    // With the log page open, a member count change would normally fetch the log again, so silence
    // afterwards is down to the missing guild.
    hall.choosePage(Page::Log);
    ASSERT_TRUE(settle());
    // Drops the requests made while opening, so that what is left can come only from the two
    // messages.
    server_.received.clear();
    // A guildId of 0 puts the player in no guild while the hall is still on screen.
    setPlayer({{"guildId", 0}});
    message::postMessage("guild_member_count_change");
    message::postMessage("guild_info_refresh");
    ASSERT_TRUE(settle());
    EXPECT_THAT(received(), IsEmpty());
}

TEST_F(GuildHall, TheNoticeEditorCountsRefusesAndMarks) {
    // The stored notice ends in a one-letter marker, "a", which the editor removes: the field
    // shows "Old words.", and the counter shows its 10 characters.
    join(0, {}, makeMap({{"inNotice", "Old words.a"}}));
    startServer(makeMap({{"guild/changeGuildBaseData", test::okReply()}}));
    GuildGGPanel& editor = open<GuildGGPanel>(kNotice, {Value(0)});
    engine::TextField& field = *editor.input();
    EXPECT_EQ(field.getString(), "Old words.");
    EXPECT_EQ(editor.counter()->getString(), "(10/35)");
    field.setString("");
    const std::string full(35, 'x');
    // Text goes in through the attached input method here, the path that typing takes, so the
    // limit and the counter are exercised as for a player.
    field.attachWithIME();
    // 36 characters are typed and the last is cut off, leaving 35; one deletion then brings the
    // counter to 34.
    field.insertText(full + "y");
    EXPECT_EQ(field.getString(), full);
    EXPECT_EQ(editor.counter()->getString(), "(35/35)");
    field.deleteBackward();
    EXPECT_EQ(editor.counter()->getString(), "(34/35)");
    field.detachWithIME();

    // A notice of spaces alone counts as empty: the player gets a tip and no request is sent.
    field.setString("   ");
    editor.confirm();
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr("pvp_change_memo_tip_1")));
    EXPECT_THAT(sent("guild/changeGuildBaseData"), IsEmpty());

    // Forbidden words are masked, and the marker goes last.
    field.setString("No cheat here");
    editor.confirm();
    ASSERT_TRUE(settle());
    // The five letters of the masked word become five asterisks, and the marker directly follows
    // "here", hence "herea".
    EXPECT_THAT(sent("guild/changeGuildBaseData"),
                ElementsAre(R"({"baseData":{"inNotice":"No ***** herea"}})"));
    advance(0.1);
    EXPECT_FALSE(ui_->getStackViewByName(kNotice));
}

TEST_F(GuildHall, TheWorshipPageCollectsOnlyEarnedSilver) {
    join(2);
    // The reply carries the silver set back to 0, which is what turns the button off again after
    // collecting.
    startServer(makeMap(
        {{"guild/getWorshipReward",
          test::okReply(makeMap(
              {{"autoStore",
                makeMap({{"3", makeMap({{"37", makeMap({{"beiWorshipSilver", 0}})}})}})}}))}}));
    auto collect = [&](GuildHallView& hall) {
        return at<engine::Button>(hall, "panel_main.panel_worship.btn_collect");
    };
    // With no silver record at all, the button must be disabled just as it is for zero.
    GuildHallView& empty = open<GuildHallView>(kHall);
    empty.choosePage(Page::MoBai);
    EXPECT_FALSE(collect(empty)->isEnabled());
    clearScreens();

    // 2000 silver is merged before the second hall opens, so the page finds it when it is chosen.
    merge(makeMap({{"autoStore",
                    makeMap({{"3", makeMap({{"37", makeMap({{"beiWorshipSilver", 2000}})}})}})}}));
    GuildHallView& hall = open<GuildHallView>(kHall);
    hall.choosePage(Page::MoBai);
    ASSERT_TRUE(collect(hall)->isEnabled());
    hall.collectWorship();
    ASSERT_TRUE(settle());
    advance(0.1);
    // Looks for the success tip among the toasts instead of demanding that it be the only one.
    EXPECT_THAT(toasts(), Contains(langtool::getStr("ui_guild_get_reward_suss")));
    EXPECT_FALSE(collect(hall)->isEnabled());
}

TEST_F(GuildHall, FollowingSwapsTheLabel) {
    join(2, {{500013, 2}});
    // Both replies replace the watched list in autoStore.3.17, first with the member's id in it
    // and then empty; the panel's label follows that list.
    auto watched = [](const Value& ids) {
        return test::okReply(makeMap(
            {{"autoStore", makeMap({{"3", makeMap({{"17", makeMap({{"watch", ids}})}})}})}}));
    };
    startServer(makeMap({{"friend/watch", watched(makeList({500013}))},
                         {"friend/unWatch", watched(makeList({}))}}));
    GuildMemberPanel& panel =
        open<GuildMemberPanel>(kInfo, {Value(500013), makeMap({{"name", "Other"}})});
    const std::string path = "panel_member_info.btn_follow.lab_title";
    EXPECT_EQ(label(panel, path), langtool::getUIStr("sm_guild_follow"));
    // The order matters: one button serves both actions, and what it sends depends on whether the
    // member is being followed by then.
    for (const char* action : {"friend/watch", "friend/unWatch"}) {
        SCOPED_TRACE(action);
        panel.tapButton(guild_hall::InfoButton::Follow);
        // Following and unfollowing both ask first, and the request goes out on confirming.
        answerBox("btn_confirm");
        ASSERT_TRUE(settle());
        advance(0.1);
        EXPECT_THAT(sent(action), ElementsAre(R"({"targetPlayerId":500013})"));
        EXPECT_EQ(label(panel, path), langtool::getUIStr(std::string(action) == "friend/watch"
                                                             ? "sm_guild_follow_cancel"
                                                             : "sm_guild_follow"));
    }
}

TEST_F(GuildHall, MemberListsOpenAndChangeTabsAtTheTopAndKeepTheirPlaceOnChanges) {
    join(0);
    Value m = makeTable();
    // Level and contribution both rise with i, and twelve rows are enough to overflow the list,
    // which the scroll checks need.
    for (int64_t i = 0; i < 12; ++i)
        m.set(std::to_string(500012 + i),
              makeMap({{"name", "M" + std::to_string(i)}, {"level", 10 + i}, {"last7dayCtbt", i}}));
    startServer(makeMap(
        {{"guild/getGuildClientMembersShowData", test::okReply(makeMap({{"membersShow", m}}))}}));
    uieasy::updateGuildData({}, false);
    ASSERT_TRUE(settle());
    GuildMemberPanel& panel = open<GuildMemberPanel>(kList, {Value(true)});
    engine::ListView& list = *panel.list();
    ASSERT_EQ(list.getItems().size(), 12u);
    auto y = [&] { return list.getInnerContainerPosition().y; };
    // Taken before anything scrolls, so it is the place where the list opened.
    const double first = y();
    list.jumpToBottom();
    const double bottom = y();
    // If all the rows fitted, top and bottom would be the same place and the later comparisons
    // would prove nothing.
    ASSERT_NE(first, bottom);  // the rows overflow the list
    list.jumpToTop();
    EXPECT_DOUBLE_EQ(first, y());  // the list opened at the top

    // The list is moved off the top first; otherwise a sort change that left the position alone
    // would pass as well.
    list.jumpToPercentVertical(50);
    panel.chooseSort(guild_hall::ListSort::Contribution);
    EXPECT_DOUBLE_EQ(y(), first);
    list.jumpToPercentVertical(50);
    const double middle = y();
    // A refresh of the same tab, unlike a change of tab, must leave the reader where they were.
    message::postMessage("guild_member_count_change");
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_DOUBLE_EQ(y(), middle);

    // The hall's roster opens at the top too.
    clearScreens();
    GuildHallView& hall = open<GuildHallView>(kHall);
    engine::ListView& roster = *hall.memberList();
    // The hall finds all twelve members in the cache filled above, so there is no settle() before
    // this count.
    ASSERT_EQ(roster.getItems().size(), 12u);
    const double opened = roster.getInnerContainerPosition().y;
    roster.jumpToTop();
    EXPECT_DOUBLE_EQ(roster.getInnerContainerPosition().y, opened);
}

// Three deputies fill the cap, so a fourth is refused with the number 3 in the tip and no request.
// Taking the job from a deputy sets job 2, and handing over sends job 0.
TEST_F(GuildHall, JobChangesCarryTheirJobsAndTheDeputyCap) {
    // The head with three deputies (the design table's cap) and a common member.
    join(0, {{500013, 1}, {500014, 1}, {500015, 1}, {500016, 2}});
    // The reply carries no job data, and join() runs once for all the cases.
    startServer(makeMap({{"guild/changeJob", test::okReply()}}));
    struct Case {
        const char* name;
        int64_t member;
        std::function<void(GuildMemberPanel&)> act;
        // Bodies are compared as text, so the kind of value counts: the removal sends job as the
        // number 2, the handover as the string "0".
        std::vector<std::string> sent;
        std::vector<std::string> tips;
    };
    const std::string done = langtool::getStr("ui_guild_operation_success");
    const Case cases[] = {
        {"appointing a fourth",
         500016,
         [](GuildMemberPanel& p) { p.tapButton(guild_hall::InfoButton::Deputy); },
         {},
         {langtool::formatStr(Value("ui_guild_ftz_max"), 3)}},
        {"removing one",
         500013,
         [](GuildMemberPanel& p) { p.tapButton(guild_hall::InfoButton::Deputy); },
         {R"({"targetPlayerId":500013,"job":2})"},
         {done}},
        {"handing over",
         500016,
         [](GuildMemberPanel& p) { p.tapButton(guild_hall::InfoButton::HandOver); },
         {R"({"targetPlayerId":500016,"job":"0"})"},
         {done}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.received.clear();
        GuildMemberPanel& panel =
            open<GuildMemberPanel>(kInfo, {Value(c.member), makeMap({{"name", "M"}})});
        c.act(panel);
        // The refused appointment opens no box, so one is answered only if it is there.
        if (boxes() > 0) answerBox("btn_confirm");
        ASSERT_TRUE(settle());
        advance(0.1);
        EXPECT_THAT(sent("guild/changeJob"), ::testing::ElementsAreArray(c.sent));
        EXPECT_THAT(toasts(), ::testing::ElementsAreArray(c.tips));
        clearScreens();
    }
}

TEST_F(GuildHall, ExpellingADeputyIsRefusedAndAnOtherSentThenClosed) {
    join(0, {{500013, 1}, {500014, 2}});
    startServer(makeMap({{"guild/removePlayer", test::okReply()}}));
    // The display data is empty here, so the refusal rests on the job merged by join().
    GuildMemberPanel& deputy = open<GuildMemberPanel>(kInfo, {Value(500013), makeTable()});
    deputy.tapButton(guild_hall::InfoButton::Expel);
    EXPECT_THAT(toasts(), ElementsAre(langtool::getStr("ui_guild_kick_out")));
    // A deputy is turned down before any confirm box opens.
    EXPECT_EQ(boxes(), 0);
    clearScreens();

    GuildMemberPanel& member =
        open<GuildMemberPanel>(kInfo, {Value(500014), makeMap({{"name", "#C3#Mallory"}})});
    member.tapButton(guild_hall::InfoButton::Expel);
    answerBox("btn_confirm");
    ASSERT_TRUE(settle());
    EXPECT_THAT(sent("guild/removePlayer"), ElementsAre(R"({"targetPlayerId":500014})"));
    // The panel closes itself after the reply and needs a moment before the lookup.
    advance(0.3);
    EXPECT_FALSE(ui_->getStackViewByName(kInfo));
}

TEST_F(GuildHall, AnImpeachmentOfALongAbsentHeadStartsAndClosesThePanel) {
    join(2, {{500013, 0}});
    startServer(makeMap({{"guildAccuse/startAccuse", test::okReply()}}));
    // A login far in the future cannot count as a long absence on any day the test runs, just as
    // the 2020 one below is long past. The button is still offered; the absence is checked on the
    // tap.
    GuildMemberPanel& recent = open<GuildMemberPanel>(
        kInfo, {Value(500013), makeMap({{"name", "Head"}, {"loginTime", "2099-01-01 00:00:00"}})});
    EXPECT_THAT(recent.shownButtons(), Contains(guild_hall::InfoButton::Impeach));
    recent.tapButton(guild_hall::InfoButton::Impeach);
    EXPECT_THAT(toasts(),
                ElementsAre(langtool::formatStr(Value("guild_impeach_time_not_enough"), 72)));
    EXPECT_EQ(boxes(), 0);
    clearScreens();

    GuildMemberPanel& absent = open<GuildMemberPanel>(
        kInfo, {Value(500013), makeMap({{"name", "Head"}, {"loginTime", "2020-01-01 00:00:00"}})});
    absent.tapButton(guild_hall::InfoButton::Impeach);
    EXPECT_EQ(boxText(), langtool::formatStr(Value("guild_whether_to_impeach"), 36));
    answerBox("btn_confirm");
    ASSERT_TRUE(settle());
    advance(0.1);
    // The request names nobody: its body is empty.
    EXPECT_THAT(sent("guildAccuse/startAccuse"), ElementsAre("{}"));
    EXPECT_THAT(toasts(), Contains(langtool::getStr("guild_begin_impeach")));
    EXPECT_FALSE(ui_->getStackViewByName(kInfo));
}

TEST_F(GuildHall, TheGuildBossEventStopsQuittingDismissalAndExpelling) {
    // Job 2 can normally be expelled by the head, so the refusal below comes from the event.
    join(0, {{500013, 2}});
    // The guild boss event runs (entry 11 of server record 11).
    merge(makeMap(
        {{"autoStore",
          makeMap({{"4", makeMap({{"11", makeMap({{"11", makeMap({{"status", 1}})}})}})}})}}));
    startServer();
    GuildHallView& hall = open<GuildHallView>(kHall);
    // Quitting, dismissing and expelling must each give the same toast and open no box, so the
    // event is checked before the usual questions.
    hall.quit();
    hall.dismiss();
    GuildMemberPanel& panel = open<GuildMemberPanel>(kInfo, {Value(500013), makeTable()});
    panel.tapButton(guild_hall::InfoButton::Expel);
    const std::string during = langtool::getStr("guild_fb_cant_do_behaviour_in_duration");
    EXPECT_THAT(toasts(), ElementsAre(during, during, during));
    EXPECT_EQ(boxes(), 0);
}

TEST_F(GuildHall, TheVoteShowsCountsOnceVotedAndEnds) {
    join(2, {{500013, 0}});
    const double now = timetool::getTime();
    // Builds the vote record in autoStore.5.13, ending the given number of seconds from now, with
    // one fixed opponent, member 7.
    auto record = [&](const Value& support, double left) {
        return makeMap(
            {{"autoStore",
              makeMap({{"5", makeMap({{"13", makeMap({{"endTimer", now + left},
                                                      {"support", support},
                                                      {"opposition", makeList({7})},
                                                      {"headPlayerName", "Head"},
                                                      {"sponsorPlayerName", "Sp"}})}})}})}});
    };
    // The player is not yet among the voters. One day, three hours and half a second is left; the
    // label shows whole days, so it reads 1.
    merge(record(makeList({9}), 86400 + 3 * 3600 + 0.5));
    // The same vote with the player added to the supporters, as the server sends it back after the
    // vote.
    Value voted = record(makeList({9, kMe}), 86400 + 3 * 3600);
    startServer(makeMap({{"guildAccuse/vote", makeMap({{"code", 0}, {"data", voted}})}}));
    GuildImpeach& vote = open<GuildImpeach>(kVote);
    EXPECT_EQ(label(vote, "panel_box.lab_time"),
              langtool::getStr("time_left_to_vote") + " 1" + langtool::getStr("tian"));
    EXPECT_TRUE(at(vote, "panel_box.btn_support")->isVisible());
    EXPECT_FALSE(at(vote, "panel_box.panel_voted")->isVisible());
    vote.vote(true);
    ASSERT_TRUE(settle());
    EXPECT_THAT(sent("guildAccuse/vote"), ElementsAre(R"({"support":1})"));
    // The player's id in the support list hides the voting button. The counts appear now: 2 in
    // support, ids 9 and 500012, and 1 against.
    EXPECT_FALSE(at(vote, "panel_box.btn_support")->isVisible());
    EXPECT_EQ(label(vote, "panel_box.panel_voted.lab_support_count"), "2");
    EXPECT_EQ(label(vote, "panel_box.panel_voted.lab_opposition_count"), "1");

    // The record goes: the countdown stops and the box tells it is over.
    merge(makeMap(
        {{"autoStore", makeMap({{"5", makeMap({{"13", makeMap({{"endTimer", now - 10}})}})}})}}));
    // Over a second passes so that the countdown can notice the end time, now ten seconds in the
    // past.
    advance(1.1);
    EXPECT_EQ(boxText(), langtool::getStr("guild_impeach_is_over"));
    // Confirming the notice also closes the vote view beneath it.
    answerBox("btn_confirm");
    advance(0.2);
    EXPECT_FALSE(ui_->getStackViewByName(kVote));
}

}  // namespace
