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

TEST_F(HostFiles, NamesOutsideAsciiReachTheSameFile) {
    const fs::path dir = fs::temp_directory_path() / ("zw_files_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // "größe-日本.txt": Latin-1 letters and CJK characters, written by the system's own name handling.
    const std::string utf8Name =
        "gr\xC3\xB6\xC3\x9F"
        "e-\xE6\x97\xA5\xE6\x9C\xAC.txt";
    std::ofstream(dir / fs::u8path(utf8Name)) << "ok";
    const String name = String::FromUtf8((dir.string() + "/" + utf8Name));

    std::FILE* file = host.OpenFile(name, "rb");
    ASSERT_NE(file, nullptr);
    char got[3] = {};
    EXPECT_EQ(std::fread(got, 1, 2, file), 2u);
    EXPECT_STREQ(got, "ok");
    std::fclose(file);
    fs::remove_all(dir);
}

}  // namespace
