// The guild gifts: the ask order, the gift rules and coin, the ask candidates with their tabs and
// order, the log entries; and the three screens on the real view stack against the loopback
// server (rows kept by ask key, the player's own ask, the rules' tips before the box, the log
// without data, the ask of a fragment and of a hero without one).

#include "views/city/guild/guild_gift.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "def/app_def.h"
#include "engine/ui/text.h"
#include "stub_views.h"
#include "utils/langtool.h"
#include "views/city/guild/guild_gift_rules.h"
#include "views/city/guild/guild_panels_fixture.h"
#include "views/common/message_box.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The player's id in these tests. An ask whose first value is this id is the player's own, and any
// other id, such as 500013, makes it another member's.
constexpr int64_t kMe = 500012;
// 2026-01-01 00:00:00 UTC. Ask and log times are written as offsets from it, so both their order
// and the dates expected in the log can be read off the test data.
constexpr int64_t kT0 = 1767225600;

// Drives the rules as plain functions and the screens through the real view stack. The helpers
// write into the player's record by merging small partial trees at the paths the screens read, so
// a test only states the branch it cares about.
class GuildGift : public test::GuildPanelsFixture {
protected:
    void member() { merge(test::guildMembership()); }
    // Puts asks under 5/10 of the store, keyed by ask key. Each value is a list: asker, time,
    // fragment item, amount given so far, amount asked for. This is a merge, so asks from an
    // earlier call stay until an autoStoreDel removes them.
    void asks(const Value& record) {
        merge(makeMap({{"autoStore", makeMap({{"5", makeMap({{"10", record}})}})}}));
    }
    void items(const Value& counts) { merge(makeMap({{"autoStore", makeMap({{"1", counts}})}})); }
    // Stacks the screen by name and lets half a second pass before looking it up. T must be the
    // class that the name stands for, otherwise the cast yields null and the expectation fails.
    template <class T>
    T& open(std::string_view name, std::vector<Value> args = {}) {
        ui_->stackUI(name, std::move(args));
        advance(0.5);
        auto* v = dynamic_cast<T*>(ui_->getStackViewByName(name));
        EXPECT_NE(v, nullptr);
        return *v;
    }
    static std::string textOf(engine::Node* row, std::string_view name) {
        auto* t = row ? dynamic_cast<engine::Text*>(find(*row, name)) : nullptr;
        return t ? t->getString() : "<none>";
    }
    std::string tip(const char* key) const { return langtool::getStr(Value(key)); }
};

// ---- Rules -----------------------------------------------------------------------------------

TEST_F(GuildGift, AsksComeNewestFirstWithMissingFieldsZeroAndNonListsSkipped) {
    // Key 3 is no list, key 4 stops after the time and key 5 lacks only the amount asked for. Keys
    // 1 and 4 share one time, which brings the tie rule into play.
    const Value record = makeMap({{"1", makeList({kMe, kT0 - 60, 101, 1, 4})},
                                  {"2", makeList({kMe, kT0, 122, 2, 4})},
                                  {"3", Value("broken")},
                                  {"4", makeList({500013, kT0 - 60})},
                                  {"5", makeList({500013, kT0 - 120, 130, 1})}});
    const std::vector<guild_gift::Ask> a = guild_gift::asks(record);
    // Only the "broken" entry is dropped; short lists are kept. The check has to stop the test on
    // failure because the lines below index four elements.
    ASSERT_EQ(a.size(), 4u);
    // Two asks of the same player for different heroes are two rows; equal times go by key.
    EXPECT_EQ(a[0].key, Value("2"));
    EXPECT_EQ(a[1].key, Value("1"));
    EXPECT_EQ(a[2].key, Value("4"));
    EXPECT_EQ(a[3].key, Value("5"));
    // A missing item stays nil and does not become 0, while the missing amounts do become 0.
    EXPECT_TRUE(a[2].itemId.isNil());
    EXPECT_EQ(a[2].asked, 0);
    // With 0 asked for there is nothing to divide by, and the percentage is 0. The newest ask, 2
    // given of 4, comes to 50.
    EXPECT_EQ(guild_gift::askPercent(a[2]), 0);
    EXPECT_EQ(a[3].asked, 0);
    EXPECT_EQ(guild_gift::askPercent(a[0]), 50);
    EXPECT_TRUE(guild_gift::asks(Value("x")).empty());
}

