// The application: where the data folder is, opening web addresses without a shell, the quit request.
#include "engine/Application.h"

#include "engine/FileIO.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

struct AppState {
    std::string dataPathOverride;
    std::string resolvedDataPath;
    bool resolved = false;
    bool openUrlEnabled = false;
    std::vector<std::string> openedUrls;
    std::atomic<bool> quitRequested{false};
};

AppState& AppGlobals() {
    static AppState state;
    return state;
}

[[maybe_unused]] const bool kApplicationRegistered = RegisterProcessStateReset([] {
    AppState& s = AppGlobals();
    s.dataPathOverride.clear();
    s.resolvedDataPath.clear();
    s.resolved = false;
    s.openUrlEnabled = false;
    s.openedUrls.clear();
    s.quitRequested = false;
});

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    // No $HOME (a service or a stripped environment): ask the user database.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return ".";
}

std::string ResolveDataPath(const AppState& s) {
    if (!s.dataPathOverride.empty()) return s.dataPathOverride;
    // Relative values of XDG_DATA_HOME are invalid by the base-directory rules and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return PathJoin(xdg, Application::kGameName);
    return PathJoin(PathJoin(HomeFolder(), ".local/share"), Application::kGameName);
}

bool MakeFolders(const std::string& path, std::string* error) {
    // Walk every prefix ending at a '/', then the whole path.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        std::string prefix = path.substr(0, pos);
        if (prefix.empty() || prefix.back() == '/') continue;
        if (::mkdir(prefix.c_str(), 0700) == 0) continue;
        int err = errno;
        struct stat st {};
        if (err == EEXIST && ::stat(prefix.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        if (error)
            *error = err == EEXIST
                         ? "cannot create data folder '" + path + "': '" + prefix + "' is not a folder"
                         : "cannot create data folder '" + path + "': mkdir '" + prefix +
                               "' failed: " + ErrnoText(err);
        return false;
    }
    return true;
}

bool IsWebAddress(const std::string& url) {
    auto startsWithNoCase = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false; // the scheme alone names no page
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    if (!startsWithNoCase("http://") && !startsWithNoCase("https://")) return false;
    // Spaces and control characters never belong in an address; refusing them keeps the browser's
    // own command-line parsing out of play.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

// An address quoted for a log line: control characters would otherwise forge extra lines.
std::string Printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text)
        out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    return out;
}

// fork, fork again and exec in the grandchild: the middle child exits at once and is reaped here,
// so the browser launcher is adopted by init and never lingers as our zombie. Everything the
// children touch is prepared before the fork; after it they call only fork, setsid, execvp, _exit.
void LaunchBrowser(const std::string& url) {
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};

    pid_t child = ::fork();
    if (child < 0) {
        Log::Error("OpenURL: cannot start xdg-open: fork failed: " + ErrnoText(errno));
        return;
    }
    if (child == 0) {
        pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::setsid(); // a Ctrl-C in the game's terminal should not close the browser
            ::execvp(argv[0], argv);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    pid_t rc;
    do {
        rc = ::waitpid(child, &status, 0);
    } while (rc < 0 && errno == EINTR);
    // ECHILD means SIGCHLD is ignored and the kernel reaped it already.
    if (rc == child && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        Log::Error("OpenURL: cannot start xdg-open: fork failed in the launcher");
}

} // namespace

const std::string& Application::persistentDataPath() {
    AppState& s = AppGlobals();
    if (!s.resolved) {
        s.resolvedDataPath = ResolveDataPath(s);
        s.resolved = true;
    }
    return s.resolvedDataPath;
}

void Application::SetPersistentDataPath(const std::string& path) {
    AppState& s = AppGlobals();
    s.dataPathOverride = path;
    s.resolved = false;
}

namespace {
const std::string kProbeMarker = ".write-probe-";
} // namespace

int Application::RemoveLeftovers() {
    const std::string& path = persistentDataPath();
    return RemoveInterruptedWrites(path) + RemoveLeftoversOfEndedProcesses(path, kProbeMarker);
}

bool Application::PrepareDataFolder(std::string* error) {
    const std::string& path = persistentDataPath();
    if (!MakeFolders(path, error)) return false;
    // Permission bits do not tell the whole story (read-only mounts, ACLs, root): try it.
    std::string probe = PathJoin(path, kProbeMarker + std::to_string(::getpid()));
    // O_EXCL: a link planted under the probe's name is never followed (nor a file truncated); a
    // leftover of this same pid is removed first.
    ::unlink(probe.c_str());
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) *error = "data folder '" + path + "' is not writable: " + ErrnoText(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

void Application::OpenURL(const std::string& url) {
    AppState& s = AppGlobals();
    s.openedUrls.push_back(url);
    if (!IsWebAddress(url)) {
        Log::Warning("OpenURL refused '" + Printable(url) +
                     "': only http:// and https:// addresses are opened");
        return;
    }
    if (s.openUrlEnabled) LaunchBrowser(url);
}

void Application::SetOpenUrlEnabled(bool launchBrowser) {
    AppGlobals().openUrlEnabled = launchBrowser;
}

const std::vector<std::string>& Application::OpenedUrls() {
    return AppGlobals().openedUrls;
}

void Application::Quit() {
    AppGlobals().quitRequested = true;
}

bool Application::QuitRequested() {
    return AppGlobals().quitRequested;
}

} // namespace engine
