/*
 * Turns the bytes of a vector tile, inflated first if they are gzip data, into a VectorTile.
 * decode_plain walks the outer fields and gives the bytes of each layer to LayerDecoder, which
 * first gathers the layer's own fields and then decodes its features into the thread's
 * DecodeScratch arrays and copies those into the layer. Failures travel upwards as exceptions: in
 * strict mode each level adds its place and throws again, in lenient mode it drops the broken
 * piece, counts it and goes on. decode_plain turns whatever escapes into an error value.
 */
#include "map/pipeline/mvt_decoder.h"

#include <protozero/varint.hpp>

#include <bit>
#include <cstring>
#include <exception>
#include <string>
#include <unordered_set>

#include "engine/log.h"
#include "map/gzip.h"
#include "map/pipeline/mvt_geometry_reader.h"
#include "map/pipeline/protobuf_fields.h"
#include "map/pipeline/scratch_array.h"

namespace map {
namespace {

static_assert(std::endian::native == std::endian::little,
              "fixed-width protobuf values are read in the host's byte order");

// Out of line and cold, so that building the message text costs the field loops no more than a
// branch.
[[noreturn, gnu::noinline, gnu::cold]] void wrong_wire(const char* field) {
    mvt_fail(std::string(field) + " has the wrong protobuf wire type");
}

inline void expect_wire(const ProtobufFields& r, WireType type, const char* field) {
    if (!r.is(type)) [[unlikely]]
        wrong_wire(field);
}

Value read_value(std::string_view bytes) {
    ProtobufFields r(bytes);
    std::optional<Value> value;
    int fields = 0;
    while (r.next()) {
        ++fields;
        switch (r.field()) {
            case 1:
                expect_wire(r, WireType::Bytes, "string value");
                value = Value::of_string(std::string(r.bytes()));
                break;
            case 2:
                expect_wire(r, WireType::Fixed32, "float value");
                // The wire carries the bits of the number, so they are reinterpreted and not
                // converted: 0x3F800000 becomes 1.0, not 1065353216.
                value = Value::of_float(std::bit_cast<float>(r.fixed32()));
                break;
            case 3:
                expect_wire(r, WireType::Fixed64, "double value");
                value = Value::of_double(std::bit_cast<double>(r.fixed64()));
                break;
            case 4:
                expect_wire(r, WireType::Varint, "int value");
                // A negative int travels as its 64-bit two's complement, and the cast brings the
                // sign back: 2^64 - 1 becomes -1.
                value = Value::of_int(static_cast<std::int64_t>(r.varint()));
                break;
            case 5:
                expect_wire(r, WireType::Varint, "uint value");
                value = Value::of_uint(r.varint());
                break;
            case 6:
                expect_wire(r, WireType::Varint, "sint value");
                // Zigzag keeps the sign in the lowest bit: 0, 1, 2, 3 stand for 0, -1, 1, -2.
                value = Value::of_sint(protozero::decode_zigzag64(r.varint()));
                break;
            case 7:
                expect_wire(r, WireType::Varint, "bool value");
                value = Value::of_bool(r.varint() != 0);
                break;
            default:
                mvt_fail("value of an unknown type (field " + std::to_string(r.field()) + ")");
        }
    }
    // Each field overwrites the value before it, so the count is what tells a repeat: an empty
    // message leaves 0, a string followed by an int gives 2, and both are refused.
    if (fields != 1 || !value) mvt_fail("a value must hold exactly one typed field");
    return *std::move(value);
}

// Packed varints of tag indexes into `out`; returns the end of what it wrote. Layers rarely
// have more than 128 keys or values, so every index usually takes one byte and the bytes are
// the indexes: they are copied in one pass that also notes whether any byte starts a longer
// varint, and only then are they read again as varints.
std::uint32_t* read_indexes(std::string_view packed, std::uint32_t* out) {
    // Unsigned, because a signed char of 0x80 or more would be sign-extended into a huge index.
    const auto* bytes = reinterpret_cast<const unsigned char*>(packed.data());
    const std::size_t n = packed.size();
    // Bit 7 marks a varint that goes on in the next byte, so the OR of all the bytes shows whether
    // there is one. Bytes 05 81 01 give 0x85: the three raw values in `out` are then written over
    // by the two real ones, 5 and 129. The caller must have made room for one value per byte.
    unsigned any_long = 0;
    for (std::size_t i = 0; i < n; ++i) {
        any_long |= bytes[i];
        out[i] = bytes[i];
    }
    if (any_long < 0x80) return out + n;
    const char* p = packed.data();
    const char* end = p + n;
    while (p < end) *out++ = read_varint32(p, end);
    return out;
}

// A thread's working arrays: a layer's features are decoded into them, then copied into the
// layer at their exact sizes. Reused from tile to tile, so decoding allocates little more than
// the result.
struct DecodeScratch {
    // Views into the bytes of the tile, not copies. The scratch outlives those bytes, so what is
    // left here from an earlier tile must not be read; read_layer clears it first.
    std::vector<std::string_view> features;
    ScratchArray<std::uint32_t> tags;
    ScratchArray<GeometryPart> parts;
    ScratchArray<TilePoint> points;

