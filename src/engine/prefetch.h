// prefetch: asks the processor to bring a value's memory into the cache ahead of its use, for
// the frame passes that walk thousands of objects and components scattered over the heap (each
// fetched a few places before its turn, so a pass does not wait on memory once per object).
// Only a hint: it changes no value. Any thread.
#pragma once

#include <cstddef>

namespace engine {

template <typename T>
inline void prefetch(const T& value) {
    constexpr std::size_t kLine = 64;
    const char* start = reinterpret_cast<const char*>(&value);
    for (std::size_t at = 0; at < sizeof(T); at += kLine) __builtin_prefetch(start + at);
}

}  // namespace engine
