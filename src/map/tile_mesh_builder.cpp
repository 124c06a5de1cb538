/*
 * Turns a decoded vector tile into coloured triangle buffers and a list of points of interest. A
 * first pass over the features sizes the buffers, then a ground square is laid and each layer's
 * features are sorted by layer name and geometry into flat areas, line ribbons, extruded buildings
 * or points. Both passes share one classification, so the sizes match what is built. Tile
 * coordinates become world units around the tile centre on the way, and scratch vectors in the
 * builder are refilled for each polygon or line, so one builder serves one thread and one tile.
 */
#include "map/tile_mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "map/map_palette.h"
#include "map/mercator.h"
#include "map/polygon_triangulator.h"

namespace map {
namespace {

// Heights above the ground plane, in metres, so that flat layers never fight over a pixel.
constexpr double kLandcoverLift = 0.03;
constexpr double kLanduseLift = 0.06;
constexpr double kWaterLift = 0.10;
// Above the waterways, which are drawn at 0.11, so a road crossing a stream stays on top.
constexpr double kRoadLift = 0.15;
constexpr double kRoadRankLift = 0.01;
// Caps both the base and the stated height of a building, so one absurd value in the data cannot
// make a giant tower.
constexpr double kMaxBuildingHeight = 1000.0;

const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Appends vertices and triangles to one buffer; orders each triangle to agree with its normal.
// The builder reserves room beforehand (see Builder::reserve), so appending never reallocates.
class MeshWriter {
  public:
    explicit MeshWriter(MeshBuffer& out) : out_(out) {}

    // The three vertex arrays grow together, so the returned index is good for all of them.
    // Positions are worked out in double and narrowed to float only here.
    std::uint32_t vertex(glm::dvec3 p, glm::vec3 normal, Rgba color) {
        out_.positions.emplace_back(p);
        out_.normals.push_back(normal);
        out_.colors.push_back(color);
        return static_cast<std::uint32_t>(out_.positions.size() - 1);
    }

    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec3 face = glm::cross(out_.positions[b] - out_.positions[a],
                                          out_.positions[c] - out_.positions[a]);
        // Only the normal of the first corner is consulted, so the corners of one triangle should
        // share a side. Swapping two corners reverses the turn; a triangle without area gives zero
        // and keeps its order.
        if (glm::dot(face, out_.normals[a]) < 0.0f) std::swap(b, c);
        ordered_triangle(a, b, c);
    }

    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c,
              std::uint32_t d) {  // a b c d round
        triangle(a, b, c);
        triangle(a, c, d);
    }

    // For callers that already know the order agrees with the normal.
    void ordered_triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        out_.indices.push_back(a);
        out_.indices.push_back(b);
        out_.indices.push_back(c);
    }

  private:
    MeshBuffer& out_;
};

// The shoelace sum, twice the signed area. With y running down, the square (0,0), (10,0), (10,10),
// (0,10) is clockwise on the map and gives +200. An empty ring gives 0, because the loop body
// never runs.
double ring_area2(std::span<const TilePoint> ring) {  // positive for exterior rings
    double sum = 0.0;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        sum += double(ring[j].x) * ring[i].y - double(ring[i].x) * ring[j].y;
    }
    return sum;
}

// What a feature becomes, by its layer and geometry.
enum class Kind { None, Water, Landuse, Waterway, Road, Building, Poi };

// Used by both reserve and add_layer; a new kind needs a case in each of them. A layer name with
// an unexpected geometry type, such as a water line, falls through to None and is skipped.
Kind classify(std::string_view layer, GeomType type) {
    if (type == GeomType::Polygon) {
        if (layer == "water") return Kind::Water;
        if (layer == "landuse" || layer == "landcover" || layer == "landuse_overlay" ||
            layer == "park") {
            return Kind::Landuse;
        }
        if (layer == "building") return Kind::Building;
    } else if (type == GeomType::LineString) {
        if (layer == "waterway") return Kind::Waterway;
        if (layer == "road" || layer == "bridge" || layer == "transportation") return Kind::Road;
    } else if (type == GeomType::Point && (layer == "poi_label" || layer == "poi")) {
        return Kind::Poi;
    }
    return Kind::None;
}

