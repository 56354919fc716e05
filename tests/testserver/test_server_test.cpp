/*
 * Runs the test server inside the test process, on the engine's I/O loop, and talks to it over
 * loopback with the engine's own HTTP and WebSocket clients. One fixture loads the script file and
 * plugs in sign checks; a helper class takes a script as text, for tests of how replies are chosen
 * and written. Clients answer through callbacks, so each exchange sets up its handlers, sends, and
 * pumps frames until a condition holds or a frame limit runs out. The last tests check the
 * script's validation and the server's time limit.
 */
#include "test_server.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "case_folder.h"
#include "engine/net/http_client.h"
#include "engine/net/io_loop.h"
#include "engine/net/web_socket.h"
#include "frame_pump.h"
#include "script.h"

namespace {

const std::string kScript = GAME_FIXTURES_DIR "/testserver/basic.json";

// The sign checks are plugged in by the caller; here a stand-in accepts the sign "good".
class InProcessServer : public ::testing::Test {
protected:
    // The sign checks must be in the options before these are moved into the server. start() gives
    // the port, which the tests need for their addresses.
    void SetUp() override {
        auto opt = testserver::loadScript(kScript);
        ASSERT_TRUE(opt.ok()) << opt.error().message;
        // Keeps each salt it is handed, so that a test can check that the script's salt reaches
        // the plugged function. A query without VXSign is refused like one with a wrong sign.
        opt->querySignCheck = [this](const testserver::QueryFields& f, std::string_view salt) {
            salts_.emplace_back(salt);
            auto it = f.find("VXSign");
            return it != f.end() && it->second == "good";
        };
        opt->bodySignCheck = [](const Value& body, std::string_view) {
            return body.getString("VXSign") == "good";
        };
        server_.emplace(engine::IoLoop::instance().context(), std::move(*opt));
        auto port = server_->start();
        ASSERT_TRUE(port.ok()) << port.error().message;
        base_ = "127.0.0.1:" + std::to_string(*port);
    }

