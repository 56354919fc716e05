#pragma once
// Runs a program to its end for one test: stdin from /dev/null, stdout and stderr captured, and a
// bound on real time after which its whole process group is killed, so that neither a hung
// program nor anything it started outlives the test.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/clock.h"

extern char** environ;

namespace test {

struct ProcessRun {
    int status = -1;  // the exit code, or 128 + the signal that ended the program
    bool timedOut = false;
    double seconds = 0;  // real time until its output ended
    std::string out;
    std::string err;
};

// args[0] is the program's path.
inline ProcessRun runProcess(std::vector<std::string> args, double timeoutSeconds) {
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&fa, err[1], STDERR_FILENO);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const double start = clocks::monotonicSeconds();
    int rc = posix_spawn(&pid, argv[0], &fa, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    ::close(out[1]);
    ::close(err[1]);
    if (rc != 0) {
        ::close(out[0]);
        ::close(err[0]);
        throw std::runtime_error("cannot start " + args[0]);
    }

    ProcessRun run;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0) {
        const double left = timeoutSeconds - (clocks::monotonicSeconds() - start);
        if (left <= 0) {
            run.timedOut = true;
            break;
        }
        int n = ::poll(fds, 2, static_cast<int>(std::min(left, 0.2) * 1000) + 1);
        if (n < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            ssize_t got = ::read(fds[i].fd, buf, sizeof buf);
            if (got > 0) {
                sinks[i]->append(buf, static_cast<size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    run.seconds = clocks::monotonicSeconds() - start;
    // Whatever is left of the group (a hung program, a server it started) ends here.
    ::kill(-pid, SIGKILL);
    int ws = 0;
    ::waitpid(pid, &ws, 0);
    for (const pollfd& p : fds) {
        if (p.fd >= 0) ::close(p.fd);
    }
    run.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    return run;
}

}  // namespace test
