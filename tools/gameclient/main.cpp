// gameclient: the client program. Runs headless on the Director's clock.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "base/log.h"
#include "engine/director.h"
#include "engine/scene.h"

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
    engine::Director& director = engine::Director::instance();
    auto scene = engine::Scene::create();
    scene->setName("MainScene");
    director.runWithScene(scene);
    scene.reset();
    if (opt.frames >= 0) {
        // The virtual clock: N frames of the frame interval, as fast as they run.
        int64_t ran = director.runFrames(opt.frames);
        logf(LogLevel::Info, "[GameApp]", "ran {} frames, {:.3f} s of frame time", ran,
             clocks::frameTime());
        if (ran != opt.frames) return 1;
    } else {
        director.run();
    }
    logInfo("[GameApp]", "done");
    return 0;
}
