#include "map/mvt_geometry_reader.h"

#include <protozero/varint.hpp>

#include "map/protobuf_fields.h"

namespace map {

void mvt_fail(const std::string& message) {
    throw MvtFormatError(message);
}

namespace {

enum : std::uint32_t { kMoveTo = 1, kLineTo = 2, kClosePath = 7 };

class GeometryReader {
  public:
    GeometryReader(std::string_view bytes, GeomType type, DecodeMode mode,
                   ScratchArray<TilePoint>& points, ScratchArray<GeometryPart>& parts)
        : p_(bytes.data()),
          end_(bytes.data() + bytes.size()),
          type_(type),
          strict_(mode == DecodeMode::Strict),
          points_(points),
          parts_(parts),
          parts_before_(parts.size()) {}

    void read() {
        while (p_ < end_) {
            const std::uint64_t command = read_varint(p_, end_);
            if (command > 0xFFFFFFFFu) mvt_fail("geometry command does not fit 32 bits");
            const auto id = static_cast<std::uint32_t>(command & 0x7u);
            const auto count = static_cast<std::uint32_t>(command >> 3);
            switch (id) {
                case kMoveTo:
                    move_to(count);
                    break;
                case kLineTo:
                    line_to(count);
                    break;
                case kClosePath:
                    close_path(count);
                    break;
                default:
                    mvt_fail("unknown geometry command " + std::to_string(id));
            }
        }
        count_parts();
        check_shape();
    }

  private:
    // Every coordinate pair takes at least two bytes, so a count beyond half the bytes left
    // cannot be honest; refusing it also keeps a forged count from sizing anything.
    void check_count(std::uint32_t count, const char* command) const {
        if (count == 0) mvt_fail(std::string(command) + " with a count of zero");
        if (count > static_cast<std::size_t>(end_ - p_) / 2) {
            mvt_fail(std::string(command) + " count too large for the geometry data left");
        }
    }

    // Reads `count` coordinate pairs into `out`. Zero moves are kept when `kKeepZero` (points
    // of a multi-point may repeat), refused when strict and dropped otherwise. Cursor and
    // position live in locals: stores into the point array could otherwise alias them and
    // force a reload per point. A pair cut off by the end of the data throws.
    template <bool kKeepZero>
    TilePoint* read_points(std::uint32_t count, TilePoint* out) {
        const char* p = p_;
        const char* const end = end_;
        std::uint32_t x = x_;
        std::uint32_t y = y_;
        for (std::uint32_t left = count; left != 0; --left) {
            const std::uint32_t zx = read_varint32(p, end);
            const std::uint32_t zy = read_varint32(p, end);
            if (!kKeepZero && (zx | zy) == 0) {
                // A repeated point adds nothing to a line or ring; the format forbids it.
                if (strict_) mvt_fail("LineTo with a zero displacement");
                continue;
            }
            // Coordinates wrap like 32-bit integers; overflowing tiles exist in the wild.
            x += static_cast<std::uint32_t>(protozero::decode_zigzag32(zx));
            y += static_cast<std::uint32_t>(protozero::decode_zigzag32(zy));
            *out++ = TilePoint{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        }
        p_ = p;
        x_ = x;
        y_ = y;
        return out;
    }

    // Twice the area of the closed ring [first, end) of the points, exactly: positive for an
    // exterior ring. Products of 32-bit coordinates fit 64 bits; their sums need more.
    __int128 ring_area2(std::size_t first) const {
        const TilePoint* ring = points_.data() + first;
        const std::size_t n = points_.size() - first;
        __int128 sum = 0;
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            sum += std::int64_t{ring[j].x} * ring[i].y;
            sum -= std::int64_t{ring[i].x} * ring[j].y;
        }
        return sum;
    }

    void start_part() {
        parts_.push_back({static_cast<std::uint32_t>(points_.size()), 0, false});
        open_ = true;
    }

    // Part counts are filled in at the end (parts are contiguous), which keeps the per-point
    // work to one store.
    void count_parts() {
        for (std::size_t i = parts_before_; i < parts_.size(); ++i) {
            const std::size_t end = i + 1 < parts_.size() ? parts_[i + 1].first : points_.size();
            parts_[i].count = static_cast<std::uint32_t>(end - parts_[i].first);
        }
    }

    void move_to(std::uint32_t count) {
        check_count(count, "MoveTo");
        if (type_ == GeomType::Point) {
            if (parts_.size() > parts_before_ && strict_) {
                mvt_fail("point geometry has more than one MoveTo");
            }
            start_part();
            points_.commit(read_points<true>(count, points_.room(count)));
            open_ = false;
            return;
        }
        if (type_ != GeomType::Unknown && count != 1) {
            mvt_fail("MoveTo count must be 1 in a line or polygon");
        }
        if (open_ && type_ == GeomType::Polygon) mvt_fail("polygon ring is not closed");
        for (std::uint32_t i = 0; i < count; ++i) {
            start_part();
            points_.commit(read_points<true>(1, points_.room(1)));
        }
    }

    void line_to(std::uint32_t count) {
        if (type_ == GeomType::Point) mvt_fail("LineTo in a point geometry");
        if (!open_) mvt_fail("LineTo without a MoveTo before it");
        check_count(count, "LineTo");
        points_.commit(read_points<false>(count, points_.room(count)));
    }

    void close_path(std::uint32_t count) {
        if (count != 1) mvt_fail("ClosePath count must be 1");
        if (type_ == GeomType::Point || type_ == GeomType::LineString) {
            mvt_fail("ClosePath in a point or line geometry");
        }
        if (!open_) mvt_fail("ClosePath without an open ring");
        parts_.back().closed = true;
        open_ = false;
        // Strict decoding checks that a polygon starts with an exterior ring.
        if (strict_ && type_ == GeomType::Polygon && parts_.size() == parts_before_ + 1) {
            first_ring_exterior_ = ring_area2(parts_.back().first) > 0;
        }
    }

    void check_shape() const {
        if (parts_.size() == parts_before_) mvt_fail("feature has an empty geometry");
        for (std::size_t i = parts_before_; i < parts_.size(); ++i) {
            const GeometryPart& part = parts_[i];
            if (type_ == GeomType::LineString && part.count < 2) {
                mvt_fail("line with fewer than two points");
            }
            if (type_ == GeomType::Polygon) {
                if (!part.closed) mvt_fail("polygon ring is not closed");
                if (part.count < 3) mvt_fail("polygon ring with fewer than three points");
            }
        }
        // A polygon starts with its exterior ring, whose area is positive in tile coordinates
        // (clockwise on screen); the mesh builder copes with other windings, strict does not.
        if (type_ == GeomType::Polygon && strict_ && !first_ring_exterior_) {
            mvt_fail("polygon does not start with an exterior ring");
        }
    }

    const char* p_;
    const char* end_;
    GeomType type_;
    bool strict_;
    ScratchArray<TilePoint>& points_;
    ScratchArray<GeometryPart>& parts_;
    std::size_t parts_before_;
    std::uint32_t x_ = 0;
    std::uint32_t y_ = 0;
    bool open_ = false;
    bool first_ring_exterior_ = false;
};

}  // namespace

void read_geometry(std::string_view bytes, GeomType type, DecodeMode mode,
                   ScratchArray<TilePoint>& points, ScratchArray<GeometryPart>& parts) {
    GeometryReader(bytes, type, mode, points, parts).read();
}

}  // namespace map
