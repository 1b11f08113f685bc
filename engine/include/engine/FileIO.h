// Files the game writes: whole-file reads and atomic replacement (temp file, fsync, rename, fsync dir).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

// Replaces `path` with `content` so that a crash at any moment leaves either the old or the new
// complete file. On failure returns false, leaves the old file as it was and fills *error.
// The one exception is a failed sync of the folder after the rename: the new file is then in place
// but may not survive a crash, and false is returned so the caller knows it is not yet durable.
// The temporary is a hidden "."-file in the same folder and never outlives the call.
bool WriteFileAtomic(const std::string& path, const std::string& content, std::string* error = nullptr);

// The whole file, or nullopt when it cannot be read (with the reason in *error).
std::optional<std::string> ReadFile(const std::string& path, std::string* error = nullptr);

// True for a regular file (or a link to one); false for folders and missing paths.
bool FileExists(const std::string& path);
// True when the file is gone afterwards, including when it never existed.
bool DeleteFile(const std::string& path, std::string* error = nullptr);
// Joins with exactly one '/' between the parts.
std::string PathJoin(const std::string& a, const std::string& b);

// Fault injection for tests (a read-only or full data folder cannot be made without privileges).
// While a hook is set, WriteFileAtomic asks it about each target path; a non-zero errno fails the
// write where the file system would: EROFS, EACCES and EPERM when the temporary is created, any
// other code (ENOSPC, EDQUOT, EIO) when its bytes are written. nullptr removes the hook.
using WriteFaultHook = std::function<int(const std::string& path)>;
void SetWriteFaultHook(WriteFaultHook hook);

} // namespace engine
