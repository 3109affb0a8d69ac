// host/platform_windows.cpp: the host's operating-system services on Windows. File names travel to the
// system as UTF-16, the strings' own code units, in the long-path form when they are 260 units or longer.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs: timeBeginPeriod and timeEndPeriod.
#include <timeapi.h>
// windows.h names a system call ReplaceFile through a macro, which would rename ours.
#undef ReplaceFile

#include <cerrno>
#include <cstdio>
#include <string>

#include "host/platform.h"

namespace platform {
namespace {

// Paths this long or longer reach the file functions only in the long-path form "\\?\C:\...", unless
// the machine has long paths switched on.
constexpr std::size_t kMaxPath = MAX_PATH;
// The longest path the system has, in UTF-16 units.
constexpr std::size_t kLongestPath = 32768;
const std::wstring kLongPathPrefix = L"\\\\?\\";
const std::wstring kLongUncPrefix = L"\\\\?\\UNC\\";
const std::wstring kUncPrefix = L"\\\\";

// The system timer's period asked for while the program runs, in milliseconds. A sleep then ends within
// one period, after the request was rounded up to whole milliseconds: two periods of overrun at most.
constexpr UINT kTimerPeriodMs = 1;
constexpr double kPreciseOverrun = 2 * kTimerPeriodMs / 1000.0;
// Without it, sleepers wake on the default tick of 1/64 s, after the same rounding.
constexpr double kDefaultOverrun = 1.0 / 64 + 1 / 1000.0;
bool g_timerPeriodTaken = false;

std::wstring Wide(const String& text) {
    return std::wstring(text.Data(), text.Data() + text.Length());
}

bool StartsWith(const std::wstring& text, const std::wstring& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The path in the form the file functions take at any length: short paths as they are; long ones made
// absolute with backslashes (GetFullPathNameW has no length limit) and given the long-path prefix.
std::wstring SystemPath(const String& path) {
    const std::wstring wide = Wide(path);
    if (wide.size() < kMaxPath || StartsWith(wide, kLongPathPrefix)) return wide;
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) return wide;
    std::wstring full(size, L'\0');
    const DWORD n = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (n == 0 || n >= size) return wide;
    full.resize(n);
    if (StartsWith(full, kUncPrefix)) return kLongUncPrefix + full.substr(kUncPrefix.size());
    return kLongPathPrefix + full;
}

// A program started through a long-path name is told its path in that form; the folder is kept in the
// plain form, which SystemPath turns back into the long one wherever a path needs it.
std::wstring WithoutLongPathPrefix(const std::wstring& path) {
    if (StartsWith(path, kLongUncPrefix)) return kUncPrefix + path.substr(kLongUncPrefix.size());
    if (StartsWith(path, kLongPathPrefix)) return path.substr(kLongPathPrefix.size());
    return path;
}

}  // namespace

String ExecutablePath() {
    // A path that does not fit fills the whole buffer, cut short: try again with a larger one.
    std::wstring path(kMaxPath, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return String();
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        if (path.size() >= kLongestPath) return String();
        path.resize(path.size() * 2);
    }
    const std::wstring plain = WithoutLongPathPrefix(path);
    return String(plain.data(), static_cast<int>(plain.size()));
}

std::FILE* OpenFile(const String& path, const String& mode) {
    return _wfopen(SystemPath(path).c_str(), Wide(mode).c_str());
}

bool SyncFile(std::FILE* file) {
    return std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
}

// MoveFileExW reports through GetLastError; callers read errno, as for the C library's file calls.
bool ReplaceFile(const String& from, const String& to) {
    if (MoveFileExW(SystemPath(from).c_str(), SystemPath(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
        return true;
    }
    const DWORD error = GetLastError();
    errno = error == ERROR_ACCESS_DENIED ? EACCES : error == ERROR_DISK_FULL ? ENOSPC : EIO;
    return false;
}

void ShowErrorBox(const char* title, const String& message) {
    const std::string narrowTitle(title);
    const std::wstring wideTitle(narrowTitle.begin(), narrowTitle.end());
    MessageBoxW(nullptr, Wide(message).c_str(), wideTitle.c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

void RemoveFile(const String& path) {
    _wremove(SystemPath(path).c_str());
}

// Binary mode keeps "\n" from becoming "\r\n", so pipes and files get the same bytes as on other systems;
// the console is told the bytes are UTF-8. Standard input stays in text mode, so the debugger stop reads
// its command lines without the "\r".
void PrepareConsole() {
    SetConsoleOutputCP(CP_UTF8);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

void TakePreciseSleep() {
    g_timerPeriodTaken = timeBeginPeriod(kTimerPeriodMs) == TIMERR_NOERROR;
}

void ReleasePreciseSleep() {
    if (g_timerPeriodTaken) timeEndPeriod(kTimerPeriodMs);
    g_timerPeriodTaken = false;
}

double SleepOverrun() {
    return g_timerPeriodTaken ? kPreciseOverrun : kDefaultOverrun;
}

// The system heap needs no tuning here.
void TuneHeap() {}

// The Windows heap gives freed blocks back as it goes.
void ReleaseFreeMemory() {}

}  // namespace platform