// The default also catches None and Poi, which have no buffer of their own, so reserve filters
// them out before asking.
MeshLayer target_of(Kind kind) {
    switch (kind) {
        case Kind::Water:
        case Kind::Waterway:
            return MeshLayer::Water;
        case Kind::Landuse:
            return MeshLayer::Landuse;
        case Kind::Road:
            return MeshLayer::Roads;
        default:
            return MeshLayer::Buildings;
    }
}

using Ring = std::span<const TilePoint>;

// Exterior rings have a positive area in tile coordinates; each negative ring is a hole of the
// exterior before it. Flat rings are left out. Fills `rings` (each polygon's exterior, then its
// holes) and `starts` (where each polygon begins in `rings`, plus the end).
void collect_polygons(const Layer& layer, const Feature& f, std::vector<Ring>& rings,
                      std::vector<std::size_t>& starts) {
    // The collected rings are views into the layer's points, valid only while the layer lives and
    // until the next call refills the vectors.
    rings.clear();
    starts.clear();
    for (const auto& part : layer.parts_of(f)) {
        const Ring ring = layer.points_of(part);
        if (ring.size() < 3) continue;
        const double area = ring_area2(ring);
        if (area > 0) {
            starts.push_back(rings.size());
            rings.push_back(ring);
        } else if (area < 0 && !starts.empty()) {
            rings.push_back(ring);
        }
    }
    // The end marker lets a polygon's size be read as the difference of two starts: an exterior
    // with one hole, then a plain exterior, gives {0, 2, 3}. With no exterior it is the single
    // entry {0}, and loops over p + 1 < size do nothing.
    starts.push_back(rings.size());
}

// The indexes of the keys the builder reads, looked up once per layer.
struct LayerKeys {
    std::optional<std::uint32_t> cls, structure, height, min_height, levels, underground, maki,
        type, name, name_en;

    explicit LayerKeys(const Layer& layer) {
        for (std::uint32_t i = 0; i < layer.keys.size(); ++i) {
            const std::string_view k = layer.keys[i];
            for (auto [key, slot] : {std::pair{"class", &cls},
                                     {"structure", &structure},
                                     {"height", &height},
                                     {"min_height", &min_height},
                                     {"levels", &levels},
                                     {"underground", &underground},
                                     {"maki", &maki},
                                     {"type", &type},
                                     {"name", &name},
                                     {"name_en", &name_en}}) {
                // A key the layer lacks leaves its slot empty, which property then answers with
                // null. If a key is listed twice, the later index wins.
                if (k == key) *slot = i;
            }
        }
    }
};

const Value* property(const Layer& layer, const Feature& f, std::optional<std::uint32_t> key) {
    if (!key) return nullptr;
    for (std::uint32_t i = 0; i < f.tags_count; ++i) {
        // Tags are pairs of key index and value index, and tags_count counts pairs: pair i sits at
        // tags_first + 2i and the place after it. The first match wins.
        if (layer.tags[f.tags_first + 2 * i] == *key) {
            return &layer.values[layer.tags[f.tags_first + 2 * i + 1]];
        }
    }
    return nullptr;
}

std::string_view text(const Layer& layer, const Feature& f, std::optional<std::uint32_t> key) {
    const Value* v = property(layer, f, key);
    // A missing property reads as an empty string, so callers can compare or fall back without a
    // separate check.
    return v ? v->string_value() : std::string_view{};
}

class Builder {
  public:
    Builder(const TileId& id, const WorldProjection& projection, const TileBuildOptions& options)
        : options_(options),
          scale_(projection.world_scale()),
          side_(tile_side_metres(id.z) * projection.units_per_mercator_metre()) {
        mesh_.tile = id;
        mesh_.side = side_;
    }

    // Moves the mesh out, so the builder is spent after this call.
    TileMesh finish() { return std::move(mesh_); }

    MeshWriter writer(MeshLayer l) { return MeshWriter(mesh_.layer(l)); }

    void ground() {
        MeshWriter w = writer(MeshLayer::Ground);
        const double h = side_ / 2;
        const auto a = w.vertex({-h, 0, -h}, kUp, kGroundColor);
        const auto b = w.vertex({h, 0, -h}, kUp, kGroundColor);
        const auto c = w.vertex({h, 0, h}, kUp, kGroundColor);
        const auto d = w.vertex({-h, 0, h}, kUp, kGroundColor);
        // Taken in this order the corners' cross product points down, so triangle() swaps them to
        // face up.
        w.quad(a, b, c, d);
    }

