// demo-script: writes the testserver script of the demo run, and beside it the two drives of the
// demo (docs/drive.md): login-drive.json, from start-up to the city for the demo account, and
// demo-drive.json, which goes on from the city along the longest road the screens offer. The
// login reply is the realistic one that the loopback tests and benchmarks use, generated rather
// than kept as a huge file.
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

#include "base/file.h"
#include "base/json.h"
#include "base/value.h"
#include "login_reply.h"

namespace {

// The team saves: a team kept on the server, the peak arena's three teams and a rented garrison
// hero, each accepted.
void addTeamReplies(const Value& actions) {
    const Value accepted = makeMap({{"code", 0}, {"message", ""}, {"data", makeTable()}});
    for (const char* request : {"team/setTeam", "teamGroup/setTeam", "guildCamp/rentGarrison"})
        actions.set(request, accepted);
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
    addTeamReplies(ws.get("actions"));
    // A broken run must not leave the server behind for long; reconnections are few.
    Value limits = makeMap({{"seconds", seconds}, {"connections", 20}});
    return makeMap({{"limits", limits}, {"ws", ws}});
}

// From start-up to the city: the stand-in login signs in by itself. The client's own time-out
// for reaching the city bounds the wait.
Value loginDrive() {
    return makeList({makeMap({{"wait", "city.view"}, {"timeout", 30}})});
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
