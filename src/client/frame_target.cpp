#include "client/frame_target.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace client {
namespace {

// The framebuffer's completeness, as an error naming `what` when it is not complete.
engine::Status check(const char* what) {
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return {};
    return engine::make_error(std::string(what) + " incomplete (GL status " +
                              std::to_string(status) + ")");
}

}  // namespace

FrameTarget::~FrameTarget() {
    release();
}

void FrameTarget::release() {
    unsigned framebuffers[] = {draw_framebuffer_, picture_framebuffer_};
    unsigned renderbuffers[] = {draw_color_, draw_depth_, picture_color_};
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(3, renderbuffers);
    draw_framebuffer_ = draw_color_ = draw_depth_ = picture_framebuffer_ = picture_color_ = 0;
    width_ = height_ = samples_ = 0;
    asked_samples_ = -1;
}

engine::Status FrameTarget::bind(int width, int height, int samples) {
    if (width <= 0 || height <= 0) return engine::make_error("frame target: empty window");
    if (draw_framebuffer_ && (width != width_ || height != height_ || samples != asked_samples_))
        release();
    if (!draw_framebuffer_) {
        GLint max_samples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
        samples_ = std::clamp<int>(max_samples, 0, std::max(samples, 0));
        asked_samples_ = samples;

        glGenFramebuffers(1, &draw_framebuffer_);
        glGenRenderbuffers(1, &draw_color_);
        glGenRenderbuffers(1, &draw_depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, draw_color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, draw_depth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width,
                                         height);
        glBindFramebuffer(GL_FRAMEBUFFER, draw_framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  draw_color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  draw_depth_);
        engine::Status drawn = check("frame target");

        glGenFramebuffers(1, &picture_framebuffer_);
        glGenRenderbuffers(1, &picture_color_);
        glBindRenderbuffer(GL_RENDERBUFFER, picture_color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, picture_framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  picture_color_);
        engine::Status kept = check("frame picture");
        if (!drawn || !kept) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            release();
            return drawn ? kept : drawn;
        }
        width_ = width;
        height_ = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, draw_framebuffer_);
    return {};
}

void FrameTarget::resolve() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, draw_framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, picture_framebuffer_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
}

void FrameTarget::present_to_window() {
    if (!draw_framebuffer_) return;
    resolve();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture_framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

engine::Picture FrameTarget::read() const {
    engine::Picture picture;
    if (!picture_framebuffer_) return picture;
    picture.width = width_;
    picture.height = height_;
    picture.rgba.resize(std::size_t(width_) * height_ * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture_framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL gives the bottom row first.
    const std::size_t row = std::size_t(width_) * 4;
    std::vector<std::uint8_t> swap(row);
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = picture.rgba.data() + row * y;
        std::uint8_t* b = picture.rgba.data() + row * (height_ - 1 - y);
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
    return picture;
}

}  // namespace client