    void release_after_large_tile() {
        constexpr std::size_t kKeptElements = std::size_t{1} << 18;
        tags.release_above(kKeptElements);
        parts.release_above(kKeptElements);
        points.release_above(kKeptElements);
        if (features.capacity() > kKeptElements) features = {};
    }
};

// One decoder serves a whole tile: its counts and first problem run on from layer to layer, while
// read_layer empties the scratch arrays for each.
struct LayerDecoder {
    DecodeMode mode;
    DecodeScratch& scratch;
    std::size_t skipped_features = 0;
    std::string first_problem;
    std::size_t tile_points = 0;  // kept so far in the whole tile
    // A flag and not an exception, since the handler in read_layer would take a throw for one
    // broken feature and, when lenient, carry on.
    bool too_many_points = false;

    void note(const std::string& where, const std::string& what) {
        if (first_problem.empty()) first_problem = where + ": " + what;
    }

    // Appends one feature, built in place at the end of the layer; on a failure it throws with
    // the feature and the scratch arrays partly written, for the caller to cut back.
    void read_feature(std::string_view bytes, Layer& layer) {
        // The reference holds because nothing else is added to layer.features before this function
        // returns.
        Feature& f = layer.features.emplace_back();
        // Offsets count from the start of the layer's scratch arrays, which are copied whole and
        // in order, so they need no adjusting afterwards.
        f.tags_first = static_cast<std::uint32_t>(scratch.tags.size());
        f.parts_first = static_cast<std::uint32_t>(scratch.parts.size());
        bool has_type = false;
        bool has_geometry = false;
        std::string_view geometry;
        ProtobufFields r(bytes);
        while (r.next()) {
            switch (r.field()) {
                case 1:
                    expect_wire(r, WireType::Varint, "feature id");
                    f.id = r.varint();
                    break;
                case 2: {
                    expect_wire(r, WireType::Bytes, "feature tags");
                    // Every index takes at least one byte, so the bytes bound the room needed.
                    const std::string_view packed = r.bytes();
                    // The size grows by what was written, not by the room asked for: bytes 81 01
                    // ask for two places and commit one. A second tags field appends to the first.
                    scratch.tags.commit(read_indexes(packed, scratch.tags.room(packed.size())));
                    break;
                }
                case 3: {
                    expect_wire(r, WireType::Varint, "geometry type");
                    const auto type = static_cast<std::uint32_t>(r.varint());
                    if (type > 3) mvt_fail("unknown geometry type " + std::to_string(type));
                    f.type = static_cast<GeomType>(type);
                    has_type = true;
                    break;
                }
                case 4:
                    expect_wire(r, WireType::Bytes, "geometry");
                    if (has_geometry) mvt_fail("feature has two geometry fields");
                    // Only noted here, as the geometry type may come later in the bytes and
                    // read_geometry needs both.
                    geometry = r.bytes();
                    has_geometry = true;
                    break;
                default:
                    r.skip();
            }
        }
        const std::size_t tag_values = scratch.tags.size() - f.tags_first;
        if (tag_values % 2 != 0) mvt_fail("feature tags are not key/value pairs");
        const std::size_t keys = layer.keys.size();
        const std::size_t values = layer.values.size();
        // Keys and values alternate: with tags_first 4 and six indexes, i is 4, 6 and 8, the keys,
        // and i + 1 their values.
        for (std::size_t i = f.tags_first; i < scratch.tags.size(); i += 2) {
            if (scratch.tags[i] >= keys) mvt_fail("feature tag names a missing key");
            if (scratch.tags[i + 1] >= values) mvt_fail("feature tag names a missing value");
        }
        // Counts pairs, not indexes: six indexes give 3.
        f.tags_count = static_cast<std::uint32_t>(tag_values / 2);
        if (!has_type) mvt_fail("feature has no geometry type");
        if (!has_geometry) mvt_fail("feature has no geometry");
        const std::size_t points_before = scratch.points.size();
        read_geometry(geometry, f.type, mode, scratch.points, scratch.parts);
        const std::size_t points = scratch.points.size() - points_before;
        // Tested once the points are already in the scratch array; the throw makes the caller cut
        // them off again.
        if (points > kMaxFeaturePoints) {
            mvt_fail("feature has " + std::to_string(points) + " points, more than the " +
                     std::to_string(kMaxFeaturePoints) + " one feature may have");
        }
        f.parts_count = static_cast<std::uint32_t>(scratch.parts.size() - f.parts_first);
    }

