// PictureTextures: OpenGL textures for the RawImages that carry their own pixels (the camera
// picture). A texture is uploaded again when the image's pixels_version or its picture
// changes, and freed once its image is no longer drawn. Main thread (GL context), while the
// interface is painted.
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
    void end_frame();  // frees the textures not asked for since begin_frame

  private:
    struct Entry {
        unsigned texture = 0;
        std::weak_ptr<engine::Picture> picture;
        std::uint64_t version = 0;
        bool used = false;
    };
    std::unordered_map<const engine::RawImage*, Entry> entries_;
};

}  // namespace client