    // Sizes every buffer once before building, so thousands of buildings never regrow them.
    void reserve(const VectorTile& tile) {
        std::array<std::size_t, kMeshLayerCount> vertices{}, indices{};
        for (const Layer& layer : tile.layers) {
            for (const Feature& f : layer.features) {
                const Kind kind = classify(layer.name, f.type);
                // Points of interest go to a list rather than a mesh buffer and need no room here.
                if (kind == Kind::None || kind == Kind::Poi) continue;
                const std::size_t points = layer.vertex_count(f);
                const std::size_t parts = f.parts_count;
                const auto target = static_cast<std::size_t>(target_of(kind));
                switch (kind) {
                    case Kind::Water:
                    case Kind::Landuse:
                        vertices[target] += points;
                        // Triangulating n points with h holes takes at most n + 2h - 2 triangles,
                        // so this is an upper bound. A square with a square hole has 8 points in 2
                        // parts: 8 triangles need 24 indices, and 36 are reserved.
                        indices[target] += 3 * (points + 2 * parts);
                        break;
                    case Kind::Waterway:
                    case Kind::Road:
                        // A left and a right vertex for each line point, and two triangles for
                        // each segment. Features that add_layer later skips, such as tunnels, are
                        // counted too, so the room can only be too large.
                        vertices[target] += 2 * points;
                        indices[target] += 6 * points;
                        break;
                    case Kind::Building:
                        // One roof vertex per point plus four wall vertices per edge; the six
                        // extra indices are the two triangles of each wall.
                        vertices[target] += 5 * points;
                        indices[target] += 3 * (points + 2 * parts) + 6 * points;
                        break;
                    default:
                        break;
                }
            }
        }
        for (std::size_t l = 0; l < kMeshLayerCount; ++l) {
            MeshBuffer& b = mesh_.layers[l];
            // The extra 4 vertices and 6 indices are the ground square's; the other layers get
            // them as harmless slack.
            b.positions.reserve(vertices[l] + 4);
            b.normals.reserve(vertices[l] + 4);
            b.colors.reserve(vertices[l] + 4);
            b.indices.reserve(indices[l] + 6);
        }
    }

    void add_layer(const Layer& layer) {
        // Each layer has its own extent, so this must be set before any point of the layer goes
        // through local().
        extent_ = static_cast<double>(layer.extent);
        inv_extent_ = 1.0 / extent_;
        const std::string_view name = layer.name;
        // Key indexes count within one layer's own table, so they cannot be carried over to the
        // next layer.
        const LayerKeys keys(layer);
        for (const Feature& f : layer.features) {
            switch (classify(name, f.type)) {
                case Kind::Water:
                    area(MeshLayer::Water, layer, f, kWaterLift, kWaterColor);
                    break;
                case Kind::Landuse:
                    area(MeshLayer::Landuse, layer, f,
                         name == "landcover" ? kLandcoverLift : kLanduseLift,
                         area_color(name, text(layer, f, keys.cls)));
                    break;
                case Kind::Waterway:
                    // Without a style for its class the waterway is not drawn. The extra 0.01
                    // lifts it just above water areas, which it often runs into.
                    if (auto s = waterway_style(text(layer, f, keys.cls))) {
                        ribbons(MeshLayer::Water, layer, f, *s, kWaterLift + 0.01);
                    }
                    break;
                case Kind::Road:
                    if (text(layer, f, keys.structure) == "tunnel") break;  // underground
                    // The rank decides which road covers which at a crossing: rank 3 lies at 0.15
                    // + 0.03 = 0.18 m, above rank 2 at 0.17 m. A class without a style is left
                    // out.
                    if (auto s = road_style(text(layer, f, keys.cls))) {
                        ribbons(MeshLayer::Roads, layer, f, *s,
                                kRoadLift + s->rank * kRoadRankLift);
                    }
                    break;
                case Kind::Building:
                    building(layer, f, keys);
                    break;
                case Kind::Poi:
                    poi(layer, f, keys);
                    break;
                case Kind::None:
                    break;
            }
        }
    }

  private:
    // Tile coordinates (y down) to tile-local world units (x east, z north).
    glm::dvec2 local(TilePoint p) const {
        // With an extent of 4096, (0, 0) is the north-west corner (-side/2, +side/2) and (2048,
        // 2048) is the centre (0, 0). Points beyond the tile's edge are not clamped and land
        // outside the square.
        return {(p.x * inv_extent_ - 0.5) * side_, (0.5 - p.y * inv_extent_) * side_};
    }

