#include "map/tile_mesh_builder.h"

#include <algorithm>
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
constexpr double kRoadLift = 0.15;
constexpr double kRoadRankLift = 0.01;
constexpr double kMaxBuildingHeight = 1000.0;

const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Appends vertices and triangles to one buffer; orders each triangle to agree with its normal.
class MeshWriter {
  public:
    explicit MeshWriter(MeshBuffer& out) : out_(out) {}

    std::uint32_t vertex(glm::dvec3 p, glm::vec3 normal, Rgba color) {
        out_.positions.emplace_back(p);
        out_.normals.push_back(normal);
        out_.colors.push_back(color);
        return static_cast<std::uint32_t>(out_.positions.size() - 1);
    }

    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec3 face = glm::cross(out_.positions[b] - out_.positions[a],
                                          out_.positions[c] - out_.positions[a]);
        if (glm::dot(face, out_.normals[a]) < 0.0f) std::swap(b, c);
        out_.indices.insert(out_.indices.end(), {a, b, c});
    }

    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c,
              std::uint32_t d) {  // a b c d round
        triangle(a, b, c);
        triangle(a, c, d);
    }

  private:
    MeshBuffer& out_;
};

double ring_area2(std::span<const TilePoint> ring) {
    double sum = 0.0;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        sum += double(ring[j].x) * ring[i].y - double(ring[i].x) * ring[j].y;
    }
    return sum;
}

struct Polygon {
    std::vector<std::span<const TilePoint>> rings;  // exterior first, then its holes
};

