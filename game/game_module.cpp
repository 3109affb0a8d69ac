// game/game_module.cpp: the game module's globals (virtual screen, debug and arcade flags, the mode table
// and the credits), the program's start-up hooks vxInit and vxMain, and the collector roots of the game.
// Not here: the game object itself (game/app.h and its units).
#include "framework/app.h"
#include "framework/data.h"
#include "framework/framework.h"
#include "framework/random.h"
#include "game/app.h"
#include "runtime/gc.h"

float vx_Quillfen_rawscrw = 0.0f;
float vx_Quillfen_rawscrh = 0.0f;
float vx_Quillfen_jscrw = 0.0f;
float vx_Quillfen_jscrh = 0.0f;
int vx_Quillfen_DebugMode = 0;
int vx_Quillfen_iCadeControls = 0;
Array<String> vx_Quillfen_MenuSet;
Array<String> vx_Quillfen_CreditText;

namespace {

constexpr float kDesignWidth = 640.0f;
constexpr float kDesignHeight = 480.0f;
constexpr int kStartSeed = 1234;

// Mode m has its name at 2(m - 1) and its description at 2(m - 1) + 1; "\n" (backslash, n) breaks a line.
constexpr const char* kModeTable[] = {
    "Easy A",   "Easiest mode\\nNice And Easy.",
    "Easy B",   "Easiest mode\\nRandom Level.",
    "Normal A", "Just right!\\nTough, but not hard.",
    "Normal B", "Just right!\\nRandom Level.",
    "Hard A",   "Maybe TOO hard!\\nIf you like it like that",
    "Hard B",   "Maybe TOO hard!\\nRandom Level",
};
static_assert(sizeof kModeTable / sizeof kModeTable[0] == kMenuSetSize, "six names and six descriptions");

// The credits scroller's lines. Headings and separators sit at fixed places; the last line is never shown.
constexpr const char* kCredits[] = {
    "",
    "A Game by",
    "The Zarrowind Team",
    "zarrowind project",
    "",
    "-=-=-",
    "",
    "Developed using",
    "Korvex",
    "the Korvex framework",
    "",
    "-=-=-",
    "",
    "Graphics",
    "",
    "Most graphics by",
    "our own art generator",
    "",
    "Font : Zarrowind Pixel",
    "by the Zarrowind team",
    "Lowercase added by",
    "the font generator",
    "",
    "",
    "-=-=-",
    "",
    "Audio",
    "",
    "Sound and Music by",
    "the Zarrowind team",
    "using",
    "our own synthesizer,",
    "our own sequencer,",
    "and libvorbisenc",
    "or whatever else",
    "was handy!",
    "",
    "-=-=-",
    "",
    "",
    "Hello to",
    "every player",
    "",
    "Thanks to",
    "Debian",
    "GLFW",
    "Mesa",
    "OpenAL Soft",
    "stb",
    "libvorbis",
    "GoogleTest",
    "Debian",
    "And everyone Else",
    "at the Zarrowind workshop",
    "",
    "-=-=-",
    "End",
};
static_assert(sizeof kCredits / sizeof kCredits[0] == kCreditLines, "the scroller cycles over 56 lines");

template <int N>
Array<String> StringTable(const char* const (&lines)[N]) {
    Array<String> table(N);
    for (int i = 0; i < N; ++i) table[i] = String(lines[i]);
    return table;
}

}  // namespace

void vx_Quillfen_Init() {
    vx_Quillfen_rawscrw = kDesignWidth;
    vx_Quillfen_rawscrh = kDesignHeight;
    vx_Quillfen_jscrw = kDesignWidth;
    vx_Quillfen_jscrh = kDesignHeight;
    vx_Quillfen_DebugMode = 0;
    vx_Quillfen_iCadeControls = 0;
    gc_assign(vx_Quillfen_MenuSet, StringTable(kModeTable));
    gc_assign(vx_Quillfen_CreditText, StringTable(kCredits));
    vx_random_Seed = kStartSeed;
    vx_app__updateRate = 0;
}

void vx_Quillfen_MarkRoots() {
    vx_framework_MarkRoots();
    gc_enqueue(vx_Quillfen_MenuSet);
    gc_enqueue(vx_Quillfen_CreditText);
}

void vxInit() {
    vx_framework_Init();
    vx_Quillfen_Init();
    gc_set_roots(vx_Quillfen_MarkRoots);
}

// Without its data folder the game would show an empty window for ever: it says where it looked instead.
void vxMain() {
    if (!vx_Quillfen_DataFolderFound()) {
        vx_app_EndAppWithError(String("Zarrowind cannot start: its data folder is missing or holds none of "
                                      "its files. It looked for it here: ") +
                               vx_data_FolderPath());
    }
    (new c_MyApp)->m_new();
}