    void area(MeshLayer target, const Layer& layer, const Feature& f, double lift, Rgba color) {
        MeshWriter w = writer(target);
        collect_polygons(layer, f, rings_, starts_);
        // The last entry of starts_ is the end marker, not a polygon, hence p + 1.
        for (std::size_t p = 0; p + 1 < starts_.size(); ++p) {
            flat_polygon(w, polygon(p), lift * scale_, color);
        }
    }

    std::span<const Ring> polygon(std::size_t p) const {
        return std::span<const Ring>(rings_).subspan(starts_[p], starts_[p + 1] - starts_[p]);
    }

    void flat_polygon(MeshWriter& w, std::span<const Ring> rings, double y, Rgba color) {
        points_.clear();
        holes_.clear();
        for (std::size_t r = 0; r < rings.size(); ++r) {
            // A hole is noted by the index of its first point, so this must happen before its
            // points are appended: an exterior of 4 points followed by a hole gives the entry 4.
            if (r > 0) holes_.push_back(static_cast<std::uint32_t>(points_.size()));
            for (TilePoint p : rings[r]) points_.push_back(local(p));
        }
        triangulate_polygon_into(points_, holes_, triangles_);
        // Leaving before any vertex is written keeps unused vertices out of the buffer when a
        // polygon yields no triangles.
        if (triangles_.empty()) return;
        std::uint32_t first = 0;
        for (std::size_t i = 0; i < points_.size(); ++i) {
            const auto v = w.vertex({points_[i].x, y, points_[i].y}, kUp, color);
            // The buffer already holds earlier polygons, while the triangles count from 0 within
            // this one. With first = 4, the triangle 0, 1, 2 is written as 4, 6, 5.
            if (i == 0) first = v;
        }
        // The triangles turn counter-clockwise seen with z up the page; seen from above (+y)
        // that is clockwise, so the last two corners swap to face up.
        for (std::size_t t = 0; t < triangles_.size(); t += 3) {
            w.ordered_triangle(first + triangles_[t], first + triangles_[t + 2],
                               first + triangles_[t + 1]);
        }
    }

    void ribbons(MeshLayer target, const Layer& layer, const Feature& f, const LineStyle& style,
                 double lift) {
        MeshWriter w = writer(target);
        const double half = style.width_m * scale_ / 2;
        for (const auto& part : layer.parts_of(f)) {
            line_.clear();
            for (TilePoint p : layer.points_of(part)) {
                const glm::dvec2 q = local(p);
                // Repeated points are dropped because a segment without length has no direction,
                // and normalising it would put NaN into the vertices.
                if (line_.empty() || glm::length(q - line_.back()) > 1e-9) line_.push_back(q);
            }
            // A part that shrank to a single point has no direction to draw along.
            if (line_.size() >= 2) ribbon(w, half, lift * scale_, style.color);
        }
    }

    // One strip along line_, mitred at the joints; a very sharp joint is cut at twice the width
    // instead of spiking out.
    void ribbon(MeshWriter& w, double half, double y, Rgba color) {
        // A quarter turn to the left: a line heading east (1, 0) gets the normal (0, 1), north.
        auto left_normal = [](glm::dvec2 d) { return glm::normalize(glm::dvec2(-d.y, d.x)); };
        std::uint32_t prev_left = 0, prev_right = 0;
        for (std::size_t i = 0; i < line_.size(); ++i) {
            glm::dvec2 offset;
            if (i == 0) {
                offset = left_normal(line_[1] - line_[0]) * half;
            } else if (i + 1 == line_.size()) {
                offset = left_normal(line_[i] - line_[i - 1]) * half;
            } else {
                const glm::dvec2 n1 = left_normal(line_[i] - line_[i - 1]);
                const glm::dvec2 n2 = left_normal(line_[i + 1] - line_[i]);
                glm::dvec2 miter = n1 + n2;
                const double len = glm::length(miter);
                // Where the line turns straight back the two normals cancel and their sum has no
                // direction, so the incoming segment's normal is used.
                miter = len > 1e-9 ? miter / len : n1;
                // Dividing by the cosine of half the turn keeps both strip edges at `half` from
                // the line: a right-angled turn has cosine 0.71 and an offset of 1.41 times half.
                // The floor of 0.5 is reached at a turn of 120 degrees and limits the offset to 2
                // times half.
                const double cos_half = std::max(glm::dot(miter, n1), 0.5);
                offset = miter * (half / cos_half);
            }
            const glm::dvec2 l = line_[i] + offset;
            const glm::dvec2 r = line_[i] - offset;
            const auto left = w.vertex({l.x, y, l.y}, kUp, color);
            const auto right = w.vertex({r.x, y, r.y}, kUp, color);
            // Neighbouring segments share the joint's two vertices, so the strip has no gaps. The
            // checked quad() is used because a short segment between sharp joints can cross over
            // itself, which changes its turn.
            if (i > 0) w.quad(prev_left, prev_right, right, left);
            prev_left = left;
            prev_right = right;
        }
    }

