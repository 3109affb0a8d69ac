// host/platform_posix.cpp: the host's operating-system services on Linux and other POSIX systems.
// File names are bytes here, usually UTF-8 but not always: every path goes through host/path_bytes.h, so
// a name reaches the system as exactly the bytes it came from.
#include <fcntl.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <string>

#include "host/path_bytes.h"
#include "host/platform.h"

namespace platform {

String ExecutablePath() {
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return String();
    path.resize(static_cast<std::size_t>(n));
    return PathFromSystemBytes(path);
}

std::FILE* OpenFile(const String& path, const String& mode) {
    return std::fopen(PathToSystemBytes(path).c_str(), mode.ToUtf8().c_str());
}

bool SyncFile(std::FILE* file) {
    return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

namespace {

// The rename itself lives in the folder's entries: syncing the folder puts the new name on the disk too,
// so a power cut right after a save cannot bring the old file back. The file is already replaced when
// that sync runs, so its failure is not a failed replacement.
void SyncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool ReplaceFile(const String& from, const String& to) {
    const std::string target = PathToSystemBytes(to);
    if (std::rename(PathToSystemBytes(from).c_str(), target.c_str()) != 0) return false;
    SyncFolderOf(target);
    return true;
}

void ShowErrorBox(const char*, const String&) {}

void RemoveFile(const String& path) {
    std::remove(PathToSystemBytes(path).c_str());
}

// The streams already pass bytes through unchanged, and terminals take UTF-8.
void PrepareConsole() {}

// nanosleep is precise already: it wakes within the timer slack (50 us by default) and the scheduler's
// wake-up latency, which this allows for.
void TakePreciseSleep() {}
void ReleasePreciseSleep() {}
double SleepOverrun() {
    constexpr double kNanosleepOverrun = 0.0005;
    return kNanosleepOverrun;
}

// Freed memory up to these sizes stays with the process: the heap top is only trimmed beyond 256 MiB, and
// each growth takes 16 MiB more than asked. Every thread (the driver's, the sound device's, the decoding
// workers) allocates from the main heap: a heap of a thread's own is never trimmed at its top (malloc_trim
// shortens only the main heap's), so a second heap kept 10 to 15 MiB of the workers' freed memory resident
// for the whole run. Measured with the frame-gap benchmark, one heap leaves the frame gaps as they were.
void TuneHeap() {
#if defined(__GLIBC__)
    constexpr int kTrimThreshold = 256 * 1024 * 1024;
    constexpr int kTopPad = 16 * 1024 * 1024;
    constexpr int kHeaps = 1;
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_TOP_PAD, kTopPad);
    mallopt(M_ARENA_MAX, kHeaps);
#endif
}

void ReleaseFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace platform
