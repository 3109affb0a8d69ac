// runtime/debug.cpp: vxPrint, vxError, dbg_error, dbg_stacktrace, dbg_print, dbg_stop and sighandler.
// The output buffers are function-local statics shared without a lock: the program has one thread.
// The debugger's "@" command only ever calls into objects the collector knows to be alive.
#include "runtime/debug.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/gc.h"
#include "runtime/object.h"

const char* dbg_info = nullptr;

namespace {

// Lines the debugger front end sends are at most this long, line end included.
constexpr int kStopLineBytes = 256;
// dbg_print's buffer has this much room beyond the text it was last grown for.
constexpr int kPrintSlack = 100;

struct SignalMessage {
    int signal;
    const char* message;
};
constexpr SignalMessage kSignalMessages[] = {
    {SIGSEGV, "Memory access violation"},
    {SIGILL, "Illegal instruction"},
    {SIGFPE, "Floating point exception"},
};
static_assert(sizeof(kSignalMessages) / sizeof(kSignalMessages[0]) == 3, "one message per handled signal");

const char* debug_position() { return dbg_info ? dbg_info : ""; }

// "@address": the description of the live object at that address, or an empty line for anything else.
void describe_object_at(const char* addressText) {
    void* address = nullptr;
    if (std::sscanf(addressText, "%p", &address) != 1) address = nullptr;
    gc_object* found = address ? gc_find_object(address) : nullptr;
    Object* object = dynamic_cast<Object*>(found);
    dbg_print(object ? object->debug() : String());
}

}  // namespace

int vxPrint(const String& text) {
    static std::string buffer;
    buffer = text.ToUtf8();
    std::fputs(buffer.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    return 0;
}

void vxError(const String& message) {
    if (message.Length() == 0) std::exit(0);
    dbg_error(String::CString<char>(message));
}

void dbg_error(const char* message) {
    for (;;) {
        vxPrint(String("Korvex Runtime Error : ") + String(message));
        vxPrint(dbg_stacktrace());
        dbg_stop();
    }
}

String dbg_stacktrace() {
    if (!dbg_info || !*dbg_info) return String();
    return String(dbg_info) + String("\n");
}

int dbg_print(const String& text) {
    static char* buffer = nullptr;
    static int capacity = 0;
    const int n = text.Length();
    if (n + kPrintSlack - 1 >= capacity) {
        std::free(buffer);
        capacity = n + kPrintSlack;
        buffer = static_cast<char*>(std::malloc(static_cast<std::size_t>(capacity)));
        if (!buffer) std::abort();
    }
    for (int i = 0; i < n; ++i) buffer[i] = static_cast<char>(text[i] & 0xff);
    buffer[n] = '\n';
    std::fwrite(buffer, 1, static_cast<std::size_t>(n) + 1, stderr);
    std::fflush(stderr);
    return 0;
}

void dbg_stop() {
    std::fprintf(stderr, "{{~~%s~~}}\n", debug_position());
    dbg_print(String());
    char line[kStopLineBytes];
    for (;;) {
        if (!std::fgets(line, sizeof line, stdin)) std::exit(-1);
        char* end = std::strchr(line, '\n');
        if (!end) std::exit(-1);
        *end = 0;
        switch (line[0]) {
            case '?':
                break;
            case '@':
                describe_object_at(line + 1);
                break;
            case 'q':
                std::exit(0);
            case 'r':
            case 's':
            case 'e':
            case 'l':
                return;
            default:
                std::printf("????? %s ?????", line);
                std::fflush(stdout);
                std::exit(-1);
        }
    }
}

void sighandler(int signal) {
    for (const SignalMessage& entry : kSignalMessages) {
        if (entry.signal == signal) dbg_error(entry.message);
    }
}
