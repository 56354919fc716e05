// The chat screen on the real view stack against the loopback server: the tabs and the private
// partner, the send checks and the free sends, the 30-line windows kept across tabs, the bubble
// sizes, the line times in the device's zone, and typed codes shown as typed.

#include "views/city/chat/chat_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/image_view.h"
#include "engine/ui/rich_text.h"
#include "scoped_env.h"
#include "stub_views.h"
#include "utils/easy/config.h"
#include "utils/foo/time.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::ElementsAre;

// Tests the chat screen against a loopback server with canned replies. A test merges chat records
// or daily counts, opens the screen through open(), then types, sends and switches tabs by calling
// the view. Results are read from the tip line, the toasts, the bubble list and the exact JSON of
// the requests the server received. The screen formats times in the process's time zone, so the
// fixture pins TZ to UTC and one test changes it. Message times count up from ten minutes before
// the server's now.
constexpr double kT = test::kCityServerTime - 600;
constexpr int64_t kBo = 300002;

Value sender(int64_t id, const char* name) {
    return makeMap({{"playerId", id}, {"name", name}, {"level", 10}, {"avatar", 100001}});
}
// The stored content ends in an extra "a" that the bubble does not show. The screen adds the same
// letter when it sends: typing "hello" would go out as "helloa".
Value message(double time, const std::string& text, int64_t from = kBo, const char* name = "Bo") {
    return makeMap({{"time", time},
                    {"player", sender(from, name)},
                    {"contentType", 1},
                    {"content", text + "a"}});
}
Value ok() {
    return makeMap({{"code", 0}, {"data", makeTable()}});
}

class ChatScreen : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        // The override lives in an optional so that a test can replace it and TearDown can end it
        // early. tzset() makes the C library read TZ again after each change.
        zone_.emplace("TZ", "UTC");
        tzset();
        easy::loadConfig();
    }
    void TearDown() override {
        // Ending the override comes before tzset(), so the library picks up the zone that applies
        // without it.
        zone_.reset();
        tzset();
        CityFixture::TearDown();
    }

    // Opens the city on first use and stacks the chat screen. The server time is set back to the
    // same moment at each opening, so line times are judged against a fixed now however far
    // earlier steps have advanced. Without arguments the world tab, channel 4, is shown.
    ChatView* open(std::vector<Value> args = {}) {
        if (!city_) openCity();
        timetool::syncServerTime(test::kCityServerTime);
        ui_->stackUI(ChatView::kViewName, std::move(args));
        advance(1.5);
        return dynamic_cast<ChatView*>(ui_->getStackTopView());
    }
    // Looks the name up as a widget member first and then as a path from the root. The result is
    // null when nothing matches or the node is not a T.
    template <class T = engine::Node>
    T* at(ChatView& view, std::string_view name) const {
        engine::Node* root = view.getResourceNode();
        engine::Node* found = widgettool::member(*root, name);
        if (!found) found = root->getChildByPath(name);
        return dynamic_cast<T*>(found);
    }
    // A missing tip and an invisible one both give "<hidden>", so tests can compare one string for
    // either state.
    std::string tip(ChatView& view) const {
        auto* t = at<engine::Text>(view, "lab_tip");
        return t && t->isVisible() ? t->getString() : "<hidden>";
    }
    void type(ChatView& view, std::string_view text) {
        at<engine::TextField>(view, "input_chat")->setString(text);
    }
    // The bubble texts of the shown list, top first.
    std::vector<std::string> shown(ChatView& view) const {
        std::vector<std::string> out;
        for (engine::Widget* item : view.list().getItems()) {
            engine::Node* bubble = item->getChildByName("img_bubble");
            // Some lines have no bubble image; their text node then hangs directly on the item.
            engine::Node* holder = bubble ? bubble : item;
            auto* rich = dynamic_cast<engine::RichText*>(holder->getChildByName("rich_text"));
            out.push_back(rich ? rich->getLaidOutText() : "<no text>");
        }
        return out;
    }
    // Merges instead of replacing, so a later call can carry just the new message, as the
    // thirty-line test does.
    void serverChat(const Value& messages) {
        merge(makeMap({{"autoStore", makeMap({{"4", makeMap({{"1", messages}})}})}}));
    }
    // The day's used count of a function-times id (record 40).
    void usedToday(int64_t timesId, int64_t used) {
        setRecord(ModulesRecord::timesModule,
                  makeMap({{std::to_string(timesId), makeMap({{"1", used}})}}));
    }

    std::optional<test::ScopedEnv> zone_;
};

