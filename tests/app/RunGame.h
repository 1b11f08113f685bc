// RunGame: runs the game's executable with arguments (no shell) and collects what it prints.
#pragma once

#include <gtest/gtest.h>

#include <grp.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Result {
    int code = -1;
    std::string out;
};

// How the game's process is started.
struct RunAs {
    // A test run as root runs the game as "nobody", so that file permissions apply to it as they
    // would to a player.
    bool unprivileged = false;
    // RLIMIT_FSIZE in bytes (ulimit -f), or none when negative.
    long long fileSizeLimit = -1;
};

// In a forked child: standard input from the first pipe, standard output and errors into the second.
inline void RedirectChild(const int inPipe[2], const int outPipe[2]) {
    dup2(inPipe[0], 0);
    dup2(outPipe[1], 1);
    dup2(outPipe[1], 2);
    close(inPipe[1]);
    close(outPipe[0]);
}

// In a forked child: becomes the game with `args` (no shell); exits 127 when it cannot.
[[noreturn]] inline void ExecGame(std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string bin = DRIVESCHOOL_BIN;
    argv.push_back(bin.data());
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(bin.c_str(), argv.data());
    _exit(127);
}

// Runs the game with arguments (no shell), feeding `input` on standard input; stdout and stderr merged.
inline Result RunGame(std::vector<std::string> args, const std::string& input = "", RunAs how = {}) {
    int inPipe[2], outPipe[2];
    if (pipe(inPipe) != 0 || pipe(outPipe) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        RedirectChild(inPipe, outPipe);
        if (how.unprivileged && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            _exit(126);
        if (how.fileSizeLimit >= 0) {
            const rlimit limit{static_cast<rlim_t>(how.fileSizeLimit),
                               static_cast<rlim_t>(how.fileSizeLimit)};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
        }
        ExecGame(args);
    }
    close(inPipe[0]);
    close(outPipe[1]);
    if (!input.empty() && write(inPipe[1], input.data(), input.size()) < 0)
        ADD_FAILURE() << "could not feed the script";
    close(inPipe[1]);
    Result r;
    char buf[4096];
    ssize_t n;
    while ((n = read(outPipe[0], buf, sizeof buf)) > 0)
        r.out.append(buf, static_cast<size_t>(n));
    close(outPipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

} // namespace
