// tools/assetgen/assetgen.cpp: writes the data folder (image sheets at three levels, both fonts,
// effects and tunes) and builds the contact sheet.
// Not here: what any file contains (art_*.cpp, font_sheets.cpp, sfx.cpp, music.cpp).
// Invariant: work is split across threads by whole files only, so the bytes never depend on timing.
#include "tools/assetgen/assetgen.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "tools/assetgen/art.h"
#include "tools/assetgen/ogg_writer.h"
#include "tools/assetgen/palette.h"
#include "tools/assetgen/pixel_font.h"
#include "tools/assetgen/sfx.h"
#include "tools/assetgen/sheets.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

bool WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string SfxFileName(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "sfx/%03d.wav", slot);
    return name;
}

struct Job {
    std::string file;
    std::function<bool(const fs::path&)> write;
};

std::vector<Job> AllJobs() {
    std::vector<Job> jobs;
    int sheetCount = 0;
    const SheetArt* sheets = AllSheets(&sheetCount);
    for (int i = 0; i < sheetCount; ++i)
        for (int level : kLevels) {
            const SheetArt* art = &sheets[i];
            jobs.push_back({SheetFileName(art->spec.name, level),
                            [art, level](const fs::path& p) { return PaintSheet(*art, level).WritePng(p.string()); }});
        }
    jobs.push_back({"tesk_font.png", [](const fs::path& p) { return PaintTeskFont().WritePng(p.string()); }});
    for (int size : kWindowIconSizes)
        jobs.push_back({"icon/" + std::to_string(size) + ".png",
                        [size](const fs::path& p) { return PaintAppIcon(size).WritePng(p.string()); }});
    int sfxCount = 0;
    const SoundEffect* effects = AllSoundEffects(&sfxCount);
    for (int i = 0; i < sfxCount; ++i) {
        const SoundEffect* e = &effects[i];
        jobs.push_back({SfxFileName(e->slot), [e](const fs::path& p) { return WriteBytes(p, EncodeWav(e->make())); }});
    }
    jobs.push_back({"sfx/worm.ogg", [](const fs::path& p) {
                        const std::vector<uint8_t> ogg = EncodeOggVorbis(MakeWormTune(), kMusicQuality);
                        return !ogg.empty() && WriteBytes(p, ogg);
                    }});
    jobs.push_back({"sfx/testmusic.ogg", [](const fs::path& p) {
                        const std::vector<uint8_t> ogg = EncodeOggVorbis(MakeTestTune(), kMusicQuality);
                        return !ogg.empty() && WriteBytes(p, ogg);
                    }});
    // The slowest files first, so that two threads finish together.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
        auto weight = [](const Job& j) { return j.file.find("-hd2") != std::string::npos ? 2 : j.file == "sfx/worm.ogg" ? 3 : 0; };
        return weight(a) > weight(b);
    });
    return jobs;
}

// [SECTION] Contact sheet
void Checker(Canvas& c, int x, int y, int w, int h) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            c.Set(x + i, y + j, ((i / 8 + j / 8) % 2) ? Hex(0x2b2f45) : Hex(0x353a54));
}

// Text the way the game draws it: each cell of the font sheet centred on the pen.
void GameText(Canvas& out, const Canvas& font, int x, int y, const std::string& text, int scale) {
    const int cols = SheetColumns(128);
    int pen = x;
    for (size_t i = 0; i < text.size(); ++i) {
        int cell = static_cast<unsigned char>(text[i]) - 32;
        int advance = kGlyphAdvance + KerningFor(text[i]);
        if (text[i] == '~' && i + 1 < text.size()) {  // "~n" shows button picture n (a..z from 96)
            cell = 96 + (text[++i] - 'a');
            advance = kGlyphAdvance + 4;
        }
        if (cell > 0 && cell < 128) {
            const Canvas glyph = font.Crop((cell % cols) * 16, (cell / cols) * 16, 16, 16).Enlarged(scale);
            out.Draw(glyph, pen - 8 * scale, y - 8 * scale);
        }
        pen += advance * scale;
    }
}

