// Waiting in a test for what another thread or process does: polls `done` until it holds or a
// generous bound passes. The bound only ends a test that would otherwise hang, so a loaded
// machine makes a test slower, never red. Returns whether `done` held.
#pragma once

#include <chrono>
#include <thread>

namespace test_support {

inline constexpr std::chrono::seconds kGenerousWait{60};

template <typename Done>
bool wait_for(Done done, std::chrono::steady_clock::duration bound = kGenerousWait) {
    const auto give_up = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace test_support
