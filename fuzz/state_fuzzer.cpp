// fuzz/state_fuzzer.cpp: the game's saved state read back from any bytes in the state file: the text is
// decoded as the host's LoadState decodes the file (String::Load), p_Load parses it over the first-run
// defaults through vx_app_LoadState. Whatever the bytes, the settings' corrections hold afterwards, and
// what p_Save then writes loads back to the same string.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/input_file.h"
#include "game/app.h"
#include "host/vx_game.h"
#include "runtime/gc.h"

namespace {

// The state file's text is the fuzzer's input, decoded as the host decodes the file (without writing it
// to disk for every input); saves go to memory, and are read back while `fromMemory` is set.
class FuzzHost : public VxGlfwGame {
  public:
    String LoadState() override {
        if (fromMemory) return saved;
        std::FILE* file = zwfuzz::OpenInput(input, inputSize);
        if (!file) return String();
        const String text = String::Load(file);
        std::fclose(file);
        return text;
    }
    int SaveState(String state) override {
        saved = state;
        return 0;
    }
    const std::uint8_t* input = nullptr;
    std::size_t inputSize = 0;
    bool fromMemory = false;
    String saved;
};

FuzzHost* g_host = nullptr;
c_MyApp* g_app = nullptr;

// The defaults p_OnCreate puts in place before p_Load.
void FirstRunDefaults(c_MyApp* app) {
    for (int i = 0; i < kSettingsCount; ++i) app->m_Settings[i] = 0;
    app->m_Settings[kSettingSoundMode] = kSoundAll;
    for (int i = 0; i < kScoreEntries; ++i) app->m_Scores[i] = 0;
    for (int i = 0; i < kBadgeCount; ++i) app->m_BadgeGot[i] = false;
}

}  // namespace

// Managed objects of one input live until a later collector cycle frees them, so every input looks to
// libFuzzer like a leak, and checking each one stops the process for a tenth of a second. The collector's
// own tests cover reclaiming them.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}

// Every input allocates a few hundred strings afresh; with the default 256 MiB quarantine of freed blocks
// the allocator keeps touching new pages, a third of the run time. A small quarantine still catches a use
// of a block freed while the same input runs.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=8";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The status lines p_Load prints go nowhere.
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    g_host = new FuzzHost();
    gc_init1();
    vxInit();
    gc_init2();
    // The game object as vxMain makes it, without vxMain's look for the data folder: this harness has
    // none and reads no file but the state.
    (new c_MyApp)->m_new();
    g_app = static_cast<c_MyApp*>(vx_app__app);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    g_host->input = data;
    g_host->inputSize = size;
    g_host->fromMemory = false;
    FirstRunDefaults(g_app);
    g_app->p_Load();
    const Array<int>& s = g_app->m_Settings;
    if (s[10] < 64 || s[11] < 64 || s[12] <= 7 || s[14] != 1) std::abort();

    g_app->p_Save();
    const String first = g_host->saved;
    g_host->fromMemory = true;
    FirstRunDefaults(g_app);
    g_app->p_Load();
    g_app->p_Save();
    if (g_host->saved != first) std::abort();

    // Split arrays are managed: collect as the host does after every call.
    gc_collect_step(vx_app__delegate);
    return 0;
}
