// Tiles made to stall a map: a few kilobytes that unpack into a great many points, and a gzip
// stream that inflates far beyond any tile. Shared by the map tests.
#pragma once

#include <string>
#include <vector>

#include "map/gzip.h"
#include "map/pipeline/layer_builder.h"
#include "map/pipeline/mvt_encoder.h"

namespace map_test {

// `features` water polygons of `points` corners each: saw-toothed strips, gzipped.
inline std::string dense_tile(int features, int points) {
    map::LayerBuilder b("water");
    std::vector<map::TilePoint> ring;
    for (int i = 0; i + 2 < points; ++i) ring.push_back({10 + i, 10 + i % 2});
    ring.push_back({10 + points - 3, 20});  // down and back along the bottom (y runs south)
    ring.push_back({10, 20});
    for (int f = 0; f < features; ++f) {
        b.begin_feature(map::GeomType::Polygon);
        b.add_part(ring, true);
        b.end_feature();
    }
    map::VectorTile tile;
    tile.layers.push_back(b.finish());
    return map::gzip(map::encode_tile(tile));
}

// 64 MiB of zeros, gzipped into some 64 KB.
inline std::string gzip_bomb() {
    return map::gzip(std::string(std::size_t{64} << 20, '\0'));
}

}  // namespace map_test
