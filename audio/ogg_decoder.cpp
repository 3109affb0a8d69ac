// audio/ogg_decoder.cpp: LoadOGG, a whole Ogg Vorbis stream decoded through libvorbisfile (the reference
// decoder) into one block of 16-bit samples. The compressed stream is read into memory first, so that a
// long tune can be decoded in pieces side by side, one decoder per piece (a seek in Vorbis is sample
// exact, so the pieces join into the very samples one decoder gives).
// Every length in the stream is untrusted: a stated length only sizes first blocks, and only up to a
// limit; blocks grow as samples really arrive, never beyond kLargestBlockBytes.
//
// [SECTION] The stream in memory and a decoder over it
// [SECTION] One logical stream only
// [SECTION] Decoding a range of sample frames
// [SECTION] LoadOGG: one piece, or several side by side
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "audio/sound_decoders.h"
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

namespace {

// Far beyond any tune (24 minutes of 44.1 kHz stereo), and the byte count fits the int the collector and
// the audio device are told.
constexpr std::size_t kLargestBlockBytes = std::size_t{256} << 20;
// A compressed stream larger than this would decode to more than the largest block at any bit rate a
// tune uses.
constexpr std::size_t kLargestStreamBytes = std::size_t{64} << 20;
// A stated length sizes a first block up to this much; a longer claim is checked by growth.
constexpr std::size_t kLargestTrustedBytes = std::size_t{16} << 20;
// One read asks for at most this much. The decoder hands out what it has decoded up to the room it is
// given, so this only sets the pace, not what fits.
constexpr std::size_t kReadPieceBytes = std::size_t{64} << 10;
constexpr std::size_t kFileChunkBytes = std::size_t{64} << 10;
// Streams shorter than this (about 3 s at 44.1 kHz) are not worth a second decoder's start-up.
constexpr ogg_int64_t kSplitFrames = ogg_int64_t{1} << 17;
constexpr unsigned kMostPieces = 4;
constexpr int kSampleBytes = 2;

using Block = std::unique_ptr<char, decltype(&std::free)>;

// [SECTION] The stream in memory and a decoder over it

// The rest of the file as its bytes arrive, so the size is what the file holds, not what it claims.
bool ReadStream(std::FILE* file, std::vector<unsigned char>* bytes) {
    std::size_t got = 0;
    do {
        if (bytes->size() >= kLargestStreamBytes) return false;
        const std::size_t at = bytes->size();
        bytes->resize(at + kFileChunkBytes);
        got = std::fread(bytes->data() + at, 1, kFileChunkBytes, file);
        bytes->resize(at + got);
    } while (got > 0);
    return true;
}

struct Cursor {
    const std::vector<unsigned char>* bytes;
    std::size_t at;
};

std::size_t ReadCursor(void* to, std::size_t size, std::size_t count, void* cursor) {
    Cursor* c = static_cast<Cursor*>(cursor);
    if (size == 0) return 0;
    const std::size_t items = std::min(count, (c->bytes->size() - c->at) / size);
    std::memcpy(to, c->bytes->data() + c->at, items * size);
    c->at += items * size;
    return items;
}

int SeekCursor(void* cursor, ogg_int64_t offset, int whence) {
    Cursor* c = static_cast<Cursor*>(cursor);
    const ogg_int64_t size = static_cast<ogg_int64_t>(c->bytes->size());
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<ogg_int64_t>(c->at)
                                                  : size;
    if (offset < -base || offset > size - base) return -1;
    c->at = static_cast<std::size_t>(base + offset);
    return 0;
}

long TellCursor(void* cursor) {
    return static_cast<long>(static_cast<Cursor*>(cursor)->at);
}

// One decoder with its own cursor over the shared bytes; ov_clear only runs for a stream that opened (a
// failed open clears itself).
struct Stream {
    explicit Stream(const std::vector<unsigned char>& bytes) : cursor{&bytes, 0} {
        const ov_callbacks callbacks = {ReadCursor, SeekCursor, nullptr, TellCursor};
        open = ov_open_callbacks(&cursor, &vf, nullptr, 0, callbacks) == 0;
    }
    ~Stream() {
        if (open) ov_clear(&vf);
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    Cursor cursor;
    OggVorbis_File vf;
    bool open = false;
};

// [SECTION] One logical stream only

// True when every page the Ogg layer accepts (checksum included) belongs to one logical stream. A tune is
// one stream; chained or multiplexed files are refused before libvorbisfile opens them, since its code for
// finding the links of such a file leaks memory when a later link is damaged (libvorbis 1.3.7).
bool HoldsOneLogicalStream(const std::vector<unsigned char>& bytes) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    bool one = buffer != nullptr;
    if (one) {
        std::memcpy(buffer, bytes.data(), bytes.size());
        ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    }
    bool first = true;
    int serial = 0;
    ogg_page page;
    for (int found; one && (found = ogg_sync_pageout(&sync, &page)) != 0;) {
        if (found < 0) continue;  // bytes skipped up to the next page
        if (!first && ogg_page_serialno(&page) != serial) one = false;
        serial = ogg_page_serialno(&page);
        first = false;
    }
    ogg_sync_clear(&sync);
    return one;
}

// [SECTION] Decoding a range of sample frames

struct Layout {
    int channels;
    long rate;
    std::size_t frameBytes;
    std::size_t largestFrames;  // in one block
    int bigEndian;
};

int HostIsBigEndian() {
    const std::uint16_t one = 1;
    unsigned char first = 0;
    std::memcpy(&first, &one, 1);
    return first == 0 ? 1 : 0;
}

// Frames [start, start + limit) of the stream, or its end before that; a piece that must run to the end
// fails when the limit comes first. Each decoder writes only its own piece.
struct Piece {
    ogg_int64_t start = 0;
    std::size_t limit = 0;
    std::size_t statedFrames = 0;  // sizes the first block
    bool toEnd = false;
    Block pcm{nullptr, &std::free};
    std::size_t frames = 0;
    bool decoded = false;
};

// Frees the block when the reallocation fails, so a block is never lost or held twice.
bool Resize(Block* block, std::size_t bytes) {
    void* resized = std::realloc(block->get(), std::max<std::size_t>(bytes, 1));
    if (!resized) {
        block->reset();
        return false;
    }
    block->release();
    block->reset(static_cast<char*>(resized));
    return true;
}

// Decodes the piece from the stream's current position. Sizes count whole frames, so every read asks
// for whole frames (the decoder refuses less).
bool DecodePiece(Stream* stream, const Layout& layout, Piece* piece) {
    const std::size_t pieceFrames = kReadPieceBytes / layout.frameBytes;
    std::size_t room = std::min(piece->statedFrames, kLargestTrustedBytes / layout.frameBytes) + pieceFrames;
    room = std::min(room, piece->limit);
    std::size_t used = 0;
    if (!Resize(&piece->pcm, room * layout.frameBytes)) return false;
    for (;;) {
        if (used == piece->limit) break;
        if (used == room) {
            room = std::min(room * 2, piece->limit);
            if (!Resize(&piece->pcm, room * layout.frameBytes)) return false;
        }
        const std::size_t want = std::min(room - used, pieceFrames) * layout.frameBytes;
        const long got = ov_read(&stream->vf, piece->pcm.get() + used * layout.frameBytes,
                                 static_cast<int>(want), layout.bigEndian, kSampleBytes, 1, nullptr);
        if (got == 0) break;
        // A hole (a damaged or missing page) is skipped, as players do; any other error ends the decode.
        if (got == OV_HOLE) continue;
        if (got < 0) return false;
        used += static_cast<std::size_t>(got) / layout.frameBytes;
    }
    if (piece->toEnd && used == piece->limit) return false;
    piece->frames = used;
    return true;
}

// A later piece: its own decoder, placed at the piece's first frame.
void DecodeLaterPiece(const std::vector<unsigned char>* bytes, const Layout* layout, Piece* piece) {
    Stream stream(*bytes);
    piece->decoded =
        stream.open && ov_pcm_seek(&stream.vf, piece->start) == 0 && DecodePiece(&stream, *layout, piece);
}

// [SECTION] LoadOGG: one piece, or several side by side

// Equal pieces of the stated length; the last one runs to the real end.
std::vector<Piece> PlanPieces(ogg_int64_t stated, unsigned count, const Layout& layout) {
    std::vector<Piece> pieces(count);
    for (unsigned i = 0; i < count; ++i) pieces[i].start = stated * i / count;
    for (unsigned i = 0; i + 1 < count; ++i) {
        pieces[i].limit = static_cast<std::size_t>(pieces[i + 1].start - pieces[i].start);
        pieces[i].statedFrames = pieces[i].limit;
    }
    Piece& last = pieces.back();
    last.toEnd = true;
    last.limit = layout.largestFrames - static_cast<std::size_t>(last.start);
    last.statedFrames = static_cast<std::size_t>(stated - last.start);
    return pieces;
}

unsigned PieceCount(ogg_int64_t stated) {
    if (stated < kSplitFrames) return 1;
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMostPieces);
}

