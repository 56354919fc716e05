// GameNet against the loopback test server, run in this process on the engine's io loop, with
// the VXSign checks done by the client's own signing. The view stack and the model are recording
// fakes; the device clock follows frame time, so the server clock does too.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/game_net.h"
#include "app/to_city.h"
#include "base/clock.h"
#include "base/file.h"
#include "base/json.h"
#include "director_fixture.h"
#include "engine/net/io_loop.h"
#include "frame_pump.h"
#include "log_capture.h"
#include "loopback_server.h"
#include "net_fakes.h"
#include "signed_checks.h"
#include "utils/message.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Upper bound on the frames one wait may take. At the default step, where 24 frames are 0.4 s,
// that is 10 s of frame time; waits that pass a step of 0 spend frames without moving the clock.
constexpr int kWatchdogFrames = 600;
constexpr double kDeviceT0 = 1700000000;

// What the loopback server answers, by route and action. A list under one action is matched on the
// request's own fields through "when". The name change sends "x" as the string "5", while the
// model is later expected to receive the number 5. The values ending in "-secret" are distinctive
// so that the log test can search for them.
constexpr std::string_view kScript = R"({
  "limits": {"seconds": 300, "connections": 50, "messages": 10000},
  "http": {
    "authAccount/login": {"code": 0,
                          "data": {"accountId": 7, "accountSign": "s-secret", "token": "tk-secret"}},
    "authAccount/register": {"stall": true}
  },
  "ws": {
    "actions": {
      "player/beforeLogin": {"code": 0, "data": {"reconnectSign": "r9x-secret"}},
      "player/reConnect": {"code": 0, "data": {}},
      "player/getLoginData": {"code": 0, "data": {"player": {}}},
      "player/changeName": {"code": 0, "data": {"x": "5"}},
      "player/setPrivacy": {"code": 0, "data": {}},
      "player/changeAvatar": {"silence": true},
      "player/changeTitle": {"code": -14, "message": "banned@@1700003600"},
      "player/iAmOnline": {"code": 0},
      "heros/skillLevelUp": {"code": 0, "data": {}},
      "instance/start": [
        {"when": {"instanceId": 10104}, "code": 0, "data": {"drops": []}, "battleId": 41,
         "randSeed": 9001},
        {"when": {"instanceId": 10105}, "code": 0, "data": {}, "battleId": 42, "randSeed": 9002}
      ]
    }
  }
})";

// A server that accepts connections and never answers.
class SilentHttpServer {
public:
    // Binding to port 0 lets the system choose a free port, so port() must be asked for the real
    // number before an address can be built.
    SilentHttpServer()
        : acceptor_(engine::IoLoop::instance().context(),
                    {boost::asio::ip::make_address("127.0.0.1"), 0}) {
        accept();
    }
    uint16_t port() const { return acceptor_.local_endpoint().port(); }

private:
    // Accepts one connection and then arms itself again, so several requests can hang at the same
    // time, as the GET and the post of the stalled-request test do.
    void accept() {
        acceptor_.async_accept(
            [this](boost::system::error_code ec, boost::asio::ip::tcp::socket socket) {
                // Destroying the acceptor completes the pending accept with an error, by which
                // time this object may be gone. The handler therefore returns before it touches a
                // member.
                if (ec) return;
                // A socket that went out of scope here would close, and the client would see a
                // dropped connection instead of a server that keeps it waiting.
                held_.push_back(std::move(socket));
                accept();
            });
    }
    boost::asio::ip::tcp::acceptor acceptor_;
    std::vector<boost::asio::ip::tcp::socket> held_;
};

// Stands for a screen as the owner of a reply: a counted object whose last reference a test can
// drop while a request is still on its way.
class Screen : public RefCounted {};

