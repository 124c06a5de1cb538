// PictureTextures: OpenGL textures for pictures the game fills itself: RawImages that carry
// their own pixels and materials with a picture (the camera picture, photos, icons). A texture
// is uploaded again when its owner's version or picture changes, and freed once its owner is
// no longer drawn. Main thread (GL context), while the scene or the interface is drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/ui/raw_image.h"

namespace client {

class PictureTextures {
  public:
    PictureTextures() = default;
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;
    ~PictureTextures();

    void begin_frame();
    unsigned texture_for(const engine::RawImage& image);  // 0 when it has no pixels
    // The texture `owner` shows: `picture` at `version`; 0 for a missing or malformed picture.
    unsigned texture_for(const void* owner, const std::shared_ptr<engine::Picture>& picture,
                         std::uint64_t version);
    void end_frame();  // frees the textures not asked for since begin_frame

  private:
    struct Entry {
        unsigned texture = 0;
        std::weak_ptr<engine::Picture> picture;
        std::uint64_t version = 0;
        bool used = false;
    };
    std::unordered_map<const void*, Entry> entries_;
};

}  // namespace client
