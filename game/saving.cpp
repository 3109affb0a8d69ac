// game/saving.cpp: the state string that carries the settings, the 256 badge flags and the twelve score
// tables between runs (one string in the state file, three sections each with its own checksum), and the
// badge notification hook of every update.
// Writes: m_Settings, m_BadgeGot, m_Scores (p_Load); m_SaveFailed (p_Save); the drawing state
// (p_ShowBadges).
// Invariant: the string comes from a file: every item is read only after checking it exists, and every
// number goes through String::ToInt, so no saved string can make the loader read outside its items.
//
// The string: numbers each followed by "|":
//   0..24 settings, 25 their checksum; then 8 badge words and their sum;
//   then per mode 1..6 ten (top, last) pairs and the block's checksum.
// All checksums are 32-bit sums that wrap on overflow.
#include <cstdint>

#include "framework/app.h"
#include "game/app.h"
#include "runtime/debug.h"
#include "runtime/stack.h"

namespace {

const String kSeparator("|");

// Layout of the string, in items.
constexpr int kSettingsChecksumItem = kSettingsCount;  // 25
constexpr int kBadgeWords = kBadgeCount / 32;          // 8
constexpr int kBadgeSectionItems = kBadgeWords + 1;    // words and their sum
constexpr int kModes = 6;
constexpr int kPlaces = 10;
constexpr int kBlockItems = 2 * kPlaces + 1;  // ten pairs and the block checksum
constexpr int kLastGamesOffset = kModes * kPlaces;
constexpr int kStringNumbers = kSettingsCount + 1 + kBadgeSectionItems + kModes * kBlockItems;
static_assert(kStringNumbers == 161, "the state string holds 161 numbers");

// Settings the loader always repairs: values below their floor take a fixed value.
struct SettingFloor {
    int index;
    int below;  // a value below this one is replaced
    int value;
};
constexpr SettingFloor kSettingFloors[] = {{10, 64, 64}, {11, 64, 64}, {12, 8, 10}};
constexpr int kSettingAlwaysOne = 14;

// Sums are kept in unsigned arithmetic, which wraps, and read back as the signed 32-bit number.
using Sum = std::uint32_t;
int ToInt32(Sum sum) {
    return static_cast<std::int32_t>(sum);
}

// [SECTION] Checksums

int SettingsChecksum(const Array<int>& settings) {
    Sum sum = 0;
    for (int i = 0; i < kSettingsCount; ++i) sum += static_cast<Sum>(i) * static_cast<Sum>(settings[i]);
    return ToInt32(sum);
}

int BadgeWord(const Array<bool>& badges, int word) {
    Sum bits = 0;
    for (int b = 0; b < 32; ++b)
        if (badges[32 * word + b]) bits |= Sum{1} << b;
    return ToInt32(bits);
}

// Top and last-games places of mode k + 1 weigh differently, so swapping the two entries of one place
// changes the checksum unless they are equal.
int BlockChecksum(const Array<int>& scores, int k) {
    Sum sum = 0;
    for (int j = 0; j < kPlaces; ++j) {
        sum += static_cast<Sum>(j + 4) * static_cast<Sum>(scores[k * kPlaces + j]);
        sum += static_cast<Sum>(j + 3 + k) * static_cast<Sum>(scores[kLastGamesOffset + k * kPlaces + j]);
    }
    return ToInt32(sum);
}

// [SECTION] Loading

// The items of a saved string; only items that exist are ever read.
class SavedItems {
  public:
    explicit SavedItems(const String& text) : items_(text.Split(kSeparator)) {}
    int Count() const { return items_.Length(); }
    bool Has(int index) const { return index >= 0 && index < Count(); }
    // Callers check Has first; a missing item still reads as 0 rather than outside the array.
    int IntAt(int index) const { return Has(index) ? items_[index].ToInt() : 0; }

