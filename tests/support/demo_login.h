#pragma once
// The demo's login drive for the programs' tests: the drive file that demo-script writes (from
// start-up to the city for a new account) and the password it types, which it reads from the
// environment as run-demo.sh gives it.

#include <cstdlib>
#include <string>

#include "base/file.h"
#include "base/json.h"

namespace test {

inline constexpr const char* kDemoPasswordEnv = "GAME_DEMO_PASSWORD";

inline std::string demoDrive(const std::string& name) {
    return std::string(GAME_BINARY_DIR) + "/tools/demo-script/" + name;
}
inline std::string demoLoginDrive() {
    return demoDrive("login-drive.json");
}
// The same for the veteran's script, whose start-up popups end with the weather promotion.
inline std::string veteranLoginDrive() {
    return demoDrive("veteran-login-drive.json");
}
// Sets the password the login drive types, for the child processes the test starts.
inline void setDemoPassword() {
    ::setenv(kDemoPasswordEnv, "drive_pass_1", 1);
}
// The number of steps of a drive file the demo writes; 0 when it does not read.
inline size_t demoDriveSteps(const std::string& name) {
    auto text = readWholeFile(demoDrive(name));
    auto steps = text ? jsonDecode(*text) : Result<Value>(Error{"unread"});
    return steps && steps->isTable() ? steps->asTable().length() : 0;
}

}  // namespace test
