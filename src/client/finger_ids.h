// FingerIds: hands out the engine's touch finger ids (0, 1, 2, ...) to whatever holds a pointer
// down on the window: the left mouse button, each real finger, the two fingers of a synthesized
// pinch. The lowest free id is taken, so the first pointer down is touch 0 as on a phone.
// Main thread (SDL event handling).
#pragma once

#include <set>

namespace client {

class FingerIds {
  public:
    int claim() {
        int id = 0;
        while (taken_.count(id)) ++id;
        taken_.insert(id);
        return id;
    }
    void release(int id) { taken_.erase(id); }

  private:
    std::set<int> taken_;
};

}  // namespace client
