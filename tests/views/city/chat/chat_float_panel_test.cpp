// The chat strip on the city: the window over every channel, the fold, the tap that opens the
// chat screen, the entry slide after a stacked screen, and the pushed world lines of the server.

#include "views/city/chat/chat_float_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/rich_text.h"
#include "views/city/city_fixture.h"

namespace {

using ::testing::ElementsAre;

// Tests the chat strip that sits among the city's child nodes. Messages reach it in two ways:
// chatRecords merges them into the player's data before the city opens, or the loopback server
// pushes them while it is open. The tests then step time so that the strip can redraw, and compare
// the laid-out text of its list, top first. Other tests fold, scroll, drag and tap the strip, and
// stack stub screens over the city to see how it behaves when they close. Message times count up
// from one hour before the server's now.
constexpr double kT = test::kCityServerTime - 3600;

Value sender(int64_t id, const char* name) {
    return makeMap({{"playerId", id}, {"name", name}, {"level", 10}, {"avatar", 100001}});
}
// The content carries one extra "a" at its end that the strip does not show: "w5" is stored as
// "w5a" and reads "Bo[S3]:w5" in the list.
Value message(double time, const char* text, int64_t from = 300002, const char* name = "Bo") {
    return makeMap({{"time", time},
                    {"player", sender(from, name)},
                    {"contentType", 1},
                    {"content", std::string(text) + "a"}});
}

class ChatStrip : public test::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        installPushHost("");
    }

    // Looks the strip up among the city's children on each call, so the city must be open first.
    // It gives null when there is no strip, and list() below dereferences the result unchecked.
    ChatFloatPanel* strip() const {
        for (const Ref<engine::Node>& child : city_->getChildren())
            if (auto* panel = dynamic_cast<ChatFloatPanel*>(child.get())) return panel;
        return nullptr;
    }
    engine::ListView& list() const {
        return *dynamic_cast<engine::ListView*>(strip()->getResourceNode("panel_chat.list_chat"));
    }
    // The plain text of every line, top first.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (engine::Widget* item : list().getItems()) {
            auto* rich = dynamic_cast<engine::RichText*>(item->getChildByName("rich_line"));
            // A line without its text node still adds an entry, so the count and positions stay
            // right and a comparison shows which line lacks it.
            out.push_back(rich ? rich->getLaidOutText() : "<no text>");
        }
        return out;
    }
    void chatRecords(const Value& global, const Value& server, const Value& guild,
                     const Value& privateChat) {
        // World lines have a top-level record of their own, while the server, guild and private
        // lines sit under "4", "5" and "3" of the auto store, each one level deeper by a further
        // key.
        merge(makeMap({{"globalChat", global},
                       // Guild records stay only for a player in a guild.
                       {"autoStore", makeMap({{"0", makeMap({{"guildId", 7}})},
                                              {"4", makeMap({{"1", server}})},
                                              {"5", makeMap({{"6", guild}})},
                                              {"3", makeMap({{"43", privateChat}})}})}}));
    }
};

TEST_F(ChatStrip, ShowsTheNewestTwentyOldestFirstAndEqualTimesByChannel) {
    startServer();
    Value world = makeTable();
    for (int i = 0; i < 21; ++i)
        world.set("w" + std::to_string(i), message(kT + i, ("w" + std::to_string(i)).c_str()));
    // Four lines at one second, one per channel, and the same key in two channels.
    world.set("same", message(kT + 100, "world"));
    // The key "same" is also used in the world table; both lines must appear, so a key identifies
    // a message only within its channel.
    chatRecords(world, makeMap({{"same", message(kT + 100, "server")}}),
                makeMap({{"x", message(kT + 100, "guild")}}),
                makeMap({{"y", message(kT + 100, "private")}}));
    openCity();
    advance(1.5);
    const std::vector<std::string> shown = lines();
    ASSERT_EQ(shown.size(), 20u);
    // There are 21 numbered world lines and 4 later ones, 25 in all. Keeping the newest 20 drops
    // w0 to w4, so w5 is at the top.
    EXPECT_EQ(shown.front(), "Bo[S3]:w5");
    // The last four share one time, so their order comes from the channel alone: world, server,
    // guild, private.
    EXPECT_THAT(std::vector<std::string>(shown.end() - 4, shown.end()),
                ElementsAre("Bo[S3]:world", "Bo:server", "Bo:guild", "Bo[S3]:private"));
}

TEST_F(ChatStrip, TypedCodesShowAsTypedAndCodesOfTheNameToo) {
    startServer();
    // Colour codes are placed in both the text and the sender's name; neither may be taken as
    // markup when the line is laid out.
    chatRecords(makeMap({{"1", message(kT, "#C1x# red?", 300002, "#C3#Bo")}}), makeTable(),
                makeTable(), makeTable());
    openCity();
    advance(1.5);
    EXPECT_THAT(lines(), ElementsAre("#C3#Bo[S3]:#C1x# red?"));
}