    // Optional, because the server can be built only once SetUp has loaded its options.
    std::optional<testserver::TestServer> server_;
    std::string base_;
    std::vector<std::string> salts_;
};

// Tries sockets first, then posts, against the same server. An accepted opening must be counted by
// the server and a refused one must not.
TEST_F(InProcessServer, APluggedSignCheckGuardsTheSocketAndThePosts) {
    struct Case {
        const char* query;
        bool opens;
    };
    for (const Case c : {Case{"?VXAccountId=1&VXSign=good", true},
                         Case{"?VXAccountId=1&VXSign=bad", false}, Case{"", false}}) {
        SCOPED_TRACE(c.query);
        auto ws = engine::WebSocket::create();
        std::vector<std::string> events;
        // The handlers stand in the order open, message, close, error. Messages are of no interest
        // here, so that place is null.
        ws->setHandlers({[&] { events.push_back("open"); }, nullptr,
                         [&](const engine::WebSocketClose&) { events.push_back("close"); },
                         [&](std::string_view) { events.push_back("error"); }});
        ws->connect("ws://" + base_ + "/ws" + c.query);
        // Waits for whichever event comes first, so an unexpected outcome shows up as a wrong name
        // below and not as a timeout.
        ASSERT_TRUE(test::pumpUntil([&] { return !events.empty(); }, 3000));
        // A refused opening is reported as an error, not as a close, because the socket was never
        // open.
        EXPECT_EQ(events[0], c.opens ? "open" : "error");
        EXPECT_EQ(server_->openSockets(), c.opens ? 1u : 0u);
        // The handlers hold references to events, which ends with this pass of the loop, so they
        // are removed before the close can call them.
        ws->clearHandlers();
        ws->close();
        // Lets the server drop this socket before the next pass. Otherwise the refused opening
        // after the accepted one could still count 1 where 0 is expected.
        test::pumpUntil([&] { return server_->openSockets() == 0; }, 3000);
    }
    EXPECT_EQ(salts_.front(), "0123456789ABCDEF0123456789ABCDEF");

    // A body that is not JSON carries no sign and gets the same 403 as a wrong one.
    for (const auto& [body, status] :
         {std::pair{R"({"VXSign":"good"})", 200}, std::pair{R"({"VXSign":"bad"})", 403},
          std::pair{"not json", 403}}) {
        SCOPED_TRACE(body);
        auto rq = engine::HttpRequest::create(engine::HttpMethod::Post,
                                              "http://" + base_ + "/authAccount/login");
        rq->setBody(body);
        std::optional<engine::HttpResponse> got;
        rq->send([&](const engine::HttpResponse& r) { got = r; });
        ASSERT_TRUE(test::pumpUntil([&] { return got.has_value(); }, 3000));
        EXPECT_EQ(got->status, status);
    }
}

// Follows one socket through a push and then a stop, collecting both in one list so that their
// order is checked too.
TEST_F(InProcessServer, CommandsAndStopReachTheOpenSockets) {
    auto ws = engine::WebSocket::create();
    std::vector<std::string> got;
    // Messages and the close go into the same list; the "close " prefix tells them apart.
    ws->setHandlers({nullptr, [&](std::string_view t) { got.emplace_back(t); },
                     [&](const engine::WebSocketClose& c) { got.push_back("close " + c.reason); },
                     nullptr});
    ws->connect("ws://" + base_ + "/ws?VXSign=good");
    // No open handler is set, so the server's own count tells when the socket is ready. A push
    // before that would have no socket to reach.
    ASSERT_TRUE(test::pumpUntil([&] { return server_->openSockets() == 1; }, 3000));
    server_->pushAll(R"({"code":0})");
    ASSERT_TRUE(test::pumpUntil([&] { return !got.empty(); }, 3000));
    EXPECT_EQ(got[0], R"({"code":0})");

    bool stopped = false;
    server_->onStopped = [&] { stopped = true; };
    // The two checks that follow run without pumping a frame, so stop() has to call onStopped and
    // set its state before it returns. The client learns of the close only later, through the
    // pump.
    server_->stop();
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(server_->stopped());
    // Two entries: the pushed text and the close.
    ASSERT_TRUE(test::pumpUntil([&] { return got.size() == 2; }, 3000));
    EXPECT_TRUE(got[1].starts_with("close"));
    // The limits can still be read after the stop.
    EXPECT_EQ(server_->limits().connections, 50);
}

// A server of the script's text on a free port, and the replies it gives over HTTP and WebSocket.
class ScriptedServer {
public:
    // Decodes the text first, so a faulty script ends in an exception with its message. A
    // constructor cannot use gtest's ASSERT macros, and throwing keeps a test from going on with a
    // server that does not run.
    explicit ScriptedServer(std::string_view script, std::string staticDir = {}) {
        auto decoded = testserver::decodeScript(script);
        if (!decoded) throw std::runtime_error(decoded.error().message);
        testserver::Options opt;
        opt.script = std::move(*decoded);
        opt.staticDir = std::move(staticDir);
        server_.emplace(engine::IoLoop::instance().context(), std::move(opt));
        auto port = server_->start();
        if (!port) throw std::runtime_error(port.error().message);
        port_ = *port;
    }
    testserver::TestServer& server() { return *server_; }
    uint16_t port() const { return port_; }

