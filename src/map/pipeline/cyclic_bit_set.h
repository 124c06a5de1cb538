// CyclicBitSet: a fixed number of positions round a circle, each marked or not, with the next
// marked position found in a few word reads (a summary word marks the words in use). The ear
// clipping of large rings marks the corners it still has to look at, by their place round the
// ring. Pure; the owning thread.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

namespace map {

class CyclicBitSet {
  public:
    void reset(std::size_t size) {
        size_ = size;
        words_.assign((size + 63) / 64, 0);
        summary_.assign((words_.size() + 63) / 64, 0);
    }
    void set(std::size_t i) {
        words_[i / 64] |= std::uint64_t{1} << (i % 64);
        summary_[i / 4096] |= std::uint64_t{1} << (i / 64 % 64);
    }
    void clear(std::size_t i) {
        auto& w = words_[i / 64];
        w &= ~(std::uint64_t{1} << (i % 64));
        if (w == 0) summary_[i / 4096] &= ~(std::uint64_t{1} << (i / 64 % 64));
    }

    // The first marked position going round from `from` (itself included) within `count`
    // positions, or -1.
    long next(std::size_t from, std::size_t count) const {
        if (size_ == 0 || count == 0) return -1;
        long found = first_from(from);
        if (found < 0 && from > 0) found = first_from(0);
        if (found < 0) return -1;
        const std::size_t ahead = (std::size_t(found) + size_ - from) % size_;
        return ahead < count ? found : -1;
    }

  private:
    long first_from(std::size_t from) const {
        if (from >= size_) return -1;
        std::size_t w = from / 64;
        const std::uint64_t here = words_[w] & (~std::uint64_t{0} << (from % 64));
        if (here) return long(w * 64 + std::size_t(std::countr_zero(here)));
        for (std::size_t s = (w + 1) / 64, first = (w + 1) % 64; s < summary_.size();
             ++s, first = 0) {
            const std::uint64_t used = summary_[s] & (~std::uint64_t{0} << first);
            if (used) {
                w = s * 64 + std::size_t(std::countr_zero(used));
                return long(w * 64 + std::size_t(std::countr_zero(words_[w])));
            }
        }
        return -1;
    }

    std::size_t size_ = 0;
    std::vector<std::uint64_t> words_;
    std::vector<std::uint64_t> summary_;
};

}  // namespace map
