#include "map/mvt_geometry_reader.h"

#include <protozero/varint.hpp>

#include "map/protobuf_fields.h"

namespace map {

void mvt_fail(const std::string& message) {
    throw MvtFormatError(message);
}

namespace {

enum : std::uint32_t { kMoveTo = 1, kLineTo = 2, kClosePath = 7 };

// Twice the area of the ring formed by the points from `first` to the end, closed: positive
// for an exterior ring. Summed edge by edge from the first point round to it again, in doubles.
double closed_ring_area2(const ScratchArray<TilePoint>& points, std::size_t first) {
    const TilePoint* ring = points.data() + first;
    const std::size_t n = points.size() - first;
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const TilePoint a = ring[i];
        const TilePoint b = ring[i + 1 == n ? 0 : i + 1];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return sum;
}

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
            first_ring_exterior_ = closed_ring_area2(points_, parts_.back().first) > 0;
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

// The shapes nearly every feature has, read in one go: a point feature's single MoveTo, a
// line's MoveTo and LineTo runs, a polygon's rings of MoveTo, one LineTo and ClosePath.
// Anything else (and anything broken) makes it give up with nothing written, and the general
// reader above takes the feature, with its checks and its error messages.
class CommonShapeReader {
  public:
    CommonShapeReader(std::string_view bytes, GeomType type, DecodeMode mode,
                      ScratchArray<TilePoint>& points, ScratchArray<GeometryPart>& parts)
        : p_(bytes.data()),
          end_(bytes.data() + bytes.size()),
          type_(type),
          strict_(mode == DecodeMode::Strict),
          points_(points),
          parts_(parts),
          points_before_(points.size()),
          parts_before_(parts.size()) {}

    bool read() {
        bool done = false;
        try {
            switch (type_) {
                case GeomType::Point:
                    done = point();
                    break;
                case GeomType::LineString:
                    done = line();
                    break;
                case GeomType::Polygon:
                    done = polygon();
                    break;
                case GeomType::Unknown:
                    break;
            }
        } catch (const protozero::exception&) {
            done = false;  // a varint cut off: the general reader says so
        }
        if (!done) {
            points_.truncate(points_before_);
            parts_.truncate(parts_before_);
        }
        return done;
    }

  private:
    static constexpr char kMoveToOne = (1 << 3) | 1;
    static constexpr char kClosePath = (1 << 3) | 7;

    // Reads a command of `id` with a count that the bytes left can honour; 0 if it is not one.
    std::uint32_t command(std::uint32_t id) {
        const std::uint64_t c = read_varint(p_, end_);
        const auto count = static_cast<std::uint32_t>(c >> 3);
        if ((c & 7) != id || c > 0xFFFFFFFFu || count == 0) return 0;
        return count <= static_cast<std::size_t>(end_ - p_) / 2 ? count : 0;
    }

    // Appends `count` points; zero moves are kept or (`kDropZero`) dropped. False when a zero
    // move has to be refused, which the general reader words.
    template <bool kDropZero>
    bool points(std::uint32_t count) {
        const char* p = p_;
        const char* const end = end_;
        std::uint32_t x = x_;
        std::uint32_t y = y_;
        TilePoint* out = points_.room(count);
        for (std::uint32_t left = count; left != 0; --left) {
            const std::uint32_t zx = read_varint32(p, end);
            const std::uint32_t zy = read_varint32(p, end);
            if (kDropZero && (zx | zy) == 0) {
                if (strict_) return false;
                continue;
            }
            x += static_cast<std::uint32_t>(protozero::decode_zigzag32(zx));
            y += static_cast<std::uint32_t>(protozero::decode_zigzag32(zy));
            *out++ = TilePoint{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        }
        points_.commit(out);
        p_ = p;
        x_ = x;
        y_ = y;
        return true;
    }

    bool point() {
        const std::uint32_t count = command(1);
        if (count == 0) return false;
        const auto first = static_cast<std::uint32_t>(points_.size());
        if (!points<false>(count) || p_ != end_) return false;
        parts_.push_back({first, count, false});
        return true;
    }

    // MoveTo one point, then LineTo; the part's first point and its count so far.
    bool start_run(std::uint32_t& first) {
        if (p_ == end_ || *p_ != kMoveToOne) return false;
        ++p_;
        first = static_cast<std::uint32_t>(points_.size());
        if (end_ - p_ < 2 || !points<false>(1)) return false;
        const std::uint32_t count = command(2);
        return count != 0 && points<true>(count);
    }

    bool line() {
        while (p_ != end_) {
            std::uint32_t first = 0;
            if (!start_run(first)) return false;
            const auto count = static_cast<std::uint32_t>(points_.size() - first);
            if (count < 2) return false;
            parts_.push_back({first, count, false});
        }
        return parts_.size() > parts_before_;
    }

    bool polygon() {
        while (p_ != end_) {
            std::uint32_t first = 0;
            if (!start_run(first) || p_ == end_ || *p_ != kClosePath) return false;
            ++p_;
            const auto count = static_cast<std::uint32_t>(points_.size() - first);
            if (count < 3) return false;
            // Strict decoding wants the first ring to be an exterior ring.
            if (strict_ && parts_.size() == parts_before_ &&
                closed_ring_area2(points_, first) <= 0) {
                return false;
            }
            parts_.push_back({first, count, true});
        }
        return parts_.size() > parts_before_;
    }

    const char* p_;
    const char* end_;
    GeomType type_;
    bool strict_;
    ScratchArray<TilePoint>& points_;
    ScratchArray<GeometryPart>& parts_;
    std::size_t points_before_;
    std::size_t parts_before_;
    std::uint32_t x_ = 0;
    std::uint32_t y_ = 0;
};

}  // namespace

void read_geometry(std::string_view bytes, GeomType type, DecodeMode mode,
                   ScratchArray<TilePoint>& points, ScratchArray<GeometryPart>& parts) {
    if (CommonShapeReader(bytes, type, mode, points, parts).read()) return;
    GeometryReader(bytes, type, mode, points, parts).read();
}

}  // namespace map
