// Mapbox Vector Tile 2.1 decoder (protobuf through protozero; gzip-compressed tiles inflated).
//
// Malformed input is an error value, never a crash, and no allocation is sized by a count the
// input claims: reservations are capped by the bytes actually present. Two modes:
//   Strict  - any violation of the format fails the whole tile (the tile tool, conformance).
//   Lenient - a broken feature or layer is skipped with one warning for the tile and the rest is
//             kept (the game); only a tile whose framing is broken fails.
// Building time grows with a tile's points, so there are caps on them: a tile of more than
// kMaxTilePoints points fails in both modes (the map shows generated ground there), and a
// feature of more than kMaxFeaturePoints breaks the format's rules (skipped when lenient).
// Runs on tile worker threads; no shared state.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/result.h"
#include "map/vector_tile.h"

namespace map {

enum class DecodeMode { Strict, Lenient };

// Far above real tiles: the San Francisco tiles hold at most 20 000 points, 600 in one feature.
constexpr std::size_t kMaxTilePoints = std::size_t{1} << 19;
constexpr std::size_t kMaxFeaturePoints = std::size_t{1} << 18;

// `context` (e.g. the tile name) prefixes the warning of a lenient decode.
engine::Result<VectorTile> decode_tile(std::string_view bytes, DecodeMode mode,
                                       std::string_view context = {});

}  // namespace map