    Layer read_layer(std::string_view bytes) {
        Layer layer;
        bool has_name = false;
        bool has_version = false;
        auto& features = scratch.features;
        features.clear();
        ProtobufFields r(bytes);
        while (r.next()) {
            switch (r.field()) {
                case 15:
                    expect_wire(r, WireType::Varint, "layer version");
                    layer.version = static_cast<std::uint32_t>(r.varint());
                    has_version = true;
                    break;
                case 1:
                    expect_wire(r, WireType::Bytes, "layer name");
                    layer.name = std::string(r.bytes());
                    has_name = true;
                    break;
                case 2:
                    expect_wire(r, WireType::Bytes, "feature");
                    // Decoding waits until the whole layer is read, because keys and values may
                    // follow the features, and tags can only be checked against the complete
                    // tables.
                    features.push_back(r.bytes());
                    break;
                case 3:
                    expect_wire(r, WireType::Bytes, "layer key");
                    layer.keys.emplace_back(r.bytes());
                    break;
                case 4:
                    expect_wire(r, WireType::Bytes, "layer value");
                    layer.values.push_back(read_value(r.bytes()));
                    break;
                case 5:
                    expect_wire(r, WireType::Varint, "layer extent");
                    layer.extent = static_cast<std::uint32_t>(r.varint());
                    break;
                default:
                    r.skip();
            }
        }
        if (!has_name) mvt_fail("layer has no name");
        if (!has_version) {
            if (mode == DecodeMode::Strict) mvt_fail("layer has no version");
            layer.version = 1;  // the protobuf default
        }
        // Holds in both modes. A throw from here, as for a missing name or a zero extent, leaves
        // read_layer, so a lenient decode loses the whole layer and not one feature.
        if (layer.version != 1 && layer.version != 2) {
            mvt_fail("unsupported layer version " + std::to_string(layer.version));
        }
        if (layer.extent == 0) mvt_fail("layer extent is zero");

        scratch.tags.clear();
        scratch.parts.clear();
        scratch.points.clear();
        layer.features.reserve(features.size());
        for (std::size_t i = 0; i < features.size(); ++i) {
            // The four sizes to go back to if this feature fails.
            const auto features_before = layer.features.size();
            const auto tags = scratch.tags.size();
            const auto parts = scratch.parts.size();
            const auto points = scratch.points.size();
            try {
                read_feature(features[i], layer);
                // Reached only when the feature was read to its end, so the points of a skipped
                // one do not count towards the cap.
                tile_points += scratch.points.size() - points;
                if (tile_points > kMaxTilePoints) {
                    too_many_points = true;
                    // Leaves the layer unfinished, so the caller has to look at too_many_points
                    // before it uses what is returned.
                    break;
                }
            } catch (const std::exception& e) {
                const std::string where = "layer '" + layer.name + "' feature " + std::to_string(i);
                if (mode == DecodeMode::Strict) mvt_fail(where + ": " + e.what());
                // All four are cut back together; otherwise the half-built feature would stay in
                // the layer and its leftovers would be copied with the rest.
                layer.features.resize(features_before);
                scratch.tags.truncate(tags);
                scratch.parts.truncate(parts);
                scratch.points.truncate(points);
                ++skipped_features;
                note(where, e.what());
            }
        }
        layer.tags.assign(scratch.tags.begin(), scratch.tags.end());
        layer.parts.assign(scratch.parts.begin(), scratch.parts.end());
        layer.points.assign(scratch.points.begin(), scratch.points.end());
        return layer;
    }
};

engine::Result<VectorTile> decode_plain(std::string_view bytes, DecodeMode mode,
                                        std::string_view context) {
    // One per thread, so no lock is needed.
    thread_local DecodeScratch scratch;
    VectorTile tile;
    // Filled by position: the order of the first four members of LayerDecoder matters here.
    LayerDecoder decoder{mode, scratch, 0, {}};
    std::size_t skipped_layers = 0;
    std::unordered_set<std::string> names;
    try {
        ProtobufFields r(bytes);
        std::size_t index = 0;
        while (r.next()) {
            if (r.field() != 3) {
                r.skip();
                continue;
            }
            // Outside the inner try, so a wrong wire type here fails the tile even when lenient,
            // as does an exception from next(), skip() or bytes() in this loop.
            expect_wire(r, WireType::Bytes, "layer");
            const std::string_view view = r.bytes();
            const std::string where = "layer " + std::to_string(index++);
            try {
                Layer layer = decoder.read_layer(view);
                if (decoder.too_many_points) break;
                // A name is taken only by a layer that was read successfully, so a broken layer
                // does not block a later one of the same name. Of two good ones, lenient decoding
                // keeps the first.
                if (!names.insert(layer.name).second) {
                    mvt_fail("a second layer named '" + layer.name + "'");
                }
                tile.layers.push_back(std::move(layer));
            } catch (const std::exception& e) {
                // Places add up on the way out: "malformed vector tile: layer 0: layer 'water'
                // feature 3: feature has no geometry".
                if (mode == DecodeMode::Strict) mvt_fail(where + ": " + e.what());
                ++skipped_layers;
                decoder.note(where, e.what());
            }
        }
    } catch (const std::exception& e) {
        // Needed on this way out too, since a tile can fail after it has filled the arrays.
        scratch.release_after_large_tile();
        return engine::make_error(std::string("malformed vector tile: ") + e.what());
    }
    scratch.release_after_large_tile();
    if (decoder.too_many_points) {
        return engine::make_error("the tile holds more than " + std::to_string(kMaxTilePoints) +
                                  " points, too many to build; refused");
    }
    // Each count goes up together with a call of note(), so first_problem has text whenever this
    // is reached with a sum above zero.
    if (skipped_layers + decoder.skipped_features > 0) {
        engine::Log::warning("[Map] tile " + std::string(context) + ": skipped " +
                             std::to_string(skipped_layers) + " broken layers and " +
                             std::to_string(decoder.skipped_features) +
                             " broken features (first: " + decoder.first_problem + ")");
    }
    return tile;
}

}  // namespace

engine::Result<VectorTile> decode_tile(std::string_view bytes, DecodeMode mode,
                                       std::string_view context) {
    if (is_gzip(bytes)) {
        auto inflated = gunzip(bytes);
        if (!inflated) return engine::make_error("compressed tile: " + inflated.error());
        // The views taken while decoding point into the inflated buffer, which lives until this
        // call has returned.
        return decode_plain(*inflated, mode, context);
    }
    return decode_plain(bytes, mode, context);
}

}  // namespace map