    static double number(const Layer& layer, const Feature& f, std::optional<std::uint32_t> key) {
        const Value* v = property(layer, f, key);
        const auto n = v ? v->number() : std::nullopt;
        // A missing, non-numeric or non-finite value becomes -1, which callers take as "not
        // given"; a negative number in the data ends up treated the same way.
        return n && std::isfinite(*n) ? *n : -1.0;
    }

    void building(const Layer& layer, const Feature& f, const LayerKeys& keys) {
        if (text(layer, f, keys.underground) == "true") return;
        double height = number(layer, f, keys.height);
        // A stated height comes first, then the number of levels, then the default. Zero levels
        // count as unknown, but a stated height of 0 is kept and raised to one storey below.
        if (height < 0) {
            const double levels = number(layer, f, keys.levels);
            height =
                levels > 0 ? levels * options_.storey_height_m : options_.default_building_height_m;
        }
        // The clamp also turns the -1 of a missing min_height into 0, so the building starts on
        // the ground.
        const double base = std::clamp(number(layer, f, keys.min_height), 0.0, kMaxBuildingHeight);
        height = std::clamp(height, 0.0, kMaxBuildingHeight);
        // The walls need a positive height, and the top must not lie below the base. With storeys
        // of 3 m, a height of 5 over a min_height of 8 becomes 11.
        if (height <= base) height = base + options_.storey_height_m;
        const double top = height * scale_;
        const double bottom = base * scale_;
        // Neighbouring buildings get different tones; the id (or the first corner) picks one.
        const auto& first = layer.points[layer.parts[f.parts_first].first];
        // Without an id, x fills the upper 32 bits and y the lower. Going through uint32_t first
        // keeps a negative y from spreading its sign bits over x.
        const BuildingColors colors = building_colors(
            f.id.value_or(std::uint64_t(std::uint32_t(first.x)) << 32 | std::uint32_t(first.y)));
        MeshWriter w = writer(MeshLayer::Buildings);
        collect_polygons(layer, f, rings_, starts_);
        for (std::size_t p = 0; p + 1 < starts_.size(); ++p) {
            const auto rings = polygon(p);
            // The roof is a flat polygon with the holes cut out; the floor is never built, even
            // for a part that starts above the ground.
            flat_polygon(w, rings, top, colors.roof);
            for (std::size_t r = 0; r < rings.size(); ++r) {
                // Ring 0 is the exterior and the later ones are holes, whose walls line the
                // courtyard.
                walls(w, rings[r], r > 0, bottom, top, colors.wall);
            }
        }
    }

    bool on_tile_edge(TilePoint a, TilePoint b) const {
        const auto e = static_cast<std::int32_t>(extent_);
        // Both ends must lie on the same border: with an extent of 4096, (0, 100) to (0, 300)
        // counts, while (0, 100) to (5, 300) does not.
        return (a.x == b.x && (a.x == 0 || a.x == e)) || (a.y == b.y && (a.y == 0 || a.y == e));
    }

