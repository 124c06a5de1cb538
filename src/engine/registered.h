// Registered<T>: the one T a World has registered for the run (the catalogue, the sound manager,
// the ads manager), held in that World's run state as `world.run_state<Registered<T>>().ref`, so
// it reads as missing once the T is destroyed and a second World registers its own.
#pragma once

#include "engine/ref.h"

namespace engine {

template <typename T>
struct Registered {
    Ref<T> ref;
};

}  // namespace engine
