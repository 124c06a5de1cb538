// Layers and LayerMask: the 32 named layers a scene object can sit on (SceneObject::layer) and
// bit masks over them, used by physics queries and camera culling.
//
// Built in: 0 "Default", 2 "Ignore Raycast" (left out of the default ray-cast mask), 5 "UI".
// The game names its own layers ("PlayerAni", "ARLayer", ...) with `Layers::add` at start-up;
// they take the first free index from 8 up. The registry is process-wide and guarded by a lock,
// but is meant to be filled and read on the main thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
  public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kUI = 5;

    // The layer of that name, registering it at the first free index from 8 when new;
    // -1 (and an error log) when the name is empty or all user layers are taken.
    static int add(std::string_view name);
    static int name_to_layer(std::string_view name);  // -1 when no layer has that name
    static std::string layer_to_name(int layer);      // "" when unnamed or out of range
};

struct LayerMask {
    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : value(bits) {}

    // The mask of the named layers; an unknown name is logged and adds nothing.
    static LayerMask get_mask(std::initializer_list<std::string_view> names);
    static constexpr LayerMask of(int layer) {
        return layer >= 0 && layer < Layers::kCount ? LayerMask(1u << layer) : LayerMask();
    }
    static constexpr LayerMask everything() { return LayerMask(~0u); }
    static constexpr LayerMask default_raycast() {
        return LayerMask(~(1u << Layers::kIgnoreRaycast));
    }

    // False for a layer outside 0..31, whatever the mask.
    constexpr bool contains(int layer) const {
        return layer >= 0 && layer < Layers::kCount && (value >> layer & 1u) != 0;
    }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr LayerMask operator~() const { return LayerMask(~value); }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace engine