TEST_F(ChatScreen, APrivatePartnerIsKeptUntilAnotherTabIsSelected) {
    startServer(makeMap({{"chat/sendChat", ok()}}));
    // The arguments are the channel to open and the partner to talk to; channel 1 is the private
    // one.
    ChatView* view = open({Value(1), makeMap({{"playerId", 200001}, {"name", "Ann"}})});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->currentChannel(), 1);
    EXPECT_EQ(tip(*view), "To:Ann");
    type(*view, "12345");
    view->send();
    ASSERT_TRUE(settle());
    // The whole request text is compared, which also fixes the order of its fields, the added "a"
    // and the partner's id.
    EXPECT_THAT(sent("chat/sendChat"),
                ElementsAre(R"({"chatType":1,"content":"12345a","toPlayerId":200001})"));
    EXPECT_EQ(at<engine::TextField>(*view, "input_chat")->getString(), "");
    EXPECT_EQ(view->cooldown(), ChatView::kSendCooldown);

    // Visiting another tab drops Ann as the partner, so coming back to the private tab leaves
    // nobody to send to.
    view->selectTab(4);
    view->selectTab(1);
    // Six seconds outlast the cooldown of the first send, so the refusal below is about the
    // missing partner and not about sending too soon.
    advance(6);
    type(*view, "hello");
    view->send();
    EXPECT_THAT(toasts(), ElementsAre("Choose whom to talk to: tap one of their messages."));
    EXPECT_EQ(sent("chat/sendChat").size(), 1u);
}

