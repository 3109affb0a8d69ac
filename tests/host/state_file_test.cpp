// tests/host/state_file_test.cpp: the saved state must come back as it was written, in the byte format
// other tools and older files use, and a save that fails must leave the previous state whole.
#include <gtest/gtest.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#endif

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "host/vx_game.h"

namespace fs = std::filesystem;

namespace {

// Runs each test in a fresh working directory, where the state file lives.
class StateFile : public ::testing::Test {
  protected:
    void SetUp() override {
        old = fs::current_path();
        dir = fs::temp_directory_path() / ("zw_state_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
    }
    void TearDown() override {
        fs::current_path(old);
        fs::remove_all(dir);
    }
    static std::string FileBytes(const char* name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteBytes(const char* name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }

    VxGlfwGame host;
    fs::path old, dir;
};

struct RoundTrip {
    String text;
    std::string bytes;
};

TEST_F(StateFile, SavesUtf8PerCodeUnitAndLoadsItBack) {
    const String::Char surrogates[] = {0xD83D, 0xDE00};
    const RoundTrip cases[] = {
        {String(""), ""},
        {String("1|0|5"), "1|0|5"},
        {String(L"caf\u00e9", 4), "caf\xC3\xA9"},
        {String(L"\u20ac", 1), "\xE2\x82\xAC"},
        {String(surrogates, 2), "\xED\xA0\xBD\xED\xB8\x80"},  // each half as its own three bytes
    };
    for (const RoundTrip& c : cases) {
        ASSERT_EQ(host.SaveState(c.text), 0);
        EXPECT_EQ(FileBytes(".korvexstate"), c.bytes);
        EXPECT_TRUE(host.LoadState() == c.text) << c.bytes;
    }
}

TEST_F(StateFile, LoadsWhatOtherToolsWrite) {
    const RoundTrip cases[] = {
        {String(L"h\u00e9", 2), std::string("\xFF\xFE"
                                            "h\0\xE9\0",
                                            6)},  // UTF-16 with byte-order mark
        {String(L"h\u00e9", 2),
         "\xEF\xBB\xBF"
         "h\xC3\xA9"},                     // UTF-8 with byte-order mark
        {String(L"h\u00e9", 2), "h\xE9"},  // Latin-1
    };
    for (const RoundTrip& c : cases) {
        WriteBytes(".korvexstate", c.bytes);
        EXPECT_TRUE(host.LoadState() == c.text);
    }
}

TEST_F(StateFile, NoFileGivesTheEmptyState) {
    EXPECT_EQ(host.LoadState().Length(), 0);
}

TEST_F(StateFile, SaveThatCannotCreateItsFileKeepsThePreviousState) {
    ASSERT_EQ(host.SaveState("old scores"), 0);
    fs::create_directory(".korvexstate.tmp");  // nothing can be created under this name
    EXPECT_EQ(host.SaveState("new scores"), -1);
    EXPECT_EQ(FileBytes(".korvexstate"), "old scores");
    // The file it could not create and the system's reason (which differs between systems).
    const std::string error = host.SaveStateError().ToUtf8();
    EXPECT_EQ(error.rfind("./.korvexstate.tmp: ", 0), 0u) << error;
    EXPECT_GT(error.size(), std::string("./.korvexstate.tmp: ").size()) << error;

    fs::remove(".korvexstate.tmp");
    ASSERT_EQ(host.SaveState("new scores"), 0);
    EXPECT_EQ(host.SaveStateError().Length(), 0) << "a save that works forgets the last failure";
}

// The file size limit and killing a child process are POSIX tools; Windows has neither in this form.
#ifndef _WIN32
TEST_F(StateFile, SaveCutShortByTheFileSizeLimitKeepsThePreviousState) {
    ASSERT_EQ(host.SaveState("old scores"), 0);
    // The system refuses to let any file grow past 4 bytes, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    tiny.rlim_cur = 4;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const int result = host.SaveState(String(std::string(4096, 'x').c_str()));
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(result, -2);
    EXPECT_EQ(host.SaveStateError().ToUtf8(), "./.korvexstate.tmp: " + std::string(std::strerror(EFBIG)));
    EXPECT_EQ(FileBytes(".korvexstate"), "old scores");
    EXPECT_FALSE(fs::exists(".korvexstate.tmp"));
}

TEST_F(StateFile, ProcessKilledWhileSavingLeavesOneWholeState) {
    // A child saves two different states over and over; killing it at any moment must leave one of them
    // whole in the file, never a truncated or mixed one.
    const std::string first(3000, 'a');
    const std::string second(9000, 'b');
    ASSERT_EQ(host.SaveState(first.c_str()), 0);
    for (int round = 0; round < 20; ++round) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            for (int i = 0;; ++i) host.SaveState((i % 2 ? first : second).c_str());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2 + round % 5));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const std::string bytes = FileBytes(".korvexstate");
        EXPECT_TRUE(bytes == first || bytes == second)
            << "round " << round << ": " << bytes.size() << " bytes";
    }
}
#endif

TEST_F(StateFile, LivesInTheWorkingDirectory) {
    ASSERT_EQ(host.SaveState("here"), 0);
    EXPECT_TRUE(fs::exists(dir / ".korvexstate"));
    fs::current_path(old);
    fs::create_directories(dir / "other");
    fs::current_path(dir / "other");
    EXPECT_EQ(host.LoadState().Length(), 0);
}

}  // namespace
