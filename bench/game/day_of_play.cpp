// bench/game/day_of_play.cpp: a day of play at full speed. The real game object on the test harness (GL
// calls recorded, OpenAL Soft's null backend) runs a given number of updates (5,184,000: 24 hours at 60 a
// second), each followed by its render, with the clock stepping 17, 17, 16 ms as the 60 Hz loop does and
// started so that it passes its wrap from the largest int to the smallest half way through. A seeded
// random player plays games back to back in every mode, with random keys, pauses, option changes and
// suspensions. Along the way it checks that:
// - resident memory stays within 2 % of its size after the first hour, at every hour and at the end. Each
//   sample waits for the title menu in the window with nothing open and music on, then stops the sound
//   effects still playing, runs two whole collector cycles, destroys the dead objects, deletes the sound
//   buffers of the samples among them and trims the C heap. Memory swings by a tenth with the art of a
//   window switch that the collector has not yet let go, with dead objects not yet destroyed (each
//   allocation destroys only as many bytes as it takes), with the sound effects of one, two or three
//   window switches waiting for that (each switch loads them again), with the tune decoded or not and with
//   the heap's free blocks, so a sample taken at any moment would mostly measure those (the most at any
//   minute is printed per hour). The C library's heaps count by their bytes in use, not their resident
//   pages, and under AddressSanitizer only the live blocks count (see HeldBytes);
// - the update and render rates the game measures stay those of the clock (the millisecond timers work,
//   through the wrap too), and the cogs' angle stays below its wrap and turns while the pause menu shows;
// - every state string the game saves has its 161 numbers, loads back through the game's own loader and
//   saves again to the same string.
// It prints the updates run, games played per mode, saves, the wall time and resident memory, and ends
// with status 1 if any check failed. Usage: game_day_of_play [updates] [seed]
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "audio/audio_device.h"
#include "host/platform.h"
#include "runtime/gc.h"
#include "tests/game/game_harness.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZW_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZW_ASAN 1
#endif
#endif

#if defined(ZW_ASAN)
// AddressSanitizer's allocator statistics (its runtime exports them; GCC 12 ships no header for them).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#define ZW_GLIBC_HEAPS 1
#endif

