/*
 * Gives each owner one texture, found by the owner's address, and refills it when the picture
 * object or its version differs from what was last uploaded. begin_frame clears the marks,
 * texture_for sets them, and end_frame deletes the textures left unmarked, so the drawing calls
 * must fall between the two.
 */
#include "client/picture_textures.h"

#include <epoxy/gl.h>

namespace client {

PictureTextures::~PictureTextures() {
    for (auto& [image, entry] : entries_) glDeleteTextures(1, &entry.texture);
}

void PictureTextures::begin_frame() {
    for (auto& [image, entry] : entries_) entry.used = false;
}

unsigned PictureTextures::texture_for(const engine::RawImage& image) {
    return texture_for(&image, image.pixels, image.pixels_version);
}

unsigned PictureTextures::texture_for(const void* owner,
                                      const std::shared_ptr<engine::Picture>& pixels,
                                      std::uint64_t version) {
    // glTexImage2D reads width * height * 4 bytes, so a 2 by 2 picture must hold exactly 16. The
    // cast comes first to keep the product from overflowing int.
    if (!pixels || pixels->width <= 0 || pixels->height <= 0 ||
        pixels->rgba.size() != std::size_t(pixels->width) * pixels->height * 4)
        return 0;
    Entry& entry = entries_[owner];
    entry.used = true;
    // The weak pointer locks to null once its picture is gone, so another picture with the same
    // version still counts as stale.
    bool stale = !entry.texture || entry.version != version || entry.picture.lock() != pixels;
    if (!entry.texture) {
        glGenTextures(1, &entry.texture);
        glBindTexture(GL_TEXTURE_2D, entry.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (stale) {
        glBindTexture(GL_TEXTURE_2D, entry.texture);
        // Unpack settings belong to the whole context, so they are set here whatever other code
        // left in them.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        // Rows go in top first, so texture coordinate v = 0 is the picture's top.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels->width, pixels->height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels->rgba.data());
        entry.version = version;
        entry.picture = pixels;
    }
    return entry.texture;
}

void PictureTextures::end_frame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.used) {
            ++it;
        } else {
            glDeleteTextures(1, &it->second.texture);
            it = entries_.erase(it);
        }
    }
}

}  // namespace client
