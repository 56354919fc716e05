// demo-script: writes the testserver script of the demo run, the static files it serves (the
// server list and the login notice, under demo-static/ beside the script), and beside it the two
// drives of the demo (docs/drive.md): login-drive.json, from start-up to the city for a new demo
// account, and demo-drive.json, which goes on from the city along the longest road the screens
// offer. The login reply is the realistic one that the loopback tests and benchmarks use,
// generated rather than kept as a huge file.
//
//     demo-script OUTPUT [SECONDS]
//
// SECONDS is the server's own time limit (default 60); the demo in a window, which stays open
// until it is closed, takes a longer one.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "base/value.h"
#include "login_reply.h"

namespace {

constexpr const char* kDemoAccount = "demo_player";
// The variable that holds the demo account's password (scripts/run-demo.sh makes one up).
constexpr const char* kPasswordEnv = "GAME_DEMO_PASSWORD";
// The static files' folder, beside the script.
constexpr const char* kStaticFolder = "demo-static";
constexpr int64_t kDemoServerId = 1;

// The login's members of the script: the static files it serves (the server list names the
// server itself through "{port}") and the replies of the account posts.
void addLoginMembers(Value& script) {
    script.set("static", kStaticFolder);
    script.set("templates", makeList({"static/serverlist.json"}));
    Value account = makeMap({{"code", 0},
                             {"message", ""},
                             {"data", makeMap({{"accountId", 10001},
                                               {"accountSign", "demo-sign-10001"},
                                               {"account", kDemoAccount}})}});
    script.set("http",
               makeMap({{"authAccount/register", account}, {"authAccount/login", account}}));
}

// The static files: the server list of the channel (test_channel's "serverlist.json") with the
// demo server, and the login notice "memo.txt".
std::vector<std::pair<std::string, Value>> loginStaticFiles() {
    Value list = makeList({makeList(
        {0, "Demo Server", "127.0.0.1:{port}", 1, 0, kDemoServerId, "2026-01-01 10:00"})});
    Value memo = makeMap(
        {{"title", "Welcome"}, {"content", "The demo server runs on this machine. Have fun!"}});
    return {{"static/serverlist.json", list}, {"static/memo.txt", memo}};
}

Value demoScript(long seconds) {
    Value beforeLogin = makeMap({{"code", 0},
                                 {"message", ""},
                                 {"data", makeMap({{"playerId", fixture::kLoginPlayerId},
                                                   {"reconnectSign", "demo-reconnect-sign"}})}});
    Value loginData = makeMap({{"code", 0}, {"message", ""}, {"data", fixture::makeLoginData()}});
    Value ws = makeMap(
        {{"actions",
          makeMap({{"player/beforeLogin", beforeLogin}, {"player/getLoginData", loginData}})},
         // The heartbeat and whatever the city asks for after login.
         {"unscripted", makeMap({{"code", 0}, {"message", ""}, {"data", makeTable()}})}});
    // A broken run must not leave the server behind for long; reconnections are few.
    Value limits = makeMap({{"seconds", seconds}, {"connections", 20}});
    Value script = makeMap({{"limits", limits}, {"ws", ws}});
    addLoginMembers(script);
    return script;
}

// From start-up to the city for a new account: the login button fetches the server list, the
// notice opens over the registration panel and is closed, the account registers with the
// password of GAME_DEMO_PASSWORD (a secret that stays out of the file), and Start enters.
Value loginDrive() {
    auto step = [](std::initializer_list<std::pair<const char*, Value>> members) {
        Value s = makeTable();
        for (const auto& [k, v] : members)
            s.set(k, v);
        return s;
    };
    return makeList({
        step({{"wait", "login.view/btn_denglu"}, {"timeout", 30}}),
        step({{"tap", "login.view/btn_denglu"}}),
        step({{"wait", "city.gonggao"}}),
        step({{"tapOutside", "city.gonggao"}}),
        step({{"expect", "city.gonggao"}, {"visible", false}}),
        step({{"type", "login.registerPanel/input_account"}, {"text", kDemoAccount}}),
        step({{"type", "login.registerPanel/input_password"}, {"textFromEnv", kPasswordEnv}}),
        step({{"type", "login.registerPanel/input_password2"}, {"textFromEnv", kPasswordEnv}}),
        step({{"tap", "login.registerPanel/btn_register"}}),
        step({{"expect", "login.registerPanel"}, {"visible", false}}),
        step({{"tap", "login.view/btn_start"}}),
        step({{"wait", "city.view"}, {"timeout", 30}}),
    });
}

// From the city on: the hub and its top bar.
Value demoDrive() {
    return makeList({
        makeMap({{"wait", "city.view/img_city_icon"}}),
        makeMap({{"expect", "city.view/city.topui/lab_gold"}, {"visible", true}}),
    });
}

Result<void> writeJson(const std::string& path, const Value& v, JsonStyle style) {
    auto written = writeFileAtomic(path, jsonEncode(v, style) + "\n");
    if (!written) return Error{path + ": " + written.error().message};
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    long seconds = 60;
    if (argc == 3) {
        char* end = nullptr;
        seconds = std::strtol(argv[2], &end, 10);
        if (!end || *end || seconds < 1) argc = 0;
    }
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: demo-script OUTPUT [SECONDS]\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]).parent_path();
    for (const auto& [path, value] : loginStaticFiles()) {
        const std::filesystem::path file = folder / kStaticFolder / path;
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (Result<void> written = writeJson(file.string(), value, JsonStyle::Pretty); !written) {
            std::fprintf(stderr, "demo-script: %s\n", written.error().message.c_str());
            return 1;
        }
    }
    for (const auto& [path, value, style] : {
             std::tuple{std::string(argv[1]), demoScript(seconds), JsonStyle::Compact},
             std::tuple{(folder / "login-drive.json").string(), loginDrive(), JsonStyle::Pretty},
             std::tuple{(folder / "demo-drive.json").string(), demoDrive(), JsonStyle::Pretty},
         }) {
        if (Result<void> written = writeJson(path, value, style); !written) {
            std::fprintf(stderr, "demo-script: %s\n", written.error().message.c_str());
            return 1;
        }
    }
    return 0;
}
