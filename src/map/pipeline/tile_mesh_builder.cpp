#include "map/pipeline/tile_mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/log.h"
#include "map/map_palette.h"
#include "map/mercator.h"
#include "map/pipeline/polygon_triangulator.h"
#include "map/pipeline/scratch_array.h"
#include "map/pipeline/tile_mesh_features.h"
#include "map/pipeline/tile_mesh_writer.h"
#include "map/tile_memory.h"

namespace map {
namespace {

// Heights above the ground plane, in metres: the order in which flat layers lie on each other.
// The client draws flat layers without a depth test in triangle order, so each flat layer's
// triangles are put in the order of their heights (order_by_lift).
constexpr double kLandcoverLift = 0.03;
constexpr double kLanduseLift = 0.06;
constexpr double kWaterLift = 0.10;
constexpr double kRoadLift = 0.15;
constexpr double kRoadRankLift = 0.01;
constexpr double kMaxBuildingHeight = 1000.0;
// Bridging each hole into its polygon walks the whole polygon, so a polygon of very many holes
// would take seconds; real ones have a few dozen.
constexpr std::size_t kMaxHoles = 1024;

const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Puts the triangles of a flat layer in ascending order of height, keeping the order of the
// features among triangles at one height (a later park stays over an earlier one).
void order_by_lift(MeshBuffer& b, std::vector<std::pair<float, std::uint32_t>>& lifts) {
    const std::size_t triangles = b.triangle_count();
    auto lift = [&b](std::size_t t) { return b.positions[b.indices[3 * t]].y; };
    bool ordered = true;
    for (std::size_t t = 1; t < triangles && ordered; ++t) ordered = lift(t - 1) <= lift(t);
    if (ordered) return;
    lifts.clear();
    for (std::size_t t = 0; t < triangles; ++t) lifts.emplace_back(lift(t), std::uint32_t(t));
    std::stable_sort(lifts.begin(), lifts.end(),
                     [](const auto& a, const auto& c) { return a.first < c.first; });
    std::vector<std::uint32_t> indices(b.indices.size());
    for (std::size_t i = 0; i < triangles; ++i) {
        const std::uint32_t* from = &b.indices[3 * lifts[i].second];
        std::copy(from, from + 3, &indices[3 * i]);
    }
    b.indices = std::move(indices);
}

// A ring of a polygon with its doubled signed area (positive for exterior rings).
struct AreaRing {
    std::span<const TilePoint> points;
    double area2;
};

// Working memory of one building thread, reused from feature to feature and tile to tile.
struct BuildScratch {
    std::array<MeshStage, kMeshLayerCount> stages;
    std::vector<AreaRing> rings;
    std::vector<std::size_t> starts;
    std::vector<std::pair<float, std::uint32_t>> lifts;  // order_by_lift's (height, triangle)
    ScratchArray<glm::dvec2> points;
    std::vector<std::uint32_t> holes;
    std::vector<std::uint32_t> triangles;
    std::vector<glm::dvec2> line;
    std::vector<double> numbers;
};

BuildScratch& build_scratch() {
    thread_local BuildScratch scratch;
    return scratch;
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

    TileMesh finish() {
        for (auto& w : writers_) w.finish();
        for (MeshLayer l :
             {MeshLayer::Ground, MeshLayer::Landuse, MeshLayer::Water, MeshLayer::Roads})
            order_by_lift(mesh_.layer(l), scratch_.lifts);
        return std::move(mesh_);
    }

    void ground() {
        TileMeshWriter& w = writer(MeshLayer::Ground);
        const float h = float(side_ / 2);
        const auto a = w.vertex({-h, 0, -h}, kUp, kGroundColor);
        const auto b = w.vertex({h, 0, -h}, kUp, kGroundColor);
        const auto c = w.vertex({h, 0, h}, kUp, kGroundColor);
        const auto d = w.vertex({-h, 0, h}, kUp, kGroundColor);
        w.triangle(a, b, c);
        w.triangle(a, c, d);
    }

    // Sizes every buffer once, from bounds on what each feature can become, so that thousands
    // of buildings never regrow them and little room is left over.
    void reserve(const VectorTile& tile) {
        std::array<std::size_t, kMeshLayerCount> vertices{}, indices{};
        vertices[std::size_t(MeshLayer::Ground)] = 4;
        indices[std::size_t(MeshLayer::Ground)] = 6;
        for (const Layer& layer : tile.layers) {
            const LayerKinds kinds(layer.name);
            if (!kinds.any_mesh()) continue;
            for (const Feature& f : layer.features) {
                const Kind kind = kinds.of(f.type);
                if (kind == Kind::None || kind == Kind::Poi || f.parts_count == 0) continue;
                const std::size_t points = layer.vertex_count(f);
                const std::size_t parts = f.parts_count;
                // A polygon of n points and h holes makes at most n + 2h - 2 triangles; a
                // feature's holes are at most its rings but one.
                const std::size_t roof = points + 2 * parts >= 4 ? points + 2 * parts - 4 : 0;
                const auto target = static_cast<std::size_t>(target_of(kind));
                switch (kind) {
                    case Kind::Water:
                    case Kind::Landuse:
                        vertices[target] += points;
                        indices[target] += 3 * roof;
                        break;
                    case Kind::Waterway:
                    case Kind::Road:
                        vertices[target] += 2 * points;
                        indices[target] += 6 * (points - std::min(points, parts));
                        break;
                    case Kind::Building:
                        vertices[target] += 5 * points;
                        indices[target] += 3 * roof + 6 * points;
                        break;
                    default:
                        break;
                }
            }
        }
        for (std::size_t l = 0; l < kMeshLayerCount; ++l) {
            MeshBuffer& b = mesh_.layers[l];
            b.positions.reserve(vertices[l]);
            b.normals.reserve(vertices[l]);
            b.colors.reserve(vertices[l]);
            b.indices.reserve(indices[l]);
        }
    }

    void add_layer(const Layer& layer) {
        const LayerKinds kinds(layer.name);
        if (!kinds.any()) return;
        extent_ = static_cast<double>(layer.extent);
        inv_extent_ = 1.0 / extent_;
        const std::string_view name = layer.name;
        FeatureProperties props(layer, scratch_.numbers);
        for (const Feature& f : layer.features) {
            switch (kinds.of(f.type)) {
                case Kind::Water:
                    area(MeshLayer::Water, layer, f, kWaterLift, kWaterColor);
                    break;
                case Kind::Landuse:
                    area(MeshLayer::Landuse, layer, f,
                         name == "landcover" ? kLandcoverLift : kLanduseLift,
                         area_color(name, props.text(f, props.keys.cls)));
                    break;
                case Kind::Waterway:
                    if (auto s = waterway_style(props.text(f, props.keys.cls))) {
                        ribbons(MeshLayer::Water, layer, f, *s, kWaterLift + 0.01);
                    }
                    break;
                case Kind::Road:
                    if (props.text(f, props.keys.structure) == "tunnel") break;  // underground
                    if (auto s = road_style(props.text(f, props.keys.cls))) {
                        ribbons(MeshLayer::Roads, layer, f, *s,
                                kRoadLift + s->rank * kRoadRankLift);
                    }
                    break;
                case Kind::Building:
                    building(layer, f, props);
                    break;
                case Kind::Poi:
                    poi(layer, f, props);
                    break;
                case Kind::None:
                    break;
            }
        }
    }

  private:
    TileMeshWriter& writer(MeshLayer l) { return writers_[static_cast<std::size_t>(l)]; }

    // Tile coordinates (y down) to tile-local world units (x east, z north).
    glm::dvec2 local(TilePoint p) const {
        return {(p.x * inv_extent_ - 0.5) * side_, (0.5 - p.y * inv_extent_) * side_};
    }

    // Exterior rings have a positive area in tile coordinates; each negative ring is a hole of
    // the exterior before it. Flat rings are left out. Fills `rings_` (each polygon's exterior,
    // then its holes) and `starts_` (where each polygon begins in `rings_`, plus the end).
    void collect_polygons(const Layer& layer, const Feature& f) {
        rings_.clear();
        starts_.clear();
        for (const auto& part : layer.parts_of(f)) {
            const std::span<const TilePoint> ring = layer.points_of(part);
            if (ring.size() < 3) continue;
            const double area = ring_area2(ring);
            if (area > 0) {
                starts_.push_back(rings_.size());
                rings_.push_back({ring, area});
            } else if (area < 0 && !starts_.empty()) {
                rings_.push_back({ring, area});
            }
        }
        starts_.push_back(rings_.size());
    }

    std::span<const AreaRing> polygon(std::size_t p) const {
        return std::span<const AreaRing>(rings_).subspan(starts_[p], starts_[p + 1] - starts_[p]);
    }

    // Whether polygon p is built; one with too many holes is left out, with a line per tile.
    bool buildable(std::size_t p) {
        const std::size_t holes = polygon(p).size() - 1;
        if (holes <= kMaxHoles) return true;
        if (!warned_holes_) {
            engine::Log::warning("[Map] tile " + mesh_.tile.name() + ": left out a polygon of " +
                                 std::to_string(holes) + " holes (at most " +
                                 std::to_string(kMaxHoles) + " are built)");
            warned_holes_ = true;
        }
        return false;
    }

    void area(MeshLayer target, const Layer& layer, const Feature& f, double lift, Rgba color) {
        collect_polygons(layer, f);
        for (std::size_t p = 0; p + 1 < starts_.size(); ++p) {
            if (!buildable(p)) continue;
            to_local(polygon(p));
            flat_polygon(writer(target), float(lift * scale_), color);
        }
    }

    // The polygon's rings in tile-local units into points_, with holes_ where each hole starts.
    void to_local(std::span<const AreaRing> rings) {
        points_.clear();
        holes_.clear();
        for (std::size_t r = 0; r < rings.size(); ++r) {
            if (r > 0) holes_.push_back(static_cast<std::uint32_t>(points_.size()));
            glm::dvec2* out = points_.room(rings[r].points.size());
            for (TilePoint p : rings[r].points) *out++ = local(p);
            points_.commit(out);
        }
    }

    // The polygon in points_ as a flat, upward-facing surface at height y.
    void flat_polygon(TileMeshWriter& w, float y, Rgba color) {
        const std::span<const glm::dvec2> points(points_.data(), points_.size());
        triangulate_polygon_into(points, holes_, triangles_);
        if (triangles_.empty()) return;
        const auto v = w.room_vertices(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            v.position[i] = {float(points[i].x), y, float(points[i].y)};
            v.normal[i] = kUp;
            v.color[i] = color;
        }
        w.commit_vertices(v, points.size());
        // The triangles turn counter-clockwise seen with z up the page; seen from above (+y)
        // that is clockwise, so the last two corners swap to face up.
        std::uint32_t* out = w.room_indices(triangles_.size());
        for (std::size_t t = 0; t < triangles_.size(); t += 3) {
            *out++ = v.first + triangles_[t];
            *out++ = v.first + triangles_[t + 2];
            *out++ = v.first + triangles_[t + 1];
        }
        w.commit_indices(out);
    }

    void ribbons(MeshLayer target, const Layer& layer, const Feature& f, const LineStyle& style,
                 double lift) {
        TileMeshWriter& w = writer(target);
        const double half = style.width_m * scale_ / 2;
        for (const auto& part : layer.parts_of(f)) {
            line_.clear();
            for (TilePoint p : layer.points_of(part)) {
                const glm::dvec2 q = local(p);
                if (line_.empty() || glm::length(q - line_.back()) > 1e-9) line_.push_back(q);
            }
            if (line_.size() >= 2) ribbon(w, half, float(lift * scale_), style.color);
        }
    }

    // One strip along line_, mitred at the joints; a very sharp joint is cut at twice the width
    // instead of spiking out.
    void ribbon(TileMeshWriter& w, double half, float y, Rgba color) {
        auto left_normal = [](glm::dvec2 d) { return glm::normalize(glm::dvec2(-d.y, d.x)); };
        const std::size_t n = line_.size();
        const auto v = w.room_vertices(2 * n);
        for (std::size_t i = 0; i < n; ++i) {
            glm::dvec2 offset;
            if (i == 0) {
                offset = left_normal(line_[1] - line_[0]) * half;
            } else if (i + 1 == n) {
                offset = left_normal(line_[i] - line_[i - 1]) * half;
            } else {
                const glm::dvec2 n1 = left_normal(line_[i] - line_[i - 1]);
                const glm::dvec2 n2 = left_normal(line_[i + 1] - line_[i]);
                glm::dvec2 miter = n1 + n2;
                const double len = glm::length(miter);
                miter = len > 1e-9 ? miter / len : n1;
                const double cos_half = std::max(glm::dot(miter, n1), 0.5);
                offset = miter * (half / cos_half);
            }
            const glm::dvec2 l = line_[i] + offset;
            const glm::dvec2 r = line_[i] - offset;
            v.position[2 * i] = {float(l.x), y, float(l.y)};
            v.position[2 * i + 1] = {float(r.x), y, float(r.y)};
        }
        std::fill_n(v.normal, 2 * n, kUp);
        std::fill_n(v.color, 2 * n, color);
        w.commit_vertices(v, 2 * n);
        for (std::uint32_t i = 1; i < n; ++i) {
            const std::uint32_t prev_left = v.first + 2 * (i - 1), prev_right = prev_left + 1;
            const std::uint32_t left = v.first + 2 * i, right = left + 1;
            w.triangle(prev_left, prev_right, right);
            w.triangle(prev_left, right, left);
        }
    }

    void building(const Layer& layer, const Feature& f, FeatureProperties& props) {
        const BuildingProperties b = props.building(f);
        if (b.underground && b.underground->string_value() == "true") return;
        double height = props.number(b.height);
        if (height < 0) {
            const double levels = props.number(b.levels);
            height =
                levels > 0 ? levels * options_.storey_height_m : options_.default_building_height_m;
        }
        const double base = std::clamp(props.number(b.min_height), 0.0, kMaxBuildingHeight);
        height = std::clamp(height, 0.0, kMaxBuildingHeight);
        if (height <= base) height = base + options_.storey_height_m;
        const float top = float(height * scale_);
        const float bottom = float(base * scale_);
        // Neighbouring buildings get different tones; the id (or the first corner) picks one.
        const auto& first = layer.points[layer.parts[f.parts_first].first];
        const BuildingColors colors = building_colors(
            f.id.value_or(std::uint64_t(std::uint32_t(first.x)) << 32 | std::uint32_t(first.y)));
        TileMeshWriter& w = writer(MeshLayer::Buildings);
        collect_polygons(layer, f);
        for (std::size_t p = 0; p + 1 < starts_.size(); ++p) {
            if (!buildable(p)) continue;
            const auto rings = polygon(p);
            to_local(rings);
            flat_polygon(w, top, colors.roof);
            std::size_t at = 0;
            for (std::size_t r = 0; r < rings.size(); ++r) {
                walls(w, rings[r], at, r > 0, bottom, top, colors.wall);
                at += rings[r].points.size();
            }
        }
    }

    bool on_tile_edge(TilePoint a, TilePoint b) const {
        const auto e = static_cast<std::int32_t>(extent_);
        return (a.x == b.x && (a.x == 0 || a.x == e)) || (a.y == b.y && (a.y == 0 || a.y == e));
    }

    // One quad per edge of the ring, whose local points start at points_[at]. Its four corners
    // share the edge's normal, worked out once.
    void walls(TileMeshWriter& w, const AreaRing& ring, std::size_t at, bool hole, float bottom,
               float top, Rgba color) {
        // Walls face away from the building: out of an exterior ring, into a hole.
        const bool counter_clockwise_on_map = ring.area2 < 0;  // tile y runs south
        const bool normal_on_right = hole ? !counter_clockwise_on_map : counter_clockwise_on_map;
        const std::span<const TilePoint> tile_points = ring.points;
        const glm::dvec2* points = points_.data() + at;
        const std::size_t n = tile_points.size();
        const auto v = w.room_vertices(4 * n);
        std::uint32_t* out = w.room_indices(6 * n);
        std::size_t written = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = i + 1 == n ? 0 : i + 1;
            // A cut along the tile edge (from over-zoom clipping) is inside the building.
            if (on_tile_edge(tile_points[i], tile_points[j])) continue;
            const glm::dvec2 a = points[i];
            const glm::dvec2 b = points[j];
            const glm::dvec2 d = b - a;
            const double len = glm::length(d);
            if (len < 1e-9) continue;
            const double outward = (normal_on_right ? 1.0 : -1.0) / len;
            const glm::dvec2 nrm(d.y * outward, -d.x * outward);  // right of a -> b, or left
            const glm::vec3 normal(float(nrm.x), 0.0f, float(nrm.y));
            const float ax = float(a.x), az = float(a.y), bx = float(b.x), bz = float(b.y);
            glm::vec3* p = v.position + written;
            p[0] = {ax, bottom, az};
            p[1] = {bx, bottom, bz};
            p[2] = {bx, top, bz};
            p[3] = {ax, top, az};
            glm::vec3* q = v.normal + written;
            q[0] = q[1] = q[2] = q[3] = normal;
            Rgba* c = v.color + written;
            c[0] = c[1] = c[2] = c[3] = color;
            // Going a0 -> b0 -> b1 turns towards the left of a -> b.
            const auto a0 = v.first + static_cast<std::uint32_t>(written);
            const auto b0 = a0 + 1, b1 = a0 + 2, a1 = a0 + 3;
            if (normal_on_right) {
                out[0] = a0, out[1] = b1, out[2] = b0, out[3] = a0, out[4] = a1, out[5] = b1;
            } else {
                out[0] = a0, out[1] = b0, out[2] = b1, out[3] = a0, out[4] = b1, out[5] = a1;
            }
            out += 6;
            written += 4;
        }
        w.commit_vertices(v, written);
        w.commit_indices(out);
    }

