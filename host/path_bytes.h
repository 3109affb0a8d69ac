// host/path_bytes.h: file names between the bytes a POSIX system uses for them and the runtime's 16-bit
// strings, without loss in either direction. platform_posix.cpp converts every path through these.
// Not here: text files (String::Load) and console output (vxPrint) keep their own rules.
#pragma once

#include <string>

#include "runtime/vx_string.h"

// Valid UTF-8 becomes its code units, a character beyond U+FFFF a surrogate pair; every byte that is not
// part of valid UTF-8 (a Latin-1 name, a cut sequence, an overlong form) becomes one unit from U+DC80 to
// U+DCFF, which no valid UTF-8 produces. PathToSystemBytes gives back exactly `bytes`.
String PathFromSystemBytes(const std::string& bytes);
// UTF-8 of the string's characters, a surrogate pair as its one four-byte character, and each unit
// U+DC80..U+DCFF as the byte it stands for.
std::string PathToSystemBytes(const String& path);
