// The follows screen on the real view stack against the loopback server: one request per tab and
// opening, the caches the follow messages drop, the handled follow notices kept across openings,
// the news' largest id and red dot, the share cooldown, the search and a row reused for another
// result; and the screen's rules over small records: entries, news texts, stored values.

#include "views/city/friend/friend_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image_view.h"
#include "stub_views.h"
#include "utils/foo/time.h"
#include "utils/message.h"
#include "utils_storage/user_data.h"
#include "utils_ui/ui/nodetool.h"
#include "views/city/city_fixture.h"
#include "views/city/friend/friend_rules.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Tab = FriendView::Tab;

// In these ids the server is the number of whole hundred thousands: 500012 is on server 5, 300002
// on server 3. The expected "[S3]-" and "[S5]" texts rest on that.
constexpr int64_t kHost = 500012;
constexpr int64_t kBo = 300002;   // server 3
constexpr int64_t kCai = 500007;  // the host's server 5
constexpr int64_t kDan = 500020;

// Without a login time the key is left out altogether, rather than stored as nil.
Value who(int64_t id, const char* name, const Value& loginTime = Value()) {
    Value p = makeMap({{"playerId", id},
                       {"name", name},
                       {"level", 40},
                       {"avatar", 100001},
                       {"cp", 12000},
                       {"followers", 3}});
    if (!loginTime.isNil()) p.set("loginTime", loginTime);
    return p;
}
// The envelope of a successful reply: code 0 around the data.
Value ok(const Value& data) {
    return makeMap({{"code", 0}, {"data", data}});
}
// A follow notice has pk false, no win and replay id 0; the first player is the follower. Its name
// is "Follower" whatever the id, so texts tell a notice's sender from the duels' Bo.
Value notice(int64_t from) {
    return makeMap(
        {{"replayId", 0},
         {"playerData1", who(from, "Follower")},
         {"playerData2", who(kHost, "Ann")},
         {"serverData", makeMap({{"pk", false}, {"time", test::kCityServerTime - 60}})}});
}
// The attacker is the first player and win is told from his side: win 1 with Bo attacking means
// the host lost. Anyone but the host is named "Bo", whatever the id. The time is one second past
// two hours ago.
Value duel(int64_t attacker, int64_t defender, int64_t win, int64_t replayId = 9010) {
    return makeMap(
        {{"replayId", replayId},
         {"playerData1", who(attacker, attacker == kHost ? "Ann" : "Bo")},
         {"playerData2", who(defender, defender == kHost ? "Ann" : "Bo")},
         {"serverData",
          makeMap({{"pk", true}, {"win", win}, {"time", test::kCityServerTime - 7200 - 1}})}});
}
// News 104 a follow notice from Cai, 103 a duel the host won attacking Bo, 102 one lost to Bo,
// 101 an entry without pk; a member that is no record is no entry.
Value news() {
    Value noPk = duel(kBo, kHost, 1);
    // This has to reach the table inside noPk, or 101 would draw as one more lost duel and the
    // expected three rows would be four.
    noPk.get("serverData").set("pk", Value());
    return makeMap({{"104", notice(kCai)},
                    {"103", duel(kHost, kBo, 1)},
                    {"102", duel(kBo, kHost, 1)},
                    {"101", noPk},
                    {"x", 5}});
}
// The reply to a follow carries the whole list of followed ids as a store update, not just the new
// one.
Value watching(std::initializer_list<Value> ids) {
    return ok(makeMap(
        {{"autoStore", makeMap({{"3", makeMap({{"17", makeMap({{"watch", makeList(ids)}})}})}})}}));
}