// Exterior rings have a positive area in tile coordinates; each negative ring is a hole of the
// exterior before it. Flat rings are left out.
std::vector<Polygon> polygons_of(const Layer& layer, const Feature& f) {
    std::vector<Polygon> out;
    for (const auto& part : layer.parts_of(f)) {
        const auto ring = layer.points_of(part);
        if (ring.size() < 3) continue;
        const double area = ring_area2(ring);
        if (area > 0) {
            out.push_back({{ring}});
        } else if (area < 0 && !out.empty()) {
            out.back().rings.push_back(ring);
        }
    }
    return out;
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

    TileMesh finish() { return std::move(mesh_); }

    void ground() {
        MeshWriter w(mesh_.layer(MeshLayer::Ground));
        const double h = side_ / 2;
        const auto a = w.vertex({-h, 0, -h}, kUp, kGroundColor);
        const auto b = w.vertex({h, 0, -h}, kUp, kGroundColor);
        const auto c = w.vertex({h, 0, h}, kUp, kGroundColor);
        const auto d = w.vertex({-h, 0, h}, kUp, kGroundColor);
        w.quad(a, b, c, d);
    }

    void add_layer(const Layer& layer) {
        extent_ = static_cast<double>(layer.extent);
        const std::string_view name = layer.name;
        for (const Feature& f : layer.features) {
            if (name == "water" && f.type == GeomType::Polygon) {
                area(MeshLayer::Water, layer, f, kWaterLift, kWaterColor);
            } else if ((name == "landuse" || name == "landcover" || name == "landuse_overlay" ||
                        name == "park") &&
                       f.type == GeomType::Polygon) {
                const double lift = name == "landcover" ? kLandcoverLift : kLanduseLift;
                area(MeshLayer::Landuse, layer, f, lift,
                     area_color(name, layer.string_property(f, "class")));
            } else if (name == "waterway" && f.type == GeomType::LineString) {
                if (auto s = waterway_style(layer.string_property(f, "class"))) {
                    ribbons(MeshLayer::Water, layer, f, *s, kWaterLift + 0.01);
                }
            } else if ((name == "road" || name == "bridge" || name == "transportation") &&
                       f.type == GeomType::LineString) {
                if (layer.string_property(f, "structure") == "tunnel") continue;  // underground
                if (auto s = road_style(layer.string_property(f, "class"))) {
                    ribbons(MeshLayer::Roads, layer, f, *s, kRoadLift + s->rank * kRoadRankLift);
                }
            } else if (name == "building" && f.type == GeomType::Polygon) {
                building(layer, f);
            } else if ((name == "poi_label" || name == "poi") && f.type == GeomType::Point) {
                poi(layer, f);
            }
        }
    }

  private:
    // Tile coordinates (y down) to tile-local world units (x east, z north).
    glm::dvec2 local(TilePoint p) const {
        return {(p.x / extent_ - 0.5) * side_, (0.5 - p.y / extent_) * side_};
    }

    void area(MeshLayer target, const Layer& layer, const Feature& f, double lift, Rgba color) {
        MeshWriter w(mesh_.layer(target));
        for (const Polygon& poly : polygons_of(layer, f)) {
            flat_polygon(w, poly, lift * scale_, color);
        }
    }

    void flat_polygon(MeshWriter& w, const Polygon& poly, double y, Rgba color) {
        points_.clear();
        holes_.clear();
        for (std::size_t r = 0; r < poly.rings.size(); ++r) {
            if (r > 0) holes_.push_back(static_cast<std::uint32_t>(points_.size()));
            for (TilePoint p : poly.rings[r]) points_.push_back(local(p));
        }
        const auto triangles = triangulate_polygon(points_, holes_);
        if (triangles.empty()) return;
        std::uint32_t first = 0;
        for (std::size_t i = 0; i < points_.size(); ++i) {
            const auto v = w.vertex({points_[i].x, y, points_[i].y}, kUp, color);
            if (i == 0) first = v;
        }
        for (std::size_t t = 0; t < triangles.size(); t += 3) {
            w.triangle(first + triangles[t], first + triangles[t + 1], first + triangles[t + 2]);
        }
    }

    void ribbons(MeshLayer target, const Layer& layer, const Feature& f, const LineStyle& style,
                 double lift) {
        MeshWriter w(mesh_.layer(target));
        const double half = style.width_m * scale_ / 2;
        for (const auto& part : layer.parts_of(f)) {
            line_.clear();
            for (TilePoint p : layer.points_of(part)) {
                const glm::dvec2 q = local(p);
                if (line_.empty() || glm::length(q - line_.back()) > 1e-9) line_.push_back(q);
            }
            if (line_.size() >= 2) ribbon(w, half, lift * scale_, style.color);
        }
    }

    // One strip along line_, mitred at the joints; a very sharp joint is cut at twice the width
    // instead of spiking out.
    void ribbon(MeshWriter& w, double half, double y, Rgba color) {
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
                miter = len > 1e-9 ? miter / len : n1;
                const double cos_half = std::max(glm::dot(miter, n1), 0.5);
                offset = miter * (half / cos_half);
            }
            const glm::dvec2 l = line_[i] + offset;
            const glm::dvec2 r = line_[i] - offset;
            const auto left = w.vertex({l.x, y, l.y}, kUp, color);
            const auto right = w.vertex({r.x, y, r.y}, kUp, color);
            if (i > 0) w.quad(prev_left, prev_right, right, left);
            prev_left = left;
            prev_right = right;
        }
    }

    double number(const Layer& layer, const Feature& f, std::string_view key) const {
        const Value* v = layer.property(f, key);
        const auto n = v ? v->number() : std::nullopt;
        return n && std::isfinite(*n) ? *n : -1.0;
    }

    void building(const Layer& layer, const Feature& f) {
        if (layer.string_property(f, "underground") == "true") return;
        double height = number(layer, f, "height");
        if (height < 0) {
            const double levels = number(layer, f, "levels");
            height =
                levels > 0 ? levels * options_.storey_height_m : options_.default_building_height_m;
        }
        const double base = std::clamp(number(layer, f, "min_height"), 0.0, kMaxBuildingHeight);
        height = std::clamp(height, 0.0, kMaxBuildingHeight);
        if (height <= base) height = base + options_.storey_height_m;
        const double top = height * scale_;
        const double bottom = base * scale_;
        // Neighbouring buildings get different tones; the id (or the first corner) picks one.
        const auto& first = layer.points[layer.parts[f.parts_first].first];
        const BuildingColors colors = building_colors(
            f.id.value_or(std::uint64_t(std::uint32_t(first.x)) << 32 | std::uint32_t(first.y)));
        MeshWriter w(mesh_.layer(MeshLayer::Buildings));
        for (const Polygon& poly : polygons_of(layer, f)) {
            flat_polygon(w, poly, top, colors.roof);
            for (std::size_t r = 0; r < poly.rings.size(); ++r) {
                walls(w, poly.rings[r], r > 0, bottom, top, colors.wall);
            }
        }
    }

    bool on_tile_edge(TilePoint a, TilePoint b) const {
        const auto e = static_cast<std::int32_t>(extent_);
        return (a.x == b.x && (a.x == 0 || a.x == e)) || (a.y == b.y && (a.y == 0 || a.y == e));
    }

    void walls(MeshWriter& w, std::span<const TilePoint> ring, bool hole, double bottom, double top,
               Rgba color) {
        // Walls face away from the building: out of an exterior ring, into a hole.
        const bool counter_clockwise_on_map = ring_area2(ring) < 0;  // tile y runs south
        const bool normal_on_right = hole ? !counter_clockwise_on_map : counter_clockwise_on_map;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const TilePoint ta = ring[i];
            const TilePoint tb = ring[(i + 1) % ring.size()];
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
            const auto a0 = w.vertex({a.x, bottom, a.y}, normal, color);
            const auto b0 = w.vertex({b.x, bottom, b.y}, normal, color);
            const auto b1 = w.vertex({b.x, top, b.y}, normal, color);
            const auto a1 = w.vertex({a.x, top, a.y}, normal, color);
            w.quad(a0, b0, b1, a1);
        }
    }

    void poi(const Layer& layer, const Feature& f) {
        std::string_view kind = layer.string_property(f, "maki");
        if (kind.empty()) kind = layer.string_property(f, "class");
        if (kind.empty()) kind = layer.string_property(f, "type");
        std::string_view name = layer.string_property(f, "name");
        if (name.empty()) name = layer.string_property(f, "name_en");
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
    double scale_;
    double side_;
    double extent_ = 4096.0;
    TileMesh mesh_;
    std::vector<glm::dvec2> points_;  // scratch, reused between polygons
    std::vector<std::uint32_t> holes_;
    std::vector<glm::dvec2> line_;
};

}  // namespace

TileMesh build_tile_mesh(const VectorTile& tile, const TileId& id,
                         const WorldProjection& projection, const TileBuildOptions& options) {
    Builder b(id, projection, options);
    b.ground();
    for (const Layer& layer : tile.layers) b.add_layer(layer);
    return b.finish();
}

}  // namespace map
