// tests/framework/data_test.cpp: bare asset names must go to the data folder, and names that already say
// where they are must not; the data folder's files are found through the host's mapping.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/data.h"
#include "host/vx_game.h"
#include "tests/temp_folder.h"

namespace {

struct DataPathCase {
    const char* name;
    const char* want;
};

TEST(DataPath, PrefixesOnlyBareNames) {
    const DataPathCase cases[] = {
        {"sounds/jump.wav", "korvex://data/sounds/jump.wav"},
        {"gfx.png", "korvex://data/gfx.png"},
        {"korvex://data/x.png", "korvex://data/x.png"},
        {"C:/games/x.png", "C:/games/x.png"},
        {"./.korvexstate", "./.korvexstate"},
        {"/abs/x.png", "/abs/x.png"},
        {"a:b/c", "korvex://data/a:b/c"},        // no ":/" at all
        {"x:y/z:/w", "korvex://data/x:y/z:/w"},  // ":/" is not at the first slash
        {".hidden", "korvex://data/.hidden"},
        {"", "korvex://data/"},
    };
    for (const DataPathCase& c : cases) EXPECT_EQ(vx_data_FixDataPath(c.name).ToUtf8(), c.want) << c.name;
}

// A host whose data folder is a scratch folder.
struct DataFolderHost : VxGame {
    String PathToFilePath(String path) override {
        const String scheme("korvex://data/");
        if (path.Find(scheme) != 0) return path;
        return String(folder.c_str()) + "/" + path.Slice(scheme.Length());
    }
    std::string folder = zwtest::ScratchPath("data", "folder");
};

TEST(DataFolder, FilesAreFoundThroughTheHostsMappingAndTheFolderIsNamed) {
    DataFolderHost host;
    EXPECT_EQ(vx_data_FolderPath().ToUtf8(), host.folder + "/");
    EXPECT_FALSE(vx_data_FileExists("gfx.png")) << "no folder";
    std::filesystem::create_directories(host.folder + "/fonts");
    EXPECT_FALSE(vx_data_FileExists("gfx.png")) << "an empty folder";
    std::ofstream(host.folder + "/fonts/font.png") << "x";
    EXPECT_TRUE(vx_data_FileExists("fonts/font.png"));
    EXPECT_FALSE(vx_data_FileExists("gfx.png"));
    std::filesystem::remove_all(host.folder);
}

}  // namespace
