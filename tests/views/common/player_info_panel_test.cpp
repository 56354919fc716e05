// Another player's card on the real view stack against the loopback server: the buttons of an
// own and a stranger's card, the line-up heads, the win rate, follow and unfollow with their
// messages, the duel's refusals and its hero selection, and the private chat.

#include "views/common/player_info_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stub_views.h"
#include "utils/message.h"
#include "views/city/chat/chat_view.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::ElementsAre;

// The follow test spells this number out again in the request text it expects.
constexpr int64_t kBo = 300002;

// Builds the 14-slot array that lineupHeroes() accepts as a hero, with the id in the first slot
// and cp in the ninth. A shorter array gets no head.
Value hero(int64_t id, double cp = 1000) {
    return makeList({id, 3, 0, 5, 30, 0, makeList({1, 0, 0, 0}), makeTable(), cp, makeTable(),
                     makeTable(), makeTable(), 0, 0});
}
Value card(const Value& show) {
    return makeMap({{"show", show}});
}
// Each call builds a new record, so a test may change its copy, as the own-card test does with
// playerId. Two wins in three fights make a win rate of 66.6%.
Value bo() {
    return makeMap({{"playerId", kBo},
                    {"name", "Bo"},
                    {"level", 40},
                    {"avatar", 100001},
                    {"cp", 9000},
                    {"heros", makeMap({{Value(1), hero(1)}})},
                    {"friendTotalPkTimes", 3},
                    {"friendTotalPkWinTimes", 2}});
}
// A successful reply carrying the whole watch list under autoStore, not a single change. Following
// Bo therefore answers with a list of his id, and unfollowing him with an empty list.
Value watching(std::initializer_list<Value> ids) {
    return makeMap(
        {{"code", 0},
         {"data",
          makeMap({{"autoStore",
                    makeMap({{"3", makeMap({{"17", makeMap({{"watch", makeList(ids)}})}})}})}})}});
}

class PlayerCard : public test::CityFixture {
protected:
    // Opens the city only when there is none, so screens a test has stacked beforehand stay
    // beneath the card. The result is null when the top view is not a PlayerInfoPanel, which is
    // why callers assert on it first.
    PlayerInfoPanel* open(const Value& data) {
        if (!city_) openCity();
        ui_->stackUI(PlayerInfoPanel::kViewName, {data});
        advance(1);
        return dynamic_cast<PlayerInfoPanel*>(ui_->getStackTopView());
    }
    // A button whose node is missing counts as hidden. Only the node's own flag is read, not that
    // of its parents.
    bool shown(PlayerInfoPanel& view, std::string_view button) const {
        engine::Node* n = view.getResourceNode("panel_info." + std::string(button));
        return n && n->isVisible();
    }
    // The names come out in the order of this list, whatever the layout on screen, so tests can
    // compare them with ElementsAre.
    std::vector<std::string> buttons(PlayerInfoPanel& view) const {
        std::vector<std::string> out;
        for (const char* b : {"btn_chat", "btn_follow", "btn_unfollow", "btn_fight"})
            if (shown(view, b)) out.emplace_back(b);
        return out;
    }
    void tapButton(PlayerInfoPanel& view, std::string_view button) {
        engine::touch::tap(
            engine::touch::centreOf(*view.getResourceNode("panel_info." + std::string(button))));
        advance(0.6);
    }
};

TEST_F(PlayerCard, OwnCardOffersNoActionAndANonRecordClosesAtOnce) {
    startServer();
    Value me = bo();
    me.set("playerId", 500012);
    PlayerInfoPanel* own = open(card(me));
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(buttons(*own).empty());
    clearScreens();
    // Text, a number, and a map whose "show" is no record. They are stacked directly, since no
    // panel stays on top for open() to return. Index 0 means that nothing is left on the stack.
    for (const Value& bad : {Value("nope"), Value(int64_t{3}), makeMap({{"show", 5}})}) {
        SCOPED_TRACE(bad.describe());
        ui_->stackUI(PlayerInfoPanel::kViewName, {bad});
        advance(0.5);
        EXPECT_EQ(ui_->getUIStackTopIdx(), 0);
    }
}

