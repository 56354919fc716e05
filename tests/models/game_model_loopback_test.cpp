// The data model fed over loopback: the test server answers the login-data request with a
// realistic login reply followed by a series of pushes, the transport hands every text over as
// the server link does (decoded, numeric-looking keys and texts made numbers, merged), and the
// model then holds all of it, with the messages in the order of the merges and the dispatches.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/json.h"
#include "engine/net/io_loop.h"
#include "login_reply.h"
#include "model_fixture.h"
#include "net/net_manager.h"
#include "test_server.h"
#include "utils/foo/func.h"

namespace {

using ::testing::ElementsAre;

// The most frames a wait may run. runUntil then gives up and returns false, so a lost connection
// or reply fails its ASSERT instead of hanging the test.
constexpr int kWatchdogFrames = 600;

// Wraps a push in the same envelope as a reply. The code has to be 0, because successData turns a
// text with another code into nil and the push would never reach the model.
Value pushMessage(std::string_view data) {
    return makeMap({{"code", 0}, {"message", ""}, {"data", test::json(data)}});
}

class GameModelLoopback : public test::GameModelFixture {
protected:
    void SetUp() override {
        GameModelFixture::SetUp();
        PushHost host = test::frameHost([this] { return &scene(); });
        host.rootViewName = [] { return std::optional<std::string>("city.city"); };
        // Battle inputs are collected instead of starting a battle, which also gives the test
        // something to wait on.
        host.startBackupBattle = [this](const Value& input) { battles_.push_back(input); };
        Push::setHost(std::move(host));

        // The order of this list is part of the test. The battle push stands last, so the test
        // takes a filled battles_ as the sign that the five before it have arrived. Some ids and
        // counts are texts, such as the "5" for item 10000, so that the conversion to numbers is
        // exercised.
        Value pushes = makeList({
            pushMessage(R"({"functionType": 2, "autoStore": {"1": {"10000": "5"}}})"),
            pushMessage(R"({"functionType": 4, "functionInType": 0,
                            "chat": {"key": "c9", "content": "hello all"}})"),
            pushMessage(R"({"functionType": 3, "time": 1767225660, "msg": "boss_name"})"),
            pushMessage(R"({"functionType": 13, "orderId": "O-1", "productId": "6",
                            "reward": {"10011": 300},
                            "autoStore": {"0": {"rechargeGold": 600, "vip": "10"}}})"),
            pushMessage(R"({"functionType": 4, "functionInType": 1, "key": "c1"})"),
            pushMessage(R"({"functionType": 12, "battleParam": {"instanceId": "10101"},
                            "battleData1": {"playerId": 1}, "battleData2": {"playerId": 2}})"),
        });
        Value login = fixture::makeLoginData();
        // The script is keyed by action: a request for player/getLoginData is answered with the
        // login data, and the pushes follow that reply.
        Value script = makeMap(
            {{"limits", makeMap({{"seconds", 120}, {"connections", 5}})},
             {"ws",
              makeMap(
                  {{"actions",
                    makeMap({{"player/getLoginData",
                              makeMap({{"code", 0}, {"data", login}, {"push", pushes}})}})}})}});
        testserver::Options options;
        options.script = script;
        server_ = std::make_unique<testserver::TestServer>(engine::IoLoop::instance().context(),
                                                           std::move(options));
        auto port = server_->start();
        ASSERT_TRUE(port) << port.error().message;
        port_ = *port;

        // What the server link does with every successful text.
        net_ = std::make_unique<NetManager>();
        // Runs for each pushed text. A text that does not decode or has a failing code gives nil
        // and is dropped before the merge; the Push argument is what tells the model to dispatch
        // the data as a push as well.
        net_->setServerPushSyncCB([this](std::string_view text) {
            if (Value data = successData(text); !data.isNil())
                model().syncFromServer(data, ServerData::Push);
        });
    }
    void TearDown() override {
        // The client goes first, because its push callback captures this fixture and calls into
        // the model. The two frames run before the base class tears down, while the scene and the
        // model still exist.
        net_.reset();
        server_.reset();
        director().runFrames(2, 1.0 / 60);
        GameModelFixture::TearDown();
    }

    static Value successData(std::string_view text) {
        auto decoded = jsonDecode(text);
        // A reply without a code counts as failed, since the default of -1 is not 0.
        if (!decoded || decoded->getInt("code", -1) != 0) return Value();
        // Makes the texts numbers before the merge: {"10000": "5"} becomes key 10000 with value 5,
        // which is how the checks below look it up.
        return fmtTableKV2Number(decoded->get("data"));
    }

    // The position of the nth post of a name; -1 when there is none.
    long position(std::string_view name, int nth = 1) const {
        std::vector<std::string> names = log_.names();
        for (size_t i = 0; i < names.size(); ++i) {
            // The counter only drops on a matching name, because && skips the decrement otherwise.
            // With nth = 2 the first match takes it to 1 and the second to 0, whose index is
            // returned.
            if (names[i] == name && --nth == 0) return static_cast<long>(i);
        }
        return -1;
    }

    std::unique_ptr<testserver::TestServer> server_;
    std::unique_ptr<NetManager> net_;
    uint16_t port_ = 0;
    std::vector<Value> battles_;
};