class FollowsScreen : public test::CityFixture {
protected:
    // The scripted reply for each request. Where a list of replies stands, as for replay/get, an
    // entry with "when" answers the request whose parameters match and the plain one answers the
    // rest: replay 9010 is found, while 9002 gets data without replays. The Following list comes
    // as a record and the Search and Hot lists as arrays, so both forms pass through the screen.
    Value actions() const {
        return makeMap(
            {{"friend/getClientListBase",
              ok(makeMap({{"list", makeMap({{"a", who(kBo, "Bo", "2026-03-04 03:06:57")}})}}))},
             {"friend/openSearchPage",
              ok(makeMap({{"list", makeList({who(kCai, "Cai", "yesterday"), who(kDan, "Dan")})}}))},
             {"friend/getHotList",
              ok(makeMap({{"list", makeList({who(kBo, "Bo"), who(kCai, "Cai"), who(kDan, "Dan"),
                                             who(500030, "Eve")})}}))},
             {"replayList/getList", ok(news())},
             {"friend/watch", watching({Value(kBo), Value(kCai)})},
             {"friend/search", ok(makeMap({{"show", who(kDan, "Dan")}}))},
             {"replay/get",
              makeList({makeMap({{"when", makeMap({{"replayId", 9010}})},
                                 {"code", 0},
                                 {"data", makeMap({{"replays",
                                                    makeMap({{"9010", makeMap({{"a", 1}})}})}})}}),
                        ok(makeTable())})},
             {"chat/shareReplay", ok(makeTable())}});
    }
    // The host follows Bo alone and has 7 followers. The follow buttons and the "Following:1/30"
    // and "Fans:7" labels are checked against this record.
    void SetUp() override {
        CityFixture::SetUp();
        setRecord(ModulesRecord::focusModule,
                  makeMap({{"watch", makeList({Value(kBo)})}, {"followers", 7}}));
    }
    // Opens the city on the first call only, so a test can close the screen with clearScreens()
    // and open it again over the same city. The result is null if another view is on top of the
    // stack.
    FriendView* open() {
        if (!city_) openCity();
        ui_->stackUI(FriendView::kViewName, {Value(int64_t{1})});
        advance(0.5);
        EXPECT_TRUE(settle());
        advance(0.1);
        return dynamic_cast<FriendView*>(ui_->getStackTopView());
    }
    // Waits for the replies after the switch, so that a caller can read the tab's rows, or count
    // its requests, at once.
    void select(FriendView& view, Tab tab) {
        view.selectTab(tab);
        EXPECT_TRUE(settle());
        advance(0.1);
    }
    // Goes through the touch input at the node's centre instead of calling the handler, so a
    // button that is covered or disabled would not react. A failed assertion here leaves this
    // helper only; the test itself runs on.
    void tapIn(engine::Node& row, std::string_view name) {
        engine::Node* n = nodetool::get(row, name);
        ASSERT_NE(n, nullptr) << name;
        engine::touch::tap(engine::touch::centreOf(*n));
        advance(0.6);
    }
    // Finds the box by its view name among the message layer's children; null means that none is
    // open.
    ViewBase* messageBox() const {
        for (const Ref<engine::Node>& child : ui_->messageLayer().getChildren())
            if (auto* v = dynamic_cast<ViewBase*>(child.get()))
                if (v->getViewName() == "common.message_box") return v;
        return nullptr;
    }
    std::string textIn(engine::Node& row, std::string_view name) const {
        auto* t = dynamic_cast<engine::Text*>(nodetool::get(row, name));
        return t ? t->getString() : "<none>";
    }
    // The texts come in row order, so a comparison checks the sorting as well.
    std::vector<std::string> newsTexts(FriendView& view) const {
        std::vector<std::string> out;
        for (engine::Widget* row : view.list(Tab::News).getItems())
            out.push_back(textIn(*row, "lab_text"));
        return out;
    }
    // The stored values are kept per player; this builds the key the screen uses for the host.
    std::string key(std::string_view keyTemplate) const {
        return userdata::keyWith(keyTemplate, Value(kHost));
    }
};

