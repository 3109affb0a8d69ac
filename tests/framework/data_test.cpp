// tests/framework/data_test.cpp: bare asset names must go to the data folder, and names that already say
// where they are must not.
#include <gtest/gtest.h>

#include "framework/data.h"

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

}  // namespace