// Decodes every piece: the first on this thread from the stream as opened, the others on their own
// threads (or on this one when no thread can be started). True when each piece came out whole.
bool DecodePieces(Stream* stream, const std::vector<unsigned char>& bytes, const Layout& layout,
                  std::vector<Piece>* pieces) {
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < pieces->size(); ++i) {
        Piece* piece = &(*pieces)[i];
        try {
            threads.emplace_back(DecodeLaterPiece, &bytes, &layout, piece);
        } catch (const std::system_error&) {
            DecodeLaterPiece(&bytes, &layout, piece);
        }
    }
    Piece& first = pieces->front();
    first.decoded = DecodePiece(stream, layout, &first);
    for (std::thread& thread : threads) thread.join();
    for (std::size_t i = 0; i < pieces->size(); ++i) {
        const Piece& piece = (*pieces)[i];
        if (!piece.decoded) return false;
        if (!piece.toEnd && piece.frames != piece.limit) return false;
    }
    return true;
}

// The pieces joined into the first one's block.
Block JoinPieces(std::vector<Piece>* pieces, const Layout& layout, std::size_t* frames) {
    std::size_t total = 0;
    for (const Piece& piece : *pieces) total += piece.frames;
    Block block = std::move(pieces->front().pcm);
    if (!Resize(&block, total * layout.frameBytes)) return block;
    std::size_t at = pieces->front().frames;
    for (std::size_t i = 1; i < pieces->size(); ++i) {
        const Piece& piece = (*pieces)[i];
        std::memcpy(block.get() + at * layout.frameBytes, piece.pcm.get(), piece.frames * layout.frameBytes);
        at += piece.frames;
    }
    *frames = total;
    return block;
}