// Six tab changes must lead to four requests: the list of Following is asked for by the opening
// itself, and the second visits to News and Search draw from the cache.
TEST_F(FollowsScreen, EachTabAsksOnceAnOpeningAndDrawsItsRows) {
    startServer(actions());
    openCity();
    // Forgets what opening the city sent, so that the screen's own requests are counted from zero.
    server_.received.clear();
    FriendView* view = open();
    ASSERT_NE(view, nullptr);
    for (Tab tab : {Tab::Search, Tab::News, Tab::Hot, Tab::Following, Tab::News, Tab::Search})
        select(*view, tab);
    EXPECT_THAT(received(), ElementsAre("friend/getClientListBase", "friend/openSearchPage",
                                        "replayList/getList", "friend/getHotList"));
    EXPECT_THAT(sent("replayList/getList"), ElementsAre(R"({"replayType":5})"));

    // The search rows: who is followed shows no follow button; a login time not in the date form
    // reads "???".
    const std::vector<engine::Widget*> search = view->list(Tab::Search).getItems();
    ASSERT_EQ(search.size(), 2u);
    // Row 0 is Cai, whose login time is the text "yesterday"; id 500007 gives server 5.
    EXPECT_EQ(textIn(*search[0], "lab_login"), "???");
    EXPECT_EQ(textIn(*search[0], "lab_server"), "[S5]");
    EXPECT_TRUE(nodetool::get(*search[1], "btn_follow")->isVisible());

    select(*view, Tab::Following);
    const std::vector<engine::Widget*> following = view->list(Tab::Following).getItems();
    ASSERT_EQ(following.size(), 1u);
    EXPECT_EQ(textIn(*following[0], "lab_name"), "Bo");
    // Bo's login time is in the date form and lies between two and three hours before the server's
    // clock; the text shows whole hours.
    EXPECT_EQ(textIn(*following[0], "lab_login"), "2 h ago");
    EXPECT_FALSE(nodetool::get(*following[0], "btn_follow")->isVisible());
    EXPECT_EQ(dynamic_cast<engine::Text*>(
                  view->getResourceNode("panel_friend.panel_follow.lab_focus_num"))
                  ->getString(),
              "Following:1/30");
    EXPECT_EQ(
        dynamic_cast<engine::Text*>(view->getResourceNode("panel_friend.panel_follow.lab_fans_num"))
            ->getString(),
        "Fans:7");

    select(*view, Tab::Hot);
    const std::vector<engine::Widget*> hot = view->list(Tab::Hot).getItems();
    ASSERT_EQ(hot.size(), 4u);
    // The rank is the row's place in the reply counted from 1, as the records themselves carry
    // none.
    EXPECT_EQ(textIn(*hot[0], "lab_rank"), "1");
    EXPECT_EQ(textIn(*hot[3], "lab_fans"), "Fans:3");
}

// Each case loads all four tabs, posts one message and looks at which tabs ask again. Dropped tabs
// are refilled at once, without being selected, so the requests show exactly which caches went.
TEST_F(FollowsScreen, FollowMessagesDropTheRightCaches) {
    struct Case {
        const char* name;
        const char* message;
        int64_t player;
        std::vector<std::string> requests;  // after every tab was loaded once
        // The size of the Following cache after the message and its reloads.
        size_t followingCached;
    };
    // Bo's list is what the server answers each time, so a follow leaves one entry after the
    // reload. Dan is in the Search tab's list, so following him drops that cache too, while 300099
    // is in no list. An unfollow takes the player out of the Following cache on the spot: no
    // request for that tab, and nobody left in it.
    const Case cases[] = {
        {"a follow of someone not recommended",
         "friend_watch_player",
         300099,
         {"friend/getClientListBase", "friend/getHotList"},
         1},
        {"a follow of a recommended player",
         "friend_watch_player",
         kDan,
         {"friend/getClientListBase", "friend/getHotList", "friend/openSearchPage"},
         1},
        {"an unfollow", "friend_unWatch_player", kBo, {"friend/getHotList"}, 0},
    };
    startServer(actions());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FriendView* view = open();
        ASSERT_NE(view, nullptr);
        // Following comes last, so it is the tab on show when the message arrives.
        for (Tab tab : {Tab::Search, Tab::News, Tab::Hot, Tab::Following})
            select(*view, tab);
        // From here on only the requests caused by the message count.
        server_.received.clear();
        message::postMessage(c.message, Value(c.player), makeTable());
        ASSERT_TRUE(settle());
        advance(0.1);
        EXPECT_EQ(received(), c.requests);
        ASSERT_TRUE(view->cache(Tab::Following).has_value());
        EXPECT_EQ(view->cache(Tab::Following)->size(), c.followingCached);
        EXPECT_EQ(view->list(Tab::Following).getItems().size(), c.followingCached);
        // No follow message touches the news, whoever the player is.
        EXPECT_TRUE(view->cache(Tab::News).has_value());
        clearScreens();
    }
}