namespace {

constexpr long long kUpdatesPerMinute = 60LL * 60;
constexpr long long kUpdatesPerHour = 60 * kUpdatesPerMinute;
constexpr long long kDayOfUpdates = 24 * kUpdatesPerHour;
constexpr double kMemoryGrowthAllowed = 1.02;
constexpr int kSavedNumbers = 161;
constexpr int kModes = 6;

// The 60 Hz loop's clock steps: three updates in 50 ms.
constexpr int kClockSteps[] = {17, 17, 16};
// What the game's rate meter reads for those steps.
constexpr int kRateFor17Ms = 1000 / 17;
constexpr int kRateFor16Ms = 1000 / 16;

// The title menu in the window, nothing open over it, its art loaded, its music on (the decoded tune is a
// megabyte or two), not suspended.
bool Settled(const c_MyApp* app, bool suspended) {
    return !suspended && app->m_GameState == kStateMenu && app->m_FullScreen == 0 && app->m_LoadStep == 0 &&
           app->m_OptionsOpen == 0 && app->m_CreditsOpen == 0 &&
           app->m_Settings[kSettingSoundMode] == kSoundAll;
}

// Stops the sound effects still playing and says how many there were. OpenAL Soft's null backend plays
// them in real time while the run goes some hundred times faster, so an effect started thousands of
// updates before the sample still plays and keeps its sample alive, and one started before the last
// window switch keeps a copy the switch's reload has replaced (0.2 to 0.3 MB seen).
int StopSoundEffects() {
    gxtkAudio* device = gxtkAudio::audio;
    if (!device) return 0;
    int stopped = 0;
    for (int channel = 0; channel < gxtkAudio::kSoundChannels; ++channel) {
        if (device->ChannelState(channel) == kChannelStopped) continue;
        device->StopChannel(channel);
        ++stopped;
    }
    return stopped;
}

// Two whole collector cycles (the external-memory count makes the next steps finish them), every dead
// object destroyed, the sound buffers of the samples among them deleted (the game's next sound call would
// do it), the C heap's free memory handed back, then the sample.
long long SettledResidentBytes(GameHarness& game) {
    for (int cycle = 0; cycle < 2; ++cycle) {
        gc_ext_malloced(INT_MAX);
        game.Update();
        game.Render();
    }
    gc_destroy_dead_objects();
    FlushDiscarded();
#if defined(ZW_GLIBC_HEAPS)
    malloc_trim(0);
#endif
    return ResidentBytes();
}

#if defined(ZW_GLIBC_HEAPS)
// The C library's heaps: the main thread's (the program break's, "[heap]") and those of the other
// threads, each mapped on its own at a multiple of 64 MiB, its unused rest reserved without access.
constexpr unsigned long long kThreadHeapSpan = 64ULL * 1024 * 1024;

struct Mapping {
    unsigned long long from = 0;
    unsigned long long to = 0;
    char access[5] = {};
    bool named = false;
    bool mainHeap = false;
    long long residentKb = 0;
};

bool ThreadHeapStart(const Mapping& m) {
    return !m.named && std::strcmp(m.access, "rw-p") == 0 && m.from % kThreadHeapSpan == 0 &&
           m.to - m.from <= kThreadHeapSpan;
}

bool ReservedRestOf(const Mapping& heap, const Mapping& next) {
    return !next.named && std::strcmp(next.access, "---p") == 0 && next.from == heap.to &&
           next.to == heap.from + kThreadHeapSpan;
}

// The resident size of the C library's heaps, read from the process's mappings.
long long MallocHeapsResidentBytes() {
    std::FILE* f = std::fopen("/proc/self/smaps", "r");
    if (!f) return -1;
    std::vector<Mapping> mappings;
    char line[512];
    while (std::fgets(line, sizeof line, f)) {
        Mapping m;
        char name[256] = {};
        if (std::sscanf(line, "%llx-%llx %4s %*s %*s %*s %255s", &m.from, &m.to, m.access, name) >= 3) {
            m.named = name[0] != '\0';
            m.mainHeap = std::strcmp(name, "[heap]") == 0;
            mappings.push_back(m);
        } else if (!mappings.empty()) {
            std::sscanf(line, "Rss: %lld kB", &mappings.back().residentKb);
        }
    }
    std::fclose(f);
    long long kilobytes = 0;
    for (size_t i = 0; i < mappings.size(); ++i) {
        const Mapping& m = mappings[i];
        const bool threadHeap =
            ThreadHeapStart(m) && (m.to - m.from == kThreadHeapSpan ||
                                   (i + 1 < mappings.size() && ReservedRestOf(m, mappings[i + 1])));
        if (m.mainHeap || threadHeap) kilobytes += m.residentKb;
    }
    return kilobytes * 1024;
}
#endif

// What the sample judges: the resident size with the C library's heaps counted by their bytes in use.
// After the trim the heaps still keep freed memory resident that says nothing of what the game holds:
// the free blocks smaller than a page and the part pages at the ends of larger ones (the trim hands back
// only whole free pages), and in any heap of another thread's, the free block at its top (the trim
// shortens only the main heap; the game now keeps every thread on the main heap). Over a few hours that
// came to 0.4 to 1.3 MB in the main heap, and 12.1 to 14.5 MB in a second heap while there was one, with
// how the last games and decodes left them cut up, while the bytes in use stayed flat. Everything else
// counts by its resident pages (the blocks mapped on their own, the track grid among them), and a leak on
// a heap counts as bytes in use.
// Under AddressSanitizer the resident size is mostly the sanitizer's own: its quarantine of freed blocks
// fills for hours, and its caches and shadow memory grow with it. Every block the program allocates comes
// from its allocator there, so its count of the bytes in live blocks is what the sample judges.
long long HeldBytes(long long resident) {
#if defined(ZW_ASAN)
    (void)resident;
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#elif defined(ZW_GLIBC_HEAPS)
    const long long heapsResident = MallocHeapsResidentBytes();
    if (heapsResident < 0) return resident;
    return resident - heapsResident + static_cast<long long>(mallinfo2().uordblks);
#else
    return resident;
#endif
}

// The bytes in live blocks, mapped on their own or not: -1 where the C library does not tell.
long long HeapBytesInUse() {
#if defined(ZW_ASAN)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#elif defined(ZW_GLIBC_HEAPS)
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<long long>(heap.uordblks + heap.hblkhd);
#else
    return -1;
#endif
}

double Megabytes(long long bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

struct Counts {
    long long updates = 0;
    long long games[kModes + 1] = {};
    long long saves = 0;
    long long savesChecked = 0;
    long long badSaves = 0;
    long long badRates = 0;
    long long badCogs = 0;
    long long pauses = 0;
    long long optionsOpened = 0;
    long long suspensions = 0;
    long long settlingUpdates = 0;  // updates spent after the last one to reach the title menu
    long long residentFirst = -1;   // settled samples as read
    long long residentLast = -1;
    long long residentHour1 = -1;  // settled samples as judged (HeldBytes)
    long long residentMinAfterHour1 = -1;
    long long residentMaxAfterHour1 = -1;
    long long residentEnd = -1;
    long long residentHourPeak = -1;  // the most at any minute of the current hour
};

// The random player: holds one key at a time for a random number of updates, chosen for the screen it is
// on. Back only where it closes something or pauses: on the bare title menu it would end the program.
class Player {
  public:
    explicit Player(unsigned seed) : _random(seed) {}

    void Act(GameHarness& game, Counts& counts) {
        if (_held != 0 && --_holdFor > 0) return;
        if (_held != 0) {
            game.Release(_held);
            _held = 0;
            _restFor = Pick(1, 20);
            return;
        }
        if (--_restFor > 0) return;
        const int key = ChooseKey(game.app);
        if (key == 0) return;
        if (key == kEscape && game.app->m_GameState == kStateGame && game.app->m_Paused == 0) ++counts.pauses;
        if (key == kSpace && game.app->m_GameState == kStateMenu && game.app->m_MenuFocus == 0 &&
            game.app->m_OptionsOpen == 0) {
            ++counts.optionsOpened;
        }
        _held = key;
        _holdFor = Pick(1, 12);
        game.Press(key);
    }

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }

  private:
    int ChooseKey(c_MyApp* app) {
        static constexpr int kMenuKeys[] = {kUp, kDown, kUp, kDown, kLeft, kRight, kSpace, kSpace, kSpace};
        static constexpr int kBoxKeys[] = {kUp, kDown, kLeft, kRight, kSpace, kEscape};
        static constexpr int kGameKeys[] = {kLeft, kRight, kSpace, kSpace, kSpace, kEscape, 0, 0, 0, 0};
        static constexpr int kPauseKeys[] = {kUp, kDown, kLeft, kRight, kSpace, kEscape};
        if (app->m_GameState == kStateGame) {
            // Pause rarely, and leave the pause menu soon.
            if (app->m_Paused != 0) return kPauseKeys[Pick(0, 5)];
            const int key = kGameKeys[Pick(0, 9)];
            return key == kEscape && Pick(0, 20) != 0 ? 0 : key;
        }
        if (app->m_GameState != kStateMenu) return 0;
        if (app->m_OptionsOpen != 0 || app->m_CreditsOpen != 0) return kBoxKeys[Pick(0, 5)];
        return kMenuKeys[Pick(0, 8)];
    }

    std::mt19937 _random;
    int _held = 0;
    int _holdFor = 0;
    int _restFor = 0;
};

// The saved string has its numbers, loads back through the game's loader and saves again unchanged.
bool SavedStringLoadsBackWhole(GameHarness& game) {
    const std::string saved = game.host.state.ToUtf8();
    int separators = 0;
    for (char c : saved) separators += c == '|';
    if (separators != kSavedNumbers || saved.empty() || saved.back() != '|') return false;
    game.app->p_Load();
    const int saves = game.host.saves;
    game.app->p_Save();
    game.host.saves = saves;
    return game.host.state.ToUtf8() == saved;
}

void CheckRates(GameHarness& game, Counts& counts) {
    for (int rate : {game.app->m_UpdateFPSNow, game.app->m_RenderFPSNow}) {
        if (rate != kRateFor17Ms && rate != kRateFor16Ms) ++counts.badRates;
    }
}

void Report(const Counts& counts, double seconds) {
    long long games = 0;
    for (int mode = 1; mode <= kModes; ++mode) games += counts.games[mode];
    std::printf("day_of_play: updates %lld (%.2f hours of play), wall time %.0f s (%.1f x real time)\n",
                counts.updates, static_cast<double>(counts.updates) / kUpdatesPerHour, seconds,
                static_cast<double>(counts.updates) / 60.0 / seconds);
    std::printf("day_of_play: games played %lld (modes 1-6:", games);
    for (int mode = 1; mode <= kModes; ++mode) std::printf(" %lld", counts.games[mode]);
    std::printf("), pauses %lld, options opened %lld, suspensions %lld\n", counts.pauses,
                counts.optionsOpened, counts.suspensions);
    std::printf("day_of_play: state strings saved %lld, checked %lld, not whole %lld\n", counts.saves,
                counts.savesChecked, counts.badSaves);
    std::printf("day_of_play: rate readings off the clock %lld, cog angle faults %lld\n", counts.badRates,
                counts.badCogs);
    const auto growth = [&counts](long long bytes) {
        return counts.residentHour1 > 0 ? 100.0 * (static_cast<double>(bytes) / counts.residentHour1 - 1.0)
                                        : 0.0;
    };
    if (counts.residentEnd < 0) {
        // A run of an hour or a little more: its one sample is hour 1's, with nothing after it to judge.
        std::printf(
            "day_of_play: memory held at the settled samples (see HeldBytes): after hour 1 %.1f MB;"
            " no later sample\n",
            Megabytes(counts.residentHour1));
    } else {
        std::printf(
            "day_of_play: memory held at the settled samples (see HeldBytes): after hour 1"
            " %.1f MB; later %.1f to %.1f MB (%+.2f %% to %+.2f %%); at the end %.1f MB (%+.2f %%, after %lld"
            " more updates to reach the title menu)\n",
            Megabytes(counts.residentHour1), Megabytes(counts.residentMinAfterHour1),
            Megabytes(counts.residentMaxAfterHour1), growth(counts.residentMinAfterHour1),
            growth(counts.residentMaxAfterHour1), Megabytes(counts.residentEnd), growth(counts.residentEnd),
            counts.settlingUpdates);
    }
    std::printf("day_of_play: resident memory as read: %.1f MB after hour 1, %.1f MB at the end\n",
                Megabytes(counts.residentFirst), Megabytes(counts.residentLast));
    std::fflush(stdout);
}

// One update of play with its render and the checks on what it did.
class Run {
  public:
    Run(GameHarness& game, unsigned seed) : _game(game), _player(seed), _lastState(game.app->m_GameState) {}

