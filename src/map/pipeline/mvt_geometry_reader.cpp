#include "map/pipeline/mvt_geometry_reader.h"

#include <protozero/varint.hpp>

#include <cstdint>

#include "map/pipeline/protobuf_fields.h"

namespace map {

void mvt_fail(const std::string& message) {
    throw MvtFormatError(message);
}

namespace {

enum : std::uint32_t { kMoveTo = 1, kLineTo = 2, kClosePath = 7 };

// a.x * b.y - b.x * a.y, modulo 2^64.
inline std::uint64_t cross(TilePoint a, TilePoint b) {
    return static_cast<std::uint64_t>(std::int64_t{a.x} * b.y) -
           static_cast<std::uint64_t>(std::int64_t{b.x} * a.y);
}

// Twice the area of the ring formed by the points from `first` to the end, closed: positive
// for an exterior ring. Summed edge by edge from the first point round to it again. Real rings
// (coordinates within 2^16 of the tile, fewer than 2^20 points) are summed in 64-bit integers:
// no partial sum reaches 2^53 then, so the sum is the one doubles would give, without a
// floating-point add chain. Other rings are summed in doubles. (The integer sum wraps, which
// is harmless: its result is only used for rings where it cannot.)
double closed_ring_area2(const ScratchArray<TilePoint>& points, std::size_t first) {
    const TilePoint* ring = points.data() + first;
    const std::size_t n = points.size() - first;
    constexpr std::uint32_t kNear = 1u << 16;
    if (n < (std::size_t{1} << 20)) {
        std::uint64_t sum = 0;
        std::uint32_t offsets = (static_cast<std::uint32_t>(ring[0].x) + kNear) |
                                (static_cast<std::uint32_t>(ring[0].y) + kNear);
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const TilePoint a = ring[i];
            const TilePoint b = ring[i + 1];
            offsets |= (static_cast<std::uint32_t>(b.x) + kNear) |
                       (static_cast<std::uint32_t>(b.y) + kNear);
            sum += cross(a, b);
        }
        sum += cross(ring[n - 1], ring[0]);
        if (offsets < 2 * kNear) return static_cast<double>(static_cast<std::int64_t>(sum));
    }
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        sum += double(ring[i].x) * ring[i + 1].y - double(ring[i + 1].x) * ring[i].y;
    }
    return sum + (double(ring[n - 1].x) * ring[0].y - double(ring[0].x) * ring[n - 1].y);
}

// Where a geometry's commands are read and the position its pen has moved to.
struct Pen {
    const char* p;
    const char* end;
    std::uint32_t x = 0;
    std::uint32_t y = 0;

    // Reads `count` coordinate pairs into `out` and returns the end of what it wrote. Zero
    // moves are kept when `kKeepZero` (points of a multi-point may repeat); otherwise they are
    // dropped, or, when `refuse_zero`, they stop the reading and it returns null. Cursor and
    // position live in locals: stores into the point array could otherwise alias them and
    // force a reload per point. A pair cut off by the end of the data throws.
    template <bool kKeepZero>
    [[gnu::always_inline]] TilePoint* read(std::uint32_t count, TilePoint* out, bool refuse_zero) {
        const char* at = p;
        const char* const stop = end;
        std::uint32_t px = x;
        std::uint32_t py = y;
        for (std::uint32_t left = count; left != 0; --left) {
            const std::uint32_t zx = read_varint32(at, stop);
            const std::uint32_t zy = read_varint32(at, stop);
            if (!kKeepZero && (zx | zy) == 0) {
                // A repeated point adds nothing to a line or ring; the format forbids it.
                if (refuse_zero) return nullptr;
                continue;
            }
            // Coordinates wrap like 32-bit integers; overflowing tiles exist in the wild.
            px += static_cast<std::uint32_t>(protozero::decode_zigzag32(zx));
            py += static_cast<std::uint32_t>(protozero::decode_zigzag32(zy));
            *out++ = TilePoint{static_cast<std::int32_t>(px), static_cast<std::int32_t>(py)};
        }
        p = at;
        x = px;
        y = py;
        return out;
    }
};