  private:
    Array<String> items_;
};

void ResetSettings(c_MyApp* app) {
    for (int i = 0; i < kSettingsCount; ++i) app->m_Settings[i] = 0;
    app->m_Settings[kSettingSoundMode] = kSoundAll;
}

// Returns the item where the badge section starts. A string of exactly 25 items has the settings but
// no checksum item: it counts as a checksum mismatch.
int LoadSettings(c_MyApp* app, const SavedItems& items) {
    if (items.Count() < kSettingsCount) return 0;
    for (int i = 0; i < kSettingsCount; ++i) app->m_Settings[i] = items.IntAt(i);
    if (items.Has(kSettingsChecksumItem) &&
        SettingsChecksum(app->m_Settings) == items.IntAt(kSettingsChecksumItem)) {
        vxPrint("Settings Loaded");
    } else {
        vxPrint("Settings Checksum Invalid");
        ResetSettings(app);
    }
    return kSettingsChecksumItem + 1;
}

void CorrectSettings(c_MyApp* app) {
    for (const SettingFloor& f : kSettingFloors)
        if (app->m_Settings[f.index] < f.below) app->m_Settings[f.index] = f.value;
    app->m_Settings[kSettingAlwaysOne] = 1;
}

void LoadBadges(c_MyApp* app, const SavedItems& items, int start) {
    const int checksumItem = start + kBadgeWords;
    if (!items.Has(checksumItem)) return;
    Sum sum = 0;
    for (int word = 0; word < kBadgeWords; ++word) {
        const Sum bits = static_cast<Sum>(items.IntAt(start + word));
        sum += bits;
        for (int b = 0; b < 32; ++b) app->m_BadgeGot[32 * word + b] = ((bits >> b) & 1u) != 0;
    }
    if (ToInt32(sum) == items.IntAt(checksumItem)) {
        vxPrint("Badges Loaded");
        return;
    }
    vxPrint("Badge Checksum Invalid");
    for (int i = 0; i < kBadgeCount; ++i) app->m_BadgeGot[i] = false;
}

// A block that does not fit into the string leaves the mode's tables as they are; a damaged one clears
// both tables of that mode only.
void LoadScoreBlock(c_MyApp* app, const SavedItems& items, int start, int k) {
    const int checksumItem = start + 2 * kPlaces;
    if (!items.Has(checksumItem)) return;
    for (int j = 0; j < kPlaces; ++j) {
        app->m_Scores[k * kPlaces + j] = items.IntAt(start + 2 * j);
        app->m_Scores[kLastGamesOffset + k * kPlaces + j] = items.IntAt(start + 2 * j + 1);
    }
    if (BlockChecksum(app->m_Scores, k) == items.IntAt(checksumItem)) return;
    for (int j = 0; j < kPlaces; ++j) {
        app->m_Scores[k * kPlaces + j] = 0;
        app->m_Scores[kLastGamesOffset + k * kPlaces + j] = 0;
    }
}

// [SECTION] Saving

// Pushes `value` as the next item of the string.
void Put(c_Stack2* items, int value) {
    items->p_Push4(String(value));
}

}  // namespace

int c_MyApp::p_Load() {
    const SavedItems items(vx_app_LoadState());
    const int badgeStart = LoadSettings(this, items);
    CorrectSettings(this);
    LoadBadges(this, items, badgeStart);
    // The scores follow the badge section whether or not the badges were read.
    const int scoreStart = badgeStart + kBadgeSectionItems;
    for (int k = 0; k < kModes; ++k) LoadScoreBlock(this, items, scoreStart + k * kBlockItems, k);
    vxPrint("Highscores Loaded");
    return 0;
}

// The items are gathered on a stack and joined once, so the string is copied once rather than at every
// item.
int c_MyApp::p_Save() {
    c_Stack2* items = (new c_Stack2())->m_new();
    for (int i = 0; i < kSettingsCount; ++i) Put(items, m_Settings[i]);
    Put(items, SettingsChecksum(m_Settings));

    Sum badgeSum = 0;
    for (int word = 0; word < kBadgeWords; ++word) {
        const int bits = BadgeWord(m_BadgeGot, word);
        badgeSum += static_cast<Sum>(bits);
        Put(items, bits);
    }
    Put(items, ToInt32(badgeSum));

    for (int k = 0; k < kModes; ++k) {
        for (int j = 0; j < kPlaces; ++j) {
            Put(items, m_Scores[k * kPlaces + j]);
            Put(items, m_Scores[kLastGamesOffset + k * kPlaces + j]);
        }
        Put(items, BlockChecksum(m_Scores, k));
    }
    // An empty last item: every number, the last one too, is followed by the separator.
    items->p_Push4(String());

    const String text = kSeparator.Join(items->p_ToArray());
    if (vx_Quillfen_DebugMode == 1) vxPrint(text);
    m_SaveFailed = vx_app_SaveState(text) != 0 ? 1 : 0;
    return 0;
}

// No feature of the game awards a badge, so there is never a notification to draw; the drawing state is
// still left at its default for whatever the next update records.
int c_MyApp::p_ShowBadges() {
    p_ResetDraw();
    return 0;
}