    void Step(Counts& counts) {
        c_MyApp* app = _game.app;
        _game.stepMs = kClockSteps[_steps++ % 3];
        if (_suspendedFor > 0) {
            if (--_suspendedFor == 0) {
                _game.Resume();
                _rateCheckFrom = 2;
            }
        } else if ((app->m_GameState == kStateGame || app->m_GameState == kStateMenu) &&
                   _player.Pick(0, 40000) == 0) {
            _game.Suspend();
            ++counts.suspensions;
            _suspendedFor = _player.Pick(1, 600);
        } else {
            _player.Act(_game, counts);
        }

        const bool cogTurns = app->m_GameState == kStateGame && app->m_Paused != 0 &&
                              app->m_OptionsOpen == 0 && _suspendedFor == 0;
        const float cogBefore = app->m_CogAngle;
        const int savesBefore = _game.host.saves;
        _game.Update();
        _game.Render();

        if (cogTurns && app->m_Paused != 0 && app->m_CogAngle == cogBefore) ++counts.badCogs;
        if (!(app->m_CogAngle >= 0.0f && app->m_CogAngle < kCogAngleWrap)) ++counts.badCogs;
        if (_suspendedFor == 0 && _rateCheckFrom-- <= 0) CheckRates(_game, counts);
        if (_game.host.saves != savesBefore) {
            counts.saves += _game.host.saves - savesBefore;
            ++counts.savesChecked;
            if (!SavedStringLoadsBackWhole(_game)) ++counts.badSaves;
        }
        if (app->m_GameState == kStateGame && _lastState != kStateGame) {
            const int mode = app->m_GameMode;
            if (mode >= 1 && mode <= kModes) ++counts.games[mode];
        }
        _lastState = app->m_GameState;
    }

