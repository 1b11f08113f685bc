// Files the game writes: whole-file reads and atomic replacement (temp file, fsync, rename, fsync dir).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Replaces `path` with `content` so that a crash at any moment leaves either the old or the new
// complete file. On failure returns false, leaves the old file as it was and fills *error.
// The one exception is a failed sync of the folder after the rename: the new file is then in place
// but may not survive a crash, and false is returned so the caller knows it is not yet durable.
// The temporary is a hidden "."-file in the same folder and never outlives the call.
// *replaced tells whether the new file is in place, which it is in that one exception.
bool WriteFileAtomic(const std::string& path, const std::string& content, std::string* error = nullptr,
                     bool* replaced = nullptr);

// Files the game reads are small; anything larger is refused rather than read into memory.
inline constexpr size_t kMaxReadBytes = 16u << 20;
// The whole file, or nullopt when it cannot be read (with the reason in *error). Only regular files
// (or links to them) of at most maxBytes are read: a FIFO, a device or a folder is refused at once.
std::optional<std::string> ReadFile(const std::string& path, std::string* error = nullptr,
                                    size_t maxBytes = kMaxReadBytes);

// True for a regular file (or a link to one); false for folders and missing paths.
bool FileExists(const std::string& path);
// True when the file is gone afterwards, including when it never existed.
bool DeleteFile(const std::string& path, std::string* error = nullptr);
// Renames `path` to `path` + `suffix` (or + suffix + ".1", ".2", ... when that is taken) so that
// nothing written later replaces it. The new name, or nullopt with the reason in *error.
std::optional<std::string> KeepAside(const std::string& path, const std::string& suffix,
                                     std::string* error = nullptr);
// Removes what interrupted WriteFileAtomic calls of other, finished processes left in `folder`
// (their hidden temporaries) and returns how many; every other entry is left alone.
int RemoveInterruptedWrites(const std::string& folder);
// The same for any hidden file named "<.name><marker><pid>" or "<.name><marker><pid>-<n>" whose
// process <pid> has ended.
int RemoveLeftoversOfEndedProcesses(const std::string& folder, const std::string& marker);
// Joins with exactly one '/' between the parts.
std::string PathJoin(const std::string& a, const std::string& b);

// Fault injection for tests (a read-only or full data folder cannot be made without privileges).
// While a hook is set, WriteFileAtomic asks it about each target path; a non-zero errno fails the
// write where the file system would: EROFS, EACCES and EPERM when the temporary is created, any
// other code (ENOSPC, EDQUOT, EIO) when its bytes are written. nullptr removes the hook.
using WriteFaultHook = std::function<int(const std::string& path)>;
void SetWriteFaultHook(WriteFaultHook hook);

} // namespace engine
