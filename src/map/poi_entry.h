// PoiEntry: how the map shows one kind of point of interest (a rendering entry of the map's
// configuration: the marker templates, its tag, its layer and a load notification), and
// PoiFeature: one point of interest of a tile as the map hands it to the game's point-of-interest
// hook while the tile builds its features. Main thread, routine phase of the tile's loading.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"

namespace engine {
class SceneObject;
}

namespace map {

class MapTile;
struct PoiFeature;

struct PoiEntry {
    std::string kind;               // the kind it applies to; empty: every kind without an entry
    std::string normalTemplate;     // object template of the marker outside the Christmas season
    std::string christmasTemplate;  // object template of the marker in the Christmas season
    std::string tag;                // given to the created marker; empty leaves it untagged
    int layer = 0;                  // the created marker's layer
    // Raised by the creation step with the feature and the marker it made.
    // Raising it leaves the entry as it is, so the hook raises it through a const entry.
    mutable engine::Event<const PoiFeature&, engine::SceneObject&> loadEvent;
};

struct PoiFeature {
    MapTile& tile;
    engine::SceneObject& parent;  // where markers attach (the tile object)
    const PoiEntry* entry;        // the entry of its kind; null when the map has none for it
    std::string kind;
    std::string name;
    // World position on the ground; the creation step stores the marker's height back into y.
    engine::Vec3 point;
    float worldScale = 1.0f;  // world units per metre of the tile
    std::optional<std::uint64_t> featureId;
};

// The entry for `kind`: its own if there is one, else the catch-all entry (empty kind), else null.
const PoiEntry* find_poi_entry(const std::vector<PoiEntry>& entries, const std::string& kind);

}  // namespace map