// Joins a real GameNet to the in-process server. Each pumped frame runs the start hook, which
// updates the link, so nothing moves unless a test pumps frames. Tests steer the view stack's
// reactions through the hooks of ui_ and read the outcome from ui_, model_ and the server's
// records.
class GameNetLoopback : public DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        test::loadTestApp();
        clocks::setDeviceTimeSource([] { return kDeviceT0 + clocks::frameTime(); });
        timetool::load();
        message::init();

        auto script = jsonDecode(kScript);
        ASSERT_TRUE(script) << script.error().message;
        // The salt goes into the script before the server starts, from the same constant the log
        // test searches for, so it is not written out a second time in the JSON.
        script->set("salt", test::kTestSalt);
        server_.start(*script, GAME_FIXTURES_DIR "/testserver/static");
        host_ = server_.host();
        // The game address is a bare host:port, to which the client adds scheme and path. The
        // static address carries its scheme and a closing slash, because doGET is given just a
        // file name to append.
        app::GAME_URL = host_;
        app::STATIC_FILE_URL = "http://" + host_ + "/";
        app::SERVER_ID = 5;

        net_ = std::make_unique<GameNet>();
        net_->setUi(&ui_);
        net_->setModel(model_.link());
        // What the application's frame update does first.
        director().addFrameStartHook([this] {
            // The hook outlives the link: TearDown resets net_ and then still pumps two frames,
            // which come through here with a null pointer.
            if (!net_) return;
            net_->update(director().getDeltaTime());
            // The reconnect sequence of the view stack, reduced to what the link needs.
            if (reconnectPending_ && net_->isWSOK()) {
                // Cleared before the request is sent. The link stays open on the following frames,
                // so a flag left set would send "player/reConnect" again on each of them.
                reconnectPending_ = false;
                net_->doServerLogic("player/reConnect",
                                    [this](const Value&) {
                                        message::postMessage("MsgReconnect");
                                        net_->resetCheckHeartTick();
                                    },
                                    {app::SERVER_ID, Value(10086), Value("3f2a9c")});
            }
        });
    }

    // The link goes first, while the fakes it points to still exist, and then the server. The two
    // frames let the io loop run handlers that the closing left behind, before the clock source
    // and the director are taken down.
    void TearDown() override {
        net_.reset();
        server_.stop();
        test::pumpFrames(2);
        clocks::setDeviceTimeSource({});
        DirectorFixture::TearDown();
    }

    // Opens the WebSocket and waits until it is usable. A failed assertion in here ends just this
    // helper and not the calling test, whose later checks then fail as well.
    void login(Value accountId = 10086, Value accountSign = "3f2a9c") {
        net_->wsLogin(host_, accountId, accountSign);
        ASSERT_TRUE(test::pumpUntil([&] { return net_->isWSOK(); }, kWatchdogFrames));
    }

    // Frame time on a whole second, so that the whole-second server clock ticks with it.
    static void alignFrameTime() { clocks::resetFrameTime(std::ceil(clocks::frameTime())); }

    std::vector<std::string> receivedActions() const { return server_.receivedActions(); }
    // Counts the requests with this action that the server has received since its record was last
    // cleared; each comparison adds 0 or 1.
    size_t receivedCount(std::string_view action) const {
        size_t n = 0;
        for (const Value& m : server_.received)
            n += m.getString("action") == action;
        return n;
    }

    // Silent reconnections as the view stack makes them.
    void reconnectLikeTheViewStack() {
        // The opening and the request that follows it are two steps: this hook starts the login
        // and sets the flag, and the frame hook in SetUp sends "player/reConnect" once the link is
        // up.
        ui_.onDoReconnect = [this] {
            net_->wsLogin(host_, 10086, "3f2a9c", 500012, "r9x");
            reconnectPending_ = true;
        };
    }

    // The fakes are declared before net_, which holds pointers to them, so that they are destroyed
    // after it even if TearDown did not run to its end.
    test::FakeNetUi ui_;
    test::FakeModel model_;
    test::LoopbackServer server_;
    std::unique_ptr<GameNet> net_;
    std::string host_;
    bool reconnectPending_ = false;
};

