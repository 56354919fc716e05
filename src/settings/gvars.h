#pragma once
// GVARS: the process record that reloads of the client keep (the per-run record is made anew).

#include <string>

struct ProcessVars {
    // The background music last started, so a reload does not restart the music that plays.
    // The spelling is the client's own.
    std::string lastPalyMusic;
    // Set by the profile's log-out before its reload: the login screen then waits for its login
    // button instead of signing the remembered account straight back in.
    bool reloadAfterLogout = false;
};

extern ProcessVars GVARS;