    // Sends one request and waits for its response. After 3000 frames without one it records a
    // failure and returns a default response, so the caller can go on to its own checks.
    engine::HttpResponse http(engine::HttpMethod method, const std::string& target,
                              const std::string& body = {}) {
        auto rq = engine::HttpRequest::create(method,
                                              "http://127.0.0.1:" + std::to_string(port_) + target);
        if (!body.empty()) rq->setBody(body);
        std::optional<engine::HttpResponse> got;
        rq->send([&](const engine::HttpResponse& r) { got = r; });
        EXPECT_TRUE(test::pumpUntil([&] { return got.has_value(); }, 3000)) << target;
        return got.value_or(engine::HttpResponse{});
    }
    // The texts the server sends for one WebSocket message, until `count` have come.
    std::vector<std::string> ws(const std::string& message, size_t count = 1) {
        // The first call opens the connection and later calls reuse it, so the messages of one
        // test travel over one socket in order.
        if (!ws_) {
            ws_ = engine::WebSocket::create();
            ws_->setHandlers({[this] { open_ = true; },
                              [this](std::string_view t) { got_.emplace_back(t); }, nullptr,
                              nullptr});
            ws_->connect("ws://127.0.0.1:" + std::to_string(port_) + "/ws");
            EXPECT_TRUE(test::pumpUntil([&] { return open_; }, 3000));
        }
        // Drops texts left from an earlier message, so that only what arrives from here on is
        // counted.
        got_.clear();
        ws_->send(message);
        // Waits for at least count texts and returns whatever has come. A surplus text that is
        // already there therefore makes an exact comparison fail.
        EXPECT_TRUE(test::pumpUntil([&] { return got_.size() >= count; }, 3000)) << message;
        return got_;
    }
    // The handlers capture this and write to open_ and got_, so they are removed before the
    // members are destroyed.
    ~ScriptedServer() {
        if (ws_) ws_->clearHandlers();
    }

private:
    std::optional<testserver::TestServer> server_;
    uint16_t port_ = 0;
    Ref<engine::WebSocket> ws_;
    // Set by the open handler; ws() does not send before it is true.
    bool open_ = false;
    std::vector<std::string> got_;
};

// Replies are written as they stand: members beside code, message and data, and empty lists and
// records as the script has them.
TEST(ScriptReplies, AreWrittenAsTheyStandInTheScript) {
    // The scripts mix members that belong in the reply, such as battleId, with delay, silence and
    // push, which steer the server and must not show up in the text.
    ScriptedServer s(R"({
      "http": {"battle/start": {"battleId": 77, "data": {"list": [], "map": {}}, "delay": 0}},
      "ws": {"actions": {
        "instance/start": {"code": 0, "data": {"units": [ ], "kept": {}}, "battleId": 9001,
                           "randSeed": 12345, "silence": false},
        "test/lists": {"data": [], "push": [{"code": 0, "data": {"rows": []}}]}
      }}
    })");
    struct Case {
        std::string message;
        std::vector<std::string> replies;
    };
    // The request's tag comes first in the reply, and a missing code or message is filled in as 0
    // or an empty text. The pushed record gets neither tag nor message: it is sent with just the
    // members it has.
    const Case cases[] = {
        {R"({"action": "instance/start", "requestTag": 3})",
         {R"({"requestTag":3,"code":0,"message":"","data":{"units":[],"kept":{}},)"
          R"("battleId":9001,"randSeed":12345})"}},
        {R"({"action": "test/lists", "requestTag": 4})",
         {R"({"requestTag":4,"code":0,"message":"","data":[]})",
          R"({"code":0,"data":{"rows":[]}})"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The number of expected texts is also the number to wait for: the second message brings
        // its reply and then one push.
        EXPECT_EQ(s.ws(c.message, c.replies.size()), c.replies);
    }
    // A post has no requestTag, so its reply starts at code. battleId still follows data.
    const engine::HttpResponse post = s.http(engine::HttpMethod::Post, "/battle/start", "{}");
    EXPECT_EQ(post.body, R"({"code":0,"message":"","data":{"list":[],"map":{}},"battleId":77})");
}

// A list whose members carry `when` is a choice by the request's fields; any other list goes in
// turn per request name, from the first again after a reset.
TEST(ScriptReplies, AreChosenByTheRequestFieldsOrInTurnSinceTheLastReset) {
    // Covers both kinds of list. The login list has no member without "when", so a request can
    // fail to match it; the instance/start list ends with a member without "when", which takes
    // whatever the others leave.
    ScriptedServer s(R"({
      "http": {
        "authAccount/login": [{"when": {"account": "ann"}, "data": {"who": "ann"}},
                              {"when": {"account": "bob", "server": 2}, "data": {"who": "bob"}}],
        "unscripted": {"code": 9, "message": "not here"}
      },
      "ws": {"actions": {
        "instance/start": [{"when": {"instanceId": 10104}, "data": {"level": 10104}},
                           {"when": {"instanceId": 10105, "team": {"lead": 3}},
                            "data": {"level": 10105}},
                           {"code": 7}],
        "player/rename": [{"code": 0}, {"code": 5, "message": "taken"}],
        "player/other": [{"code": 0}, {"code": 1}]
      }}
    })");
    // Folds a reply into one number, so that a case can name both values: code 7 without a level
    // gives 700000, and code 0 with level 10104 gives 10104. A reply that cannot be decoded gives
    // -1.
    auto code = [&](const std::string& message) {
        const auto got = s.ws(message);
        auto reply = jsonDecode(got.empty() ? "{}" : got.back());
        return reply ? reply->getInt("code", -1) * 100000 + reply->get("data").getInt("level") : -1;
    };
    struct Case {
        const char* message;
        int64_t expected;  // code * 100000 + data.level
    };
    // The text "10105" matches the number 10105 in the script, and a nested record must match as
    // well: lead 4 instead of 3 falls through to code 7. The renames give 0, 5 and 5 again,
    // although player/other is asked in between, so the turns are kept per action.
    for (const Case& c : {
             Case{R"({"action": "instance/start", "instanceId": 10104})", 10104},
             Case{R"({"action": "instance/start", "instanceId": "10105", "team": {"lead": 3}})",
                  10105},
             Case{R"({"action": "instance/start", "instanceId": 10105, "team": {"lead": 4}})",
                  700000},
             Case{R"({"action": "instance/start"})", 700000},
             Case{R"({"action": "player/rename"})", 0},
             Case{R"({"action": "player/other"})", 0},
             Case{R"({"action": "player/rename"})", 500000},
             Case{R"({"action": "player/rename"})", 500000},
         }) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(code(c.message), c.expected);
    }
    // Both lists start over. player/other had used its first reply, so without the reset its next
    // one would be code 1, which reads as 100000 and not 0.
    s.server().resetTurns();
    EXPECT_EQ(code(R"({"action": "player/rename"})"), 0);
    EXPECT_EQ(code(R"({"action": "player/rename"})"), 500000);
    EXPECT_EQ(code(R"({"action": "player/other"})"), 0);