// Follows notice 104 through three openings: it is ignored in the first, still hidden in the
// second, and forgotten in the third, whose list has moved past it.
TEST_F(FollowsScreen, AHandledNoticeStaysHiddenUntilItFallsBelowTheList) {
    // The local variable hides the method of the same name from its own declaration on, hence
    // this->. The replies set below are used in order, one per opening, as each opening asks for
    // the news once.
    Value actions = this->actions();
    // The second opening's list starts above the handled notice 104.
    actions.set("replayList/getList",
                makeList({ok(news()), ok(news()),
                          ok(makeMap({{"110", duel(kHost, kBo, 1)}, {"105", notice(kDan)}}))}));
    startServer(actions);
    FriendView* view = open();
    ASSERT_NE(view, nullptr);
    select(*view, Tab::News);
    // 101 has no pk: no row.
    EXPECT_THAT(newsTexts(*view),
                ElementsAre("Follower followed you.", "You challenged [S3]-Bo: won",
                            "[S3]-Bo challenged You: lost"));
    // Row 0 is the notice, 104 being the largest id; ignoring it leaves the two duels.
    tapIn(*view->list(Tab::News).getItems()[0], "btn_ignore");
    EXPECT_EQ(view->list(Tab::News).getItems().size(), 2u);
    clearScreens();
    // Read back from the store once the screen is closed, so the check does not lean on the view's
    // own memory.
    EXPECT_THAT(follows::readHandled(
                    userdata::getLocalData(key(userdata::KEY.FRIEND_FOCUS_MSG_READ_RECORD))),
                ElementsAre(104));

    view = open();
    select(*view, Tab::News);
    // The reply is the same as before, yet the notice has no row: the stored id hides it. It also
    // stays remembered, because the smallest id listed is 101 and 104 is not below that.
    EXPECT_EQ(view->list(Tab::News).getItems().size(), 2u);
    EXPECT_THAT(view->handledNotices(), ElementsAre(104));
    clearScreens();

    view = open();
    select(*view, Tab::News);
    EXPECT_THAT(newsTexts(*view),
                ElementsAre("You challenged [S3]-Bo: won", "Follower followed you."));
    // The smallest id is now 105, so 104 can be dropped from the stored ids. The notice from Dan
    // has an id of its own and is shown.
    EXPECT_THAT(view->handledNotices(), IsEmpty());
}

// Following back does three things: it sends friend/watch, posts friend_watch_player with the id
// and the player's record, and marks the notice as handled.
TEST_F(FollowsScreen, FollowingBackMarksTheNoticeAndPostsTheFollow) {
    startServer(actions());
    std::vector<Value> posted;
    // The handler copies the message's arguments into posted so they can be checked after the
    // call.
    message::regMessage(
        "friend_watch_player", this,
        [&posted](FollowsScreen&, std::string_view, Args a) { posted.assign(a.begin(), a.end()); });
    FriendView* view = open();
    select(*view, Tab::News);
    server_.received.clear();
    tapIn(*view->list(Tab::News).getItems()[0], "btn_follow_back");
    ASSERT_TRUE(settle());
    advance(0.1);
    EXPECT_THAT(toasts(), ElementsAre("Followed."));
    // The target is the notice's first player, Cai, and not the host, who is the second.
    EXPECT_THAT(sent("friend/watch"), ElementsAre(R"({"targetPlayerId":500007})"));
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0], Value(kCai));
    EXPECT_EQ(posted[1].getString("name"), "Follower");
    EXPECT_THAT(view->handledNotices(), ElementsAre(104));
    // The notice's row goes and the duels stay; neither the follow nor the message it posts moves
    // the screen off the News tab.
    EXPECT_EQ(view->list(Tab::News).getItems().size(), 2u);
    EXPECT_EQ(view->selectedTab(), Tab::News);
    // The handler holds a reference to the local posted and must be gone before that vector is.
    message::unRegTargetMessages(this);
}

