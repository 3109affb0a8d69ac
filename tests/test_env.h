// tests/test_env.h: setting an environment variable for the rest of a test process, the same way on
// every system (the C library has no common call for it).
#pragma once

#include <cstdlib>

namespace zwtest {

inline void SetEnv(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

}  // namespace zwtest
