// RunningGame: the game's executable running beside the test (a window test talks to it through the
// X server meanwhile), its output collected as it comes.
#pragma once

#include "app/RunGame.h"

#include <chrono>
#include <csignal>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The game running in its window while the test goes on: its output is collected as it comes.
class RunningGame {
public:
    bool Start(std::vector<std::string> args, const std::string& script) {
        int inPipe[2], outPipe[2];
        if (pipe(inPipe) != 0 || pipe(outPipe) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            RedirectChild(inPipe, outPipe);
            ExecGame(args);
        }
        close(inPipe[0]);
        close(outPipe[1]);
        if (write(inPipe[1], script.data(), script.size()) < 0) return false;
        close(inPipe[1]);
        reader_ = std::thread([this, fd = outPipe[0]] {
            char buf[4096];
            ssize_t n;
            while ((n = read(fd, buf, sizeof buf)) > 0) {
                std::lock_guard<std::mutex> lock(mutex_);
                out_.append(buf, static_cast<size_t>(n));
            }
            close(fd);
        });
        return pid_ > 0;
    }
    // Waits until the output holds `text`.
    bool WaitFor(const std::string& text, double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (Output().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    std::string Output() {
        std::lock_guard<std::mutex> lock(mutex_);
        return out_;
    }
    // Asks the game to end (as closing its window does) and waits for it; one that has not ended
    // 20 s later is killed, so a failed test never hangs on its game.
    int Stop() {
        if (pid_ <= 0) return -1;
        kill(pid_, SIGTERM);
        int status = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid_ = -1;
        if (reader_.joinable()) reader_.join();
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Waits up to `seconds` for the game to end by itself; its exit code, or -1 (and it is stopped)
    // when it did not.
    int Wait(double seconds) {
        if (pid_ <= 0) return -1;
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                Stop();
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid_ = -1;
        if (reader_.joinable()) reader_.join();
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    ~RunningGame() { Stop(); }

private:
    pid_t pid_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::string out_;
};

} // namespace