class GeometryReader {
  public:
    GeometryReader(std::string_view bytes, GeomType type, DecodeMode mode,
                   ScratchArray<TilePoint>& points, ScratchArray<GeometryPart>& parts)
        : pen_{bytes.data(), bytes.data() + bytes.size()},
          type_(type),
          strict_(mode == DecodeMode::Strict),
          points_(points),
          parts_(parts),
          parts_before_(parts.size()) {}

    void read() {
        while (pen_.p < pen_.end) {
            const std::uint64_t command = read_varint(pen_.p, pen_.end);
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
        if (count > static_cast<std::size_t>(pen_.end - pen_.p) / 2) {
            mvt_fail(std::string(command) + " count too large for the geometry data left");
        }
    }

    template <bool kKeepZero>
    TilePoint* read_points(std::uint32_t count, TilePoint* out) {
        out = pen_.read<kKeepZero>(count, out, strict_);
        if (!out) mvt_fail("LineTo with a zero displacement");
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

    Pen pen_;
    GeomType type_;
    bool strict_;
    ScratchArray<TilePoint>& points_;
    ScratchArray<GeometryPart>& parts_;
    std::size_t parts_before_;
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
        : pen_{bytes.data(), bytes.data() + bytes.size()},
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
    // The whole command varints: MoveTo of one point, and ClosePath.
    static constexpr char kMoveToOnePoint = (1 << 3) | kMoveTo;
    static constexpr char kCloseRing = (1 << 3) | kClosePath;

    // Reads a command of `id` with a count that the bytes left can honour; 0 if it is not one.
    std::uint32_t command(std::uint32_t id) {
        const std::uint64_t c = read_varint(pen_.p, pen_.end);
        const auto count = static_cast<std::uint32_t>(c >> 3);
        if ((c & 7) != id || c > 0xFFFFFFFFu || count == 0) return 0;
        return count <= static_cast<std::size_t>(pen_.end - pen_.p) / 2 ? count : 0;
    }

    // Appends `count` points; zero moves are kept or (`kDropZero`) dropped. False when a zero
    // move has to be refused, which the general reader words.
    template <bool kDropZero>
    bool points(std::uint32_t count) {
        TilePoint* out = pen_.read<!kDropZero>(count, points_.room(count), strict_);
        if (!out) return false;
        points_.commit(out);
        return true;
    }

    bool point() {
        const std::uint32_t count = command(1);
        if (count == 0) return false;
        const auto first = static_cast<std::uint32_t>(points_.size());
        if (!points<false>(count) || pen_.p != pen_.end) return false;
        parts_.push_back({first, count, false});
        return true;
    }

    // MoveTo one point, then LineTo; the part's first point and its count so far.
    bool start_run(std::uint32_t& first) {
        if (pen_.p == pen_.end || *pen_.p != kMoveToOnePoint) return false;
        ++pen_.p;
        first = static_cast<std::uint32_t>(points_.size());
        if (pen_.end - pen_.p < 2 || !points<false>(1)) return false;
        const std::uint32_t count = command(2);
        return count != 0 && points<true>(count);
    }

    bool line() {
        while (pen_.p != pen_.end) {
            std::uint32_t first = 0;
            if (!start_run(first)) return false;
            const auto count = static_cast<std::uint32_t>(points_.size() - first);
            if (count < 2) return false;
            parts_.push_back({first, count, false});
        }
        return parts_.size() > parts_before_;
    }

    bool polygon() {
        while (pen_.p != pen_.end) {
            std::uint32_t first = 0;
            if (!start_run(first) || pen_.p == pen_.end || *pen_.p != kCloseRing) return false;
            ++pen_.p;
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

    Pen pen_;
    GeomType type_;
    bool strict_;
    ScratchArray<TilePoint>& points_;
    ScratchArray<GeometryPart>& parts_;
    std::size_t points_before_;
    std::size_t parts_before_;
};

}  // namespace

void read_geometry(std::string_view bytes, GeomType type, DecodeMode mode,
                   ScratchArray<TilePoint>& points, ScratchArray<GeometryPart>& parts) {
    if (CommonShapeReader(bytes, type, mode, points, parts).read()) return;
    GeometryReader(bytes, type, mode, points, parts).read();
}

}  // namespace map
