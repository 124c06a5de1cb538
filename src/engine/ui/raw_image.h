// RawImage: a picture widget showing a texture that is not a sprite: a named texture, or pixels
// the game fills itself (the live camera picture). Whoever changes the pixels bumps
// `pixels_version` so the client uploads them again. Main thread; the client draws it between
// frames.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/picture.h"
#include "engine/screen.h"
#include "engine/ui/graphic.h"

namespace engine {

class RawImage : public Graphic {
  public:
    std::string texture;              // a named texture; ignored while `pixels` is set
    std::shared_ptr<Picture> pixels;  // shared with the feed that fills it
    std::uint64_t pixels_version = 0;
    Rect uv_rect{0, 0, 1, 1};  // the part of the texture shown
};

}  // namespace engine
