// The kit's server routes through the application's screen host, with the real view stack and
// server link against the loopback test server: the request's wire fields, and the screen
// stacked with the reply's data.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_ui_fixture.h"
#include "app/scoped_account.h"
#include "app/uieasy_link.h"
#include "base/clock.h"
#include "frame_pump.h"
#include "log_capture.h"
#include "loopback_server.h"
#include "signed_checks.h"
#include "uieasy/activity_easy.h"
#include "uieasy/function_enter_easy.h"

namespace {

// The frame limit of each wait. A condition that is never met ends the wait there and fails the
// case instead of hanging the run.
constexpr int kWatchdogFrames = 900;

// Replies are keyed by action name. The salt is not here, so SetUp has to add it before the server
// starts.
constexpr std::string_view kScript = R"({
  "limits": {"seconds": 300, "connections": 50, "messages": 10000},
  "ws": {
    "actions": {
      "friend/getPlayerInfo": {"code": 0, "data": {"name": "Ann", "level": 30}},
      "player/iAmOnline": {"code": 0}
    }
  }
})";

class KitLoopback : public test::GameUIFixture {
protected:
    void SetUp() override {
        GameUIFixture::SetUp();
        if (!mvc::findView("common.player_info"))
            mvc::registerView({"common.player_info", "ui_test_plain", false,
                               [] { return Ref<ViewBase>(makeRef<test::PlainView>()); }});
        auto script = jsonDecode(kScript);
        ASSERT_TRUE(script) << script.error().message;
        script->set("salt", test::kTestSalt);
        server_.start(*script);
        app::GAME_URL = server_.host();
        app::SERVER_ID = 5;
        account_ = std::make_unique<test::ScopedAccount>();
        account_->set("accountId", 10086);
        account_->set("accountSign", "3f2a9c");
        account_->set("playerId", 500012);
        NetModel link = model_.link();
        // The getter reads account_ at the time of the call, so the account must outlive the link.
        link.account = [this](std::string_view key) { return account_->get(key); };
        net_->setModel(std::move(link));
        // The link moves only when a frame runs this hook. The null check matters in TearDown,
        // which pumps two more frames after net_ is gone.
        director().addFrameStartHook([this] {
            if (net_) net_->update(director().getDeltaTime());
        });
        installScreenHost();
        net_->wsLogin(server_.host(), 10086, "3f2a9c");
        // Later steps need a finished login. The wait pumps frames, and these drive the link
        // through the hook above.
        ASSERT_TRUE(test::pumpUntil([&] { return net_->isWSOK(); }, kWatchdogFrames));
        app::IS_IN_GAME = true;
        ui_->switchUI("test.plain");
    }
    void TearDown() override {
        // The screens go first, then the link, then the server, and the account last because the
        // link's getter reads it.
        ui_.reset();
        net_.reset();
        server_.stop();
        test::pumpFrames(2);
        account_.reset();
        GameUIFixture::TearDown();
    }
    engine::Director& director() { return engine::Director::instance(); }

    test::LoopbackServer server_;
    std::unique_ptr<test::ScopedAccount> account_;
    test::FakeModel model_;
};

TEST_F(KitLoopback, AnotherPlayersCardIsAskedForAndOpensWithTheReply) {
    uieasy::openPlayerInfoPanel(300042);
    ASSERT_TRUE(test::pumpUntil([&] { return ui_->isTheViewInTop("common.player_info"); },
                                kWatchdogFrames));
    // Calling back() on an empty container is undefined, so this check must stop the case first.
    ASSERT_FALSE(server_.received.empty());
    const Value& sent = server_.received.back();
    EXPECT_EQ(sent.get("action"), Value("friend/getPlayerInfo"));
    EXPECT_EQ(sent.get("targetPlayerId"), Value(300042));
    ViewBase* card = ui_->getStackTopView();
    ASSERT_TRUE(card);
    // The screen gets one argument, the reply's data object: "Ann" comes from the script, without
    // the surrounding code field.
    ASSERT_EQ(card->initArgs().size(), 1u);
    EXPECT_EQ(card->initArgs()[0].get("name"), Value("Ann"));
}

// A paid activity row reaches the kit's purchase flow through the application's screen host,
// with the activity's fields in its order.
TEST_F(KitLoopback, APaidActivityRowGoesToThePurchaseFlow) {
    // The capture starts before the call, so that what the call logs is caught.
    const test::LogCapture log;
    uieasy::activityRecharge(171, 999, 1, {});
    EXPECT_TRUE(log.contains("product 999"));
    EXPECT_FALSE(log.contains("no purchase flow"));
}

}  // namespace
