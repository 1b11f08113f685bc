// Whole-file reads and crash-safe replacement of the files the game writes.
#include "engine/FileIO.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace engine {
namespace {

std::mutex faultMutex;
WriteFaultHook faultHook;

int InjectedFault(const std::string& path) {
    std::lock_guard lock(faultMutex);
    return faultHook ? faultHook(path) : 0;
}

std::string FileErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// "a/b/c.json" -> ("a/b", "c.json"); "c.json" -> (".", "c.json"); "/c.json" -> ("/", "c.json").
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        folder = ".";
        name = path;
        return;
    }
    name = path.substr(slash + 1);
    auto end = path.find_last_not_of('/', slash);
    folder = end == std::string::npos ? "/" : path.substr(0, end + 1);
}

bool WriteAll(int fd, const std::string& content, int& err) {
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        if (n == 0) { // a full device can answer 0 instead of ENOSPC; do not spin on it
            err = ENOSPC;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

int FsyncRetry(int fd) {
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// Opens a fresh temporary next to the target. The name carries the pid and a counter so two writers
// (threads or processes) never share one; O_EXCL turns any leftover of a crashed run into a retry.
int CreateTemporary(const std::string& folder, const std::string& name, std::string& tmpPath, int& err) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmpPath = folder + (folder == "/" ? "" : "/") + "." + name + ".tmp-" + std::to_string(::getpid()) +
                  "-" + std::to_string(counter.fetch_add(1));
        int fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST && errno != EINTR) {
            err = errno;
            return -1;
        }
    }
    err = EEXIST;
    return -1;
}

bool IsLeftoverOfDeadWriter(const std::string& name, const std::string& marker) {
    // "<anything><marker><pid>" or "<anything><marker><pid>-<n>", all digits after the marker.
    if (name.empty() || name[0] != '.') return false;
    const size_t at = name.rfind(marker);
    if (at == std::string::npos || at + marker.size() >= name.size()) return false;
    const std::string tail = name.substr(at + marker.size());
    const size_t dash = tail.find('-');
    const std::string pidText = tail.substr(0, dash);
    const std::string counter = dash == std::string::npos ? "0" : tail.substr(dash + 1);
    auto allDigits = [](const std::string& t) {
        return !t.empty() && t.size() <= 10 && t.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!allDigits(pidText) || !allDigits(counter)) return false;
    const long pid = std::stol(pidText);
    if (pid <= 0 || pid == ::getpid()) return false;
    // A writer still running (another copy of the game on the same folder) keeps its file.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

bool WriteFileAtomic(const std::string& path, const std::string& content, std::string* error,
                     bool* replaced) {
    if (replaced) *replaced = false;
    std::string folder, name;
    SplitPath(path, folder, name);
    if (name.empty() || name == "." || name == "..") {
        SetError(error, "cannot write '" + path + "': not a file path");
        return false;
    }

    std::string tmpPath;
    int err = 0;
    const int fault = InjectedFault(path);
    const bool faultOnCreate = fault == EROFS || fault == EACCES || fault == EPERM;
    int fd = faultOnCreate ? (err = fault, -1) : CreateTemporary(folder, name, tmpPath, err);
    if (fd < 0) {
        SetError(error, "cannot write '" + path + "': cannot create a temporary file in '" + folder +
                            "': " + FileErrnoText(err));
        return false;
    }

    auto fail = [&](const std::string& step, int code) {
        if (fd >= 0) ::close(fd);
        ::unlink(tmpPath.c_str());
        SetError(error, "cannot write '" + path + "': " + step + ": " + FileErrnoText(code));
        return false;
    };

    // A replaced file keeps its permissions; a new one gets the usual 0666 minus the umask.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);

    if (fault != 0) { // the device fills up part-way through, leaving a torn temporary behind
        WriteAll(fd, content.substr(0, content.size() / 2), err);
        return fail("writing '" + tmpPath + "' failed", fault);
    }
    if (!WriteAll(fd, content, err)) return fail("writing '" + tmpPath + "' failed", err);
    if (FsyncRetry(fd) != 0) return fail("fsync of '" + tmpPath + "' failed", errno);
    int closeRc = ::close(fd);
    fd = -1;
    if (closeRc != 0 && errno != EINTR) return fail("closing '" + tmpPath + "' failed", errno);
    if (::rename(tmpPath.c_str(), path.c_str()) != 0)
        return fail("renaming '" + tmpPath + "' over it failed", errno);
    if (replaced) *replaced = true;

    // The rename lives in the folder's entry list; without this sync a crash could bring back the
    // old file even though we reported success.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        SetError(error,
                 "wrote '" + path + "' but cannot open its folder to sync it: " + FileErrnoText(errno));
        return false;
    }
    int syncRc = FsyncRetry(dirFd);
    int syncErr = errno;
    ::close(dirFd);
    // Some file systems cannot sync a folder at all (EINVAL); the rename is as durable as they allow.
    if (syncRc != 0 && syncErr != EINVAL) {
        SetError(error, "wrote '" + path + "' but fsync of its folder failed: " + FileErrnoText(syncErr));
        return false;
    }
    return true;
}

std::optional<std::string> ReadFile(const std::string& path, std::string* error, size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer that never comes.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        SetError(error, "cannot open '" + path + "': " + FileErrnoText(errno));
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        SetError(error, "cannot read '" + path + "': " + FileErrnoText(err));
        return std::nullopt;
    }
    // A FIFO, a device or a folder is nothing the game wrote or ships; /dev/zero would never end.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        SetError(error, "cannot read '" + path + "': not a regular file");
        return std::nullopt;
    }
    auto tooLarge = [&] {
        ::close(fd);
        SetError(error, "cannot read '" + path + "': larger than " + std::to_string(maxBytes) + " bytes");
        return std::nullopt;
    };
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
    std::string content;
    if (st.st_size > 0) content.reserve(static_cast<size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            SetError(error, "cannot read '" + path + "': " + FileErrnoText(err));
            return std::nullopt;
        }
        if (n == 0) break;
        // The file can grow while it is read.
        if (content.size() + static_cast<size_t>(n) > maxBytes) return tooLarge();
        content.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return content;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DeleteFile(const std::string& path, std::string* error) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    SetError(error, "cannot delete '" + path + "': " + FileErrnoText(errno));
    return false;
}

std::optional<std::string> KeepAside(const std::string& path, const std::string& suffix, std::string* error) {
    std::string aside = path + suffix;
    struct stat st {};
    for (int n = 1; ::lstat(aside.c_str(), &st) == 0 && n < 1000; ++n)
        aside = path + suffix + "." + std::to_string(n);
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        SetError(error, "cannot rename '" + path + "' to '" + aside + "': " + FileErrnoText(errno));
        return std::nullopt;
    }
    return aside;
}

int RemoveLeftoversOfEndedProcesses(const std::string& folder, const std::string& marker) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsLeftoverOfDeadWriter(name, marker)) continue;
        const std::string path = PathJoin(folder, name);
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

int RemoveInterruptedWrites(const std::string& folder) {
    return RemoveLeftoversOfEndedProcesses(folder, ".tmp-");
}

void SetWriteFaultHook(WriteFaultHook hook) {
    std::lock_guard lock(faultMutex);
    faultHook = std::move(hook);
}

std::string PathJoin(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    auto aEnd = a.find_last_not_of('/');
    std::string head = aEnd == std::string::npos ? "" : a.substr(0, aEnd + 1);
    auto bStart = b.find_first_not_of('/');
    std::string tail = bStart == std::string::npos ? "" : b.substr(bStart);
    return head + "/" + tail;
}

} // namespace engine