// Most of the cases break more than one rule, so the tip shows which rule is tested first. The
// first case has no gifts left, holds nothing and has given already, yet only the daily limit is
// reported. A negative remainder counts as none left, and an empty tip means the gift is allowed.
TEST_F(GuildGift, GiftRulesStopInTheirOrder) {
    struct Case {
        double left, held;
        bool given;
        const char* tip;
    } cases[] = {
        {0, 0, true, "guild_gift_times_today_is_max"},
        {-1, 5, false, "guild_gift_times_today_is_max"},
        {1, 0, true, "guild_gift_not_enough"},
        {1, 3, true, "guild_gift_only_one_tip"},
        {1, 3, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        EXPECT_EQ(guild_gift::giftRefusal(c.left, c.held, c.given), c.tip);
    }
    // The record of gifts is keyed by the ask's key, so having given to ask 7 says nothing about
    // ask 8. A nil record means nothing has been given.
    EXPECT_TRUE(guild_gift::givenAlready(makeMap({{"7", 1}}), Value("7")));
    EXPECT_FALSE(guild_gift::givenAlready(makeMap({{"7", 1}}), Value(8)));
    EXPECT_FALSE(guild_gift::givenAlready(Value(), Value(7)));
}

TEST_F(GuildGift, TheCoinFollowsTheHerosQualificationAndIsZeroWithoutARow) {
    // The coin is found in steps: fragment item to hero, hero to qualification, qualification to
    // coin. A gap at any of these steps ends in 0, as the last three lines show one by one.
    EXPECT_EQ(guild_gift::giftCoin(Value(101)), 20);    // hero 1, qualification 14
    EXPECT_EQ(guild_gift::giftCoin(Value(103)), 30);    // hero 3, 15
    EXPECT_EQ(guild_gift::giftCoin(Value(130)), 50);    // hero 30, 16
    EXPECT_EQ(guild_gift::giftCoin(Value(107)), 200);   // hero 7, 17
    EXPECT_EQ(guild_gift::giftCoin(Value(108)), 0);     // hero 8 has no qualification row
    EXPECT_EQ(guild_gift::giftCoin(Value(901)), 0);     // no hero
    EXPECT_EQ(guild_gift::giftCoin(Value(999999)), 0);  // no item
}

// A record keyed by numbers, as a decoded reply has it.
Value numbered(std::initializer_list<std::pair<int64_t, Value>> entries) {
    // The keys go in as numeric Values, unlike the text keys that the makeMap calls here write.
    Value t = makeTable();
    for (const auto& [k, v] : entries)
        t.set(Value(k), v);
    return t;
}

// Owned heroes as CardKVData records.
Value card(double level, double star, double cp = 1000, double starStep = 0) {
    return makeMap(
        {{"level", level}, {"star", star}, {"starStep", starStep}, {"quality", 3}, {"cp", cp}});
}

// The sources are handed in as plain data, with the star costs as a function, so each hero can be
// given exactly one special circumstance without building up a player for it.
TEST_F(GuildGift, CandidatesAreOwnedHeroesBelowTheTopStarAndHandbookHeroesWithFragments) {
    guild_gift::CandidateSources s;
    s.handbook = tsv::common("card_handbook");
    s.owned = numbered({{1, card(30, 7)},     // at the top star
                        {2, card(30, 3)},     // next step costs 4 of fragment 102
                        {3, card(30, 3)},     // next step costs no fragment
                        {4, card(30, 3)},     // the cost entry has no count
                        {91, card(40, 2)}});  // outside the open handbook
    // Heroes 22 and 30 are not owned and get in through fragments 122 and 130. Fragment 105 is
    // held 0 times and item 901 belongs to no hero, so neither adds a candidate.
    s.held = numbered({{102, Value(2)},
                       {103, Value(5)},
                       {122, Value(6)},
                       {130, Value(30)},
                       {105, Value(0)},
                       {901, Value(4)}});
    // A cost is a list of item and count entries. Hero 3's list names only item 10001, hero 4's
    // entry names its fragment without a count, and hero 91 gets no cost at all.
    s.starUpCost = [](const Value& hero) -> std::optional<Value> {
        if (hero == Value(2)) return makeList({makeMap({{"id", 102}, {"count", 4}})});
        if (hero == Value(3)) return makeList({makeMap({{"id", 10001}, {"count", 500}})});
        if (hero == Value(4)) return makeList({makeMap({{"id", 104}})});
        return std::nullopt;
    };
    s.maxStar = 7;
    // Collected by hero id because this test is about who is listed and with what numbers. The
    // ordered map also makes the ids below come out ascending, whatever order candidates() uses.
    std::map<int64_t, guild_gift::Candidate> by;
    for (const guild_gift::Candidate& c : guild_gift::candidates(s))
        by[c.heroId] = c;
    EXPECT_THAT(
        [&] {
            std::vector<int64_t> ids;
            for (const auto& [id, c] : by)
                ids.push_back(id);
            return ids;
        }(),
        ElementsAre(2, 3, 4, 22, 30, 91));
    // For an owned hero, own is the number of fragments held and total is what the next star
    // costs: 2 of 4 for hero 2.
    EXPECT_EQ(by[2].own, 2);
    EXPECT_EQ(by[2].total, 4);
    EXPECT_EQ(by[3].own, 5);
    // A cost without the hero's fragment leaves no total, whereas a cost entry without a count
    // gives -1. The two cases stay distinguishable.
    EXPECT_FALSE(by[3].total);
    EXPECT_EQ(by[4].total, -1);
    // Hero 91 is listed because it is owned, but it has no fragment to ask for. The selection
    // screen has to cope with such a candidate.
    EXPECT_TRUE(by[91].itemId.isNil());
    EXPECT_TRUE(by[91].have);
    // For a hero not yet owned, total is the number of fragments that activates it. Holding 6 of
    // 10 is not enough for hero 22, and exactly 30 of 30 is enough for hero 30.
    EXPECT_EQ(by[22].total, 10);
    EXPECT_FALSE(by[22].canActive);
    EXPECT_EQ(by[30].total, 30);
    EXPECT_TRUE(by[30].canActive);
    EXPECT_EQ(by[30].itemId, Value(130));
    EXPECT_EQ(by[22].pos, 3);
    EXPECT_EQ(by[30].pos, 2);
}

TEST_F(GuildGift, TabsFilterByPositionAndOrderByTheChainThenId) {
    auto owned = [](int64_t id, double level, double cp, double step, double star, double quality,
                    int pos) {
        guild_gift::Candidate c;
        c.heroId = id;
        c.have = true;
        c.level = level;
        c.cp = cp;
        c.starStep = step;
        c.star = star;
        c.quality = quality;
        c.pos = pos;
        return c;
    };
    auto other = [](int64_t id, bool canActive, int pos) {
        guild_gift::Candidate c;
        c.heroId = id;
        c.canActive = canActive;
        c.pos = pos;
        return c;
    };
    // Each owned hero wins by one field and is no better in the later ones. Hero 6 leads by level
    // with cp 0, 5 by cp with step 0, 4 by star step with star 1, 3 by star with quality 1, and 2
    // by quality. Heroes 7 and 1 are equal throughout, so the higher id goes first.
    const std::vector<guild_gift::Candidate> all = {
        other(40, false, 1),           other(10, true, 2),
        owned(1, 30, 100, 1, 3, 2, 1), owned(2, 30, 100, 1, 3, 3, 2),
        owned(3, 30, 100, 1, 4, 1, 3), owned(4, 30, 100, 2, 1, 1, 1),
        owned(5, 30, 200, 0, 1, 1, 2), owned(6, 31, 0, 0, 1, 1, 3),
        owned(7, 30, 100, 1, 3, 2, 1), other(50, false, 3)};
    auto ids = [](const std::vector<guild_gift::Candidate>& v) {
        std::vector<int64_t> out;
        for (const auto& c : v)
            out.push_back(c.heroId);
        return out;
    };
    // Tab 0 takes every position. Owned heroes precede the others, and among those the one that
    // can be activated (10) comes before 50 and 40, which again go by falling id.
    EXPECT_THAT(ids(guild_gift::tab(all, 0)), ElementsAre(6, 5, 4, 3, 2, 7, 1, 10, 50, 40));
    // Tabs 1 to 3 keep the candidates whose pos equals the tab number, in the same relative order
    // as in tab 0.
    EXPECT_THAT(ids(guild_gift::tab(all, 1)), ElementsAre(4, 7, 1, 40));
    EXPECT_THAT(ids(guild_gift::tab(all, 2)), ElementsAre(5, 2, 10));
    EXPECT_THAT(ids(guild_gift::tab(all, 3)), ElementsAre(6, 3, 50));
    // A comparison used for sorting must never put an element before itself; std::sort has
    // undefined behaviour otherwise.
    for (const auto& a : all)
        EXPECT_FALSE(guild_gift::shownBefore(a, a));
}

TEST_F(GuildGift, LogEntriesNewestFirstWithTheirOwnDatesAndAnUnknownReceiver) {
    const Value data = makeMap(
        {{"1", makeMap({{"logEndTimer", kT0 - 86400 * 40},
                        {"playerName", "A"},
                        {"targetPlayerName", "B"},
                        {"itemId", 101}})},
         {"2", makeMap({{"logEndTimer", kT0 + 3600}, {"playerName", "C"}, {"itemId", 122}})},
         {"3", makeMap({{"playerName", "no time"}})},
         {"4", Value(12)}});
    const std::vector<guild_gift::LogEntry> log = guild_gift::logEntries(data);
    // The entry without a time and the one that is no record are left out, which leaves two.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].giver, "C");
    EXPECT_EQ(log[0].receiver, "?");
    EXPECT_EQ(log[1].receiver, "B");
    // Month and day carry no leading zeros. Forty days before 2026-01-01 is 2025-11-22, so the
    // older entry also shows that each date comes from the entry's own time.
    EXPECT_EQ(guild_gift::logDate(log[0].time), "2026-1-1");
    EXPECT_EQ(guild_gift::logDate(log[1].time), "2025-11-22");
}

// ---- Screens ---------------------------------------------------------------------------------

TEST_F(GuildGift, RowsAreKeptByAskKeyAndTheOwnAskShowsNoGiftButton) {
    member();
    items(makeMap({{"122", 3}}));
    // Ask 1 comes from another member and ask 2 from the player, so one screen shows both kinds of
    // row.
    asks(makeMap(
        {{"1", makeList({500013, kT0 - 60, 101, 1, 4})}, {"2", makeList({kMe, kT0, 122, 0, 1})}}));
    GuildGiftView& view = open<GuildGiftView>(GuildGiftView::kViewName);
    ASSERT_EQ(view.shownAsks().size(), 2u);
    engine::Widget* mine = view.rowOf(Value(2));
    engine::Widget* other = view.rowOf(Value(1));
    ASSERT_TRUE(mine && other);
    EXPECT_FALSE(find(*mine, "btn_gift")->isVisible());
    EXPECT_EQ(textOf(mine, "lab_own"), tip("guild_my_ask_for"));
    EXPECT_TRUE(find(*other, "btn_gift")->isVisible());
    // Another member's row tells how many of the asked fragment the player holds. Nothing was
    // stored for 101, so it reads 0.
    EXPECT_EQ(textOf(other, "lab_own"), tip("guild_my_own") + "0");
    EXPECT_EQ(textOf(other, "lab_percent"), "1/4");

    // A new ask and a changed one: the kept row is the same widget, the gone one is dropped.
    asks(makeMap({{"1", makeList({500013, kT0 - 60, 101, 2, 4})},
                  {"3", makeList({500014, kT0 + 10, 122, 0, 2})}}));
    // Merging can add or change keys but not take one away, so ask 2 leaves through a separate
    // autoStoreDel tree that spells out the path to it.
    merge(makeMap({{"autoStoreDel", makeMap({{"5", makeMap({{"10", makeMap({{"2", 1}})}})}})}}));
    // Posts the message that tells the view its asks have changed; the rows are read only after a
    // short advance.
    view.postMsg(GuildGiftView::kAskCountMsg);
    advance(0.1);
    // The pointers are compared on purpose: equal texts would not show that the widget itself
    // survived the refresh.
    EXPECT_EQ(view.rowOf(Value(1)), other);
    EXPECT_EQ(view.rowOf(Value(2)), nullptr);
    ASSERT_EQ(view.shownAsks().size(), 2u);
    EXPECT_EQ(view.shownAsks()[0].key, Value(3));
    EXPECT_EQ(textOf(other, "lab_percent"), "2/4");
    // The 3 is the stock of item 122 set at the start, which the new row reads when it is made.
    EXPECT_EQ(textOf(view.rowOf(Value(3)), "lab_own"), tip("guild_my_own") + "3");
}

TEST_F(GuildGift, TheGiftRulesTipBeforeTheBoxAndTheConfirmationSends) {
    member();
    asks(makeMap({{"1", makeList({500013, kT0 - 60, 101, 1, 4})}}));
    // The reply is registered before the screen opens, so that the request sent on confirmation
    // gets an answer.
    startServer(makeMap({{std::string(GuildGiftView::kGive), test::okReply()}}));
    GuildGiftView& view = open<GuildGiftView>(GuildGiftView::kViewName);

    // Not held, then held but given already.
    view.tapGift(Value(1));
    EXPECT_THAT(toasts(), ElementsAre(tip("guild_gift_not_enough")));
    // toasts() reads the message layer, so the layer is emptied between taps to keep an earlier
    // tip out of the next check.
    ui_->messageLayer().removeAllChildren();
    items(makeMap({{"101", 2}}));
    // Marks ask 1 as already given to, under 3/65 by ask key. Fragment 101 is now held, so this
    // mark is all that is left to refuse the gift.
    merge(makeMap({{"autoStore", makeMap({{"3", makeMap({{"65", makeMap({{"1", 1}})}})}})}}));
    view.tapGift(Value(1));
    EXPECT_THAT(toasts(), ElementsAre(tip("guild_gift_only_one_tip")));
    ui_->messageLayer().removeAllChildren();
    EXPECT_EQ(boxes(), 0);

    // Takes the mark away again; with a fragment held and gifts left, the next tap gets past the
    // rules to the box.
    merge(makeMap({{"autoStoreDel", makeMap({{"3", makeMap({{"65", makeMap({{"1", 1}})}})}})}}));
    view.tapGift(Value(1));
    ASSERT_EQ(boxes(), 1);
    // The content names the fragment and hero 1's coin (qualification 14: 20).
    const std::string want =
        langtool::formatStr(Value("guild_gift_tip"), langtool::getStr(Value("item_name_101")), 20);
    auto* shown = dynamic_cast<MessageBox*>(box());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->contentText(), want);
    // Opening the box must not send anything yet. The request belongs to the confirmation alone.
    EXPECT_THAT(sent(std::string(GuildGiftView::kGive)), IsEmpty());
    answerBox("btn_confirm");
    ASSERT_TRUE(settle());
    advance(0.1);
    // The request names the ask by its key, as a number, and not by the fragment or the member.
    EXPECT_THAT(sent(std::string(GuildGiftView::kGive)), ElementsAre(R"({"idx":1})"));
    EXPECT_THAT(toasts(), ElementsAre(tip("guild_gift_success")));
}

