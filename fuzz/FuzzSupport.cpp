// Shared helpers of the fuzz targets.
#include "FuzzSupport.h"

#include "engine/Log.h"

#include <cstdlib>
#include <filesystem>
#include <stdlib.h>
#include <unistd.h>

namespace fuzzsupport {

namespace {
std::string& Folder() {
    static std::string folder;
    return folder;
}
void RemoveFolder() {
    std::error_code ec;
    if (!Folder().empty()) std::filesystem::remove_all(Folder(), ec);
}
} // namespace

std::string MakeDataFolder() {
    // scripts/fuzz names a folder of its own, which it removes even after a crash.
    const char* given = std::getenv("DRIVESCHOOL_FUZZ_TMP");
    std::string base = given && *given ? given : access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string tmpl = base + "/driveschool-fuzz-XXXXXX";
    if (!mkdtemp(tmpl.data())) Fail("cannot make a data folder");
    if (Folder().empty()) std::atexit(RemoveFolder);
    Folder() = tmpl;
    return tmpl;
}

void QuietLog() {
    engine::Log::SetConsole(nullptr);
}

} // namespace fuzzsupport
