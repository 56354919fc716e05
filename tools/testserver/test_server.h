#pragma once
// The loopback game server of the tests and the demo: HTTP posts answered from a script,
// static files, and a WebSocket at "/ws" that answers each action from the script, echoes
// requestTag, sends pushes on a timer or on command, and closes or stalls on command.
//
// Model: a TestServer lives on an io_context that its owner runs (the testserver program) or
// polls (an in-process test), on one thread. It listens on 127.0.0.1 only. Everything it does is
// bounded: a watchdog stops it after limits.seconds, and it accepts at most limits.connections
// connections and limits.messages messages per connection. The script format is described in
// docs/testserver.md.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/result.h"
#include "base/value.h"

namespace boost::asio {
class io_context;
}

namespace testserver {

using QueryFields = std::map<std::string, std::string, std::less<>>;
// Checks the signed query of a WebSocket opening (fields percent-decoded); empty: no check.
using QuerySignCheck = std::function<bool(const QueryFields& fields, std::string_view salt)>;
// Checks a decoded HTTP post body; empty: no check.
using BodySignCheck = std::function<bool(const Value& body, std::string_view salt)>;

struct Options {
    Value script;           // the decoded script
    std::string staticDir;  // folder of the GET files; empty: no files
    uint16_t port = 0;      // 0: a free port
    std::string certPem;    // with keyPem: serve https and wss only
    std::string keyPem;
    QuerySignCheck querySignCheck;
    BodySignCheck bodySignCheck;
    // Sees every decoded WebSocket message before it is answered; empty: nothing.
    std::function<void(const Value& message)> onWsMessage;
    // Sees every HTTP request but the WebSocket upgrade before it is answered, as its method and
    // path without the query ("GET /static/serverlist.json"); empty: nothing.
    std::function<void(const std::string& request)> onHttpRequest;
};

struct Limits {
    double seconds = 120;
    int64_t connections = 1000;
    int64_t messages = 100000;
};

// Reads, decodes and checks a script file (decodeScript of script.h); the static folder it names
// is resolved against its folder.
[[nodiscard]] Result<Options> loadScript(const std::string& path);

class TestServer {
public:
    TestServer(boost::asio::io_context& io, Options options);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Listens on 127.0.0.1; gives the port. A script that checkScript refuses does not start.
    [[nodiscard]] Result<uint16_t> start();
    // Closes the listener and every connection; the watchdog calls it too.
    void stop();
    bool stopped() const;
    std::function<void()> onStopped;

    // Commands to every open WebSocket connection.
    void pushAll(const std::string& text);
    void closeAll(int code, const std::string& reason);
    void stallAll();
    size_t openSockets() const;
    // The turns of the reply lists count again from the first, for every request name.
    void resetTurns();

    const Limits& limits() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace testserver
