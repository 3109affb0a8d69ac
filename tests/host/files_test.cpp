// tests/host/files_test.cpp: framework paths must land in the data folder beside the executable, other
// paths must pass through untouched, and names outside ASCII must reach the same file every time.
#include <gtest/gtest.h>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/path_bytes.h"
#include "host/vx_game.h"

namespace fs = std::filesystem;

namespace {

std::string Std(const String& s) {
    return s.ToUtf8();
}

// The folder as the host reports it: the system's own path of this program, with forward slashes.
std::string ExecutableFolder() {
#ifdef _WIN32
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::string folder = fs::path(std::wstring(path, n)).parent_path().u8string();
    for (char& c : folder) c = c == '\\' ? '/' : c;
    return folder;
#else
    return fs::canonical("/proc/self/exe").parent_path().string();
#endif
}

class HostFiles : public ::testing::Test {
  protected:
    VxGlfwGame host;
};

struct PathCase {
    const char* path;
    const char* wantAfterFolder;  // appended to the executable's folder; null: the path comes back unchanged
};

TEST_F(HostFiles, MapsDataSchemeToTheExecutablesFolderAndLeavesOtherPathsAlone) {
    const PathCase cases[] = {
        {"korvex://data/sounds/jump.wav", "/data/sounds/jump.wav"},
        {"korvex://data/", "/data/"},
        {"C:/games/x.png", nullptr},
        {"./.korvexstate", nullptr},
        {"/tmp/x.png", nullptr},
        {"KORVEX://data/x.png", nullptr},  // the scheme compares case-sensitively
    };
    for (const PathCase& c : cases) {
        const std::string want = c.wantAfterFolder ? ExecutableFolder() + c.wantAfterFolder : c.path;
        EXPECT_EQ(Std(host.PathToFilePath(c.path)), want) << c.path;
    }
}

TEST_F(HostFiles, OtherKorvexLocationsOpenNothing) {
    EXPECT_EQ(host.PathToFilePath("korvex://internal/x.png").Length(), 0);
    EXPECT_EQ(host.OpenFile("korvex://internal/x.png", "rb"), nullptr);
}

TEST_F(HostFiles, OpensDataFilesAndReportsMissingOnes) {
    const fs::path data = fs::path(ExecutableFolder()) / "data" / "files_test";
    fs::create_directories(data);
    std::ofstream(data / "here.txt") << "abc";

    std::FILE* file = host.OpenFile("korvex://data/files_test/here.txt", "rb");
    ASSERT_NE(file, nullptr);
    char got[4] = {};
    EXPECT_EQ(std::fread(got, 1, 3, file), 3u);
    EXPECT_STREQ(got, "abc");
    std::fclose(file);

    EXPECT_EQ(host.OpenFile("korvex://data/files_test/missing.txt", "rb"), nullptr);
    fs::remove_all(data);
}

// Names as the system spells them: Latin-1 letters and CJK characters, a character beyond U+FFFF (four
// bytes of UTF-8, a surrogate pair in the strings), and on POSIX systems bytes that are not UTF-8 at all.
TEST_F(HostFiles, NamesOutsideAsciiReachTheSameFile) {
    const fs::path dir = fs::temp_directory_path() / ("zw_files_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::vector<std::string> names = {"gr\xC3\xB6\xC3\x9F\x65-\xE6\x97\xA5\xE6\x9C\xAC.txt",
                                      "game-\xF0\x9F\x8E\xAE.txt"};
#ifndef _WIN32
    names.push_back("latin1-\xE9t\xE9-\xFF.txt");
#endif
    for (const std::string& name : names) {
#ifdef _WIN32
        std::ofstream(dir / fs::u8path(name)) << "ok";
#else
        std::ofstream(dir.string() + "/" + name) << "ok";
#endif
        std::FILE* file = host.OpenFile(PathFromSystemBytes(dir.string() + "/" + name), "rb");
        ASSERT_NE(file, nullptr) << name;
        char got[3] = {};
        EXPECT_EQ(std::fread(got, 1, 2, file), 2u) << name;
        EXPECT_STREQ(got, "ok") << name;
        std::fclose(file);
    }
    fs::remove_all(dir);
}

}  // namespace
