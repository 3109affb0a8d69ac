// audio/sound_decoders.h: whole sound files decoded into one block of interleaved PCM for the audio
// device: RIFF WAVE (uncompressed PCM) by our own parser, Ogg Vorbis through libvorbisfile.
// Opening files and mapping their paths is the host's job: the decoders read from the file's current
// position and leave closing to the caller. Every block comes from malloc and is freed by the caller.
#pragma once

#include <cstdio>

#include "runtime/vx_string.h"

// The out arguments of a successful decode: `length` sample frames of `channels` interleaved samples of
// `bytesPerSample` bytes each (1: 8-bit unsigned, 2: 16-bit signed), played at `hertz`. They are written
// only when a block is returned; every failure returns null and leaves them alone.

// RIFF WAVE with an uncompressed PCM format chunk as its first chunk. The block holds the data chunk's
// bytes as stored (little-endian); length counts whole frames only.
unsigned char* LoadWAV(std::FILE* file, int* length, int* channels, int* bytesPerSample, int* hertz);

// Ogg Vorbis, decoded to 16-bit samples in machine byte order; bytesPerSample is always 2.
unsigned char* LoadOGG(std::FILE* file, int* length, int* channels, int* bytesPerSample, int* hertz);

// Decodes an open file by the extension of `path` (".wav" or ".ogg" in any case) and reports the
// decoded bytes to the collector with gc_ext_malloced. Null for any other extension or a failed decode.
unsigned char* DecodeSoundFile(std::FILE* file, const String& path, int* length, int* channels,
                               int* bytesPerSample, int* hertz);
