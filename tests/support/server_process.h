#pragma once
// Runs the testserver program as a child process for one test: starts it with a script, reads
// the port from its first line, sends it commands on stdin, and ends it when the test ends
// (closing stdin stops it; a server that does not stop is killed).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace test {

class ServerProcess {
public:
    // Waits at most startSeconds of real time for the port line.
    explicit ServerProcess(const std::string& script, std::vector<std::string> extra = {},
                           int startSeconds = 30) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
        std::vector<std::string> args = {TESTSERVER_PATH, "--script", script};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int rc = posix_spawn(&pid_, TESTSERVER_PATH, &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        ::close(in[0]);
        ::close(out[1]);
        stdin_ = in[1];
        stdout_ = out[0];
        if (rc != 0) throw std::runtime_error("cannot start " TESTSERVER_PATH);
        port_ = readPort(startSeconds * 1000);
    }

    ~ServerProcess() {
        if (stdin_ >= 0) ::close(stdin_);
        if (stdout_ >= 0) ::close(stdout_);
        if (pid_ <= 0) return;
        // Closing stdin stops the server; give it a second, then kill it.
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            ::usleep(10000);
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }

    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    std::string address(const std::string& scheme, const std::string& path) const {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
    }
    // One command line: "push <json>", "close <code> <reason>", "stall", "quit".
    void command(const std::string& line) {
        std::string l = line + "\n";
        if (::write(stdin_, l.data(), l.size()) != static_cast<ssize_t>(l.size()))
            throw std::runtime_error("command not sent");
    }

private:
    int readPort(int timeoutMs) {
        std::string line;
        while (line.find('\n') == std::string::npos) {
            pollfd p{stdout_, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0) throw std::runtime_error("testserver gave no port");
            char buf[64];
            ssize_t n = ::read(stdout_, buf, sizeof buf);
            if (n <= 0) throw std::runtime_error("testserver ended before its port line");
            line.append(buf, static_cast<size_t>(n));
        }
        int port = std::atoi(line.c_str());
        if (port <= 0) throw std::runtime_error("bad port line: " + line);
        return port;
    }

    pid_t pid_ = -1;
    int stdin_ = -1;
    int stdout_ = -1;
    int port_ = 0;
};

}  // namespace test
