// What every fuzz target shares: FUZZ_CHECK, which aborts on a broken promise of the code under
// test so that libFuzzer keeps the input as a crash reproducer and the replay driver fails; and
// mute_log(), which keeps the engine log off stderr (lenient parsers warn about nearly every
// mutated input, and a console full of warnings hides the one report that matters; the log's
// ring buffer still takes the lines). Runs on the fuzzer's thread.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "engine/log.h"

#define FUZZ_CHECK(condition, what)                                                            \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: broken promise: %s (%s)\n", __FILE__, __LINE__, what, \
                         #condition);                                                          \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

// Returns true so a target can call it once through a function-local static.
inline bool mute_log() {
    engine::Log::set_stderr_enabled(false);
    return true;
}
