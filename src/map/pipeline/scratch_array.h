// ScratchArray: a thread's reusable working array for tile decoding and mesh building.
//
// Filled through a pointer (room, then commit), so a tight loop keeps its cursor in a register
// instead of reloading a vector's end for every element. Its storage only grows: later tiles
// write into memory that is already mapped and is not cleared again. One owner thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace map {

template <typename T>
class ScratchArray {
  public:
    std::size_t size() const { return used_; }
    bool empty() const { return used_ == 0; }
    T* data() { return storage_.data(); }
    const T* data() const { return storage_.data(); }
    T* begin() { return data(); }
    T* end() { return data() + used_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + used_; }
    T& operator[](std::size_t i) { return storage_[i]; }
    const T& operator[](std::size_t i) const { return storage_[i]; }
    T& back() { return storage_[used_ - 1]; }

    void clear() { used_ = 0; }
    void truncate(std::size_t n) { used_ = std::min(n, used_); }

    // Room for `n` more elements after the used ones; write them, then commit() the end.
    T* room(std::size_t n) {
        if (storage_.size() - used_ < n) storage_.resize(std::max(used_ + n, 2 * storage_.size()));
        return storage_.data() + used_;
    }
    void commit(const T* end) { used_ = static_cast<std::size_t>(end - storage_.data()); }

    void push_back(const T& v) {
        *room(1) = v;
        ++used_;
    }

    // Gives the memory back after an unusually large tile, so one such tile does not pin it.
    void release_above(std::size_t elements) {
        if (storage_.size() > elements) {
            storage_ = std::vector<T>();
            used_ = 0;
        }
    }

  private:
    std::vector<T> storage_;  // sized to the high-water mark; only [0, used_) is meaningful
    std::size_t used_ = 0;
};

}  // namespace map
