// gameclient: the client program. Runs headless on the virtual clock.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "base/log.h"

namespace {

struct Options {
    long frames = -1;  // until asked to quit
};

bool parseArgs(int argc, char** argv, Options& opt) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            opt.frames = std::strtol(argv[++i], &end, 10);
            if (!end || *end || opt.frames < 0) return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!parseArgs(argc, argv, opt)) {
        std::fprintf(stderr, "usage: gameclient [--frames N]\n");
        return 2;
    }
    constexpr double kFrame = 1.0 / 60;
    for (long f = 0; opt.frames < 0 || f < opt.frames; ++f)
        clocks::advanceFrameTime(kFrame);
    logInfo("[GameApp]", "done");
    return 0;
}