TEST_F(GuildGift, NoGiftsLeftTipsFirst) {
    member();
    items(makeMap({{"101", 2}}));
    asks(makeMap({{"1", makeList({500013, kT0 - 60, 101, 1, 4})}}));
    // The fragment is held and ask 1 is not marked as given to, so the count of 99 is the only
    // thing that can stop this gift.
    merge(makeMap(
        {{"autoStore",
          makeMap({{"3", makeMap({{"40", makeMap({{"10133", makeMap({{"1", 99}})}})}})}})}}));
    GuildGiftView& view = open<GuildGiftView>(GuildGiftView::kViewName);
    view.tapGift(Value(1));
    EXPECT_THAT(toasts(), ElementsAre(tip("guild_gift_times_today_is_max")));
    EXPECT_EQ(boxes(), 0);
}

TEST_F(GuildGift, TheAskButtonTipsWithoutAsksLeftAndTheLogWithoutDataOpensNothing) {
    member();
    startServer(makeMap({{std::string(GuildGiftView::kLog), test::okReply(Value())}}));
    // The selection screen is replaced by a stub that records being opened, which keeps this test
    // to what the button does.
    test::StubViews stubs({std::string(GuildGiftSelectView::kViewName)});
    GuildGiftView& view = open<GuildGiftView>(GuildGiftView::kViewName);
    view.tapNeed();
    advance(0.3);
    EXPECT_THAT(stubs.openedLines(), ElementsAre(std::string(GuildGiftSelectView::kViewName)));
    // The first screen is gone after this, so the reference to it must not be used again; the
    // second half opens its own.
    clearScreens();

    GuildGiftView& again = open<GuildGiftView>(GuildGiftView::kViewName);
    // One ask is now counted as used, and tapping the same button gives a tip where it opened the
    // selection before.
    merge(makeMap(
        {{"autoStore",
          makeMap({{"3", makeMap({{"40", makeMap({{"10132", makeMap({{"1", 1}})}})}})}})}}));
    again.tapNeed();
    EXPECT_THAT(toasts(), ElementsAre(tip("dfyw_tip3")));
    ui_->messageLayer().removeAllChildren();

    again.tapRecord();
    ASSERT_TRUE(settle());
    advance(0.3);
    // The request does go out. The answer succeeds but carries nil data, and that is what keeps
    // the log panel closed.
    EXPECT_THAT(sent(std::string(GuildGiftView::kLog)), ElementsAre(R"({"type":4})"));
    EXPECT_EQ(ui_->getStackViewByName(GuildGLPanel::kViewName), nullptr);
}