TEST_F(ChatStrip, UnfoldingKeepsTheScrollPercentage) {
    startServer();
    Value world = makeTable();
    for (int i = 0; i < 12; ++i)
        world.set(std::to_string(i), message(kT + i, "a line"));
    chatRecords(world, makeTable(), makeTable(), makeTable());
    openCity();
    advance(1.5);
    // Starting from the middle makes a jump to either end visible once the list changes its
    // height.
    list().jumpToPercentVertical(50);
    strip()->toggleFold();
    EXPECT_TRUE(strip()->isUnfolded());
    EXPECT_NEAR(list().getScrolledPercentVertical(), 50, 0.5);
    // The list is 5 shorter than the panel in both states, so folding back must restore the
    // smaller height too.
    EXPECT_DOUBLE_EQ(list().getContentSize().height, ChatFloatPanel::kUnfoldedHeight - 5);
    strip()->toggleFold();
    EXPECT_DOUBLE_EQ(list().getContentSize().height, ChatFloatPanel::kFoldedHeight - 5);
}

TEST_F(ChatStrip, ATapOpensTheChatScreenUnlessDraggedOrClosed) {
    startServer();
    test::StubViews stubs({"city.chat.chat"});
    openCity();
    advance(1.5);
    const engine::Vec2 at = engine::touch::centreOf(list());
    // A drag of 40 that starts on the list counts as scrolling, so its release must not open the
    // chat screen.
    engine::touch::drag(at, {at.x, at.y + 40});
    advance(0.5);
    EXPECT_TRUE(stubs.openedLines().empty());

    // At level 5 the chat is still closed to the player: the tap gives one toast and opens
    // nothing.
    setPlayer({{"level", 5}});
    engine::touch::tap(at);
    advance(0.5);
    EXPECT_TRUE(stubs.openedLines().empty());
    EXPECT_EQ(toasts().size(), 1u);

    // The toast gone, the level back.
    setPlayer({{"level", 30}});
    advance(1);
    engine::touch::tap(at);
    advance(0.5);
    EXPECT_THAT(stubs.openedLines(), ElementsAre("city.chat.chat"));
}

TEST_F(ChatStrip, ClosingTheLastScreenSlidesTheStripInUnlessItLeavesTheCityAsItWas) {
    startServer();
    test::StubViews stubs({"test.other", "city.chat.chat"});
    openCity();
    advance(1.5);
    engine::Node& panel = *strip()->getResourceNode("panel_chat");
    const engine::Vec2 home = panel.getPosition();
    struct Case {
        const char* view;
        bool slides;
    };
    for (const Case& c : {Case{"test.other", true}, Case{"city.chat.chat", false}}) {
        SCOPED_TRACE(c.view);
        ui_->stackUI(c.view);
        advance(0.5);
        // The panel is put 300 below its home by hand, a place it would leave only if the slide
        // starts when the screen closes.
        panel.setPosition({home.x, home.y - 300});
        ui_->closeAllStackUI();
        advance(0.05);
        // Shortly after closing, a changed position means the slide is running. For the chat
        // screen the panel must still be exactly where the test put it.
        EXPECT_EQ(panel.getPosition() != engine::Vec2(home.x, home.y - 300), c.slides);
        advance(1);
        // Time has run long enough for a slide to end; setting the home position gives the next
        // case the same start.
        panel.setPosition(home);
    }
}

TEST_F(ChatStrip, AServerPushedWorldLineShowsAtTheNextTickAndItsRemovalTakesItAway) {
    startServer();
    chatRecords(makeMap({{"k1", message(kT, "kept")}}), makeTable(), makeTable(), makeTable());
    openCity();
    advance(1.5);
    EXPECT_THAT(lines(), ElementsAre("Bo[S3]:kept"));
    Value chat = message(kT + 5, "pushed");
    // A pushed line carries its key inside the chat record, and the removal further down names the
    // line by that key.
    chat.set("key", "k2");
    server_.server().pushAll(jsonEncode(makeMap(
        {{"code", 0},
         {"data", makeMap({{"functionType", 4}, {"functionInType", 0}, {"chat", chat}})}})));
    advance(1.5);
    EXPECT_THAT(lines(), ElementsAre("Bo[S3]:kept", "Bo[S3]:pushed"));
    // The removal push has the same function type but inner type 1, and holds just the key instead
    // of a message.
    server_.server().pushAll(jsonEncode(
        makeMap({{"code", 0},
                 {"data", makeMap({{"functionType", 4}, {"functionInType", 1}, {"key", "k2"}})}})));
    advance(1.5);
    EXPECT_THAT(lines(), ElementsAre("Bo[S3]:kept"));
}

}  // namespace