// The whole stream through one decoder, from a fresh start.
Block DecodeWhole(const std::vector<unsigned char>& bytes, const Layout& layout, ogg_int64_t stated,
                  std::size_t* frames) {
    Stream stream(bytes);
    std::vector<Piece> pieces = PlanPieces(stated, 1, layout);
    if (!stream.open || !DecodePiece(&stream, layout, &pieces.front())) return Block(nullptr, &std::free);
    return JoinPieces(&pieces, layout, frames);
}

}  // namespace

unsigned char* LoadOGG(std::FILE* file, int* length, int* channels, int* bytesPerSample, int* hertz) {
    std::vector<unsigned char> bytes;
    if (!ReadStream(file, &bytes) || !HoldsOneLogicalStream(bytes)) return nullptr;
    Stream stream(bytes);
    if (!stream.open) return nullptr;
    const vorbis_info* info = ov_info(&stream.vf, -1);
    if (!info || info->channels <= 0 || info->rate <= 0 || info->rate > INT_MAX) return nullptr;
    const std::size_t frameBytes = static_cast<std::size_t>(info->channels) * kSampleBytes;
    const Layout layout = {info->channels, info->rate, frameBytes, kLargestBlockBytes / frameBytes,
                           HostIsBigEndian()};
    // A stream that states more samples than a block may hold is refused before anything is decoded.
    ogg_int64_t stated = ov_pcm_total(&stream.vf, -1);
    if (stated > static_cast<ogg_int64_t>(layout.largestFrames)) return nullptr;
    stated = std::max<ogg_int64_t>(stated, 0);

    // Pieces that do not join up (a stated length that lies) are decoded again in one piece.
    std::vector<Piece> pieces = PlanPieces(stated, PieceCount(stated), layout);
    std::size_t frames = 0;
    Block block = DecodePieces(&stream, bytes, layout, &pieces) ? JoinPieces(&pieces, layout, &frames)
                                                                : DecodeWhole(bytes, layout, stated, &frames);
    if (!block) return nullptr;
    *length = static_cast<int>(frames);
    *channels = layout.channels;
    *bytesPerSample = kSampleBytes;
    *hertz = static_cast<int>(layout.rate);
    return reinterpret_cast<unsigned char*>(block.release());
}
