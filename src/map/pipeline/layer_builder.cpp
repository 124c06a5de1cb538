/*
 * Builds a layer in flat arrays: a feature stores only where its tags and parts start and how many
 * it has, and a part does the same for its points. Calls must run begin_feature(), then properties
 * and parts, then end_feature(), with finish() last; asserts check this where they are enabled.
 */
#include "map/pipeline/layer_builder.h"

#include <cassert>

namespace map {

LayerBuilder::LayerBuilder(std::string name, std::uint32_t extent) {
    layer_.name = std::move(name);
    layer_.extent = extent;
}

void LayerBuilder::begin_feature(GeomType type, std::optional<std::uint64_t> id) {
    assert(!open_ && "end_feature() the previous feature before starting another");
    current_ = Feature{};
    current_.id = id;
    current_.type = type;
    current_.tags_first = static_cast<std::uint32_t>(layer_.tags.size());
    current_.parts_first = static_cast<std::uint32_t>(layer_.parts.size());
    open_ = true;
}

// Each property adds two indexes but counts once: two properties give four entries in tags and a
// tags_count of 2.
void LayerBuilder::add_property(std::string_view key, const Value& value) {
    assert(open_ && "begin_feature() before adding properties");
    layer_.tags.push_back(intern_key(key));
    layer_.tags.push_back(intern_value(value));
    ++current_.tags_count;
}

void LayerBuilder::add_part(std::span<const TilePoint> points, bool closed) {
    assert(open_ && "begin_feature() before adding geometry");
    if (points.empty()) return;
    // The part's start is the size of the points array before its own points are appended.
    layer_.parts.push_back({static_cast<std::uint32_t>(layer_.points.size()),
                            static_cast<std::uint32_t>(points.size()), closed});
    layer_.points.insert(layer_.points.end(), points.begin(), points.end());
    ++current_.parts_count;
}

bool LayerBuilder::end_feature() {
    assert(open_ && "end_feature() without begin_feature()");
    open_ = false;
    if (current_.parts_count == 0) {
        // Without parts no points were added either, so only the tags need cutting back. Interned
        // keys and values stay, for later features to reuse.
        layer_.tags.resize(current_.tags_first);
        return false;
    }
    layer_.features.push_back(current_);
    return true;
}

Layer LayerBuilder::finish() {
    assert(!open_ && "end_feature() before finish()");
    Layer out = std::move(layer_);
    // Name and extent are restored, so the builder can go on with another layer of the same kind.
    layer_ = Layer{};
    layer_.name = out.name;
    layer_.extent = out.extent;
    return out;
}

std::uint32_t LayerBuilder::intern_key(std::string_view key) {
    for (std::uint32_t i = 0; i < layer_.keys.size(); ++i) {
        if (layer_.keys[i] == key) return i;
    }
    layer_.keys.emplace_back(key);
    return static_cast<std::uint32_t>(layer_.keys.size() - 1);
}

std::uint32_t LayerBuilder::intern_value(const Value& value) {
    for (std::uint32_t i = 0; i < layer_.values.size(); ++i) {
        if (layer_.values[i] == value) return i;
    }
    layer_.values.push_back(value);
    return static_cast<std::uint32_t>(layer_.values.size() - 1);
}

}  // namespace map
