// Shared helpers of the fuzz targets: a private data folder, a quiet log, and a failing check.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzsupport {

// Stops the run with a report the fuzzer records as a crash (and keeps the input).
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void Check(bool ok, const char* what) {
    if (!ok) Fail(what);
}

// A fresh folder for the files a target writes, under $DRIVESCHOOL_FUZZ_TMP when set, else in memory
// (/dev/shm) when there is one, since the game syncs every write and a disk would slow each run.
std::string MakeDataFolder();

// Turns the console log off; the loaders log a line for every broken input.
void QuietLog();

} // namespace fuzzsupport
