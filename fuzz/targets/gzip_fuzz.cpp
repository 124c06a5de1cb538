// Gzip streams from outside (tile servers and MBTiles files store tiles gzipped) through the
// size-capped inflation.
//
// Promises checked beyond "no crash": the output never exceeds the cap, and the cap is exact (a
// stream that inflates to N bytes passes a cap of N and fails a cap of N - 1); whatever we
// compress inflates back to the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "map/gzip.h"

namespace {

// Small enough that a compression bomb is stopped in microseconds, large enough for real tiles.
constexpr std::size_t kCap = 1u << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool muted = mute_log();
    (void)muted;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    auto inflated = map::gunzip(bytes, kCap);
    if (inflated) {
        const std::size_t n = inflated->size();
        FUZZ_CHECK(n <= kCap, "the output stays within the cap");
        auto exact = map::gunzip(bytes, n);
        FUZZ_CHECK(exact.ok() && *exact == *inflated, "a cap of the output's size passes");
        if (n > 0) FUZZ_CHECK(!map::gunzip(bytes, n - 1).ok(), "a cap one byte short fails");
    }

    const std::string_view plain = bytes.substr(0, std::min(size, kCap));
    const std::string packed = map::gzip(plain);
    FUZZ_CHECK(map::is_gzip(packed), "compressed bytes carry the gzip magic");
    auto back = map::gunzip(packed, plain.size());
    FUZZ_CHECK(back.ok() && *back == plain, "compressed bytes inflate back to themselves");
    return 0;
}