TEST_F(GuildGift, TheLogPanelListsTheGiftsNewestFirst) {
    // The panel gets its log as an opening argument, so this test needs neither a guild membership
    // nor a server.
    GuildGLPanel& panel = open<GuildGLPanel>(
        GuildGLPanel::kViewName,
        {makeMap({{"1", makeMap({{"logEndTimer", kT0 - 86400},
                                 {"playerName", "A"},
                                 {"targetPlayerName", "B"},
                                 {"itemId", 101}})},
                  {"2", makeMap({{"logEndTimer", kT0}, {"playerName", "C"}, {"itemId", 122}})}})});
    ASSERT_EQ(panel.entries().size(), 2u);
    engine::Node* list = panel.getResourceNode("panel_bg.li_log");
    ASSERT_TRUE(list);
    // The first row: the newest gift, receiver unknown; its parts from left to right.
    engine::Node* first = find(*list, "template_record");
    ASSERT_TRUE(first);
    EXPECT_EQ(textOf(first, "lab_name_2"), "?");
    EXPECT_EQ(textOf(first, "lab_time"), "2026-1-1");
    // Starts below any expected position. Every part must then lie strictly to the right of the
    // one before, so two parts at the same x fail as well.
    double last = -1;
    for (const char* n :
         {"lab_time", "lab_name_1", "sm_gift_2", "lab_name_2", "lab_item_name", "node_item_icon"}) {
        SCOPED_TRACE(n);
        const double x = find(*first, n)->getPositionX();
        EXPECT_GT(x, last);
        last = x;
    }
}

