// LayerBuilder: assembles a vector tile layer feature by feature, interning keys and values.
//
// Used where tiles are made rather than read: the procedural fallback, over-zoom clipping and
// tests. One builder per layer, on one thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "map/vector_tile.h"

namespace map {

class LayerBuilder {
  public:
    explicit LayerBuilder(std::string name, std::uint32_t extent = 4096);

    // Starts a feature; properties and parts added next belong to it until end_feature().
    void begin_feature(GeomType type, std::optional<std::uint64_t> id = std::nullopt);
    void add_property(std::string_view key, const Value& value);
    void add_part(std::span<const TilePoint> points, bool closed = false);
    // Keeps the feature if it got at least one part, drops it otherwise; returns whether kept.
    bool end_feature();

    Layer finish();  // the builder is empty afterwards

  private:
    std::uint32_t intern_key(std::string_view key);
    std::uint32_t intern_value(const Value& value);

    Layer layer_;
    Feature current_{};
    bool open_ = false;
};

}  // namespace map