// The dot shows while the server's newest id is above the stored one. Nothing is stored at first,
// so 104 lights it; opening the tab stores 104, the largest id of the list, and the dot goes out.
TEST_F(FollowsScreen, OpeningTheNewsStoresItsLargestIdAndClearsItsDot) {
    startServer(actions());
    // The server's newest friend replay, as the login's replay ids carry it.
    merge(
        makeMap({{"autoStore",
                  makeMap({{"3", makeMap({{"55", makeMap({{"5", makeMap({{"104", 1}})}})}})}})}}));
    FriendView* view = open();
    ASSERT_NE(view, nullptr);
    engine::Node* dot =
        nodetool::get(*view->getResourceNode("panel_friend.panel_tabs.btn_tab_news"), "sp_red_dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(dot->isVisible());
    select(*view, Tab::News);
    EXPECT_EQ(userdata::getLocalData(key(userdata::KEY.FRIEND_MSG_MAX_ID)), Value(int64_t{104}));
    EXPECT_FALSE(dot->isVisible());
}

// Runs the share button of one duel row through four stored share times and replays. The cooldown
// is checked before anything is sent, then the replay is fetched, and the chat request follows
// only if the replay came back.
TEST_F(FollowsScreen, ShareHonoursItsCooldownAndSendsToTheWorldChat) {
    struct Case {
        const char* name;
        Value stored;  // the last share time
        int64_t replayId;
        // What the tap and a possible confirmation send, in order; empty when the cooldown stops
        // the share.
        std::vector<std::string> requests;
        std::vector<std::string> toasts;
    };
    // The cooldown lasts 600 s. The cases use 100 and 700 s, far enough from the limit that the
    // seconds the test itself runs through change nothing.
    const double now = test::kCityServerTime;
    const Case cases[] = {
        {"shared 100 s ago",
         Value(now - 100),
         9010,
         {},
         {"You shared a duel a moment ago. Try again later."}},
        {"a replay the server lacks",
         Value(),
         9002,
         {"replay/get"},
         {"This replay was recorded by another version of the game."}},
        {"shared 700 s ago",
         Value(now - 700),
         9010,
         {"replay/get", "chat/shareReplay"},
         {"Shared to the world chat."}},
        {"a stored time that is no number",
         Value("soon"),
         9010,
         {"replay/get", "chat/shareReplay"},
         {"Shared to the world chat."}},
    };
    Value actions = this->actions();
    // Id 103 sorts first, so replay 9010 is in row 0 and 9002 in row 1.
    Value list = makeMap({{"103", duel(kHost, kBo, 1, 9010)}, {"102", duel(kHost, kBo, 0, 9002)}});
    actions.set("replayList/getList", ok(list));
    startServer(actions);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before each opening, since a successful share in an earlier case has stored its own
        // time; a nil value stands for never shared.
        userdata::setLocalData(key(userdata::KEY.REPLAY_SHARE_CD), c.stored);
        FriendView* view = open();
        select(*view, Tab::News);
        server_.received.clear();
        const size_t row = c.replayId == 9010 ? 0 : 1;
        tapIn(*view->list(Tab::News).getItems()[row], "btn_share");
        ASSERT_TRUE(settle());
        advance(0.5);
        // A case stopped early may show no box, so the confirm button is tapped only when one is
        // open. Whether it was needed shows in the requests below.
        if (ViewBase* box = messageBox()) {
            engine::touch::tap(
                engine::touch::centreOf(*box->getResourceNode("panel_box.btn_confirm")));
            ASSERT_TRUE(settle());
            advance(0.1);
        }
        EXPECT_EQ(received(), c.requests);
        EXPECT_EQ(toasts(), c.toasts);
        // Two requests mean the share went through. It must then have stored the current time,
        // give or take a second, which starts the next cooldown.
        if (c.requests.size() == 2) {
            EXPECT_THAT(sent("chat/shareReplay"),
                        ElementsAre(R"({"chatType":4,"replayType":5,"replayId":9010})"));
            EXPECT_NEAR(userdata::getLocalData(key(userdata::KEY.REPLAY_SHARE_CD)).toNumber(),
                        timetool::getTime(), 1);
        }
        clearScreens();
    }
}

// A text of blanks counts as empty: a toast and no request. A name is sent with the host's server,
// and the reply's show record is handed on to the player card.
TEST_F(FollowsScreen, SearchNeedsATextAndOpensTheCardOfTheReply) {
    startServer(actions());
    // Stands in for the real card and records the arguments it was opened with, so that the record
    // handed over can be read. It has to be in place before the search opens the card.
    test::StubViews stubs({"common.player_info"});
    FriendView* view = open();
    select(*view, Tab::Search);
    auto* input = dynamic_cast<engine::TextField*>(
        view->getResourceNode("panel_friend.panel_search.img_name_bg.input_id_or_name"));
    ASSERT_NE(input, nullptr);
    server_.received.clear();
    input->setString("   ");
    tapIn(*view->getResourceNode("panel_friend.panel_search"), "btn_add");
    EXPECT_THAT(toasts(), ElementsAre("Type a player ID or name."));
    // The toast alone would not prove that the blank text was held back.
    EXPECT_THAT(received(), IsEmpty());
    advance(1);
    input->setString("Dan");
    tapIn(*view->getResourceNode("panel_friend.panel_search"), "btn_add");
    ASSERT_TRUE(settle());
    advance(0.5);
    EXPECT_THAT(sent("friend/search"),
                ElementsAre(R"({"serverId":5,"targetPlayerIdOrName":"Dan"})"));
    ASSERT_EQ(stubs.opened().size(), 1u);
    EXPECT_EQ(stubs.opened()[0].args.at(0).get("show").getString("name"), "Dan");
}