// [SECTION] Scene preview: the pieces put together roughly as the game draws them at 640 × 480.
// Multiplies src by a tint and an alpha, then blends it at (x, y): the game's coloured drawing.
void DrawTinted(Canvas& out, const Canvas& src, int x, int y, Rgba tint, float alpha) {
    for (int j = 0; j < src.height(); ++j)
        for (int i = 0; i < src.width(); ++i) {
            const Rgba c = src.Get(i, j);
            if (c.a <= 0) continue;
            out.Blend(x + i, y + j, Rgba{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * alpha});
        }
}

Canvas Frame(const SheetArt& art, int index, int scale) {
    const SheetSpec& s = art.spec;
    Canvas f(s.frameW, s.frameH);
    art.paint(f, index, 1);
    return scale > 1 ? f.Enlarged(scale) : f;
}

// Draws frame `index` centred on (cx, cy), as the game does with its centred handles.
void Centred(Canvas& out, const SheetArt& art, int index, int cx, int cy, int scale = 1, Rgba tint = pal::kWhite,
             float alpha = 1.0f) {
    const Canvas f = Frame(art, index, scale);
    DrawTinted(out, f, cx - f.width() / 2, cy - f.height() / 2, tint, alpha);
}

Canvas ScenePreview(const SheetArt* sheets) {
    constexpr int W = 640, H = 480, kBlock = 16;
    const SheetArt &gfx = sheets[0], &clouds = sheets[1], &font = sheets[5], &parts = sheets[9], &icons = sheets[10],
                   &menu = sheets[12];
    Canvas out(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) out.Set(x, y, pal::kSky);
    const int cloudAt[][3] = {{90, 70, 0}, {300, 40, 3}, {520, 110, 5}, {210, 160, 6}, {600, 220, 2}};
    for (const auto& c : cloudAt) Centred(out, clouds, c[2], c[0], c[1]);
    for (int layer = 0; layer < 2; ++layer)
        for (int copy = -1; copy < 2; ++copy)
            Centred(out, menu, 3 - layer, 512 * copy + 256 + layer * 90, H - 256 + layer * 30, 2);
    // A stretch of track: heights in blocks from the top, one per column; the newest four are the worm.
    const int heights[] = {22, 22, 22, 22, 21, 20, 20, 20, 20, 19, 19, 19, 20, 21, 21, 21, 21, 21, 20, 20, 20, 20};
    constexpr int kColumns = sizeof(heights) / sizeof(heights[0]);
    // The game marks the worm's body with a dark red square over each of its blocks.
    Canvas worm(kBlock - 2, kBlock - 2);
    for (int y = 0; y < worm.height(); ++y)
        for (int x = 0; x < worm.width(); ++x) worm.Set(x, y, Rgba{0.8f, 0, 0, 1});
    for (int i = 0; i < kColumns; ++i) {
        const int bx = 8 + i, top = heights[i];
        const int prev = i > 0 ? heights[i - 1] : top, next = i + 1 < kColumns ? heights[i + 1] : top;
        const int lowest = std::max({top, prev, next});
        for (int by = top; by <= lowest; ++by) {
            int kind = 0;
            if (by > top) kind = 2;
            else if (prev > top || next > top) kind = 1;
            else if (prev < top || next < top) kind = 3;
            Centred(out, gfx, kind, bx * kBlock + kBlock / 2, by * kBlock + kBlock / 2);
            if (i >= kColumns - 4) DrawTinted(out, worm, bx * kBlock + 1, by * kBlock + 1, pal::kWhite, 0.75f);
        }
    }
    Centred(out, gfx, 6, 10 * kBlock + 8, 22 * kBlock - 16);  // the player, standing
    Centred(out, gfx, 10, 15 * kBlock, 19 * kBlock - 40);    // and again, jumping
    Centred(out, gfx, 4, 22 * kBlock, 15 * kBlock, 2);       // a gem
    Centred(out, gfx, 5, 34 * kBlock, 14 * kBlock, 2);       // an enemy
    const Rgba sparks[] = {pal::kGold, pal::kCyan, pal::kPink, pal::kGreen};
    for (int i = 0; i < 12; ++i)
        Centred(out, parts, i * 21 % 256, 22 * kBlock + 30 + (i % 4) * 12, 15 * kBlock - 26 + (i / 4) * 14, 2, sparks[i % 4],
                0.9f);
    Centred(out, icons, 0, 16, 16, 1, pal::kWhite, 0.2f);
    const Canvas fontSheet = PaintSheet(font, 1);
    GameText(out, fontSheet, 560, 24, "012345", 2);
    GameText(out, fontSheet, 22 * kBlock, 15 * kBlock - 40, "50", 1);
    return out;
}

}  // namespace

