// Finding the shipped data from the executable's own place: a build tree's bin/ or an installed prefix.
#include "engine/ShippedData.h"

#include "engine/Application.h"

#include <filesystem>
#include <system_error>

namespace engine {

std::string ExecutableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string ShippedFolder(const std::string& name) {
    const std::string exeDir = ExecutableFolder();
    if (exeDir.empty()) return {};
    const std::filesystem::path bin(exeDir);
    for (const std::filesystem::path& candidate :
         {bin / name, bin.parent_path() / "share" / Application::kGameName / name}) {
        std::error_code ec;
        if (std::filesystem::is_directory(candidate, ec)) return candidate.lexically_normal().string();
    }
    return {};
}

} // namespace engine
