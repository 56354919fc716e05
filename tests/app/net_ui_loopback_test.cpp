// The view stack's network side with the server link against the loopback test server, run in
// this process on the engine's io loop: reconnection through silent attempts and the reconnect
// panel, a fatal ban, and a reply that arrives after its screen closed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_ui_fixture.h"
#include "app/scoped_account.h"
#include "base/clock.h"
#include "engine/net/io_loop.h"
#include "frame_pump.h"
#include "loopback_server.h"
#include "signed_checks.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Limit on each wait, in frames: a condition that never comes fails its ASSERT instead of hanging
// the test.
constexpr int kWatchdogFrames = 900;
// A fixed start for the device clock, 2023-11-14 22:13:20 UTC; the ban end in the script,
// 1700003600, lies one hour after it.
constexpr double kDeviceT0 = 1700000000;

// The delay on "player/changeName" leaves time to close the requesting screen before the reply
// comes. The ban message holds the reason and the end in epoch seconds, joined by "@@".
constexpr std::string_view kScript = R"({
  "limits": {"seconds": 300, "connections": 50, "messages": 10000},
  "ws": {
    "actions": {
      "player/reConnect": {"code": 0, "data": {}},
      "player/changeName": {"code": 0, "data": {"x": 5}, "delay": 0.2},
      "player/changeTitle": {"code": -14, "message": "banned@@1700003600"},
      "player/iAmOnline": {"code": 0}
    }
  }
})";

class NetPanelsLoopback : public test::GameUIFixture {
protected:
    void SetUp() override {
        GameUIFixture::SetUp();
        clocks::setDeviceTimeSource([] { return kDeviceT0 + clocks::frameTime(); });
        timetool::load();

        auto script = jsonDecode(kScript);
        ASSERT_TRUE(script) << script.error().message;
        // The same constant that loadTestApp puts into signSalt, so that the two ends agree on the
        // salt.
        script->set("salt", test::kTestSalt);
        server_.start(*script);
        host_ = server_.host();
        app::GAME_URL = host_;
        app::SERVER_ID = 5;

        account_ = std::make_unique<test::ScopedAccount>();
        account_->set("accountId", 10086);
        account_->set("accountSign", "3f2a9c");
        account_->set("playerId", 500012);
        account_->set("reconnectSign", "r9x");
        // Merges still go to the recording model, but account lookups are redirected to the
        // ScopedAccount filled above; FakeModel's own account table stays empty here.
        NetModel link = model_.link();
        link.account = [this](std::string_view key) { return account_->get(key); };
        net_->setModel(std::move(link));
        // The link advances by being updated at the start of each frame. The null test matters
        // because TearDown pumps two more frames after it has reset net_.
        director().addFrameStartHook([this] {
            if (net_) net_->update(director().getDeltaTime());
        });
        messages_.listen({"MsgReconnect"});
    }
    // The order matters: the link's account callback reads through account_, so net_ has to go
    // before account_ does.
    void TearDown() override {
        ui_.reset();
        net_.reset();
        server_.stop();
        test::pumpFrames(2);
        account_.reset();
        clocks::setDeviceTimeSource({});
        GameUIFixture::TearDown();
    }

    // Signed in and in the city.
    void enterGame() {
        net_->wsLogin(host_, 10086, "3f2a9c");
        ASSERT_TRUE(test::pumpUntil([&] { return net_->isWSOK(); }, kWatchdogFrames));
        app::IS_IN_GAME = true;
        ui_->switchUI("city.view");
    }
    std::vector<std::string> receivedActions() const { return server_.receivedActions(); }

    test::LoopbackServer server_;
    std::unique_ptr<test::ScopedAccount> account_;
    test::FakeModel model_;
    std::string host_;
    MessageLog messages_;
};

