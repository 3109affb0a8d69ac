// tests/exit_status.h: the status a parent process sees when a child ends with exit(-1). POSIX keeps only
// the low eight bits of the code (255); Windows keeps the whole value.
#pragma once

namespace zwtest {

#ifdef _WIN32
constexpr int kExitMinusOne = -1;
#else
constexpr int kExitMinusOne = 255;
#endif

}  // namespace zwtest
