#pragma once
// A virtual X display for one test: starts Xvfb on a free display number (it reports the number
// it took through -displayfd) and ends it with the test, or when its last client disconnects. The
// tests that draw in a real window run their window, or the client, on it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace test {

class XvfbDisplay {
public:
    static constexpr const char* kProgram = "/usr/bin/Xvfb";

    // Waits at most startSeconds of real time for the display. Throws when Xvfb cannot start.
    explicit XvfbDisplay(int width = 1280, int height = 720, int startSeconds = 30) {
        if (::access(kProgram, X_OK) != 0)
            throw std::runtime_error("Xvfb is missing (the xvfb package)");
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // The write end as fd 3 in Xvfb, without close-on-exec.
        posix_spawn_file_actions_adddup2(&fa, pipe[1], 3);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        // -terminate: the server ends with its last client, so it cannot outlive the processes
        // of a test that died before it could stop it.
        std::vector<std::string> args = {kProgram, "-displayfd", "3",   "-screen",   "0",
                                         screen,   "-nolisten",  "tcp", "-terminate"};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, kProgram, &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        ::close(pipe[1]);
        if (rc != 0) {
            ::close(pipe[0]);
            throw std::runtime_error("cannot start Xvfb");
        }
        std::string number;
        while (number.find('\n') == std::string::npos) {
            pollfd p{pipe[0], POLLIN, 0};
            if (::poll(&p, 1, startSeconds * 1000) <= 0) break;
            char buf[32];
            const ssize_t n = ::read(pipe[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, static_cast<size_t>(n));
        }
        ::close(pipe[0]);
        if (number.empty() || number.find('\n') == std::string::npos) {
            stop();
            throw std::runtime_error("Xvfb reported no display");
        }
        name_ = ":" + number.substr(0, number.find('\n'));
    }

    ~XvfbDisplay() { stop(); }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // ":N", for DISPLAY.
    const std::string& name() const { return name_; }

private:
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            ::usleep(10000);
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace test