    void poi(const Layer& layer, const Feature& f, const FeatureProperties& props) {
        const LayerKeys& keys = props.keys;
        std::string_view kind = props.text(f, keys.maki);
        if (kind.empty()) kind = props.text(f, keys.cls);
        if (kind.empty()) kind = props.text(f, keys.type);
        std::string_view name = props.text(f, keys.name);
        if (name.empty()) name = props.text(f, keys.name_en);
        const auto e = static_cast<std::int32_t>(extent_);
        for (const auto& part : layer.parts_of(f)) {
            for (TilePoint p : layer.points_of(part)) {
                // Labels reach into the neighbours' buffers; each point belongs to one tile.
                if (p.x < 0 || p.y < 0 || p.x >= e || p.y >= e) continue;
                const glm::dvec2 q = local(p);
                mesh_.pois.push_back({std::string(kind), std::string(name),
                                      glm::vec3(float(q.x), 0.0f, float(q.y)), f.id});
            }
        }
    }

    TileBuildOptions options_;
    bool warned_holes_ = false;
    double scale_;
    double side_;
    double extent_ = 4096.0;
    double inv_extent_ = 1.0 / 4096.0;
    TileMesh mesh_;
    BuildScratch& scratch_ = build_scratch();
    std::array<TileMeshWriter, kMeshLayerCount> writers_{
        TileMeshWriter(mesh_.layers[0], scratch_.stages[0]),
        TileMeshWriter(mesh_.layers[1], scratch_.stages[1]),
        TileMeshWriter(mesh_.layers[2], scratch_.stages[2]),
        TileMeshWriter(mesh_.layers[3], scratch_.stages[3]),
        TileMeshWriter(mesh_.layers[4], scratch_.stages[4])};
    std::vector<AreaRing>& rings_ = scratch_.rings;
    std::vector<std::size_t>& starts_ = scratch_.starts;
    ScratchArray<glm::dvec2>& points_ = scratch_.points;
    std::vector<std::uint32_t>& holes_ = scratch_.holes;
    std::vector<std::uint32_t>& triangles_ = scratch_.triangles;
    std::vector<glm::dvec2>& line_ = scratch_.line;
};

}  // namespace

TileMesh build_tile_mesh(const VectorTile& tile, const TileId& id,
                         const WorldProjection& projection, const TileBuildOptions& options) {
    Builder b(id, projection, options);
    b.reserve(tile);
    b.ground();
    for (const Layer& layer : tile.layers) b.add_layer(layer);
    return b.finish();
}

}  // namespace map
