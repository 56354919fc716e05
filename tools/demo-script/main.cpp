// demo-script: writes the testserver script of the demo run. The login reply is the realistic
// one that the loopback tests and benchmarks use, generated rather than kept as a huge file.
//
//     demo-script OUTPUT [SECONDS]
//
// SECONDS is the server's own time limit (default 60); the demo in a window, which stays open
// until it is closed, takes a longer one.

#include <cstdio>
#include <cstdlib>

#include "base/file.h"
#include "base/json.h"
#include "base/value.h"
#include "login_reply.h"

namespace {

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
    return makeMap({{"limits", limits}, {"ws", ws}});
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
    auto written = writeFileAtomic(argv[1], jsonEncode(demoScript(seconds)));
    if (!written) {
        std::fprintf(stderr, "demo-script: %s\n", written.error().message.c_str());
        return 1;
    }
    return 0;
}
