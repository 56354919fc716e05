/*
 * Sends HTTP requests to a test server started by each case that needs one, and checks replies,
 * time-outs, aborts, refused requests and certificate checks. Most cases follow one path: send()
 * builds the request and stores it in a Call, pumpUntilDone() runs frames until the callback has
 * added a response to that Call, and the case then reads done[0]. The flag pumping_ is up only
 * while frames run, so the callback can tell a completion brought by a frame from one made inside
 * send() or abort(). No completion arrives without frames, so a pump has to follow each request.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "case_folder.h"
#include "engine/net/tls.h"
#include "frame_pump.h"
#include "server_process.h"
#include "test_certificate.h"

namespace {

using engine::HttpFailure;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResponse;

// The two literals are joined by the compiler, so GAME_FIXTURES_DIR has to be defined as a string
// literal and not as a bare path.
const std::string kScript = GAME_FIXTURES_DIR "/testserver/basic.json";

// Sends requests and collects their completions; the watchdog is a bound on frames.
class HttpFixture : public ::testing::Test {
protected:
    // Keeps all the responses of one request in a list, so that a completion that wrongly runs
    // twice shows as a size of 2 instead of overwriting the first.
    struct Call {
        Ref<HttpRequest> request;
        std::vector<HttpResponse> done;
    };

    // The returned reference stays good while later sends make calls_ grow, because the vector
    // moves only the pointers and each Call stays where it was allocated. The callback relies on
    // the same thing when it writes to c.
    Call& send(HttpMethod method, const std::string& url, std::string body = {},
               double timeout = HttpRequest::kDefaultTimeout) {
        calls_.push_back(std::make_unique<Call>());
        Call& c = *calls_.back();
        c.request = HttpRequest::create(method, url);
        c.request->setHeader("Content-Type", "application/json");
        c.request->setBody(std::move(body));
        c.request->setTimeout(timeout);
        c.request->setTlsTrust(trust_);
        c.request->send([this, &c](const HttpResponse& r) {
            EXPECT_TRUE(pumping_) << "a completion outside a frame";
            c.done.push_back(r);
        });
        EXPECT_TRUE(c.done.empty()) << "a completion inside send()";
        return c;
    }
    // Returns false when maxFrames pass without a completion. The limit counts frames, so the
    // frame time it allows depends on dt: 200 frames of 0.1 are 20 seconds.
    bool pumpUntilDone(const Call& c, int maxFrames = 3000, double dt = test::kFrameDt) {
        pumping_ = true;
        bool ok = test::pumpUntil([&] { return !c.done.empty(); }, maxFrames, dt);
        pumping_ = false;
        return ok;
    }
    void pump(int frames, double dt = test::kFrameDt) {
        pumping_ = true;
        test::pumpFrames(frames, dt);
        pumping_ = false;
    }

    std::vector<std::unique_ptr<Call>> calls_;
    bool pumping_ = false;
    // The certificates this case's requests trust; a case's trust reaches no other case.
    Ref<engine::TlsTrust> trust_ = engine::TlsTrust::create();
};

TEST_F(HttpFixture, AGetReturnsTheStaticFile) {
    test::ServerProcess server(kScript);
    // The query does not affect which file is served: the reply still has to equal serverlist.json
    // byte for byte.
    auto& c = send(HttpMethod::Get, server.address("http", "/serverlist.json?1767000000"));
    ASSERT_TRUE(pumpUntilDone(c));
    ASSERT_TRUE(c.done[0].ok()) << c.done[0].errorText;
    EXPECT_EQ(c.done[0].status, 200);
    EXPECT_EQ(c.done[0].body,
              *readWholeFile(GAME_FIXTURES_DIR "/testserver/static/serverlist.json"));

    auto& missing = send(HttpMethod::Get, server.address("http", "/nothing.json"));
    ASSERT_TRUE(pumpUntilDone(missing));
    // ok() speaks of the exchange and not of the status: a 404 that arrives whole is a success
    // with status 404.
    EXPECT_TRUE(missing.done[0].ok());
    EXPECT_EQ(missing.done[0].status, 404);
}

TEST_F(HttpFixture, APostReturnsItsScriptedReplies) {
    test::ServerProcess server(kScript);
    auto& login = send(HttpMethod::Post, server.address("http", "/authAccount/login"),
                       R"({"account":"a","VXSign":"x"})");
    ASSERT_TRUE(pumpUntilDone(login));
    ASSERT_EQ(login.done[0].status, 200);
    auto reply = jsonDecode(login.done[0].body);
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(reply->getInt("code", -1), 0);
    EXPECT_EQ(reply->getPath({"data", "accountId"}).asInt(), 7);
    // This number is above 2^53, so a decoder that went through a double would return
    // 123456789012345680. The check holds only if integers stay integers.
    EXPECT_EQ(reply->getPath({"data", "orderId"}).asInt(), 123456789012345678);

    // A list of replies is used in turn, its last one repeating; a status is passed on as it is.
    struct Case {
        const char* path;
        int status;
        const char* body;
    };
    // The order of the rows matters, since all of them use one server: the first register row
    // takes the first reply, the second takes the last, and the third shows it repeating.
    const Case cases[] = {
        {"/authAccount/register", 200, R"({"code":0,"message":"","data":{"turn":1}})"},
        {"/authAccount/register", 200, R"({"code":3,"message":"name taken","data":{}})"},
        {"/authAccount/register", 200, R"({"code":3,"message":"name taken","data":{}})"},
        {"/authAccount/broken", 500, "internal error"},
        {"/authAccount/unscripted", 404, "unscripted request: authAccount/unscripted"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.path);
        auto& c = send(HttpMethod::Post, server.address("http", k.path), "{}");
        ASSERT_TRUE(pumpUntilDone(c));
        ASSERT_TRUE(c.done[0].ok()) << c.done[0].errorText;
        EXPECT_EQ(c.done[0].status, k.status);
        EXPECT_EQ(c.done[0].body, k.body);
    }
}

TEST_F(HttpFixture, AStalledServerIsCutByTheTimeOutAndTheCompletionRunsOnce) {
    test::ServerProcess server(kScript);
    const double start = clocks::frameTime();
    auto& c = send(HttpMethod::Post, server.address("http", "/authAccount/stall"), "{}", 3);
    // With 0.1 per frame the 3 second time-out falls due after about 30 frames, well inside the
    // limit of 200. The bounds below allow the completion to come up to three frames late, but
    // never early.
    ASSERT_TRUE(pumpUntilDone(c, 200, 0.1));
    EXPECT_EQ(c.done[0].failure, HttpFailure::TimedOut);
    EXPECT_GE(clocks::frameTime() - start, 3.0);
    EXPECT_LT(clocks::frameTime() - start, 3.3);
    EXPECT_TRUE(c.request->finished());
    c.request->abort();  // too late: nothing more runs
    pump(30, 0.1);
    EXPECT_EQ(c.done.size(), 1u);

    // A slow answer within the time-out still arrives.
    auto& slow = send(HttpMethod::Post, server.address("http", "/authAccount/slow"), "{}", 30);
    ASSERT_TRUE(pumpUntilDone(slow));
    EXPECT_TRUE(slow.done[0].ok());
}

TEST_F(HttpFixture, AbortEndsARequestOnceWithAborted) {
    test::ServerProcess server(kScript);
    auto& c = send(HttpMethod::Post, server.address("http", "/authAccount/stall"), "{}");
    // The stalled path has no answer to give, so these frames let the request get under way and
    // show that it is still open before the abort.
    pump(20);
    EXPECT_TRUE(c.done.empty());
    c.request->abort();
    c.request->abort();
    EXPECT_TRUE(c.done.empty()) << "a completion inside abort()";
    ASSERT_TRUE(pumpUntilDone(c));
    // Further frames give a second completion, from the second abort() or from the network, the
    // time to show up in the count.
    pump(20);
    ASSERT_EQ(c.done.size(), 1u);
    EXPECT_EQ(c.done[0].failure, HttpFailure::Aborted);

    // Dropping the handle does not stop a request: it completes all the same.
    std::optional<HttpResponse> dropped;
    {
        // Made without send(), because calls_ would keep a reference. When the block ends the test
        // holds none, while dropped is declared outside it and is still there for the callback to
        // fill.
        auto r = HttpRequest::create(HttpMethod::Get, server.address("http", "/serverlist.json"));
        r->send([&](const HttpResponse& resp) { dropped = resp; });
    }
    pumping_ = true;
    ASSERT_TRUE(test::pumpUntil([&] { return dropped.has_value(); }, 3000));
    pumping_ = false;
    EXPECT_EQ(dropped->status, 200);
}

TEST_F(HttpFixture, FailuresReachTheCompletionInsideAFrame) {
    struct Case {
        std::string url;
        HttpFailure failure;
    };
    // Port 1 on loopback has no listener.
    const Case cases[] = {
        {"http://127.0.0.1:1/x", HttpFailure::Connect},
        {"ws://127.0.0.1/x", HttpFailure::BadRequest},
        {"http://127.0.0.1/a b", HttpFailure::BadRequest},
        {"nonsense", HttpFailure::BadRequest},
    };
    // The refused addresses (wrong scheme, a space, no scheme at all) take the same way as a
    // failed connection: send() returns normally and the failure comes with a later frame.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.url);
        auto& c = send(HttpMethod::Get, k.url);
        ASSERT_TRUE(pumpUntilDone(c));
        // By now the first response is there; these frames are for catching a second one.
        pump(3);
        ASSERT_EQ(c.done.size(), 1u);
        EXPECT_EQ(c.done[0].failure, k.failure) << c.done[0].errorText;
        EXPECT_FALSE(c.done[0].errorText.empty());
    }
    auto r = HttpRequest::create(HttpMethod::Get, "http://127.0.0.1:1/");
    // The CR LF would start another header line on the wire. The address has no listener either,
    // so getting BadRequest and not Connect shows that the header is refused before a connection
    // is reported as failed.
    r->setHeader("X-Bad", "a\r\nInjected: 1");
    std::optional<HttpResponse> got;
    r->send([&](const HttpResponse& resp) { got = resp; });
    // A request can be sent once. The refused second call must also leave the first callback in
    // place, which the next two frames prove by filling got.
    EXPECT_THROW(r->send(nullptr), std::logic_error);
    test::pumpFrames(2);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->failure, HttpFailure::BadRequest);
}

TEST_F(HttpFixture, HttpsChecksTheServerCertificate) {
    auto dir = test::caseFolder("https");
    auto cert = test::makeLoopbackCertificate();
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete on disk before the server is given their paths.
    std::ofstream(dir / "cert.pem") << cert.certPem;
    std::ofstream(dir / "key.pem") << cert.keyPem;
    test::ServerProcess server(
        kScript, {"--cert", (dir / "cert.pem").string(), "--key", (dir / "key.pem").string()});

    auto& untrusted = send(HttpMethod::Get, server.address("https", "/serverlist.json"));
    ASSERT_TRUE(pumpUntilDone(untrusted));
    EXPECT_EQ(untrusted.done[0].failure, HttpFailure::Tls);

    // send() hands this same trust object to each request, so a certificate added here counts for
    // the requests that follow without further setup.
    ASSERT_TRUE(trust_->trustCertificate(cert.certPem).ok());
    auto& trusted = send(HttpMethod::Post, server.address("https", "/authAccount/login"), "{}");
    ASSERT_TRUE(pumpUntilDone(trusted));
    ASSERT_TRUE(trusted.done[0].ok()) << trusted.done[0].errorText;
    EXPECT_EQ(jsonDecode(trusted.done[0].body)->getPath({"data", "accountId"}).asInt(), 7);

    // The certificate names 127.0.0.1, not localhost.
    auto& wrongName = send(
        HttpMethod::Get, "https://localhost:" + std::to_string(server.port()) + "/serverlist.json");
    // Trusting the certificate does not waive the check of the host: the server that has just
    // answered under its address is refused under another name.
    ASSERT_TRUE(pumpUntilDone(wrongName));
    EXPECT_FALSE(wrongName.done[0].ok());
}

}  // namespace