// The same news id comes first as a lost duel and then as a won one. The row must be the same
// object with its picture changed, not a new row and not a second picture laid over the first.
TEST_F(FollowsScreen, AReusedRowShowsOnlyTheNewResult) {
    Value actions = this->actions();
    actions.set("replayList/getList", makeList({ok(makeMap({{"7", duel(kHost, kBo, 0)}})),
                                                ok(makeMap({{"7", duel(kHost, kBo, 1)}}))}));
    startServer(actions);
    FriendView* view = open();
    select(*view, Tab::News);
    ASSERT_EQ(view->list(Tab::News).getItems().size(), 1u);
    // Kept for comparison with the row after the reload; the picture pointer below belongs to it
    // and is good for as long as the row is reused.
    engine::Widget* row = view->list(Tab::News).getItems()[0];
    auto* result = dynamic_cast<engine::ImageView*>(nodetool::get(*row, "img_result"));
    ASSERT_NE(result, nullptr);
    // The picture's name tells the result: dfpvp_bai for win 0 with the host attacking,
    // dfpvp_sheng for win 1.
    EXPECT_NE(result->getPictureName().find("dfpvp_bai"), std::string::npos);
    // A badge change drops the news and asks again.
    message::postMessage("red_dot_update", Value(int64_t{1}));
    ASSERT_TRUE(settle());
    advance(0.1);
    ASSERT_EQ(view->list(Tab::News).getItems().size(), 1u);
    // Compares the pointers: equal text alone would not show that the row was reused.
    EXPECT_EQ(view->list(Tab::News).getItems()[0], row);
    EXPECT_NE(result->getPictureName().find("dfpvp_sheng"), std::string::npos);
    // Counts the pictures that are direct children of the row. Adding a result picture at each
    // refill, without removing the last one, would give two here.
    size_t images = 0;
    for (const Ref<engine::Node>& n : row->getChildren())
        if (dynamic_cast<engine::ImageView*>(n.get())) ++images;
    EXPECT_EQ(images, 1u);
    // One row in the pool after two fills means that the second fill made none.
    EXPECT_EQ(view->poolSize(Tab::News), 1u);
}

// --- Rules ----------------------------------------------------------------------------------

class FollowsRules : public test::CityFixture {};

