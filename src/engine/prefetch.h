// prefetch: asks the processor to bring memory into the cache ahead of its use, for the frame
// passes that walk thousands of objects and components scattered over the heap (each fetched
// a few places before its turn, so a pass does not wait on memory once per object). Only a
// hint: it changes no value. Any thread.
#pragma once

#include <cstddef>

namespace engine {

// The cache lines holding `bytes` bytes from `start`.
inline void prefetch(const void* start, std::size_t bytes) {
    constexpr std::size_t kLine = 64;
    const char* from = static_cast<const char*>(start);
    for (std::size_t at = 0; at < bytes; at += kLine) __builtin_prefetch(from + at);
}

}  // namespace engine
