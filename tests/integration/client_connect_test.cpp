// The client program without a game server: along the demo's login drive it gives up within its
// bound and says why.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "case_folder.h"
#include "demo_login.h"
#include "process_run.h"

namespace {

// A loopback port that was free a moment ago and has no listener now.
int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

TEST(ClientWithoutServer, GivesUpWithinThirtySecondsAndSaysWhy) {
    const int port = closedPort();
    ASSERT_GT(port, 0);
    test::setDemoPassword();
    auto run = test::runProcess(
        {GAMECLIENT_PATH, "--root", GAME_RES_DIR "/..", "--writable",
         test::caseFolder("integration").string(), "--settings", GAME_RES_DIR "/settings.json",
         "--port", std::to_string(port), "--drive", test::demoLoginDrive()},
        35);
    SCOPED_TRACE("stdout:\n" + run.out + "\nstderr:\n" + run.err);
    ASSERT_FALSE(run.timedOut);
    // The drive's wait, plus the start-up of a sanitizer build.
    EXPECT_LE(run.seconds, 33);
    EXPECT_EQ(run.status, 1);
    // The server list could not be fetched: the step after the login button waits in vain, and
    // the report names the panel the player saw.
    EXPECT_NE(run.err.find("step 3: wait for city.gonggao: not done"), std::string::npos);
    EXPECT_NE(run.err.find("last panel: The file could not be fetched from the server."),
              std::string::npos);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos);
}

}  // namespace