    // Posts choose by their JSON body; one that nothing answers gets the unscripted reply.
    struct Post {
        const char* body;
        const char* reply;
    };
    // Every field named in "when" has to match, while further fields in the request do no harm:
    // ann is found although she sends a server, but bob without one is not.
    for (const Post& p : {
             Post{R"({"account": "bob", "server": 2})",
                  R"({"code":0,"message":"","data":{"who":"bob"}})"},
             Post{R"({"account": "ann", "server": 2})",
                  R"({"code":0,"message":"","data":{"who":"ann"}})"},
             Post{R"({"account": "bob"})", R"({"code":9,"message":"not here","data":{}})"},
         }) {
        SCOPED_TRACE(p.body);
        EXPECT_EQ(s.http(engine::HttpMethod::Post, "/authAccount/login", p.body).body, p.reply);
    }
    // This path has no entry in the script at all and gets the same unscripted reply as a list
    // without a match.
    EXPECT_EQ(s.http(engine::HttpMethod::Post, "/authAccount/register", "{}").body,
              R"({"code":9,"message":"not here","data":{}})");
}

// GETs: a scripted answer by path (and query) first, then the static folder, whose template
// files name the server's own port.
TEST(ScriptReplies, GetsAreAnsweredByPathThenFromTheStaticFolder) {
    // Writes the static folder first: a template file, a file that the script shadows with an
    // answer of its own, and a small binary file.
    const auto folder = test::caseFolder("testserver");
    ASSERT_TRUE(writeFileAtomic((folder / "servers.json").string(),
                                R"({"url": "http://127.0.0.1:{port}/", "ws": "{port}"})"));
    ASSERT_TRUE(writeFileAtomic((folder / "plain.json").string(), R"({"url": "{port}"})"));
    // The length is given because the bytes contain a zero, at which a plain C string would end
    // after four of the six.
    ASSERT_TRUE(writeFileAtomic((folder / "pic.bin").string(), std::string("\x89PNG\0\x01", 6)));
    // servers.json is listed as a template, so {port} is replaced in it. The entry for plain.json
    // has to win over the file of that name in the folder.
    ScriptedServer s(R"({
      "templates": ["servers.json"],
      "get": {
        "img/partial.png": {"status": 206, "file": "pic.bin"},
        "img/multi.png": {"status": 207, "file": "pic.bin"},
        "img/lost.png": {"file": "none.bin"},
        "img/out.png": {"file": "../pic.bin"},
        "notice/today.json": [{"when": {"lang": "en"}, "body": {"text": "Hello", "rows": []}},
                              {"status": 503, "body": "closed"}],
        "plain.json": {"status": 404, "body": "gone"},
        "slow.txt": {"delay": 0.2, "body": "late"}
      }
    })",
                     folder.string());
    // The port is known only after the server has started, so the expected text of the template is
    // put together here.
    const std::string port = std::to_string(s.port());
    struct Case {
        const char* target;
        int status;
        std::string body;
    };
    // The query after servers.json does not keep the file from being found, while lang=en picks
    // the first entry for the notice and lang=fr falls to the one without "when". A record as body
    // is written as compact JSON, a text as it stands.
    for (const Case& c : {
             Case{"/servers.json?1767000000", 200,
                  R"({"url": "http://127.0.0.1:)" + port + R"(/", "ws": ")" + port + R"("})"},
             Case{"/notice/today.json?lang=en", 200, R"({"text":"Hello","rows":[]})"},
             Case{"/notice/today.json?lang=fr", 503, "closed"},
             Case{"/plain.json", 404, "gone"},
             Case{"/slow.txt", 200, "late"},
             Case{"/missing.json", 404, "not found"},
             // A scripted file: its bytes with the entry's status; a missing one or one outside
             // the folder 404.
             Case{"/img/partial.png", 206, std::string("\x89PNG\0\x01", 6)},
             Case{"/img/multi.png", 207, std::string("\x89PNG\0\x01", 6)},
             Case{"/img/lost.png", 404, "not found"},
             Case{"/img/out.png", 404, "not found"},
         }) {
        SCOPED_TRACE(c.target);
        const engine::HttpResponse r = s.http(engine::HttpMethod::Get, c.target);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
    }
}

// A script the server cannot take is refused with one line naming the member, and such a server
// does not start.
TEST(ScriptCheck, RefusesAScriptWithOneLineNamingTheFault) {
    // Pairs a script with the exact message expected for it.
    struct Case {
        const char* script;
        const char* fault;
    };
    // List positions in the messages count from 1: in ["a.json", 3] the faulty member is
    // templates[2]. The path spells out the whole way to the member, with the reply's own name in
    // it, as in http.a/b.delay.
    for (const Case& c : {
             Case{"[]", "the script is not a record"},
             Case{"[1, 2]", "the script is not a record"},
             Case{"7", "the script is not a record"},
             Case{R"({"limits": {"seconds": "abc"}})", "limits.seconds is not a number"},
             Case{R"({"limits": 5})", "limits is not a record"},
             Case{R"({"limits": {"minutes": 5}})", "unknown member limits.minutes"},
             Case{R"({"hhtp": {}})", "unknown member hhtp"},
             Case{R"({"templates": "a.json"})", "templates is not a list"},
             Case{R"({"templates": ["a.json", 3]})", "templates[2] is not a text"},
             Case{R"({"http": {"a/b": {"delay": "slow"}}})", "http.a/b.delay is not a number"},
             Case{R"({"http": {"a/b": []}})", "http.a/b is an empty list of replies"},
             Case{R"({"http": {"a/b": [{"code": 0}, 4]}})", "http.a/b[2] is not a reply record"},
             Case{R"({"get": {"x.json": {"when": 1}}})", "get.x.json.when is not a record"},
             Case{R"({"ws": {"actions": {"a/b": {"silence": 1}}}})",
                  "ws.actions.a/b.silence is not true or false"},
             Case{R"({"ws": {"actions": {"a/b": {"close": {"code": "x"}}}}})",
                  "ws.actions.a/b.close.code is not a number"},
             Case{R"({"ws": {"actions": {"a/b": {"text": []}}}})",
                  "ws.actions.a/b.text is not a text"},
             Case{R"({"ws": {"pushes": {"after": 1}}})", "ws.pushes is not a list"},
             Case{R"({"ws": {"pushes": [{"after": "soon"}]}})",
                  "ws.pushes[1].after is not a number"},
             Case{R"({"ws": {"unscripted": 3}})",
                  "ws.unscripted is not a reply record or a list of them"},
         }) {
        SCOPED_TRACE(c.script);
        auto decoded = testserver::decodeScript(c.script);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().message, c.fault);
    }
    // These must pass. Pushes and templates may be empty lists, unlike a list of replies, and a
    // reply may carry members of its own choosing, although unknown names are refused at the top
    // and in limits.
    for (const char* sound : {"{}", R"({"ws": {"pushes": [], "actions": {}}, "templates": []})",
                              R"({"http": {"a/b": {"anything": [1, {"x": []}]}}})"}) {
        SCOPED_TRACE(sound);
        EXPECT_TRUE(testserver::decodeScript(sound));
    }

    testserver::Options opt;
    // Uses jsonDecode and not decodeScript, so the faulty script gets as far as the server, and
    // start() has to find the fault itself.
    opt.script = *jsonDecode(R"({"limits": {"seconds": "abc"}})");
    testserver::TestServer server(engine::IoLoop::instance().context(), std::move(opt));
    auto port = server.start();
    ASSERT_FALSE(port);
    EXPECT_EQ(port.error().message, "limits.seconds is not a number");
}

// Nothing here calls stop(): the server has to end by itself after 0.3 seconds.
TEST(TestServerWatchdog, StopsTheServerAfterItsTimeLimit) {
    testserver::Options opt;
    opt.script = *jsonDecode(R"({"limits": {"seconds": 0.3}})");
    testserver::TestServer server(engine::IoLoop::instance().context(), std::move(opt));
    ASSERT_TRUE(server.start().ok());
    // The limit keeps its fraction; cut to whole seconds it would be 0.
    EXPECT_DOUBLE_EQ(server.limits().seconds, 0.3);
    // The 5000 frames only bound the wait, so that a watchdog that does not fire fails the test
    // and does not hang it.
    EXPECT_TRUE(test::pumpUntil([&] { return server.stopped(); }, 5000));
}

}  // namespace
