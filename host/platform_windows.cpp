// host/platform_windows.cpp: the host's operating-system services on Windows. File names travel to the
// system as UTF-16, the strings' own code units.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs: timeBeginPeriod and timeEndPeriod.
#include <timeapi.h>
// windows.h names a system call ReplaceFile through a macro, which would rename ours.
#undef ReplaceFile

#include <cstdio>
#include <string>

#include "host/platform.h"

namespace platform {
namespace {

// The system's path limit for GetModuleFileNameW without the long-path prefix.
constexpr DWORD kMaxModulePath = 260;

// The system timer's period asked for while the program runs, in milliseconds. A sleep then ends within
// one period, after the request was rounded up to whole milliseconds: two periods of overrun at most.
constexpr UINT kTimerPeriodMs = 1;
constexpr double kPreciseOverrun = 2 * kTimerPeriodMs / 1000.0;
// Without it, sleepers wake on the default tick of 1/64 s.
constexpr double kDefaultOverrun = 1.0 / 64 + 1 / 1000.0;
bool g_timerPeriodTaken = false;

std::wstring Wide(const String& text) {
    return std::wstring(text.Data(), text.Data() + text.Length());
}

}  // namespace

String ExecutablePath() {
    wchar_t path[kMaxModulePath];
    const DWORD n = GetModuleFileNameW(nullptr, path, kMaxModulePath);
    if (n == 0 || n >= kMaxModulePath) return String();
    return String(path, static_cast<int>(n));
}

std::FILE* OpenFile(const String& path, const String& mode) {
    return _wfopen(Wide(path).c_str(), Wide(mode).c_str());
}

bool SyncFile(std::FILE* file) {
    return std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
}

bool ReplaceFile(const String& from, const String& to) {
    return MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void RemoveFile(const String& path) {
    _wremove(Wide(path).c_str());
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

}  // namespace platform