// The server closes the link twice. After the first close it accepts the new opening, so no panel
// appears; after the second it refuses them, which takes the client through its silent attempts,
// then the panels, then the reload.
TEST_F(NetPanelsLoopback, ADroppedLinkReconnectsSilentlyThenThroughThePanelThenReloads) {
    enterGame();

    // The silent reconnection opens: "player/reConnect", then "MsgReconnect".
    server_.openings.clear();
    server_.server().closeAll(4001, "kicked");
    ASSERT_TRUE(test::pumpUntil([&] { return !messages_.lines.empty(); }, kWatchdogFrames));
    EXPECT_THAT(messages_.lines, ElementsAre("MsgReconnect"));
    ASSERT_EQ(server_.openings.size(), 1u);
    // The opening's fields are text, so the player id set as the number 500012 is compared as a
    // string. In the request below, serverId and accountId are still numbers.
    EXPECT_EQ(server_.openings[0].at("reconnectPlayerId"), "500012");
    EXPECT_EQ(server_.openings[0].at("reconnectSign"), "r9x");
    ASSERT_THAT(receivedActions(), ElementsAre("player/reConnect"));
    EXPECT_EQ(server_.received[0].get("serverId"), Value(5));
    EXPECT_EQ(server_.received[0].get("accountId"), Value(10086));
    EXPECT_EQ(server_.received[0].get("accountSign"), Value("3f2a9c"));
    EXPECT_EQ(ui_->baseLayer().getChildByName("waitWsRelogin"), nullptr);
    EXPECT_EQ(panelCount(), 0u);
    // After the successful reconnection two silent attempts are available again, which the count
    // of openings below relies on.
    EXPECT_EQ(net_->NET_RECONNECT_COUNT, 2);

    // Every opening refused: two silent attempts, two panels with a retry, a panel that reloads.
    server_.openings.clear();
    server_.refuseOpenings = true;
    server_.server().closeAll(4001, "kicked");
    std::vector<std::string> buttons;
    for (int panel = 0; panel < 3; ++panel) {
        ASSERT_TRUE(test::pumpUntil([&] { return panelCount() == 1; }, kWatchdogFrames)) << panel;
        EXPECT_EQ(panelText("node_desc"), "The connection to the server was lost. Reconnect?");
        buttons.push_back(panelText("sm_confirm"));
        // The tap has to close the panel before the next round; otherwise the old panel would
        // satisfy that round's wait for a count of 1.
        tapPanel("btn_confirm");
        EXPECT_EQ(panelCount(), 0u);
    }
    EXPECT_THAT(buttons, ElementsAre("Retry", "Retry", "OK"));
    EXPECT_EQ(reloads_, 1);
    // Two silent attempts plus one for each of the two "Retry" taps make 4; the "OK" tap reloads
    // without another opening.
    EXPECT_EQ(server_.openings.size(), 4u);
    for (const testserver::QueryFields& q : server_.openings) {
        EXPECT_EQ(q.at("reconnectPlayerId"), "500012");
        EXPECT_EQ(q.at("reconnectSign"), "r9x");
    }
    EXPECT_FALSE(net_->isWSOK());
    EXPECT_EQ(ui_->topLayerCount("NETConnect"), 0);
}

TEST_F(NetPanelsLoopback, AFatalBanShowsItsEndShutsTheLinkAndReloadsOnOk) {
    enterGame();
    bool succeeded = false;
    net_->doServerLogic("player/changeTitle", [&](const Value&) { succeeded = true; }, {Value(3)});
    ASSERT_TRUE(test::pumpUntil([&] { return panelCount() == 1; }, kWatchdogFrames));
    // 1700003600 is 23:13:20 UTC on 14 November; the panel shows it eight hours ahead, hence
    // 07:13:20 on the 15th.
    EXPECT_EQ(panelText("node_desc"), "banned\n\nBanned until 2023-11-15 07:13:20.");
    EXPECT_FALSE(net_->isWSOK());
    server_.openings.clear();
    test::pumpFrames(60);
    // No reconnection follows the ban.
    EXPECT_THAT(server_.openings, IsEmpty());
    EXPECT_EQ(panelCount(), 1u);
    EXPECT_FALSE(succeeded);

    tapPanel("btn_confirm");
    EXPECT_EQ(reloads_, 1);
    EXPECT_FALSE(ui_->topLayer().isVisible());
}

TEST_F(NetPanelsLoopback, AReplyAfterItsScreenClosedRunsNothing) {
    enterGame();
    Ref<ViewBase> screen = ui_->stackUI("test.plain");
    // Watches the screen without holding it, to show that the pending request's ReplyOwner does
    // not keep it alive.
    WeakRef<ViewBase> weak(screen);
    bool ran = false;
    net_->doServerLogic(
        "player/changeName", [&](const Value&) { ran = true; }, {Value("Lin")}, ReplyOwner(screen));
    EXPECT_TRUE(ui_->topLayer().isVisible());  // touches wait for the reply
    screen->onClose();
    screen.reset();
    EXPECT_TRUE(weak.expired());
    // The callback is expected not to run, so the merge is the sign that the reply has arrived.
    // The extra frames then give a late callback the chance to show itself.
    ASSERT_TRUE(test::pumpUntil([&] { return !model_.merges.empty(); }, kWatchdogFrames));
    test::pumpFrames(5);
    EXPECT_FALSE(ran);
    EXPECT_EQ(model_.merges[0].data.get("x"), Value(5));
    // The touch block taken by the request is released even though the reply's callback was
    // dropped.
    EXPECT_FALSE(ui_->topLayer().isVisible());
    EXPECT_THAT(errors_, IsEmpty());
}

}  // namespace