std::vector<std::string> GenerateAll(const std::string& dataDir) {
    const fs::path root(dataDir);
    for (const char* sub : {"sfx", "common", "fonts", "icon"}) {
        std::error_code ec;
        fs::create_directories(root / sub, ec);
        if (ec || !fs::is_directory(root / sub)) {
            std::fprintf(stderr, "assetgen: cannot create %s\n", (root / sub).string().c_str());
            return {};
        }
    }
    const std::vector<Job> jobs = AllJobs();
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex report;
    auto worker = [&]() {
        for (size_t i; (i = next++) < jobs.size();) {
            if (jobs[i].write(root / jobs[i].file)) continue;
            failed = true;
            const std::lock_guard<std::mutex> lock(report);
            std::fprintf(stderr, "assetgen: cannot write %s\n", (root / jobs[i].file).string().c_str());
        }
    };
    std::thread helper(worker);
    worker();
    helper.join();
    if (failed) return {};
    std::vector<std::string> files;
    for (const Job& j : jobs) files.push_back(j.file);
    std::sort(files.begin(), files.end());
    return files;
}

Canvas ContactSheet() {
    constexpr int kWidth = 1180, kPad = 14, kLabel = 14;
    int count = 0;
    const SheetArt* sheets = AllSheets(&count);
    std::vector<Canvas> pictures;
    std::vector<std::string> labels;
    for (int i = 0; i < count; ++i) {
        pictures.push_back(PaintSheet(sheets[i], 1));
        const SheetSpec& s = sheets[i].spec;
        labels.push_back(std::string(s.name) + "  " + std::to_string(s.frames) + " x " + std::to_string(s.frameW) +
                         "x" + std::to_string(s.frameH));
    }
    pictures.push_back(PaintTeskFont());
    labels.push_back("tesk_font  96 cells");
    // Shelf layout: left to right, a new shelf when the row is full.
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = kPad, y = kPad + 40, shelf = 0;
    for (const Canvas& p : pictures) {
        const int w = std::max(p.width(), TextWidth(labels[places.size()]));
        if (x + w > kWidth - kPad) x = kPad, y += shelf + kPad, shelf = 0;
        places.push_back({x, y});
        x += w + kPad * 2;
        shelf = std::max(shelf, p.height() + kLabel);
    }
    const Canvas scene = ScenePreview(sheets);
    const int sceneY = y + shelf + kPad + 60;
    const int height = sceneY + scene.height() + kPad * 2;
    Canvas out(kWidth, height);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < kWidth; ++i) out.Set(i, j, Hex(0x161a2e));
    DrawText(out, kPad, kPad, "Zarrowind data, base level", pal::kGold, pal::kShadow, 2);
    for (size_t i = 0; i < pictures.size(); ++i) {
        DrawText(out, places[i].x, places[i].y, labels[i], pal::kWhite, pal::kShadow);
        Checker(out, places[i].x, places[i].y + kLabel, pictures[i].width(), pictures[i].height());
        out.Draw(pictures[i], places[i].x, places[i].y + kLabel);
    }
    // A line of game text with button pictures, set as the game sets it.
    const Canvas font = PaintSheet(sheets[5], 1);
    GameText(out, font, kPad + 8, sceneY - 36, "Press ~a or ~q to jump! Score 1250  ~i~j~k~l", 2);
    DrawText(out, kPad, sceneY - 4, "A game screen put together from these pieces", pal::kWhite, pal::kShadow);
    out.Draw(scene, kPad, sceneY + 10);
    return out;
}

}  // namespace assetgen