TEST_F(GameNetLoopback, WebSocketAddressIsSignedAndTheServerAcceptsIt) {
    // The signatures were computed apart from the client: MD5(MD5(joined values) + salt).
    struct Case {
        const char* name;
        Value reconnectPlayerId, reconnectSign;
        std::string query;
    };
    // The first and third cases expect the same query and the same signature: a reconnect player
    // id without its sign is left out of the address and out of the signed values alike.
    const Case cases[] = {
        {"plain",
         {},
         {},
         "VXAccountId=10086&VXAccountSign=3f2a9c&VXServerId=5&VXTimeStamp=1700000000"
         "&VXSign=ac0816bee196f3a00fcf14398eb78e1e"},
        {"reconnection", 500012, "r9x",
         "VXAccountId=10086&VXAccountSign=3f2a9c&VXServerId=5&reconnectPlayerId=500012"
         "&reconnectSign=r9x&VXTimeStamp=1700000000&VXSign=3b5db40ef54fb7f214b74552822785d0"},
        {"reconnect player id without its sign",
         500012,
         {},
         "VXAccountId=10086&VXAccountSign=3f2a9c&VXServerId=5&VXTimeStamp=1700000000"
         "&VXSign=ac0816bee196f3a00fcf14398eb78e1e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.openings.clear();
        // Set anew for each case, because the waits of the case before moved the clock on. The
        // expected signatures hold for the time stamp 1700000000 alone, and wsLogin builds the
        // address before another frame passes.
        timetool::syncServerTime(1700000000);
        net_->wsLogin(host_, 10086, "3f2a9c", c.reconnectPlayerId, c.reconnectSign);
        EXPECT_EQ(net_->netManager().getWsUrl(), "ws://" + host_ + "/ws?" + c.query);
        ASSERT_TRUE(test::pumpUntil([&] { return net_->isWSOK(); }, kWatchdogFrames));
        ASSERT_EQ(server_.openings.size(), 1u);
        EXPECT_EQ(server_.openings[0].count("reconnectSign"), c.reconnectSign.isNil() ? 0u : 1u);
        ASSERT_TRUE(net_->curWSLoginData().has_value());
        EXPECT_EQ(net_->curWSLoginData()->host, host_);

        // Closes without the close handler, which is why no panel or reconnection shows up in
        // ui_.events at the end. Waiting until the server has no open socket keeps one case's
        // connection out of the next.
        net_->shutDown(NoCloseHandler::Yes);
        EXPECT_FALSE(net_->curWSLoginData().has_value());
        ASSERT_TRUE(
            test::pumpUntil([&] { return server_.server().openSockets() == 0; }, kWatchdogFrames));
    }
    EXPECT_THAT(ui_.events, IsEmpty());
}

TEST_F(GameNetLoopback, SignedPostReachesTheServerInFieldOrderAndMergesBeforeSuccess) {
    std::vector<std::string> order;
    model_.order = &order;
    // The player id in the post comes from the model's account record, not from the caller's
    // arguments.
    model_.account = makeMap({{"playerId", 500012}});
    timetool::syncServerTime(1700000000);
    Value reply;
    net_->doHttpPost(
        "authAccount/login",
        [&](const Value& r) {
            order.push_back("success");
            reply = r;
        },
        [&](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
            order.push_back("error");
            return true;
        },
        {Value("someone"), Value("cGFzcw==")});
    EXPECT_EQ(ui_.showCount, 1);
    ASSERT_TRUE(test::pumpUntil([&] { return !order.empty(); }, kWatchdogFrames));

    // The model must hold the reply's data before the caller's callback runs, since a callback may
    // read the model at once.
    EXPECT_THAT(order, ElementsAre("merge", "success"));
    ASSERT_EQ(server_.posts.size(), 1u);
    std::vector<std::string> keys;
    for (const Value& k : server_.posts[0].asTable().keys())
        keys.emplace_back(k.asString());
    // The two positional arguments come first, under the names the route gives them, followed by
    // the fields added to the post, with the time stamp and the signature last. The table keeps
    // insertion order, so comparing the key list checks the order on the wire.
    EXPECT_THAT(keys, ElementsAre("account", "password", "VXAccountId", "VXAccountSign",
                                  "packageId", "deviceCode", "clientType", "playerId", "timeStamp",
                                  "VXTimeStamp", "VXSign"));
    EXPECT_EQ(server_.posts[0].get("playerId"), Value(500012));
    // No login has happened yet, so the account id goes out as 0 and is not left out.
    EXPECT_EQ(server_.posts[0].get("VXAccountId"), Value(0));
    EXPECT_EQ(server_.posts[0].get("timeStamp"), Value(1700000000));

    ASSERT_EQ(model_.merges.size(), 1u);
    // The script's reply has no "account" member. The client moves the reply's data under
    // "account" and adds the name from the request, so the model gets accountId 7 together with
    // "someone", and the callback sees the same nested form.
    const Value account = model_.merges[0].data.get("account");
    EXPECT_EQ(account.get("accountId"), Value(7));
    EXPECT_EQ(account.get("account"), Value("someone"));
    EXPECT_EQ(reply.getPath({"data", "account"}), Value("someone"));
    EXPECT_EQ(ui_.showCount, 0);
    EXPECT_EQ(ui_.strayHides, 0);
}

// Addresses from outside (a server row, a list's url, an account's userUrl) reach the link only
// as host[:port]: a post to another address is answered inside the client as one that got no
// answer, and a WebSocket to one closes as a link that could not be opened, with nothing sent.
TEST_F(GameNetLoopback, RefusesAnAddressThatIsNoHostAndPort) {
    // Keeps the colon, as in ":40123", so it can be appended to a host as it stands.
    const std::string port = host_.substr(host_.find(':'));
    // A path with a query, a user part, port 0, a port one above the 16-bit limit, an empty host
    // label and nothing at all. The user-part entry carries the server's real port, so if it got
    // through, the post would appear in the server's record.
    const std::string refused[] = {
        "evil/x?", "user@127.0.0.1" + port, "127.0.0.1:0", "127.0.0.1:65536", "a..b", ""};
    int closes = 0;
    message::regMessage("msg_ws_error", this,
                        [&closes](GameNetLoopback&, std::string_view, Args) { ++closes; });
    for (const std::string& address : refused) {
        SCOPED_TRACE(address);
        app::GAME_URL = address;
        // The outer optional tells whether the error callback ran, the inner one whether it was
        // given a code. A plain optional could not tell "not called yet" from "called without a
        // code".
        std::optional<std::optional<int64_t>> error;
        net_->doHttpPost(
            "authAccount/login", [](const Value&) { ADD_FAILURE() << "no post may succeed"; },
            [&](std::optional<int64_t> code, const std::optional<std::string>&, const Value&) {
                error = code;
                return false;
            },
            {Value("someone"), Value("cGFzcw==")});
        ASSERT_TRUE(test::pumpUntil([&] { return error.has_value(); }, kWatchdogFrames));
        EXPECT_FALSE(error->has_value()) << "a reply without a code";

        // Taken before wsLogin, so the wait below is met whether the close is announced inside the
        // call or some frames later.
        const int before = closes;
        net_->wsLogin(address, 10086, "3f2a9c");
        EXPECT_FALSE(net_->curWSLoginData().has_value());
        ASSERT_TRUE(test::pumpUntil([&] { return closes > before; }, kWatchdogFrames));
        EXPECT_FALSE(net_->isWSOK());
    }
    // The listener holds a reference to the local counter, so it must be gone before this function
    // returns.
    message::unRegTargetMessages(this);
    EXPECT_THAT(server_.posts, IsEmpty());
    EXPECT_THAT(server_.openings, IsEmpty());

    // The same link takes an address that passes.
    app::GAME_URL = host_;
    login();
    EXPECT_EQ(server_.openings.size(), 1u);
}

// The server's members beside code, message and data reach the success callback with the reply;
// the stage's reply is chosen by the request's own field.
TEST_F(GameNetLoopback, TopLevelReplyMembersReachTheSuccessCallback) {
    login();
    std::vector<Value> replies;
    // Asked in the reverse of the script's order. A server that handed out the list from the top,
    // ignoring the instance id, would return battle 41 first and fail the checks below.
    for (int level : {10105, 10104})
        net_->doServerLogic("instance/start", [&](const Value& r) { replies.push_back(r); },
                            {Value(level)});
    ASSERT_TRUE(test::pumpUntil([&] { return replies.size() == 2; }, kWatchdogFrames));
    EXPECT_EQ(replies[0].get("battleId"), Value(42));
    EXPECT_EQ(replies[0].get("randSeed"), Value(9002));
    EXPECT_EQ(replies[1].get("battleId"), Value(41));
    EXPECT_EQ(replies[1].get("randSeed"), Value(9001));
}

// Requests with the same action and key are merged while they wait, and each new tap restarts the
// wait. The queued callback runs for each tap, but just the first tap's success callback survives
// the merge.
TEST_F(GameNetLoopback, RapidSkillTapsGoAsOneRequestWithTheSummedSteps) {
    login();
    std::vector<std::string> calls;
    auto tap = [&](int i, Value steps) {
        net_->doServerLogic2(
            "heros/skillLevelUp", [&calls, i] { calls.push_back("queued" + std::to_string(i)); },
            [&calls, i](const Value&) { calls.push_back("success" + std::to_string(i)); },
            [&calls, i](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
                calls.push_back("error" + std::to_string(i));
                return true;
            },
            7, {Value(7), steps});
        // The screen applies its change at once.
        EXPECT_EQ(calls.back(), "queued" + std::to_string(i));
    };
    // The taps add up position by position: {1,0,0,0} + {1,0,0,0} + {0,0,1,0} gives the {2,0,1,0}
    // expected in the one request sent.
    tap(1, makeList({1, 0, 0, 0}));
    test::pumpFrames(24);  // 0.4 s
    tap(2, makeList({1, 0, 0, 0}));
    test::pumpFrames(24);
    tap(3, makeList({0, 0, 1, 0}));
    const double lastTap = clocks::frameTime();

    // 1.2 s after the last tap the request leaves, to the frame.
    test::pumpFrames(70);
    // 70 frames are about 1.17 s, just short of the 1.2 s wait, so the request must still be
    // queued. The next 3 frames cover the 72nd, on which it is due. The 1e-9 in the checks absorbs
    // rounding in the summed frame times.
    EXPECT_EQ(net_->requestList().size(), 1u);
    ASSERT_TRUE(test::pumpUntil([&] { return net_->requestList().empty(); }, 3));
    EXPECT_GE(clocks::frameTime() - lastTap, 1.2 - 1e-9);
    EXPECT_LE(clocks::frameTime() - lastTap, 1.2 + test::kFrameDt + 1e-9);
    ASSERT_TRUE(
        test::pumpUntil([&] { return receivedCount("heros/skillLevelUp") == 1; }, kWatchdogFrames));
    const Value& sent = server_.received.back();
    EXPECT_EQ(sent.get("heroId"), Value(7));
    EXPECT_TRUE(deepEquals(sent.get("skillPoints"), makeList({2, 0, 1, 0})));

    ASSERT_TRUE(test::pumpUntil([&] { return calls.size() == 4; }, kWatchdogFrames));
    test::pumpFrames(10);
    EXPECT_THAT(calls, ElementsAre("queued1", "queued2", "queued3", "success1"));
    EXPECT_EQ(receivedCount("heros/skillLevelUp"), 1u);
    // Delayed requests are silent.
    EXPECT_EQ(ui_.showCount, 0);

    // Two heroes: two requests in queue order, one per frame.
    net_->doServerLogic2("heros/skillLevelUp", {}, {}, {}, 8, {Value(8), makeList({1, 0, 0, 0})});
    net_->doServerLogic2("heros/skillLevelUp", {}, {}, {}, 9, {Value(9), makeList({0, 1, 0, 0})});
    // Stops on the first frame that shortens the queue. Exactly one entry being left shows that
    // the two requests, due almost together, do not leave in the same frame.
    ASSERT_TRUE(test::pumpUntil([&] { return net_->requestList().size() < 2; }, 120));
    EXPECT_EQ(net_->requestList().size(), 1u);
    // Three in all: the merged request from the first half and these two.
    ASSERT_TRUE(test::pumpUntil([&] { return receivedCount("heros/skillLevelUp") == 3; }, 120));
    EXPECT_EQ(server_.received[server_.received.size() - 2].get("heroId"), Value(8));
    EXPECT_EQ(server_.received.back().get("heroId"), Value(9));
}

// A delayed request holds back the ordinary ones made after it, so that the server sees them in
// the order the player acted. The held ones already show the indicator while they wait; the
// delayed one shows none.
TEST_F(GameNetLoopback, RequestsHeldBehindADelayedOneAllGoInOrder) {
    login();
    std::vector<std::string> calls;
    net_->doServerLogic2("heros/skillLevelUp", {}, {}, {}, 7, {Value(7), makeList({1, 0, 0, 0})});
    net_->doServerLogic("player/changeName", [&](const Value&) { calls.push_back("name"); },
                        {Value("Lin")});
    net_->doServerLogic("player/setPrivacy", [&](const Value&) { calls.push_back("privacy"); },
                        {Value(1)});
    EXPECT_EQ(net_->heldCount(), 2u);
    EXPECT_EQ(ui_.showCount, 2);

    // 60 frames are 1 s, inside the 1.2 s delay, so neither the delayed request nor the two held
    // behind it may have reached the server.
    test::pumpFrames(60);
    EXPECT_THAT(server_.received, IsEmpty());
    ASSERT_TRUE(test::pumpUntil([&] { return calls.size() == 2; }, kWatchdogFrames));
    EXPECT_THAT(receivedActions(),
                ElementsAre("heros/skillLevelUp", "player/changeName", "player/setPrivacy"));
    EXPECT_THAT(calls, ElementsAre("name", "privacy"));
    EXPECT_FALSE(net_->needWaitRequest());
    EXPECT_EQ(ui_.showCount, 0);
    EXPECT_EQ(ui_.strayHides, 0);
}

TEST_F(GameNetLoopback, ReplyTimeOutAtTheLimitIsNotLate) {
    struct Case {
        const char* name;
        bool serverClock;
        int framesNotLate;  // frames of 0.25 s after which the link still waits
    };
    // The limit is 5 s and must be exceeded, not just reached. By frame time, 20 frames are
    // exactly 5.0 s and the 21st makes 5.25. By the server clock, 23 frames are 5.75 s, read as 5,
    // and the 24th makes 6.
    const Case cases[] = {
        // Whole seconds of server time: 5.75 s still read as 5.
        {"server clock", true, 23},
        {"frame time before the first synchronisation", false, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the clock back to its state before synchronisation; otherwise the second case would
        // still run on the server time set by the first.
        timetool::load();
        ui_.clear();
        login();
        // Done after the login, whose frames leave the clock at a fraction of a second; the counts
        // of quarter-second frames assume a whole one.
        alignFrameTime();
        if (c.serverClock) timetool::syncServerTime(1700000000);
        net_->doServerLogic("player/changeAvatar", {}, {Value(3)});
        EXPECT_EQ(net_->awaitedCount(), 1u);

        test::pumpFrames(c.framesNotLate, 0.25);
        EXPECT_TRUE(net_->isWSOK());
        EXPECT_THAT(ui_.events, IsEmpty());
        test::pumpFrames(1, 0.25);
        EXPECT_FALSE(net_->isWSOK());
        // Outside the game the close shows the time-out panel and does not reconnect.
        EXPECT_THAT(ui_.events, ElementsAre("httpError:net_time_out"));
        EXPECT_EQ(net_->awaitedCount(), 0u);
        EXPECT_EQ(ui_.showCount, 0);
    }
}

TEST_F(GameNetLoopback, OldestUnansweredRequestTimesOutWhileOthersAreAnswered) {
    login();
    alignFrameTime();
    int answered = 0;
    net_->doServerLogic("player/changeAvatar", {}, {Value(3)});
    // Five rounds of 4 frames bring the silent request to exactly 5.0 s, which is not late yet;
    // the single frame after the loop makes it 5.25. Answers to the later requests must not extend
    // the wait of the oldest.
    for (int second = 1; second <= 5; ++second) {
        SCOPED_TRACE(second);
        net_->doServerLogic("player/changeName", [&](const Value&) { ++answered; }, {Value("Lin")});
        // Frames of no time until the loopback answers, then a second of frames.
        ASSERT_TRUE(test::pumpUntil([&] { return answered == second; }, kWatchdogFrames, 0));
        test::pumpFrames(4, 0.25);
    }
    EXPECT_TRUE(net_->isWSOK());
    test::pumpFrames(1, 0.25);
    EXPECT_FALSE(net_->isWSOK());
}

TEST_F(GameNetLoopback, DroppedLinkReconnectsSilentlyThenThroughThePanel) {
    struct Case {
        const char* name;
        bool refuse;
        std::vector<std::string> events;
    };
    // Two silent attempts come first, then the panel. Each of the two retries allows one more
    // attempt before the panel returns, and with none left the panel leads to the reload. That
    // makes 2 + 2 = 4 openings in the refused case.
    const Case cases[] = {
        {"the reconnection opens", false, {"doReconnect"}},
        {"every opening is refused",
         true,
         {"doReconnect", "doReconnect", "panel", "retry", "doReconnect", "panel", "retry",
          "doReconnect", "panel", "reload"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The state of the case before is undone ahead of the login, which has to succeed outside
        // the game and against a server that accepts openings.
        app::IS_IN_GAME = false;
        server_.refuseOpenings = false;
        ui_.clear();
        login();
        app::IS_IN_GAME = true;
        reconnectLikeTheViewStack();
        // The panel's buttons: a retry while retries last, then the reload.
        ui_.onReconnectPanel = [this](std::string_view) {
            if (net_->NET_RECONNECT_COUNT_UI > 0) {
                --net_->NET_RECONNECT_COUNT_UI;
                ui_.events.push_back("retry");
                ui_.doReconnect();
            } else {
                ui_.events.push_back("reload");
            }
        };
        int reconnected = 0;
        // An empty object whose address serves as the message target, so that this listener can be
        // removed without touching others.
        struct Listener {
        } listener;
        message::regMessage("MsgReconnect", &listener,
                            [&](Listener&, std::string_view, Args) { ++reconnected; });
        // Cleared after the login, so the records below hold the reconnection's openings and
        // requests and not those of the first connection.
        server_.openings.clear();
        server_.received.clear();
        server_.refuseOpenings = c.refuse;

        server_.server().closeAll(4001, "kicked");
        ASSERT_TRUE(
            test::pumpUntil([&] { return ui_.events.size() >= c.events.size(); }, kWatchdogFrames));
        ASSERT_TRUE(test::pumpUntil([&] { return c.refuse || reconnected == 1; }, kWatchdogFrames));
        // More frames than the expected events need, so that a surplus reconnection or panel would
        // show up in the comparison.
        test::pumpFrames(30);
        message::unRegTargetMessages(&listener);
        EXPECT_EQ(ui_.events, c.events);

        ASSERT_FALSE(server_.openings.empty());
        for (const testserver::QueryFields& q : server_.openings) {
            EXPECT_EQ(q.at("reconnectPlayerId"), "500012");
            EXPECT_EQ(q.at("reconnectSign"), "r9x");
        }
        if (c.refuse) {
            EXPECT_EQ(server_.openings.size(), 4u);
            EXPECT_FALSE(net_->isWSOK());
            EXPECT_EQ(net_->NET_RECONNECT_COUNT, 0);
        } else {
            EXPECT_THAT(receivedActions(), ElementsAre("player/reConnect"));
            // A reconnection that succeeds gives back the full allowance of both counters; without
            // that, a later drop would go to the panel sooner.
            EXPECT_EQ(net_->NET_RECONNECT_COUNT, 2);
            EXPECT_EQ(net_->NET_RECONNECT_COUNT_UI, 2);
            // A login with the same account and host keeps an open socket, so the link is closed
            // here to give the next case a new one.
            net_->shutDown(NoCloseHandler::Yes);
        }
        EXPECT_EQ(ui_.showCount, 0);
        ui_.onDoReconnect = nullptr;
        ui_.onReconnectPanel = nullptr;
    }
}

TEST_F(GameNetLoopback, FatalErrorReachesThePanelAndItsShutDownStartsNoReconnection) {
    login();
    app::IS_IN_GAME = true;
    reconnectLikeTheViewStack();
    // What the view stack does for a fatal code.
    ui_.onServerErrorHook = [this](std::optional<int64_t> code) {
        // The link is shut down from inside its own error handling. With the game flag set, a
        // close that ran its handler would ask for a reconnection, and "doReconnect" would follow
        // "serverError" in the events.
        if (code == -14) net_->shutDown(NoCloseHandler::Yes);
    };
    bool succeeded = false;
    net_->doServerLogic("player/changeTitle", [&](const Value&) { succeeded = true; }, {Value(3)});
    ASSERT_TRUE(test::pumpUntil([&] { return !ui_.serverErrors.empty(); }, kWatchdogFrames));
    test::pumpFrames(30);

    EXPECT_FALSE(succeeded);
    EXPECT_THAT(ui_.events, ElementsAre("serverError"));
    EXPECT_EQ(ui_.serverErrors[0].code, -14);
    // The text reaches the panel as the server sent it, with the "@@" and the time behind it still
    // in place.
    EXPECT_EQ(ui_.serverErrors[0].message, "banned@@1700003600");
    EXPECT_FALSE(net_->isWSOK());
    EXPECT_EQ(ui_.showCount, 0);
    EXPECT_EQ(ui_.strayHides, 0);
}

TEST_F(GameNetLoopback, StalledHttpRequestsAreAbortedAfterThreeAndAHalfSeconds) {
    SilentHttpServer silent;
    app::STATIC_FILE_URL = "http://127.0.0.1:" + std::to_string(silent.port()) + "/";
    bool gotFile = false;
    bool errorOk = false;
    net_->doGET(
        "version.json", [&](std::string_view) { gotFile = true; }, Silent::No,
        [&] { errorOk = true; });
    std::vector<std::optional<int64_t>> postErrors;
    std::vector<std::optional<std::string>> postMessages;
    net_->doHttpPost(
        "authAccount/register", {},
        [&](std::optional<int64_t> code, const std::optional<std::string>& message, const Value&) {
            postErrors.push_back(code);
            postMessages.push_back(message);
            return true;
        },
        {Value("someone"), Value("cGFzcw==")});
    EXPECT_EQ(ui_.showCount, 2);

    // The transport's own three-second limit passes without an answer.
    test::pumpFrames(34, 0.1);
    EXPECT_THAT(ui_.events, IsEmpty());
    EXPECT_THAT(postErrors, IsEmpty());
    test::pumpFrames(2, 0.1);
    EXPECT_THAT(ui_.events, ElementsAre("httpError:net_time_out", "serverError"));
    EXPECT_THAT(postErrors, ElementsAre(std::nullopt));
    EXPECT_THAT(postMessages, ElementsAre("???"));
    EXPECT_EQ(ui_.serverErrors.at(0).code, std::nullopt);
    EXPECT_EQ(ui_.showCount, 0);
    ASSERT_EQ(ui_.httpErrorOks.size(), 1u);
    ASSERT_TRUE(ui_.httpErrorOks[0]);
    // Presses the panel's OK button by hand, which runs the last callback given to doGET.
    ui_.httpErrorOks[0]();
    EXPECT_TRUE(errorOk);

    // Another 5 s, in which an aborted request must not report a second time, deliver a file or
    // hide the indicator again.
    test::pumpFrames(50, 0.1);
    EXPECT_FALSE(gotFile);
    EXPECT_EQ(ui_.events.size(), 2u);
    EXPECT_EQ(ui_.strayHides, 0);
}

TEST_F(GameNetLoopback, FilesComeFromTheStaticServer) {
    // Read from the folder the server serves, so the expected body follows the fixture file when
    // that is edited.
    auto file = readWholeFile(GAME_FIXTURES_DIR "/testserver/static/serverlist.json");
    ASSERT_TRUE(file);
    struct Case {
        const char* name;
        const char* path;
        Silent silent;
        std::string body;  // empty: the file is missing
        int shows;
    };
    const Case cases[] = {
        {"a file", "serverlist.json", Silent::No, *file, 1},
        {"a missing file", "nothing.json", Silent::No, {}, 1},
        // Silent: no indicator, but the panel still shows.
        {"a missing file, silently", "nothing.json", Silent::Yes, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui_.clear();
        int shows = 0;
        std::optional<std::string> body;
        net_->doGET(
            c.path, [&](std::string_view text) { body = std::string(text); }, c.silent);
        // Read before any frame passes, as the answer will hide the indicator again.
        shows = ui_.showCount;
        ASSERT_TRUE(test::pumpUntil([&] { return body || !ui_.events.empty(); }, kWatchdogFrames));
        test::pumpFrames(5);
        EXPECT_EQ(shows, c.shows);
        EXPECT_EQ(ui_.showCount, 0);
        EXPECT_EQ(ui_.strayHides, 0);
        if (c.body.empty()) {
            EXPECT_FALSE(body.has_value());
            EXPECT_THAT(ui_.events, ElementsAre("httpError:net_not_found"));
        } else {
            EXPECT_EQ(body, c.body);
            EXPECT_THAT(ui_.events, IsEmpty());
        }
    }
}

TEST_F(GameNetLoopback, HeartbeatRunsOnlyInGameEveryTwentyToThirtySeconds) {
    login();
    // The moments at which the client sends, seen after each frame's update.
    std::vector<double> sends;
    int64_t lastTag = net_->netManager().getCurRequestTag();
    // Registered after the fixture's hook, so it sees the tag as this frame's update left it. net_
    // is tested first because the hook outlives the locals it refers to: TearDown resets net_
    // before it pumps its frames.
    director().addFrameStartHook([&] {
        if (!net_ || net_->netManager().getCurRequestTag() == lastTag) return;
        lastTag = net_->netManager().getCurRequestTag();
        sends.push_back(clocks::frameTime());
    });
    test::pumpFrames(240, 0.25);  // 60 s before login completes
    EXPECT_THAT(sends, IsEmpty());

    // "player/beforeLogin" succeeded.
    app::IS_IN_GAME = true;
    net_->resetCheckHeartTick();
    int online = 0;
    struct Listener {
    } listener;
    message::regMessage("MsgIAmOnline", &listener,
                        [&](Listener&, std::string_view, Args) { ++online; });
    const double start = clocks::frameTime();
    test::pumpFrames(400, 0.25);  // 100 s
    // Frames of no length let the outstanding answers arrive without bringing the next heartbeat
    // closer, so the number of sends stays put while the replies catch up.
    ASSERT_TRUE(test::pumpUntil([&] { return receivedCount("player/iAmOnline") == sends.size(); },
                                kWatchdogFrames, 0));
    ASSERT_TRUE(test::pumpUntil([&] { return online == static_cast<int>(sends.size()); },
                                kWatchdogFrames, 0));
    message::unRegTargetMessages(&listener);

    // With gaps of at most 31.25 s, 100 s hold at least three heartbeats. The start time is then
    // put in front, so the wait for the first one is measured as well.
    ASSERT_GE(sends.size(), 3u);
    sends.insert(sends.begin(), start);
    for (size_t i = 1; i < sends.size(); ++i) {
        SCOPED_TRACE(i);
        // The drawn interval, read on the whole-second server clock within a frame.
        EXPECT_GT(sends[i] - sends[i - 1], 20);
        // 30 s for the longest interval, 1 s for a clock that counts whole seconds and 0.25 s for
        // the frame in which the check runs.
        EXPECT_LE(sends[i] - sends[i - 1], 31.25);
    }
    EXPECT_EQ(ui_.showCount, 0);
    EXPECT_EQ(net_->awaitedCount(), 0u);
}

TEST_F(GameNetLoopback, ReplyAfterItsOwnerWentAwayRunsNothing) {
    login();
    // A reply can be tied to a counted object or to a token. Both are made in each round, but just
    // one is handed over as the owner.
    for (bool useToken : {false, true}) {
        SCOPED_TRACE(useToken ? "token" : "screen");
        model_.merges.clear();
        bool ran = false;
        Ref<Screen> screen = makeRef<Screen>();
        ReplyToken token;
        net_->doServerLogic(
            "player/changeName", [&](const Value&) { ran = true; }, {Value("Lin")},
            useToken ? ReplyOwner(token) : ReplyOwner(screen));
        // The screen closes before the reply comes.
        screen.reset();
        token.reset();
        // The callback must not run, so the wait is for the merge instead: the data still belongs
        // to the model after the screen has closed, and the string "5" arrives there as the number
        // 5.
        ASSERT_TRUE(test::pumpUntil([&] { return !model_.merges.empty(); }, kWatchdogFrames));
        test::pumpFrames(5);
        EXPECT_FALSE(ran);
        EXPECT_EQ(model_.merges[0].data.get("x"), Value(5));
        EXPECT_EQ(ui_.showCount, 0);
    }
}

TEST_F(GameNetLoopback, LoginToAnotherAccountReplacesTheOldSocket) {
    login(10086, "3f2a9c");
    // The same login again keeps the socket.
    net_->wsLogin(host_, 10086, "3f2a9c");
    test::pumpFrames(20);
    EXPECT_EQ(server_.openings.size(), 1u);
    EXPECT_TRUE(net_->isWSOK());

    net_->wsLogin(host_, 10087, "other");
    // The old link is given up inside wsLogin itself, with no frame in between, so a request
    // cannot slip out on the former account's socket.
    EXPECT_FALSE(net_->isWSOK());
    ASSERT_TRUE(test::pumpUntil([&] { return net_->isWSOK(); }, kWatchdogFrames));
    bool loggedIn = false;
    net_->doServerLogic("player/beforeLogin", [&](const Value&) { loggedIn = true; },
                        {app::SERVER_ID, Value(10087), Value("other")});
    ASSERT_TRUE(test::pumpUntil([&] { return loggedIn; }, kWatchdogFrames));
    // The server counts one socket again when the old one has really closed, not merely been
    // forgotten by the client.
    ASSERT_TRUE(
        test::pumpUntil([&] { return server_.server().openSockets() == 1; }, kWatchdogFrames));

    ASSERT_EQ(server_.openings.size(), 2u);
    EXPECT_EQ(server_.openings[1].at("VXAccountId"), "10087");
    EXPECT_EQ(net_->curWSLoginData()->accountId, Value(10087));
    // The old socket went without its close handler.
    EXPECT_THAT(ui_.events, IsEmpty());
    EXPECT_EQ(ui_.showCount, 0);
}

// A link given up (a fatal error, a failed login, a login as another account) takes its queued
// requests with it: none reaches the next link, and the indicator is free again.
TEST_F(GameNetLoopback, AGivenUpLinkDropsEveryQueuedRequest) {
    login(10086, "3f2a9c");
    std::vector<std::string> calls;
    // Makes a success callback that notes its name. The name is captured by value, as the
    // parameter is gone when the reply comes; the list is shared by reference.
    auto record = [&](const char* what) {
        return [&calls, what](const Value&) { calls.emplace_back(what); };
    };
    // One request of each kind that can be waiting: a delayed one, which shows no indicator, and
    // an ordinary one held behind it, which accounts for the count of 1.
    net_->doServerLogic2("heros/skillLevelUp", {}, record("skill"), {}, 7,
                         {Value(7), makeList({1, 0, 0, 0})});
    net_->doServerLogic("player/changeName", record("name"), {Value("Lin")});
    EXPECT_EQ(net_->heldCount(), 1u);
    EXPECT_EQ(ui_.showCount, 1);

    // The next account's login gives the old link up.
    net_->wsLogin(host_, 10087, "other");
    // Checked before any frame passes: the queue, the held requests and the indicator are cleared
    // by the login call itself.
    EXPECT_TRUE(net_->requestList().empty());
    EXPECT_EQ(net_->heldCount(), 0u);
    EXPECT_FALSE(net_->needWaitRequest());
    EXPECT_EQ(ui_.showCount, 0);
    ASSERT_TRUE(test::pumpUntil([&] { return net_->isWSOK(); }, kWatchdogFrames));
    net_->doServerLogic("player/beforeLogin", record("login"),
                        {app::SERVER_ID, Value(10087), Value("other")});
    ASSERT_TRUE(test::pumpUntil([&] { return !calls.empty(); }, kWatchdogFrames));
    test::pumpFrames(90);  // longer than a delayed request waits

    EXPECT_THAT(receivedActions(), ElementsAre("player/beforeLogin"));
    EXPECT_THAT(calls, ElementsAre("login"));
    EXPECT_EQ(ui_.showCount, 0);
    EXPECT_EQ(ui_.strayHides, 0);
}

TEST_F(GameNetLoopback, LogsCarryNoSecretsAtAnyLevel) {
    // One value for each route a credential takes: the login signature, the posted password, the
    // fields of the HTTP and WebSocket replies, a pushed field and the signing salt.
    const std::string secrets[] = {"acct-sign-secret", "cGFzcw==",  "tk-secret",    "s-secret",
                                   "r9x-secret",       "pw-secret", test::kTestSalt};
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        const int oldLevel = debugLevel();
        setDebugLevel(level);
        test::LogCapture log;
        bool done = false;
        net_->doHttpPost("authAccount/login", [&](const Value&) { done = true; }, {},
                         {Value("someone"), Value("cGFzcw==")});
        ASSERT_TRUE(test::pumpUntil([&] { return done; }, kWatchdogFrames));
        net_->wsLogin(host_, 10086, "acct-sign-secret");
        ASSERT_TRUE(test::pumpUntil([&] { return net_->isWSOK(); }, kWatchdogFrames));
        // The whole address counts as a secret, since its query holds the account sign and the
        // request's signature.
        const std::string wsUrl = net_->netManager().getWsUrl();
        done = false;
        net_->doServerLogic("player/beforeLogin", [&](const Value&) { done = true; },
                            {app::SERVER_ID, Value(10086), Value("acct-sign-secret")});
        server_.server().pushAll(R"({"code":0,"data":{"password":"pw-secret","n":1}})");
        // Three merges are due in each round: the login post, the "player/beforeLogin" reply and
        // the push. Waiting for them all makes sure the push has been through the logging code
        // before the capture is read.
        ASSERT_TRUE(
            test::pumpUntil([&] { return done && model_.merges.size() >= 3; }, kWatchdogFrames));
        // Without this, the next level's login with the same account would keep the open socket,
        // and the opening would not be logged at that level.
        net_->shutDown(NoCloseHandler::Yes);
        setDebugLevel(oldLevel);

        // A push's text is the developer level's.
        EXPECT_EQ(log.contains("[NET] push"), level == 2);
        for (const std::string& secret : secrets)
            EXPECT_FALSE(log.contains(secret)) << secret;
        EXPECT_FALSE(log.contains(wsUrl));
        model_.merges.clear();
    }
}

TEST_F(GameNetLoopback, ReturnToTheCityRestoresTheInGameTimeOutOnLongConnections) {
    login();
    for (bool longConnect : {false, true}) {
        SCOPED_TRACE(longConnect ? "long-connection channel" : "ordinary channel");
        app::IS_LONG_NET_CONNECT = longConnect;
        net_->setConnectTimeOut(app::NET_CONNECT_TIME_OUT_ALWAYS);
        std::optional<double> timeOutAtPreload;
        toCity(
            *net_, [&](const Value&) { timeOutAtPreload = net_->getConnectTimeOut(); },
            [](std::optional<int64_t>, const std::optional<std::string>&, const Value&) {
                return true;
            });
        ASSERT_TRUE(test::pumpUntil([&] { return timeOutAtPreload.has_value(); }, kWatchdogFrames));
        // The login-data callback already sees the new limit. A long-connection channel goes back
        // to the 5 s used in the game, while an ordinary one keeps the 999 that was set before the
        // switch.
        EXPECT_EQ(*timeOutAtPreload, longConnect ? 5 : 999);
        EXPECT_EQ(receivedActions().back(), "player/getLoginData");
    }
}

}  // namespace
