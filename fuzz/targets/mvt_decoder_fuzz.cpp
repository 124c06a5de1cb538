// Vector tile bytes from outside (a tile server, an MBTiles file, a cache on disk) through both
// decoder modes and on along the path the game takes with them: lenient decode, over-zoom clip
// of a z15 parent to one z16 quarter, encode, decode again, mesh build.
//
// Promises checked beyond "no crash": every index a decoded feature holds stays inside its
// layer's arrays (the mesh builder reads them unchecked); a tile the strict decoder accepts is
// accepted by the lenient one unchanged and survives an encode/decode round trip; what the
// clipper makes is valid for the strict decoder.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "map/pipeline/mvt_decoder.h"
#include "map/pipeline/mvt_encoder.h"
#include "map/pipeline/tile_clipper.h"
#include "map/pipeline/tile_mesh_builder.h"
#include "map/tile_id.h"
#include "map/world_projection.h"

namespace {

using map::Layer;
using map::VectorTile;

void check_indices(const VectorTile& tile) {
    for (const Layer& layer : tile.layers) {
        for (const map::Feature& f : layer.features) {
            FUZZ_CHECK(
                std::size_t{f.tags_first} + 2 * std::size_t{f.tags_count} <= layer.tags.size(),
                "a feature's tags lie inside its layer");
            for (std::uint32_t pair = 0; pair < f.tags_count; ++pair) {
                FUZZ_CHECK(layer.tags[f.tags_first + 2 * pair] < layer.keys.size(), "key index");
                FUZZ_CHECK(layer.tags[f.tags_first + 2 * pair + 1] < layer.values.size(),
                           "value index");
            }
            FUZZ_CHECK(std::size_t{f.parts_first} + f.parts_count <= layer.parts.size(),
                       "a feature's geometry parts lie inside its layer");
            for (const map::GeometryPart& part : layer.parts_of(f)) {
                FUZZ_CHECK(std::size_t{part.first} + part.count <= layer.points.size(),
                           "a part's points lie inside its layer");
            }
        }
    }
}

// Equal values, where a NaN number matches a NaN of the same type.
bool same_value(const map::Value& a, const map::Value& b) {
    if (a == b) return true;
    auto x = a.number();
    auto y = b.number();
    return a.type() == b.type() && !a.is_string() && x && y && std::isnan(*x) && std::isnan(*y);
}

bool same_feature(const map::Feature& a, const map::Feature& b) {
    return a.id == b.id && a.type == b.type && a.tags_first == b.tags_first &&
           a.tags_count == b.tags_count && a.parts_first == b.parts_first &&
           a.parts_count == b.parts_count;
}

bool same_part(const map::GeometryPart& a, const map::GeometryPart& b) {
    return a.first == b.first && a.count == b.count && a.closed == b.closed;
}

template <typename T, typename Same>
bool same_list(const std::vector<T>& a, const std::vector<T>& b, Same same) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!same(a[i], b[i])) return false;
    }
    return true;
}

// Geometry and properties as a reader sees them; the order of keys and values in a layer's
// tables may differ after re-encoding, so pairs are compared by what they name.
bool same_content(const VectorTile& a, const VectorTile& b) {
    if (a.layers.size() != b.layers.size()) return false;
    for (std::size_t l = 0; l < a.layers.size(); ++l) {
        const Layer& x = a.layers[l];
        const Layer& y = b.layers[l];
        if (x.name != y.name || x.extent != y.extent || x.features.size() != y.features.size())
            return false;
        for (std::size_t i = 0; i < x.features.size(); ++i) {
            const map::Feature& f = x.features[i];
            const map::Feature& g = y.features[i];
            if (f.id != g.id || f.type != g.type || f.tags_count != g.tags_count ||
                f.parts_count != g.parts_count)
                return false;
            for (std::uint32_t p = 0; p < f.tags_count; ++p) {
                if (x.key_of(f, p) != y.key_of(g, p) ||
                    !same_value(x.value_of(f, p), y.value_of(g, p)))
                    return false;
            }
            auto fp = x.parts_of(f);
            auto gp = y.parts_of(g);
            for (std::size_t p = 0; p < fp.size(); ++p) {
                auto a_points = x.points_of(fp[p]);
                auto b_points = y.points_of(gp[p]);
                if (fp[p].closed != gp[p].closed ||
                    !std::equal(a_points.begin(), a_points.end(), b_points.begin(), b_points.end()))
                    return false;
            }
        }
    }
    return true;
}

bool identical(const VectorTile& a, const VectorTile& b) {
    if (a.layers.size() != b.layers.size()) return false;
    for (std::size_t l = 0; l < a.layers.size(); ++l) {
        const Layer& x = a.layers[l];
        const Layer& y = b.layers[l];
        if (x.name != y.name || x.version != y.version || x.extent != y.extent ||
            x.keys != y.keys || x.tags != y.tags || x.points != y.points ||
            !same_list(x.values, y.values, same_value) ||
            !same_list(x.features, y.features, same_feature) ||
            !same_list(x.parts, y.parts, same_part))
            return false;
    }
    return true;
}

// A z15 tile of the San Francisco data the game ships with, and the projection around it.
const map::TileId kParent{5238, 12666, 15};
const map::WorldProjection kProjection({37.7699, -122.4469, 0.0, 0.0});

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool muted = mute_log();
    (void)muted;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    auto strict = map::decode_tile(bytes, map::DecodeMode::Strict, "fuzz");
    auto lenient = map::decode_tile(bytes, map::DecodeMode::Lenient, "fuzz");
    if (strict) {
        check_indices(*strict);
        FUZZ_CHECK(lenient.ok(), "the lenient decoder accepts what the strict one accepts");
        FUZZ_CHECK(identical(*strict, *lenient), "both modes read a valid tile alike");
        auto again = map::decode_tile(map::encode_tile(*strict), map::DecodeMode::Strict);
        FUZZ_CHECK(again.ok(), "an encoded tile is valid");
        FUZZ_CHECK(same_content(*strict, *again), "encoding keeps a valid tile's content");
    }
    if (!lenient) return 0;
    check_indices(*lenient);

    // The game builds a direct z16 tile as it is, and a z15 one through one of its quarters.
    const map::TileId child{kParent.x * 2 + static_cast<int>(size % 2),
                            kParent.y * 2 + static_cast<int>(size / 2 % 2), 16};
    (void)map::build_tile_mesh(*lenient, child, kProjection);
    const std::string clipped = map::encode_tile(map::clip_to_descendant(*lenient, kParent, child));
    auto quarter = map::decode_tile(clipped, map::DecodeMode::Strict);
    FUZZ_CHECK(quarter.ok(), "the clipper makes tiles the strict decoder accepts");
    check_indices(*quarter);
    (void)map::build_tile_mesh(*quarter, child, kProjection);
    return 0;
}
