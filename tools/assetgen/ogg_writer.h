// tools/assetgen/ogg_writer.h: encodes mono samples as an Ogg Vorbis file with libvorbisenc.
// Not here: what the samples are (music.cpp).
// Invariant: the stream's serial number is fixed, so the same samples give the same bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetgen/synth.h"

namespace assetgen {

// Variable bit rate at `quality` (-0.1 .. 1.0); returns an empty vector if the encoder refuses.
std::vector<uint8_t> EncodeOggVorbis(const Samples& s, float quality);

}  // namespace assetgen