    bool Settled() const { return ::Settled(_game.app, _suspendedFor > 0); }
    // Counted from the update after the checks' own (the first renders measure from before loading).
    void SkipRateChecks() { _rateCheckFrom = 2; }

  private:
    GameHarness& _game;
    Player _player;
    long long _steps = 0;
    int _suspendedFor = 0;
    int _rateCheckFrom = 2;
    int _lastState;
};

void TakeSettledSample(GameHarness& game, Run& run, Counts& counts) {
    const int effectsStopped = StopSoundEffects();
    const long long resident = SettledResidentBytes(game);
    const long long held = HeldBytes(resident);
    run.SkipRateChecks();
    std::printf(
        "day_of_play: settled sample after %lld updates: %.1f MB resident, %.1f MB held, %.1f MB in live"
        " blocks (%d sound effects stopped)\n",
        counts.updates, Megabytes(resident), Megabytes(held), Megabytes(HeapBytesInUse()), effectsStopped);
    counts.residentLast = resident;
    if (counts.residentFirst < 0) counts.residentFirst = resident;
    if (counts.residentHour1 < 0) {
        counts.residentHour1 = held;
        return;
    }
    counts.residentMaxAfterHour1 = std::max(counts.residentMaxAfterHour1, held);
    counts.residentMinAfterHour1 =
        counts.residentMinAfterHour1 < 0 ? held : std::min(counts.residentMinAfterHour1, held);
    counts.residentEnd = held;
}

}  // namespace