TEST_F(GameModelLoopback, ALoginReplyAndItsPushesFillTheModelInOrder) {
    net_->initWebSocket("ws://127.0.0.1:" + std::to_string(port_) + "/ws");
    ASSERT_TRUE(runUntil([&] { return net_->isConnected(); }, kWatchdogFrames));

    net_->sendWebSocketRequest(makeMap({{"action", "player/getLoginData"}}),
                               [this](std::string_view text) {
                                   // The completion callback writes its own entry into the message
                                   // log, so its place among the posted messages can be checked
                                   // like any other.
                                   model().syncFromServer(successData(text), [this] {
                                       log_.entries.push_back({"callback", Value()});
                                   });
                               });
    ASSERT_TRUE(runUntil([&] { return !battles_.empty(); }, kWatchdogFrames));
    // Ten more frames let late messages reach the log, so the check below that there is no fourth
    // data_change means something.
    director().runFrames(10, 1.0 / 60);

    // The login merge, then its callback.
    std::vector<std::string> names = log_.names();
    // The range built below reads six entries, so a shorter log has to stop the test here.
    ASSERT_GE(names.size(), 6u);
    EXPECT_THAT(std::vector<std::string>(names.begin(), names.begin() + 6),
                ElementsAre("currencyRefresh", "itemRefresh", "levelChange", "vipChange",
                            "data_change", "callback"));
    // Entry 4 is the login's data_change. Its argument maps each store key to the changed keys: 0
    // is the player, 2 the heroes.
    EXPECT_VALUE(log_.entries[4].arg.get(0).get("level"), "true");
    EXPECT_EQ(log_.entries[4].arg.get(2).asTable().size(), 200u);
    // Each push's merge before its dispatch; the dispatches in the order of the pushes.
    EXPECT_VALUE(log_.entries[position("data_change", 2)].arg, R"({"1": {"10000": true}})");
    // The login posts the first data_change, the item push the second and the recharge push the
    // third. The first vipChange is also the login's, so the second belongs to the recharge push.
    EXPECT_LT(position("data_change", 2), position("push_functionType_2"));
    EXPECT_LT(position("vipChange", 2), position("push_functionType_13"));
    EXPECT_LT(position("data_change", 3), position("push_functionType_13"));
    EXPECT_LT(position("push_functionType_2"), position("paomadeng_refresh"));
    EXPECT_LT(position("paomadeng_refresh"), position("push_functionType_13"));
    // Only the login and two of the pushes carry an autoStore, so there is no fourth change
    // record.
    EXPECT_EQ(position("data_change", 4), -1);

    // The login reply.
    const GameModel& m = model();
    EXPECT_EQ(m.player().getInt("playerId"), fixture::kLoginPlayerId);
    EXPECT_EQ(m.player().getInt("silver"), 123456789);
    EXPECT_EQ(m.cards().getCardsNum(), 200u);
    Ref<Card> hero = m.cards().getCard(17);
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->getInt("cardId"), 17);
    EXPECT_EQ(hero->getKVAttr("skills").asTable().length(), 4u);
    EXPECT_EQ(m.items().getItems().asTable().size(), 3000u);
    EXPECT_EQ(m.modules().record(ModulesRecord::treasureModule).asTable().size(), 301u);
    EXPECT_VALUE(m.modules().record(ModulesRecord::guideModule).get(1),
                 R"({"101": true, "102": true, "103": true, "104": true})");
    EXPECT_EQ(m.serverExInfo().activityList().asTable().size(), 30u);
    EXPECT_EQ(m.guildInfo().getInt("id"), fixture::kLoginGuildId);
    EXPECT_EQ(m.guildExInfo().get(1).asTable().size(), 30u);
    EXPECT_TRUE(m.cdManager().getTimerInfo("pveStamina").has_value());
    EXPECT_TRUE(m.cdManager().getTimerInfo("skillPt").has_value());
    EXPECT_EQ(serverTsv().get("price").asTable().size(), 4u);  // with the two reset price rows
    EXPECT_EQ(m.account().getString("openServerDate"), "2025-10-01");

    // The pushes.
    EXPECT_EQ(m.items().getOneItemById(10000), 5);
    // The push sent the VIP level as the text "10"; the model holds a number.
    EXPECT_EQ(m.player().getInt("vip"), 10);
    EXPECT_EQ(m.player().getInt("rechargeGold"), 600);
    EXPECT_VALUE(m.push().messages().get(4), R"([{"key": "c9", "content": "hello all"}])");
    // The stored message has the looked-up text in place of the key boss_name.
    EXPECT_VALUE(m.push().messages().get(3), R"([{"time": 1767225660, "content": "Dragon"}])");
    // The push with functionInType 1 names c1, and c2 is what remains here. The new chat c9 went
    // to the push messages above, not into this record.
    EXPECT_VALUE(m.account().get("globalChat"),
                 R"({"c2": {"key": "c2", "playerId": 1000012347, "content": "hi"}})");
    ASSERT_EQ(battles_.size(), 1u);
    // The battle input takes its scene from the push's instanceId, converted from text.
    EXPECT_EQ(battles_[0].getInt("sceneID"), 10101);
}

}  // namespace