TEST_F(PlayerCard, LineupHeadsFollowPositionsOrTeamOrder) {
    Value seven = makeTable();
    for (int64_t id : {1, 2, 3, 4, 5, 6, 7})
        seven.set(Value(id), hero(id));
    seven.set(Value(int64_t{10}), makeList({10, 3}));  // no 14-slot array: no head
    struct Case {
        const char* name;
        Value show;
        std::vector<int64_t> heads;
    };
    // Without usable positions, the seven full heroes are cut to five heads, and 2 and 5 drop out.
    // With positions, the keys 1 to 4 name heroes 2, 5, 99 and 10 in turn; 99 is not in "heros"
    // and 10 has only two slots, so 2 and 5 remain.
    const Case cases[] = {
        {"team order by range, then the larger id", makeMap({{"heros", seven}}), {7, 1, 4, 3, 6}},
        {"positions in order, a missing hero skipped",
         makeMap(
             {{"heros", seven},
              {"posIds", makeMap({{Value(2), 5}, {Value(1), 2}, {Value(3), 99}, {Value(4), 10}})}}),
         {2, 5}},
        {"positions that are no record count as absent",
         makeMap({{"heros", seven}, {"posIds", "x"}}),
         {7, 1, 4, 3, 6}},
        {"no heroes", makeMap({{"heros", 5}}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int64_t> ids;
        for (const Value& id : PlayerInfoPanel::lineupHeroes(c.show))
            ids.push_back(id.toInt());
        EXPECT_EQ(ids, c.heads);
    }
}

TEST_F(PlayerCard, WinRateIsCutToOneDecimal) {
    struct Case {
        Value fought;
        Value won;
        const char* rate;
    };
    // Two wins in three are 66.66…%, cut to 66.6 where rounding would give 66.7; one in seven is
    // 14.28…%, cut to 14.2. Zero or absent fights give "0%" without a division, even with a win on
    // record, and whole rates show no decimal.
    const Case cases[] = {
        {Value(int64_t{3}), Value(int64_t{2}), "66.6%"},
        {Value(int64_t{0}), Value(), "0%"},
        {Value(int64_t{10}), Value(), "0%"},
        {Value(), Value(int64_t{1}), "0%"},
        {Value(int64_t{4}), Value(int64_t{4}), "100%"},
        {Value(int64_t{7}), Value(int64_t{1}), "14.2%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        Value show = makeTable();
        // A nil leaves the key out altogether, so these cases cover records that lack the field.
        if (!c.fought.isNil()) show.set("friendTotalPkTimes", c.fought);
        if (!c.won.isNil()) show.set("friendTotalPkWinTimes", c.won);
        EXPECT_EQ(PlayerInfoPanel::winRate(show), c.rate);
    }
}

TEST_F(PlayerCard, FollowAndUnfollowSwapTheButtonsAndTheDuelNeedsAFollow) {
    startServer(
        makeMap({{"friend/watch", watching({Value(kBo)})}, {"friend/unWatch", watching({})}}));
    // Stands in for the hero selection screen and records each opening with its arguments, so the
    // test can tell a refused duel from an accepted one.
    test::StubViews stubs({"common.select_heros.select_heros"});
    std::vector<std::string> posted;
    for (const char* name : {"friend_watch_player", "friend_unWatch_player"})
        message::regMessage(name, this, [&posted](PlayerCard&, std::string_view n, Args args) {
            EXPECT_EQ(args.size(), 2u);
            posted.emplace_back(n);
        });
    PlayerInfoPanel* view = open(card(bo()));
    ASSERT_NE(view, nullptr);
    EXPECT_THAT(buttons(*view), ElementsAre("btn_chat", "btn_follow", "btn_fight"));

    tapButton(*view, "btn_fight");
    EXPECT_THAT(toasts(), ElementsAre("Follow this player first to duel them."));
    // The refusal is the toast alone; hero selection must not open behind it.
    EXPECT_TRUE(stubs.openedLines().empty());
    advance(1);  // the toast gone

    tapButton(*view, "btn_follow");
    // The watch list comes with the server's reply, so the buttons are read only after the
    // exchange has settled.
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_THAT(buttons(*view), ElementsAre("btn_chat", "btn_unfollow", "btn_fight"));
    EXPECT_TRUE(view->isFollowed());
    advance(1);  // the toast gone
    tapButton(*view, "btn_fight");
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].args.at(0), Value(int64_t{10085}));
    EXPECT_TRUE(stubs.opened()[0].args.at(1).getBool("fight"));
    // Takes the stub off the top so that the unfollow tap reaches the card again.
    ui_->getStackTopView()->onClose();
    advance(0.5);

    tapButton(*view, "btn_unfollow");
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_THAT(buttons(*view), ElementsAre("btn_chat", "btn_follow", "btn_fight"));
    EXPECT_FALSE(view->isFollowed());
    // One message per completed action, in order; the refused duel posts neither.
    EXPECT_THAT(posted, ElementsAre("friend_watch_player", "friend_unWatch_player"));
    EXPECT_THAT(sent("friend/watch"), ElementsAre(R"({"targetPlayerId":300002})"));
    // The handlers capture the local vector by reference, so they have to be unregistered before
    // it goes out of scope.
    message::unRegTargetMessages(this);
}

TEST_F(PlayerCard, PrivateChatLeavesOneChatScreenOnThePrivateTab) {
    startServer();
    openCity();
    // Puts a chat under the card, so the stack holds chat at 1 and card at 2. After the tap the
    // top index must be 1: the card is gone and no second chat lies above the first.
    ui_->stackUI(ChatView::kViewName);
    advance(1);
    PlayerInfoPanel* view = open(card(bo()));
    ASSERT_NE(view, nullptr);
    tapButton(*view, "btn_chat");
    advance(1);
    EXPECT_EQ(ui_->getUIStackTopIdx(), 1);
    auto* chat = dynamic_cast<ChatView*>(ui_->getStackTopView());
    ASSERT_NE(chat, nullptr);
    // Channel 1 is the private tab, and the partner must be the player whose card was open.
    EXPECT_EQ(chat->currentChannel(), 1);
    EXPECT_EQ(chat->partner().getInt("playerId"), kBo);
}

}  // namespace
