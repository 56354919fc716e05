// The network side of the view stack: server errors, the reconnect panel, the connecting
// indicator and the error panels.

#include "app/net_ui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_ui.h"
#include "app/game_ui_fixture.h"
#include "app/scoped_account.h"
#include "engine/skeleton_animation.h"
#include "views/common/error_box.h"

namespace {

using test::GameUIFixture;
using ::testing::ElementsAre;

// Each test starts with the city as its root screen, where OK on a fatal panel reloads the game.
// toLogin() swaps in the login screen, where the same tap just closes the panel.
class NetPanelsTest : public GameUIFixture {
public:
    void SetUp() override {
        GameUIFixture::SetUp();
        ui_->switchUI("city.view");
    }
    void toLogin() {
        ui_->closeUIRoot();
        ui_->switchUI("login.view");
    }
};

TEST_F(NetPanelsTest, ServerErrorsShowTheirTextAndFatalOnesShutTheLink) {
    struct Case {
        const char* name;
        std::optional<int64_t> code;
        std::optional<std::string> message;
        std::string title;
        std::string content;
        bool fatal;
    };
    // Text before "@@" is the reason and the part after it the ban's end, which is shown for -14
    // and -16 but dropped for -1. An end that is no number, such as "soon", leaves the reason
    // alone. Codes -6 and 5 show the client's own text in place of the server's. The lower bound
    // reads 08:00:00 because second 0 of the epoch is shown in a zone eight hours ahead of UTC.
    const Case cases[] = {
        {"a ban with its end", -14, "banned@@1700003600", "Notice",
         "banned\n\nBanned until 2023-11-15 07:13:20.", true},
        {"a device ban with its end", -16, "cheating@@1700003600", "Notice",
         "cheating\n\nBanned until 2023-11-15 07:13:20.", true},
        {"another fatal code with a time", -1, "kicked@@1700003600", "Notice", "kicked", true},
        {"a fatal code without a time", -6, "signed in elsewhere", "Notice",
         "Your account signed in elsewhere. The game will restart.", true},
        {"a ban end that is no number", -14, "banned@@soon", "Notice", "banned", true},
        // Server numbers are unbounded; the date shows four-digit years in the game's zone.
        {"a ban end past the last date shown", -14, "banned@@1e300", "Notice",
         "banned\n\nBanned until 9999-12-31 23:59:59.", true},
        {"a ban end before the first date shown", -16, "banned@@-1e300", "Notice",
         "banned\n\nBanned until 1970-01-01 08:00:00.", true},
        {"a blank reason", -14, "  @@1700003600", "Notice", "This account is banned.", true},
        {"an ordinary code without a text of its own", 5, "not enough gold", "Error",
         "The server could not do that (error 5).", false},
        {"a reply without a code", std::nullopt, std::nullopt, "Error",
         "The server sent an answer the game does not understand.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new view stack, since a fatal case sets the force-reload flag and a
        // leftover flag would spoil the next case's check.
        ui_.reset();
        makeUi();
        ui_->switchUI("city.view");
        ui_->onServerError(c.code, c.message);
        EXPECT_EQ(panelText("lab_title"), c.title);
        EXPECT_EQ(panelText("node_desc"), c.content);
        EXPECT_EQ(ui_->isForceReload(), c.fatal);
        EXPECT_TRUE(ui_->topLayer().isVisible());
        EXPECT_EQ(ui_->topLayerCount("ErrorMessagePanel"), 1);
        tapPanel("btn_confirm");
        EXPECT_EQ(panelCount(), 0u);
        EXPECT_FALSE(ui_->topLayer().isVisible());
        // The reload counter belongs to the fixture and outlives the view stack, so it is put back
        // to 0 by hand for the next case.
        EXPECT_EQ(reloads_, c.fatal ? 1 : 0);
        reloads_ = 0;
    }
}

// The force-reload flag blocks the reconnect panel while it is set. In the city it stays set
// behind the open fatal panel; on the login screen the OK tap clears it, so the next drop can show
// its panel.
TEST_F(NetPanelsTest, AFatalErrorSuppressesTheReconnectPanelUntilTheLoginScreenTakesOver) {
    ui_->onServerError(-6, std::nullopt);
    ui_->showReconnectPanel("closed");
    EXPECT_EQ(panelCount(), 1u);  // only the fatal panel

    // On the login screen OK only closes the panel; the next drop may ask to reconnect again.
    ui_.reset();
    makeUi();
    toLogin();
    ui_->onServerError(-14, "banned@@1700003600");
    tapPanel("btn_confirm");
    EXPECT_EQ(reloads_, 0);
    EXPECT_FALSE(ui_->isForceReload());
    ui_->showReconnectPanel("closed");
    EXPECT_TRUE(ui_->isReconnectPanelShowing());
    EXPECT_EQ(panelCount(), 1u);
}

TEST_F(NetPanelsTest, TheReconnectPanelCountsItsRetriesDownThenReloads) {
    struct Case {
        const char* name;
        Value reconnectSign;
        int retriesLeft;
        std::string content;
        std::string button;
    };
    // The sign decides the text and the retries left decide the button. A missing sign (Value()
    // removes the member) and an empty one both count as not yet logged in.
    const Case cases[] = {
        {"a retry after the login", "r9x", 2, "The connection to the server was lost. Reconnect?",
         "Retry"},
        {"a retry before the login", Value(), 2, "The connection could not be made. Retry?",
         "Retry"},
        {"the last panel after the login", "r9x", 0,
         "The connection to the server was lost. Reconnect?", "OK"},
        {"the last panel before the login", "", 0,
         "The server cannot be reached. Please sign in again or choose another server.", "OK"},
    };
    test::ScopedAccount account;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        account.set("reconnectSign", c.reconnectSign);
        net_->NET_RECONNECT_COUNT_UI = c.retriesLeft;
        ui_->showReconnectPanel("kicked");
        EXPECT_EQ(panelText("node_desc"), c.content);
        EXPECT_EQ(panelText("sm_confirm"), c.button);
        // Showing a panel uses up one retry: 2 becomes 1, while 0 stays 0 and does not go
        // negative.
        EXPECT_EQ(net_->NET_RECONNECT_COUNT_UI, std::max(0, c.retriesLeft - 1));
        // A second close while it is open shows no second panel.
        ui_->showReconnectPanel("kicked again");
        EXPECT_EQ(panelCount(), 1u);
        // Closing the panel directly, without its button, also clears the showing flag; without
        // that the next case would get no panel.
        lastPanel()->onClose();
        EXPECT_FALSE(ui_->isReconnectPanelShowing());
    }

    net_->NET_RECONNECT_COUNT_UI = 0;
    ui_->showReconnectPanel("kicked");
    tapPanel("btn_confirm");
    EXPECT_EQ(reloads_, 1);
    // With no retries left, the same tap on the login screen closes the panel without a reload, so
    // the count stays at the 1 reached in the city.
    toLogin();
    ui_->showReconnectPanel("kicked");
    tapPanel("btn_confirm");
    EXPECT_EQ(reloads_, 1);
}

TEST_F(NetPanelsTest, TheIndicatorShowsOnlyForARequestPendingAWholeSecond) {
    // Three requests answered within the second: touches blocked throughout, no indicator.
    for (int i = 0; i < 3; ++i) {
        // The shows fall at frames 0, 10 and 20 and the hides at 30, 40 and 50, so requests are
        // pending for 50 frames in a row, less than the 60 that make a second.
        ui_->showConnecting();
        director().runFrames(10);
    }
    ASSERT_NE(ui_->connectingNode(), nullptr);
    EXPECT_NE(dynamic_cast<engine::SkeletonAnimation*>(ui_->connectingNode()), nullptr);
    EXPECT_EQ(ui_->connectingNode()->getPosition(), engine::Vec2(960, 540));
    for (int i = 0; i < 3; ++i) {
        // Checked before each hide, with 3, 2 and then 1 requests pending: touches stay blocked
        // until the last one is answered.
        EXPECT_TRUE(ui_->topLayer().isVisible());
        ui_->hideConnecting(ResetCount::No);
        director().runFrames(10);
        EXPECT_FALSE(ui_->connectingNode()->isVisible());
    }
    EXPECT_FALSE(ui_->topLayer().isVisible());
    // Runs well past one second from the first show, so a delayed display left over from the
    // answered requests would appear here.
    director().runFrames(60);
    EXPECT_FALSE(ui_->connectingNode()->isVisible());

    // One request pending for 1.5 s: the indicator from 1 s until the reply.
    ui_->showConnecting();
    // 58 frames are just short of a second and 4 more just past it, which leaves room for a frame
    // of rounding; the last 28 bring the total to 90 frames, or 1.5 s.
    director().runFrames(58);
    EXPECT_FALSE(ui_->connectingNode()->isVisible());
    director().runFrames(4);
    EXPECT_TRUE(ui_->connectingNode()->isVisible());
    director().runFrames(28);
    ui_->hideConnecting(ResetCount::No);
    EXPECT_FALSE(ui_->connectingNode()->isVisible());
    EXPECT_EQ(ui_->connectingShowCount(), 0);

    // A reset clears every pending count; a hide beyond the count changes nothing more.
    ui_->showConnecting();
    ui_->showConnecting();
    ui_->hideConnecting(ResetCount::Yes);
    ui_->hideConnecting(ResetCount::No);
    EXPECT_EQ(ui_->connectingShowCount(), 0);
    // The top layer keeps its own count under this name. It has to fall along with the indicator's
    // count, or touches would stay blocked after the reset.
    EXPECT_EQ(ui_->topLayerCount("NETConnect"), 0);
    EXPECT_FALSE(ui_->topLayer().isVisible());
}

// If the early hide took the count to -1, the next show would only bring it back to 0 and touches
// would not be blocked. The hide also creates no indicator node.
TEST_F(NetPanelsTest, AHideBeforeAnyShowOnlyAdjustsTheCounter) {
    ui_->hideConnecting(ResetCount::No);
    EXPECT_EQ(ui_->connectingNode(), nullptr);
    EXPECT_EQ(ui_->topLayerCount("NETConnect"), 0);
    ui_->showConnecting();
    EXPECT_TRUE(ui_->topLayer().isVisible());
}

// Two panels are stacked, each with its own hold on the top layer and its own callback. Taps go to
// the newest panel, so the second closes first and the layer stays visible for the one beneath.
TEST_F(NetPanelsTest, ErrorPanelsHoldTheTopLayerUntilTheLastCloses) {
    Ref<ViewBase> screen = ui_->stackUI("test.plain");
    std::vector<std::string> closed;
    bool ok = false;
    ui_->showHttpNetError(std::nullopt, [&] { ok = true; });
    EXPECT_EQ(panelText("node_desc"), "The network is not answering. Please try again.");
    // "||" in the content stands for a line break, as the check below shows.
    ui_->showErrorMessagePanel(makeMap({{"content", "first||second"}}),
                               [&] { closed.push_back("second panel"); });
    EXPECT_EQ(panelText("node_desc"), "first\nsecond");
    EXPECT_EQ(ui_->topLayerCount("ErrorMessagePanel"), 2);

    // The dark background lies behind the newest panel, not over the screen below.
    engine::Node* dark = lastPanel()->getChildByName("darkBGLayer_");
    ASSERT_NE(dark, nullptr);
    EXPECT_TRUE(dark->isVisible());
    EXPECT_EQ(screen->getChildByName("darkBGLayer_"), nullptr);

    tapPanel("btn_confirm");
    EXPECT_THAT(closed, ElementsAre("second panel"));
    EXPECT_TRUE(ui_->topLayer().isVisible());
    tapPanel("btn_confirm");
    EXPECT_TRUE(ok);
    EXPECT_FALSE(ui_->topLayer().isVisible());
    EXPECT_EQ(ui_->rootLayerCount("topLayer"), 0);
    EXPECT_EQ(screen->getChildByName("darkBGLayer_"), nullptr);

    // An empty callback is allowed: OK then simply closes the panel. A text that is given replaces
    // the default one and is shown unchanged.
    ui_->showHttpNetError("net_time_out text", {});
    EXPECT_EQ(panelText("node_desc"), "net_time_out text");
    tapPanel("btn_confirm");
    EXPECT_EQ(panelCount(), 0u);
}

TEST_F(NetPanelsTest, TheErrorBoxShowsItsTextAndCallsOkAfterClosing) {
    // Starts false and is set inside the callback, so a true value at the end shows both that the
    // callback ran and that no panel was counted at that moment.
    bool closedFirst = false;
    Ref<ViewBase> box =
        ui_->showErrorPanel("boom\nat line 3", [&] { closedFirst = panelCount() == 0; });
    auto* errorBox = dynamic_cast<ErrorBox*>(box.get());
    ASSERT_NE(errorBox, nullptr);
    // The text keeps its line break as passed in.
    EXPECT_EQ(errorBox->text(), "boom\nat line 3");
    EXPECT_EQ(box->getPosition(), gDisplay.designOrigin);
    EXPECT_EQ(ui_->topLayerCount("ErrorPanel"), 1);
    // It opens without the touch block.
    box->cantTouchOnInit();
    EXPECT_EQ(box->getChildByName("touchNodeOnInit"), nullptr);
    engine::touch::tap(engine::touch::centreOf(*errorBox->btnConfirm()));
    EXPECT_TRUE(closedFirst);
    EXPECT_EQ(ui_->topLayerCount("ErrorPanel"), 0);
    EXPECT_FALSE(ui_->topLayer().isVisible());
}

}  // namespace
