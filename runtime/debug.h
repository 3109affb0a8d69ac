// runtime/debug.h: console output, the runtime error (also the program's way to quit), the debugger stop
// and the fatal-signal handler. Everything goes to standard output and standard error.
// Installing sighandler for SIGSEGV, SIGILL and SIGFPE is the host's job at start-up.
#pragma once

#include "runtime/vx_string.h"

// The current debug position, a zero-terminated text; null unless a debugger-instrumented build sets it.
extern const char* dbg_info;

// Writes `text` in UTF-8 and a line end to standard output, and flushes. A code unit 0 ends the text there.
int vxPrint(const String& text);
// An empty message ends the process with status 0 and no output. Any other message is a runtime error:
// narrowed to its low 8 bits and reported through dbg_error.
[[noreturn]] void vxError(const String& message);
// Reports "Korvex Runtime Error : " + message and the stack trace on standard output, then stops in
// dbg_stop; repeats for as long as a debugger front end lets the program run on.
[[noreturn]] void dbg_error(const char* message);
// dbg_info followed by a line end, or the empty string when there is no position.
String dbg_stacktrace();
// Writes the text's code units narrowed to their low 8 bits, then a line end, to standard error.
int dbg_print(const String& text);
// Waits for a debugger front end's commands on standard input. Ends the process with status -1 when
// there is no input, 0 on "q"; returns on "r", "s", "e" or "l".
void dbg_stop();
// The handler for SIGSEGV, SIGILL and SIGFPE: turns the signal into a runtime error.
void sighandler(int signal);
