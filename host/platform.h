// host/platform.h: the few operating-system services the host needs that the C and C++ libraries do not
// give portably: the executable's own path, opening a file by a 16-bit name, replacing a file safely, and
// precise sleeps.
// One implementation per system (platform_posix.cpp, platform_windows.cpp); nothing else in the project
// includes a system header for these.
#pragma once

#include <cstdio>

#include "runtime/vx_string.h"

namespace platform {

// The full path of the running executable as the system reports it, however long, or the empty string
// when the system cannot tell. On POSIX systems its bytes come back unchanged through the file functions
// below, whether or not they are UTF-8.
String ExecutablePath();
// Opens `path` with the C mode `mode`; names outside ASCII reach the system in its own encoding (UTF-8 on
// Linux, UTF-16 on Windows), so the same name opens the same file on both. Any length.
std::FILE* OpenFile(const String& path, const String& mode);
// Flushes `file`'s buffers and asks the system to put its content on the disk. False on any failure.
bool SyncFile(std::FILE* file);
// Moves `from` over `to` in one step, so `to` is either the old file or the new one, never a mix. On
// failure errno says why.
bool ReplaceFile(const String& from, const String& to);
// Shows `message` in a box titled `title` and waits until the player closes it, where the system has such
// boxes for a program without a console (Windows); elsewhere the message is already on standard output.
void ShowErrorBox(const char* title, const String& message);
// Deletes `path`; no report when it does not exist.
void RemoveFile(const String& path);
// Makes standard output and standard error carry exactly the bytes the runtime writes: UTF-8 text with
// "\n" line ends, shown as text by the console. Called once, first thing at start-up.
void PrepareConsole();
// Asks the system for sleeps as precise as it has while the program runs: Windows otherwise wakes a
// sleeping thread only on its timer's tick, every 15.6 ms. Called once at start-up; ReleasePreciseSleep
// gives the request back when the process ends.
void TakePreciseSleep();
void ReleasePreciseSleep();
// The longest a sleep may last beyond the time asked for, with whatever TakePreciseSleep obtained.
double SleepOverrun();
// Lets the C heap keep freed memory at its top instead of giving it back to the system at once. The GL
// driver allocates and frees around every draw call; with the default settings the heap shrinks and
// regrows all the time, which costs a quarter to a third of a frame. Every thread shares the one heap.
// Called once, first thing at start-up.
void TuneHeap();
// Hands the C heap's free memory back to the system. The heap is never trimmed otherwise (see TuneHeap),
// so decoding workers call this when the blocks they decoded are all used. It walks the whole heap: not
// for the main thread, whose frames it would hold up.
void ReleaseFreeMemory();

}  // namespace platform
