// Files the game writes: whole-file reads and atomic replacement (temp file, fsync, rename, fsync dir).
#pragma once

#include <optional>
#include <string>

namespace engine {

// Replaces `path` with `content` so that a crash at any moment leaves either the old or the new
// complete file. On failure returns false, leaves the old file as it was and fills *error.
bool WriteFileAtomic(const std::string& path, const std::string& content, std::string* error = nullptr);

// The whole file, or nullopt when it cannot be read (with the reason in *error).
std::optional<std::string> ReadFile(const std::string& path, std::string* error = nullptr);

bool FileExists(const std::string& path);
bool DeleteFile(const std::string& path, std::string* error = nullptr);
// Joins with exactly one '/' between the parts.
std::string PathJoin(const std::string& a, const std::string& b);

} // namespace engine
