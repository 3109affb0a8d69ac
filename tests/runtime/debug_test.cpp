// tests/runtime/debug_test.cpp: vxPrint's bytes, dbg_print's buffer, and the paths that end the process:
// vxError, runtime errors, the debugger stop's commands and the signal handler. Those run as death tests,
// each in a child process whose standard input and output are files this test prepares and reads back.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/runtime.h"
#include "tests/exit_status.h"
#include "tests/temp_folder.h"
#include "tests/test_env.h"

namespace {

// The length goes in as a count of UTF-16 units rather than being found by a zero unit, so {u'A',
// 0, u'B'} reaches the String as three units.
String U(const std::u16string& units) {
    return String(units.data(), static_cast<int>(units.size()));
}

// A file that cannot be opened reads back as the empty string, because the failed stream copies no
// bytes.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

// Truncates, so each case's input fully replaces the last one, even a shorter one.
void WriteFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

// Scratch names carry the test process's id, so two runs of the suite at once never share them. A
// death-test child is a new process that runs SetUp again: it takes its parent's prefix from the
// environment, where the parent left it.
constexpr char kScratchVariable[] = "ZW_DEBUG_TEST_SCRATCH";

// The first call in the parent creates the prefix and exports it. A re-executed death-test child
// then finds it in the environment and builds the same paths, so parent and child agree on which
// files hold stdin and stdout.
std::string TempPath(const char* name) {
    const char* inherited = std::getenv(kScratchVariable);
    const std::string prefix = inherited ? inherited : zwtest::ScratchPath("zw_debug_test", "");
    if (!inherited) zwtest::SetEnv(kScratchVariable, prefix.c_str());
    return prefix + name;
}

// [SECTION] Output
struct PrintCase {
    const char* name;
    std::u16string text;
    std::string bytes;
};
// Each UTF-16 unit is encoded on its own: U+1F600's two surrogate halves become two three-byte
// sequences. A zero unit stops the output before the line end is added.
const PrintCase kPrints[] = {
    {"ASCII", u"Settings Loaded", "Settings Loaded\n"},
    {"U+00E9", u"\u00e9", "\xC3\xA9\n"},
    {"U+20AC", u"\u20ac", "\xE2\x82\xAC\n"},
    {"surrogate pair as two sequences", u"\U0001F600", "\xED\xA0\xBD\xED\xB8\x80\n"},
    {"empty", u"", "\n"},
    {"a code unit 0 ends the text", std::u16string{u'A', 0, u'B'}, "A\n"},
};

TEST(VxPrint, WritesEachCodeUnitInUtf8AndALineEnd) {
    for (const PrintCase& c : kPrints) {
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(vxPrint(U(c.text)), 0);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.bytes) << c.name;
    }
}

// The 1000-byte text before the shorter ones checks that nothing from a longer earlier call is
// left over. U+00E9 comes out as the single byte 0xE9, not as UTF-8.
TEST(DbgPrint, WritesNarrowedTextWhateverLengthCameBefore) {
    const std::string longText(1000, 'x');
    const String texts[] = {String("short"), String(longText.c_str()), U(u"\u00e9!"), String("")};
    const std::string want[] = {"short\n", longText + "\n", "\xE9!\n", "\n"};
    for (int i = 0; i < 4; ++i) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(dbg_print(texts[i]), 0);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), want[i]) << i;
    }
}

// Both a null and an empty dbg_info give nothing. The last line restores null so later tests start
// from that state.
TEST(DbgStacktrace, IsTheDebugPositionAndALineEndOrNothing) {
    EXPECT_EQ(dbg_stacktrace().Length(), 0);
    dbg_info = "";
    EXPECT_EQ(dbg_stacktrace().Length(), 0);
    dbg_info = "game.cpp<12>";
    EXPECT_EQ(dbg_stacktrace().ToUtf8(), "game.cpp<12>\n");
    dbg_info = nullptr;
}

// [SECTION] Ending the process
// Runs `body` in a death-test child with standard input from `input` and standard output into a file,
// and returns what the child wrote there.
class ProcessEndTest : public ::testing::Test {
  protected:
    // The threadsafe style re-executes the test binary for each child, so this SetUp also runs in
    // the child. Removing the output first keeps a previous test's file from passing for this
    // child's output.
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        inPath_ = TempPath("stdin");
        outPath_ = TempPath("stdout");
        std::remove(outPath_.c_str());
    }
    // Runs in the parent only: a death-test child ends inside its test.
    void TearDown() override {
        std::remove(inPath_.c_str());
        std::remove(outPath_.c_str());
    }
    // Aborting kills the child by a signal, which no ExitedWithCode check accepts, so a failed
    // redirect fails the test.
    void RedirectChild() const {
        if (!std::freopen(inPath_.c_str(), "rb", stdin)) std::abort();
        if (!std::freopen(outPath_.c_str(), "wb", stdout)) std::abort();
    }
    std::string ChildStdout() const { return ReadFile(outPath_); }

    std::string inPath_;
    std::string outPath_;
};

// The message line and then an empty line, which is the report printed when the debug position is
// empty.
constexpr char kReport[] = "Korvex Runtime Error : boom\n\n";