    void walls(MeshWriter& w, std::span<const TilePoint> ring, bool hole, double bottom, double top,
               Rgba color) {
        // Walls face away from the building: out of an exterior ring, into a hole.
        const bool counter_clockwise_on_map = ring_area2(ring) < 0;  // tile y runs south
        // With the rings from collect_polygons both cases come out on the left: an exterior runs
        // clockwise with the building on its right, and a hole runs counter-clockwise with the
        // open courtyard on its left.
        const bool normal_on_right = hole ? !counter_clockwise_on_map : counter_clockwise_on_map;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const TilePoint ta = ring[i];
            // The last point joins back to the first, so rings are expected without a repeated
            // closing point; a repeated one would only make an edge of no length, skipped below.
            const TilePoint tb = ring[i + 1 == ring.size() ? 0 : i + 1];
            // A cut along the tile edge (from over-zoom clipping) is inside the building.
            if (on_tile_edge(ta, tb)) continue;
            const glm::dvec2 a = local(ta);
            const glm::dvec2 b = local(tb);
            const glm::dvec2 d = b - a;
            const double len = glm::length(d);
            if (len < 1e-9) continue;
            glm::dvec2 n = glm::dvec2(d.y, -d.x) / len;  // right of a -> b
            if (!normal_on_right) n = -n;
            const glm::vec3 normal(float(n.x), 0.0f, float(n.y));
            // Each wall gets four vertices of its own, although neighbours share corners, because
            // every wall has its own normal and the edges should look sharp.
            const auto a0 = w.vertex({a.x, bottom, a.y}, normal, color);
            const auto b0 = w.vertex({b.x, bottom, b.y}, normal, color);
            const auto b1 = w.vertex({b.x, top, b.y}, normal, color);
            const auto a1 = w.vertex({a.x, top, a.y}, normal, color);
            // Going a0 -> b0 -> b1 turns towards the left of a -> b.
            if (normal_on_right) {
                // For a wall running east, a0, b0, b1 has a cross product pointing north, the left
                // side. A normal on the right therefore needs the last two corners swapped.
                w.ordered_triangle(a0, b1, b0);
                w.ordered_triangle(a0, a1, b1);
            } else {
                w.ordered_triangle(a0, b0, b1);
                w.ordered_triangle(a0, b1, a1);
            }
        }
    }

    void poi(const Layer& layer, const Feature& f, const LayerKeys& keys) {
        // The most specific property wins: maki, then class, then type. If all are missing the
        // point is still listed, with an empty kind.
        std::string_view kind = text(layer, f, keys.maki);
        if (kind.empty()) kind = text(layer, f, keys.cls);
        if (kind.empty()) kind = text(layer, f, keys.type);
        std::string_view name = text(layer, f, keys.name);
        if (name.empty()) name = text(layer, f, keys.name_en);
        // The upper bound is exclusive: a point at x = e is left to the eastern neighbour, where
        // the same place is x = 0, so it is not listed twice.
        const auto e = static_cast<std::int32_t>(extent_);
        for (const auto& part : layer.parts_of(f)) {
            for (TilePoint p : layer.points_of(part)) {
                // Labels reach into the neighbours' buffers; each point belongs to one tile.
                if (p.x < 0 || p.y < 0 || p.x >= e || p.y >= e) continue;
                const glm::dvec2 q = local(p);
                // Kind and name are views into the decoded tile, so they are copied into strings
                // that can outlive it. A feature with several points gives one entry for each, all
                // with the same id.
                mesh_.pois.push_back({std::string(kind), std::string(name),
                                      glm::vec3(float(q.x), 0.0f, float(q.y)), f.id});
            }
        }
    }

    TileBuildOptions options_;
    double scale_;
    double side_;
    // Starting values only; add_layer replaces both before a point is converted.
    double extent_ = 4096.0;
    double inv_extent_ = 1.0 / 4096.0;
    TileMesh mesh_;
    std::vector<Ring> rings_;  // scratch, reused between features
    std::vector<std::size_t> starts_;
    // These three describe one polygon at a time: holes_ and triangles_ hold indexes into points_.
    std::vector<glm::dvec2> points_;
    std::vector<std::uint32_t> holes_;
    std::vector<std::uint32_t> triangles_;
    // The current line part in local units without repeated points, filled by ribbons and read by
    // ribbon.
    std::vector<glm::dvec2> line_;
};

}  // namespace

TileMesh build_tile_mesh(const VectorTile& tile, const TileId& id,
                         const WorldProjection& projection, const TileBuildOptions& options) {
    Builder b(id, projection, options);
    // Reserving must come before the first vertex to spare the buffers from growing. The ground
    // does not depend on the data, so a tile without layers still comes out as a plain square.
    b.reserve(tile);
    b.ground();
    for (const Layer& layer : tile.layers) b.add_layer(layer);
    return b.finish();
}

}  // namespace map