TEST_F(GuildGift, OnStreloTheTwoExtraTextsJoinTheLogRow) {
    // Set before the panel is opened, because the rows are built with their channel's texts at
    // that point.
    app::CHANNEL = "strelo";
    GuildGLPanel& panel = open<GuildGLPanel>(GuildGLPanel::kViewName,
                                             {makeMap({{"1", makeMap({{"logEndTimer", kT0},
                                                                      {"playerName", "A"},
                                                                      {"targetPlayerName", "B"},
                                                                      {"itemId", 101}})}})});
    engine::Node* row = find(*panel.getResourceNode("panel_bg.li_log"), "template_record");
    ASSERT_TRUE(row);
    std::vector<std::pair<double, std::string>> parts;
    // Gathers the row's direct text children with their x and sorts by it, so the texts are
    // compared in reading order and not in the order they were added to the row.
    for (const Ref<engine::Node>& c : row->getChildren())
        if (auto* t = dynamic_cast<engine::Text*>(c.get()))
            parts.emplace_back(t->getPositionX(), t->getString());
    std::sort(parts.begin(), parts.end());
    std::vector<std::string> texts;
    for (const auto& p : parts)
        texts.push_back(p.second);
    EXPECT_THAT(texts,
                ElementsAre("2026-1-1", "A", langtool::getUIStr("sm_gift_2"), "B", tip("strelo_aa"),
                            langtool::getStr(Value("item_name_101")), tip("strelo_bb")));
    // The icon has to end up beyond the last text, including the extra one at the end.
    EXPECT_GT(find(*row, "node_item_icon")->getPositionX(), parts.back().first);
}

