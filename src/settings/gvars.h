#pragma once
// GVARS: the process record that reloads of the client keep (the per-run record is made anew).

#include <string>

struct ProcessVars {
    // The background music last started, so a reload does not restart the music that plays.
    // The spelling is the client's own.
    std::string lastPalyMusic;
};

extern ProcessVars GVARS;
