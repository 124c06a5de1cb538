// Reading one feature's geometry command stream (MoveTo, LineTo, ClosePath with zigzag
// deltas) into a layer's points and parts, with the format's rules checked as the commands
// arrive. Part of the tile decoder; runs on the decoding thread.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "map/pipeline/mvt_decoder.h"
#include "map/pipeline/scratch_array.h"
#include "map/vector_tile.h"

namespace map {

// A violation of the vector tile format; the decoder turns it into an error value or, when
// lenient, into a skipped feature.
struct MvtFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void mvt_fail(const std::string& message);

// Appends the geometry's points and parts (part `first` indexes `points`). On an error it
// throws and leaves partial output behind, for the caller to cut back.
void read_geometry(std::string_view bytes, GeomType type, DecodeMode mode,
                   ScratchArray<TilePoint>& points, ScratchArray<GeometryPart>& parts);

}  // namespace map
