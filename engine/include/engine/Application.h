// The application: data folder, opening web addresses, quitting.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Application {
public:
    // The folder the game writes to: --data-dir, else $XDG_DATA_HOME/driveschool, else
    // ~/.local/share/driveschool. Created on first use: PrepareDataFolder (also called by
    // PlayerPrefs::Save) makes it; reading the path has no side effects.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(const std::string& path);
    // Makes sure the folder exists and is writable; false with a reason otherwise.
    static bool PrepareDataFolder(std::string* error);
    // Removes what runs that were killed left in the folder: temporaries of unfinished writes and
    // write probes. Returns how many files went; nothing else in the folder is touched.
    static int RemoveLeftovers();

    // Opens a web address in the desktop's browser through xdg-open (fork/exec, never a shell).
    // Headless runs and tests record the address instead (see OpenedUrls). Every address is
    // recorded; only http:// and https:// ones are opened, anything else is refused with a warning.
    // Launching is off until SetOpenUrlEnabled(true) (the desktop app does that).
    static void OpenURL(const std::string& url);
    static void SetOpenUrlEnabled(bool launchBrowser);
    static const std::vector<std::string>& OpenedUrls();

    static void Quit();
    static bool QuitRequested();

    static constexpr const char* kGameName = "driveschool";
};

} // namespace engine