TEST_F(ProcessEndTest, EmptyErrorExitsWithZeroAndPrintsNothing) {
    WriteFile(inPath_, "");
    EXPECT_EXIT(
        {
            RedirectChild();
            vxError(String());
        },
        ::testing::ExitedWithCode(0), "^$");
    EXPECT_EQ(ChildStdout(), "");
}

// On stderr the stop marker wraps the empty debug position in tildes. With no input to read, the
// child exits with -1 after a single report.
TEST_F(ProcessEndTest, RuntimeErrorWithNoInputReportsOnceAndExitsWithMinusOne) {
    WriteFile(inPath_, "");
    EXPECT_EXIT(
        {
            RedirectChild();
            vxError(String("boom"));
        },
        ::testing::ExitedWithCode(zwtest::kExitMinusOne), "^\\{\\{~~~~\\}\\}\n\n$");
    EXPECT_EQ(ChildStdout(), kReport);
}

// The position set before the error appears between the tildes on stderr and again as its own line
// after the message on stdout.
TEST_F(ProcessEndTest, RuntimeErrorReportsTheDebugPositionInBothPlaces) {
    WriteFile(inPath_, "");
    EXPECT_EXIT(
        {
            RedirectChild();
            dbg_info = "main.cpp<7>";
            dbg_error("boom");
        },
        ::testing::ExitedWithCode(zwtest::kExitMinusOne), "\\{\\{~~main.cpp<7>~~\\}\\}");
    EXPECT_EQ(ChildStdout(), "Korvex Runtime Error : boom\nmain.cpp<7>\n\n");
}

// The debugger front end's commands on standard input.
struct StopCase {
    const char* name;
    const char* input;
    int status;
    const char* stdoutWant;
    const char* stderrPattern;
};
// With "r" the error is reported a second time, and then the empty input ends the process with -1.
// A "q" without its line end also gives -1, the same as no input at all.
const StopCase kStops[] = {
    {"q quits with 0", "q\n", 0, kReport, ""},
    {"? is ignored", "?\n?\nq\n", 0, kReport, ""},
    {"r runs on, so the error is reported again", "r\n", zwtest::kExitMinusOne,
     "Korvex Runtime Error : boom\n\nKorvex Runtime Error : boom\n\n", ""},
    {"s, e and l return like r", "s\ne\nl\nq\n", 0,
     "Korvex Runtime Error : boom\n\nKorvex Runtime Error : boom\n\nKorvex Runtime Error : boom\n\n"
     "Korvex Runtime Error : boom\n\n",
     ""},
    {"an unknown command", "xyz\n", zwtest::kExitMinusOne, "Korvex Runtime Error : boom\n\n????? xyz ?????",
     ""},
    {"an empty line is an unknown command", "\n", zwtest::kExitMinusOne,
     "Korvex Runtime Error : boom\n\n?????  ?????", ""},
    {"a line without its end", "q", zwtest::kExitMinusOne, kReport, ""},
    {"@ with a bogus address prints an empty line", "@0x10\nq\n", 0, kReport, "~~\\}\\}\n\n\n$"},
    {"@ with a wild address prints an empty line", "@0xdeadbeefdeadbeef\nq\n", 0, kReport, "~~\\}\\}\n\n\n$"},
    {"@ with no address prints an empty line", "@\nq\n", 0, kReport, "~~\\}\\}\n\n\n$"},
};

TEST_F(ProcessEndTest, DebuggerStopFollowsTheFrontEndsCommands) {
    for (const StopCase& c : kStops) {
        WriteFile(inPath_, c.input);
        EXPECT_EXIT(
            {
                RedirectChild();
                dbg_error("boom");
            },
            ::testing::ExitedWithCode(c.status), c.stderrPattern)
            << c.name;
        EXPECT_EQ(ChildStdout(), c.stdoutWant) << c.name;
    }
}

// Under the threadsafe style the child runs this body again from the top. It therefore allocates
// its own Object and rewrites the command file with that object's address before the stop reads
// it.
TEST_F(ProcessEndTest, AtCommandDescribesALiveObject) {
    Object* live = new Object();
    char command[64];
    std::snprintf(command, sizeof command, "@%p\nq\n", static_cast<void*>(live));
    WriteFile(inPath_, command);
    EXPECT_EXIT(
        {
            RedirectChild();
            dbg_error("boom");
        },
        ::testing::ExitedWithCode(0), "~~\\}\\}\n\n\\+Object\n\n$");
}

struct SignalCase {
    int signal;
    const char* message;
};
const SignalCase kSignals[] = {
    {SIGSEGV, "Memory access violation"},
    {SIGILL, "Illegal instruction"},
    {SIGFPE, "Floating point exception"},
};

// The handler is installed inside the child, so the parent keeps its own handlers. The empty
// stderr pattern accepts any stderr, so only the exit status and the stdout report are checked.
TEST_F(ProcessEndTest, FatalSignalsBecomeRuntimeErrors) {
    WriteFile(inPath_, "");
    for (const SignalCase& c : kSignals) {
        EXPECT_EXIT(
            {
                RedirectChild();
                std::signal(c.signal, sighandler);
                std::raise(c.signal);
            },
            ::testing::ExitedWithCode(zwtest::kExitMinusOne), "")
            << c.message;
        EXPECT_EQ(ChildStdout(), std::string("Korvex Runtime Error : ") + c.message + "\n\n");
    }
}

}  // namespace
