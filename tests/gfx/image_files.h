// tests/gfx/image_files.h: small image files written by the tests themselves, in a per-test folder.
#pragma once

#include <string>
#include <vector>

// Writes a PNG of w x h pixels with `channels` bytes each (rows top to bottom) and returns its path.
std::string WritePng(const std::string& name, int w, int h, int channels,
                     const std::vector<unsigned char>& pixels);
// Writes raw bytes and returns the path.
std::string WriteBytes(const std::string& name, const std::vector<unsigned char>& bytes);
// The bytes of a file.
std::vector<unsigned char> ReadBytes(const std::string& path);
// A path in the test folder, without creating anything.
std::string TestPath(const std::string& name);
