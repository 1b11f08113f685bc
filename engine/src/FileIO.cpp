// Whole-file reads and crash-safe replacement of the files the game writes.
#include "engine/FileIO.h"

#include <atomic>
#include <cerrno>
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

std::string ErrnoText(int err) {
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

} // namespace

bool WriteFileAtomic(const std::string& path, const std::string& content, std::string* error) {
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
                            "': " + ErrnoText(err));
        return false;
    }

    auto fail = [&](const std::string& step, int code) {
        if (fd >= 0) ::close(fd);
        ::unlink(tmpPath.c_str());
        SetError(error, "cannot write '" + path + "': " + step + ": " + ErrnoText(code));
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

    // The rename lives in the folder's entry list; without this sync a crash could bring back the
    // old file even though we reported success.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        SetError(error, "wrote '" + path + "' but cannot open its folder to sync it: " + ErrnoText(errno));
        return false;
    }
    int syncRc = FsyncRetry(dirFd);
    int syncErr = errno;
    ::close(dirFd);
    // Some file systems cannot sync a folder at all (EINVAL); the rename is as durable as they allow.
    if (syncRc != 0 && syncErr != EINVAL) {
        SetError(error, "wrote '" + path + "' but fsync of its folder failed: " + ErrnoText(syncErr));
        return false;
    }
    return true;
}

std::optional<std::string> ReadFile(const std::string& path, std::string* error) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        SetError(error, "cannot open '" + path + "': " + ErrnoText(errno));
        return std::nullopt;
    }
    std::string content;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        content.reserve(static_cast<size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            SetError(error, "cannot read '" + path + "': " + ErrnoText(err));
            return std::nullopt;
        }
        if (n == 0) break;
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
    SetError(error, "cannot delete '" + path + "': " + ErrnoText(errno));
    return false;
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
