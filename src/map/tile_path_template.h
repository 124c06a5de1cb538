// TilePathTemplate: a path or URL with {z}, {x} and {y} placeholders, filled in per tile.
//
// Only the three numbers are ever substituted, so a tile request cannot change anything else of
// the path or address. Any thread.
#pragma once

#include <string>
#include <string_view>

#include "engine/result.h"
#include "map/tile_id.h"

namespace map {

class TilePathTemplate {
  public:
    // An error unless each of {z}, {x} and {y} appears.
    static engine::Result<TilePathTemplate> parse(std::string_view text);

    std::string expand(const TileId& tile) const;
    const std::string& text() const { return text_; }

  private:
    explicit TilePathTemplate(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

}  // namespace map
