// tools/assetgen/ogg_writer.cpp: the libvorbisenc encoding loop behind EncodeOggVorbis.
// Not here: decoding (the game's audio device and the tests use stb_vorbis).
#include "tools/assetgen/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace assetgen {
namespace {

// Fixed, so that the same samples always give the same bytes.
constexpr int kSerial = 0x5a52;  // any fixed number: a random one would change the file every run
// Samples handed to the encoder per write; the last write of a stream may be shorter.
constexpr int kChunk = 4096;

// An Ogg page on disk is its header bytes followed at once by its body bytes.
void Append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> EncodeOggVorbis(const Samples& s, float quality) {
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // One channel at kSampleRate; on failure only `vi` has been set up, so it is the only thing
    // cleared.
    if (vorbis_encode_init_vbr(&vi, 1, kSampleRate, quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, kSerial);

    ogg_packet header, comments, codebooks;
    // The three header packets must open the stream, and flushing at once puts them on pages of
    // their own, ahead of any audio.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) Append(out, page);

    // Feed the samples in chunks, then an empty write to mark the end of the stream.
    size_t pos = 0;
    bool ended = false;
    while (!ended) {
        // Example: 10000 samples go in as 4096, 4096 and 1808, then n is 0 and a zero-length write
        // marks the end of the stream.
        const size_t n = std::min(static_cast<size_t>(kChunk), s.size() - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            // Mono, so only channel 0 of the analysis buffer is filled.
            std::copy(s.begin() + static_cast<long>(pos), s.begin() + static_cast<long>(pos + n), buffer[0]);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        // Drains every finished block into packets and every full page into the output; a page
        // carrying the end-of-stream flag ends the outer loop.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    Append(out, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // If no end-of-stream page came out yet after the final write, a flush forces the
        // remaining packets onto pages so the loop cannot spin forever.
        if (n == 0 && !ended) {
            while (ogg_stream_flush(&os, &page) != 0) Append(out, page);
            ended = true;
        }
    }

    // Teardown runs in the reverse order of the setup.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace assetgen