TEST_F(ChatScreen, SendChecksRefuseInTheirOrderWithoutARequest) {
    startServer(makeMap({{"chat/sendChat", ok()}}));
    ChatView* view = open();
    ASSERT_NE(view, nullptr);
    struct Case {
        const char* name;
        int64_t channel;
        const char* text;
        const char* toast;
    };
    const Case cases[] = {
        {"blank world text", 4, "   ", "Please enter some text."},
        {"guild without one", 2, "hi", " Not in a guild"},
        {"private without a partner", 1, "hi",
         "Choose whom to talk to: tap one of their messages."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing removes the previous case's toast and screen; the view pointer must be fetched
        // again afterwards.
        clearScreens();
        view = open();
        view->selectTab(c.channel);
        type(*view, c.text);
        view->send();
        EXPECT_THAT(toasts(), ElementsAre(c.toast));
    }
    // One check after the loop covers the three refusals together: none of them may have reached
    // the server.
    EXPECT_TRUE(sent("chat/sendChat").empty());

    // A sent world message; the next one within 5 ticks meets the cooldown.
    clearScreens();
    view = open();
    type(*view, "#C1x# typed");
    view->send();
    ASSERT_TRUE(settle());
    // Outside the private tab the request still has a partner field, set to 0.
    EXPECT_THAT(sent("chat/sendChat"),
                ElementsAre(R"({"chatType":4,"content":"#C1x# typeda","toPlayerId":0})"));
    advance(2);
    type(*view, "again");
    view->send();
    // The cooldown of 5 has run for 2, which leaves the 3 seconds named in the toast.
    EXPECT_THAT(toasts(), ElementsAre("You can send again in 3 s."));
    EXPECT_EQ(sent("chat/sendChat").size(), 1u);
}

TEST_F(ChatScreen, FreeSendsGoWithoutGoldAndThePriceAsksTheGoldPrompt) {
    startServer(makeMap({{"chat/sendChat", ok()}}));
    test::StubViews stubs({"common.gold.no_gold_tip"});
    // Four of the day's 10 free world messages are used, so the tip shows 6 left.
    usedToday(10070, 4);
    ChatView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(tip(*view), "Free messages:6/10");

    // A negative used count raises what is left: 10 + 989 = 999, and with that many the tip is
    // hidden. Selecting the tab again refreshes the tip.
    usedToday(10070, -989);
    view->selectTab(4);
    EXPECT_EQ(tip(*view), "<hidden>");

    // The server channel counts its free messages under another id, and 5 used leaves none. The
    // message then costs 20, more than the 5 gold the player is given.
    usedToday(10069, 5);
    setPlayer({{"gold", 5}});
    view->selectTab(3);
    EXPECT_EQ(tip(*view), "No free messages left today; a message costs 20");
    EXPECT_NE(at(*view, "node_gold")->getChildByName("img_gold"), nullptr);
    type(*view, "paid");
    view->send();
    advance(0.5);
    ASSERT_THAT(stubs.openedLines(), ElementsAre(::testing::StartsWith("common.gold.no_gold_tip")));
    // Opening the prompt must not send anything yet; the request waits for the prompt's function.
    EXPECT_TRUE(sent("chat/sendChat").empty());
    // The prompt's follow-up sends, once the player has the gold.
    const std::vector<Value>& args = stubs.opened().front().args;
    ASSERT_GE(args.size(), 2u);
    // Calling the prompt's function by hand stands in for its confirmation. The typed text must
    // still be there, and it is sent although the player's gold is still 5 in this test.
    args[1].call({});
    ASSERT_TRUE(settle());
    EXPECT_THAT(sent("chat/sendChat"),
                ElementsAre(R"({"chatType":3,"content":"paida","toPlayerId":0})"));
}

TEST_F(ChatScreen, TheSystemTabOffersNoSending) {
    startServer();
    // Channel 100 is read-only for the player: the send button and the tip are both hidden.
    ChatView* view = open({Value(100)});
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(at(*view, "panel_chat.panel_bottom.btn_send")->isVisible());
    EXPECT_EQ(tip(*view), "<hidden>");
}

TEST_F(ChatScreen, EachChannelKeepsItsNewestThirtyLines) {
    startServer();
    Value messages = makeTable();
    for (int i = 0; i < 31; ++i)
        messages.set("m" + std::to_string(i), message(kT + i, "line " + std::to_string(i)));
    // All 31 messages exist before the screen opens, so the first check covers trimming while
    // loading and the later one covers trimming on arrival.
    serverChat(messages);
    ChatView* view = open();
    ASSERT_NE(view, nullptr);
    // The server channel is already filled and cut to 30 while the world tab is showing, before
    // its own tab is ever selected.
    EXPECT_EQ(view->keptLines(3), 30u);
    // The world tab shows nothing; the server tab the lines at once, the oldest at the top.
    EXPECT_TRUE(view->list().getItems().empty());
    view->selectTab(3);
    ASSERT_EQ(view->list().getItems().size(), 30u);
    EXPECT_EQ(shown(*view).front(), "line 1");

    // One more arrives: the oldest leaves the list and is forgotten.
    serverChat(makeMap({{"m31", message(kT + 40, "line 31")}}));
    advance(1.5);
    EXPECT_EQ(view->keptLines(3), 30u);
    ASSERT_EQ(view->list().getItems().size(), 30u);
    EXPECT_EQ(shown(*view).front(), "line 2");
    EXPECT_EQ(shown(*view).back(), "line 31");
}

TEST_F(ChatScreen, BubblesGrowWithTheirTextAndTypedCodesShowAsTyped) {
    startServer();
    const std::string longText(120, 'w');
    Value privateChat = makeMap({{"a", message(kT, "short")}, {"b", message(kT + 1, longText)}});
    setRecord(ModulesRecord::privateChatModule, privateChat);
    serverChat(makeMap({{"c", message(kT + 2, "#C1x# red")}}));
    ChatView* view = open({Value(1)});
    ASSERT_NE(view, nullptr);
    // Reads the list anew on each call, so after a change of tab index 0 means the first line of
    // the new tab.
    auto bubble = [&](size_t i) {
        return view->list().getItems().at(i)->getChildByName("img_bubble")->getContentSize();
    };
    ASSERT_EQ(view->list().getItems().size(), 2u);
    // The short line gives 725 by 128; 120 letters widen the bubble to 810 and wrap, which raises
    // it by 38 to 166.
    EXPECT_EQ(bubble(0).width, 725);
    EXPECT_EQ(bubble(0).height, 128);
    EXPECT_EQ(bubble(1).width, 810);
    EXPECT_EQ(bubble(1).height, 166);
    view->selectTab(3);
    EXPECT_THAT(shown(*view), ElementsAre("#C1x# red"));
    // This text is longer than "short" yet its bubble is narrower than 725, so the width for short
    // texts depends on the tab and not on the text alone.
    EXPECT_EQ(bubble(0).width, 587);
}

TEST_F(ChatScreen, LineTimesReadTheDeviceZone) {
    startServer();
    // The server's now is 2026-03-03 21:06:58 UTC, the line's time 20:01 UTC: the same day in
    // UTC; three hours east of it (POSIX "UTC-3") midnight falls between the two.
    const double eight = test::kCityServerTime - 3958;
    // 3958 seconds are 1 h 5 min 58 s, which takes 21:06:58 back to exactly 20:01:00.
    serverChat(makeMap({{"a", message(eight, "x")}}));
    struct Case {
        const char* zone;
        const char* time;
    };
    for (const Case& c : {Case{"UTC", "20:01"}, Case{"UTC-3", "2026-03-03 23:01"}}) {
        SCOPED_TRACE(c.zone);
        // emplace() destroys the old override before it builds the new one, so two overrides of TZ
        // never overlap.
        zone_.emplace("TZ", c.zone);
        tzset();
        // The screen is rebuilt for each zone, so its line times are formatted after the change.
        clearScreens();
        ChatView* view = open({Value(3)});
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->list().getItems().size(), 1u);
        auto* time = dynamic_cast<engine::Text*>(
            view->list().getItems().front()->getChildByName("lab_time"));
        ASSERT_NE(time, nullptr);
        // Three hours east the line falls at 23:01 on the 3rd and the server's now at 00:06 on the
        // 4th. The days differ there, so the date is put before the time.
        EXPECT_EQ(time->getString(), c.time);
    }
}

}  // namespace