// The server sends a list either as an array or as a record, and the entries are the values of
// either. For a record the keys are dropped; a text or absent data gives no entries rather than an
// error.
TEST_F(FollowsRules, ListEntriesTakeTheValuesOfListOrRecord) {
    struct Case {
        const char* name;
        Value data;
        size_t count;
    };
    const Case cases[] = {
        {"a list", makeMap({{"list", makeList({1, 2, 3})}}), 3},
        {"a record", makeMap({{"list", makeMap({{"x", 1}, {"y", 2}})}}), 2},
        {"a text", makeMap({{"list", "none"}}), 0},
        {"no data", Value(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(follows::listEntries(c.data).size(), c.count);
    }
}

// Each entry takes its key as id. Numbers sort by value, 12 before 3, where sorting as text would
// put 3 first; the text key comes after them, and 5 is left out because its value is no record.
TEST_F(FollowsRules, NewsEntriesAreTheRecordsLargestIdFirst) {
    const Value data = makeMap({{Value(int64_t{3}), makeMap({{"a", 1}})},
                                {"k", makeMap({{"a", 2}})},
                                {Value(int64_t{12}), makeMap({{"a", 3}})},
                                {Value(int64_t{5}), "no record"}});
    std::vector<std::string> ids;
    // An id may be a number or a text, so both are turned into text for one comparison.
    for (const Value& e : follows::newsEntries(data))
        ids.push_back(e.get("id").isString() ? std::string(e.get("id").asString())
                                             : std::to_string(e.get("id").toInt()));
    EXPECT_THAT(ids, ElementsAre("12", "3", "k"));
}

// The texts are seen from the host's side, so he reads "You" and the result is turned round when
// he was attacked. The other player gets a "[S3]-" prefix only if his server differs from the one
// passed in.
TEST_F(FollowsRules, NewsTextsBySideChannelAndServer) {
    // A global, set here so that the prefixes do not depend on what ran before.
    app::SERVER_ID = 5;
    struct Case {
        const char* name;
        Value entry;
        // No value means that no channel is named, which gives the usual wording.
        std::optional<std::string> channel;
        const char* text;
    };
    // Cai's id is on server 5 like the host, so no prefix is written. The name still reads "Bo",
    // since duel() gives it to anyone but the host.
    Value sameServerDuel = duel(kHost, kCai, 0);
    // Bo attacking with win 0 means the attack failed, so the host reads "won"; with win 1 he
    // reads "lost". For the channel strelo the other player comes first, whichever side attacked.
    const Case cases[] = {
        {"attacked and won", duel(kHost, kBo, 1), std::nullopt, "You challenged [S3]-Bo: won"},
        {"attacked by and won", duel(kBo, kHost, 0), std::nullopt, "[S3]-Bo challenged You: won"},
        {"attacked by and lost", duel(kBo, kHost, 1), std::nullopt, "[S3]-Bo challenged You: lost"},
        {"a duel on the own server", sameServerDuel, std::nullopt, "You challenged Bo: lost"},
        {"strelo, attacked", duel(kHost, kBo, 1), "strelo", "[S3]-Bo challenged won: "},
        {"strelo, attacked by", duel(kBo, kHost, 1), "strelo", "[S3]-Bo challenged lost: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(follows::duelText(c.entry, Value(kHost), app::SERVER_ID, c.channel), c.text);
    }
    EXPECT_EQ(follows::noticeText(notice(kCai), Value(kHost), app::SERVER_ID),
              "Follower followed you.");
    // The same notice from server 3 carries the prefix, as the duels do.
    EXPECT_EQ(follows::noticeText(notice(kBo), Value(kHost), app::SERVER_ID),
              "[S3]-Follower followed you.");
    // An entry with no pk at all is neither a notice nor a duel and gets no row.
    EXPECT_EQ(follows::newsKind(makeMap({{"playerData1", 1}})), follows::NewsKind::Hidden);
}

// Stored values may be of another kind than expected; reading them must give the same result as if
// nothing were stored.
TEST_F(FollowsRules, StoredValuesOfTheWrongKindCountAbsent) {
    EXPECT_THAT(follows::readHandled(Value("x")), IsEmpty());
    // The handled ids are the keys of the stored record, so 4 is read and "z", being no number, is
    // passed over.
    EXPECT_THAT(follows::readHandled(makeMap({{Value(int64_t{4}), 1}, {"z", 1}})), ElementsAre(4));
    const double now = 1000000;
    EXPECT_FALSE(follows::shareCoolingDown(Value("x"), now));
    EXPECT_FALSE(follows::shareCoolingDown(Value(), now));
    // The limit itself is outside the cooldown: 599 s after a share it still holds, at 600 s it is
    // over.
    EXPECT_TRUE(follows::shareCoolingDown(Value(now - 599), now));
    EXPECT_FALSE(follows::shareCoolingDown(Value(now - 600), now));
    for (const char* bad : {"", "2026-03", "yesterday, 10 o'clock"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(follows::loginAgo(Value(bad)), "???");
    }
    EXPECT_EQ(follows::loginAgo(Value(int64_t{5})), "???");
    std::set<int64_t> handled{3, 7, 9};
    // Ids below the smallest listed one are dropped: with 8 and 12 listed, 3 and 7 go. 9 stays
    // although it is not in the list, because only the lower bound counts.
    follows::pruneHandled(handled, {makeMap({{"id", 8}}), makeMap({{"id", 12}})});
    EXPECT_THAT(handled, ElementsAre(9));
    // An empty list has no smallest id, so nothing is dropped; otherwise one empty reply would
    // bring back notices already handled.
    follows::pruneHandled(handled, {});
    EXPECT_THAT(handled, ElementsAre(9));
    EXPECT_EQ(follows::largestId({}), 0);
}

}  // namespace
