/*
 * Keeps one table of layer names, indexed by layer number, and turns names into indices and
 * indices into mask bits. The three Layers methods each hold the table's lock for the length of
 * their lookup. get_mask goes through name_to_layer, so it takes the lock anew for each name.
 */
#include "engine/physics/layers.h"

#include <array>
#include <mutex>

#include "engine/log.h"

namespace engine {

namespace {

constexpr int kFirstUserLayer = 8;

struct Registry {
    std::mutex mutex;
    std::array<std::string, Layers::kCount> names;
    Registry() {
        names[Layers::kDefault] = "Default";
        names[Layers::kIgnoreRaycast] = "Ignore Raycast";
        names[Layers::kUI] = "UI";
    }
    // The caller must hold the mutex. Free slots are empty strings, so an empty name would match
    // the first free slot; the callers turn it away beforehand.
    int find(std::string_view name) const {
        for (int i = 0; i < Layers::kCount; ++i)
            if (names[i] == name) return i;
        return -1;
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

int Layers::add(std::string_view name) {
    if (name.empty()) {
        Log::error("Layers: a layer needs a name");
        return -1;
    }
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Lookup and claim share one lock, so adding a name twice gives one index. Built-in names
    // match too: adding "UI" returns 5.
    if (int found = r.find(name); found >= 0) return found;
    for (int i = kFirstUserLayer; i < kCount; ++i) {
        if (r.names[i].empty()) {
            r.names[i] = std::string(name);
            return i;
        }
    }
    Log::error("Layers: no free layer left for '" + std::string(name) + "'");
    return -1;
}

int Layers::name_to_layer(std::string_view name) {
    if (name.empty()) return -1;
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.find(name);
}

std::string Layers::layer_to_name(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.names[layer];
}

LayerMask LayerMask::get_mask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (auto name : names) {
        int layer = Layers::name_to_layer(name);
        if (layer < 0) {
            Log::warning("LayerMask: no layer named '" + std::string(name) + "'");
            continue;
        }
        // Default (0) and UI (5) together give 1 | 32 = 33.
        mask.value |= 1u << layer;
    }
    return mask;
}

}  // namespace engine