TEST_F(GuildGift, TheSelectionAsksForAFragmentAndSendsNothingWithoutOne) {
    member();
    startServer(makeMap({{std::string(GuildGiftSelectView::kAskFor), test::okReply()}}));
    // Neither hero is owned. Hero 30 has all 30 fragments it needs and hero 22 only 2 of 10, so 30
    // is listed first.
    items(makeMap({{"130", 30}, {"122", 2}}));
    GuildGiftSelectView& select = open<GuildGiftSelectView>(GuildGiftSelectView::kViewName);
    ASSERT_EQ(select.tabShown(), 0);
    std::vector<int64_t> ids;
    for (const auto& c : select.shown())
        ids.push_back(c.heroId);
    EXPECT_THAT(ids, ElementsAre(30, 22));
    select.chooseTab(3);
    ASSERT_EQ(select.shown().size(), 1u);
    EXPECT_EQ(select.shown()[0].heroId, 22);

    // Built by hand with its itemId left nil, like an owned hero outside the handbook. Tapping it
    // must not send a request.
    guild_gift::Candidate without;
    without.heroId = 91;
    without.have = true;
    select.tapCandidate(without);
    // Time passes before the check, so that a request sent a little later would still be noticed.
    advance(0.2);
    EXPECT_THAT(sent(std::string(GuildGiftSelectView::kAskFor)), IsEmpty());

    select.tapCandidate(select.shown()[0]);
    ASSERT_TRUE(settle());
    advance(0.3);
    EXPECT_THAT(sent(std::string(GuildGiftSelectView::kAskFor)), ElementsAre(R"({"itemId":122})"));
    // A successful ask closes the selection screen by itself.
    EXPECT_EQ(ui_->getStackViewByName(GuildGiftSelectView::kViewName), nullptr);
}

}  // namespace
