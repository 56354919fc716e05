// testserver: the loopback game server. Prints the port it listens on as the first line of
// stdout, then serves until its watchdog, a "quit" command or the end of stdin stops it.
//
// Commands on stdin (a pipe or a terminal), one per line: "push <json>", "close <code> <reason>",
// "stall", "reset", "quit".
//
// --help prints the usage. A command line or a script that it cannot take stops it with one line
// (an unknown option the usage after it) and status 2, before the port line.
//
// With --sign-salt-from SETTINGS the VXSign of WebSocket openings and posts is checked with the
// salt of that deployment settings file, the one the client reads.

#include <sys/stat.h>
#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "base/file.h"
#include "base/log.h"
#include "def/settings.h"
#include "program_args.h"
#include "sign_checks.h"
#include "test_server.h"

namespace {

namespace asio = boost::asio;

constexpr std::string_view kTag = "[testserver]";

struct CommandLine {
    bool help = false;
    std::string unknown;
    std::string script;
    std::string staticDir;
    std::string cert;
    std::string key;
    std::string signSaltFrom;
    std::string portText;
    long port = 0;
};

constexpr std::string_view kUsage =
    "usage: testserver --script FILE [--port N] [--static DIR] [--cert PEM --key PEM]\n"
    "                  [--sign-salt-from SETTINGS]\n"
    "the loopback game server: prints its port, then serves the script;\n"
    "commands on stdin: push JSON, close CODE REASON, stall, reset, quit (docs/testserver.md)\n";

// The options, each with the value after it.
struct OptionRow {
    std::string_view name;
    std::string CommandLine::*field;
};
constexpr OptionRow kOptions[] = {
    {"--script", &CommandLine::script},
    {"--static", &CommandLine::staticDir},
    {"--cert", &CommandLine::cert},
    {"--key", &CommandLine::key},
    {"--sign-salt-from", &CommandLine::signSaltFrom},
    {"--port", &CommandLine::portText},
};

// The fault of the command line, in a few words; nothing when it is sound.
std::optional<std::string> parseArgs(int argc, char** argv, CommandLine& a) {
    for (int i = 1; i < argc; ++i) {
        std::string_view k = argv[i];
        if (program_args::isHelp(k)) {
            a.help = true;
            return std::nullopt;
        }
        const OptionRow* row = nullptr;
        for (const OptionRow& r : kOptions)
            if (r.name == k) row = &r;
        if (!row) {
            if (!program_args::isOption(k)) return "unexpected argument " + std::string(k);
            a.unknown = k;
            return std::nullopt;
        }
        if (i + 1 >= argc) return "missing value after " + std::string(k);
        const std::string& v = a.*(row->field) = argv[++i];
        if (row->field == &CommandLine::portText) {
            char* end = nullptr;
            a.port = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || !end || *end || a.port < 0 || a.port > 65535) return "bad port " + v;
        }
    }
    if (a.script.empty()) return std::string("no --script");
    if (a.cert.empty() != a.key.empty()) return std::string("--cert and --key go together");
    return std::nullopt;
}

// Reads commands from stdin; its end (the parent gone) stops the server.
class Commands {
public:
    Commands(asio::io_context& io, testserver::TestServer& server)
        : in_(io, ::dup(STDIN_FILENO)), server_(server) {}
    void read() {
        asio::async_read_until(in_, buf_, '\n', [this](boost::system::error_code ec, size_t) {
            if (ec) {
                logInfo(kTag, "stdin closed; stopping");
                return server_.stop();
            }
            std::istream is(&buf_);
            std::string line;
            std::getline(is, line);
            run(line);
            if (!server_.stopped()) read();
        });
    }
    void close() {
        boost::system::error_code ignored;
        in_.close(ignored);
    }

private:
    void run(const std::string& line) {
        std::string_view l = line;
        if (l.starts_with("push ")) {
            server_.pushAll(std::string(l.substr(5)));
        } else if (l.starts_with("close")) {
            int code = 1000;
            std::string reason;
            if (l.size() > 6) {
                std::string rest(l.substr(6));
                size_t sp = rest.find(' ');
                code = std::atoi(rest.substr(0, sp).c_str());
                if (sp != std::string::npos) reason = rest.substr(sp + 1);
            }
            server_.closeAll(code, reason);
        } else if (l == "stall") {
            server_.stallAll();
        } else if (l == "reset") {
            server_.resetTurns();
        } else if (l == "quit") {
            server_.stop();
        } else if (!l.empty()) {
            logWarn(kTag, "unknown command");
        }
    }
    asio::posix::stream_descriptor in_;
    asio::streambuf buf_;
    testserver::TestServer& server_;
};

// Commands come from a pipe or a terminal; with stdin closed, a file or /dev/null the server
// runs until its watchdog.
bool stdinCarriesCommands() {
    struct stat st;
    if (::fstat(STDIN_FILENO, &st) != 0) return false;
    return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || ::isatty(STDIN_FILENO);
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine args;
    if (std::optional<std::string> bad = parseArgs(argc, argv, args))
        return program_args::refuse("testserver", *bad);
    if (args.help) return program_args::printUsage(kUsage);
    if (!args.unknown.empty())
        return program_args::refuseOption("testserver", args.unknown, kUsage);
    // Only warnings and errors, all to stderr: stdout carries the port line alone.
    setLogSink([](LogLevel level, std::string_view line) {
        if (level > LogLevel::Warn) return;
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
    auto opt = testserver::loadScript(args.script);
    if (!opt) {
        std::fprintf(stderr, "testserver: %s\n", opt.error().message.c_str());
        return 2;
    }
    if (!args.staticDir.empty()) opt->staticDir = args.staticDir;
    if (!args.signSaltFrom.empty()) {
        // The settings resolve "{port}" only with a port; the salt does not depend on it.
        app::SettingsOverrides overrides;
        overrides.port = 1;
        auto settings = app::loadSettings(args.signSaltFrom, overrides);
        if (!settings) {
            std::fprintf(stderr, "testserver: %s\n", settings.error().message.c_str());
            return 1;
        }
        opt->script.set("salt", settings->signSalt);
        testserver::plugSignChecks(*opt);
    }
    opt->port = static_cast<uint16_t>(args.port);
    if (!args.cert.empty()) {
        auto cert = readWholeFile(args.cert);
        auto key = readWholeFile(args.key);
        if (!cert || !key) {
            std::fprintf(stderr, "testserver: cannot read the certificate or key\n");
            return 1;
        }
        opt->certPem = *cert;
        opt->keyPem = *key;
    }
    asio::io_context io(1);
    testserver::TestServer server(io, std::move(*opt));
    auto port = server.start();
    if (!port) {
        std::fprintf(stderr, "testserver: %s\n", port.error().message.c_str());
        return 1;
    }
    std::printf("%u\n", static_cast<unsigned>(*port));
    std::fflush(stdout);
    std::optional<Commands> commands;
    if (stdinCarriesCommands()) {
        commands.emplace(io, server);
        server.onStopped = [&] { commands->close(); };
        commands->read();
    }
    io.run();
    return 0;
}