int main(int argc, char** argv) {
    const long long updates = argc > 1 ? std::atoll(argv[1]) : kDayOfUpdates;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoll(argv[2])) : 1u;
    const auto start = std::chrono::steady_clock::now();

    // The C heap set up as the game's start-up sets it. The harness leaves it as the C library has it, and
    // there the blocks the decoding workers free raise the library's mmap threshold (up to 32 MiB): later
    // decoded sheets and tunes come from the workers' own heaps, whose freed tops stay resident (the trim
    // reaches only the main heap's top), so a settled sample read 39 to 60 MB depending on which heap
    // held the last ones. Setting the trim threshold, as the game does, also stops the mmap threshold from
    // sliding, so such blocks are mapped and unmapped whole.
    platform::TuneHeap();
    GameHarness game;
    // The clock passes its wrap half way through the run (each update moves it 50/3 ms on average).
    game.host.now = static_cast<int>(INT_MAX - static_cast<long long>(updates / 2 * 50 / 3));
    game.FinishLoading();

    Run run(game, seed);
    Counts counts;
    bool sampleDue = false;
    for (counts.updates = 0; counts.updates < updates; ++counts.updates) {
        run.Step(counts);
        if ((counts.updates + 1) % kUpdatesPerMinute == 0) {
            // The harness lists every file the game opens, for tests to read: a day's list is not the game's.
            game.host.opened.clear();
            game.host.opened.shrink_to_fit();
            counts.residentHourPeak = std::max(counts.residentHourPeak, ResidentBytes());
        }
        if ((counts.updates + 1) % kUpdatesPerHour == 0) {
            std::printf("day_of_play: hour %lld: resident at most %.1f MB\n",
                        (counts.updates + 1) / kUpdatesPerHour, Megabytes(counts.residentHourPeak));
            std::fflush(stdout);
            counts.residentHourPeak = -1;
            sampleDue = true;
        }
        if (sampleDue && run.Settled()) {
            TakeSettledSample(game, run, counts);
            sampleDue = false;
        }
    }
    // The last sample, once the game is back on the title menu.
    while (!run.Settled() && counts.settlingUpdates < kUpdatesPerHour) {
        run.Step(counts);
        ++counts.settlingUpdates;
    }
    const bool lastSampleTaken = run.Settled() || updates < kUpdatesPerHour;
    if (run.Settled()) TakeSettledSample(game, run, counts);

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Report(counts, seconds);

    long long games = 0;
    for (int mode = 1; mode <= kModes; ++mode) games += counts.games[mode];
    bool everyMode = true;
    for (int mode = 1; mode <= kModes; ++mode) everyMode = everyMode && counts.games[mode] > 0;
    const bool memoryFlat = counts.residentMaxAfterHour1 < 0 ||
                            static_cast<double>(counts.residentMaxAfterHour1) <=
                                kMemoryGrowthAllowed * static_cast<double>(counts.residentHour1);
    const bool passed = memoryFlat && lastSampleTaken && counts.badSaves == 0 && counts.badRates == 0 &&
                        counts.badCogs == 0 && games > 0 && (everyMode || updates < kUpdatesPerHour);
    std::printf("day_of_play: %s\n", passed ? "PASSED" : "FAILED");
    return passed ? 0 : 1;
}
