/*
 * Owns the GL buffers a frame is drawn into and moves the pixels between them. A frame goes
 * through bind(), the scene, end_scene(), the interface and present_to_window(), after which
 * read() can fetch it. A nonzero picture_framebuffer_ means the buffers exist; without it the
 * steps after bind() return early. In None the scene framebuffer is the picture's own; otherwise
 * it is a separate one, whose pixels reach the picture in end_scene() for Edge and in
 * present_to_window() for Multisample.
 */
#include "client/frame_target.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace client {
namespace {

// The framebuffer's completeness, as an error naming `what` when it is not complete.
engine::Status check(const char* what) {
    // Looks at whatever is bound to GL_FRAMEBUFFER, so the framebuffer in question must still be
    // bound.
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return {};
    return engine::make_error(std::string(what) + " incomplete (GL status " +
                              std::to_string(status) + ")");
}

// Zero samples gives an ordinary single-sampled buffer. The caller owns the returned id.
unsigned renderbuffer(int samples, GLenum format, int width, int height) {
    unsigned id = 0;
    glGenRenderbuffers(1, &id);
    glBindRenderbuffer(GL_RENDERBUFFER, id);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    return id;
}

}  // namespace

FrameTarget::~FrameTarget() {
    release();
}

void FrameTarget::release() {
    // In None both members hold the same id, so one is cleared to list it for deletion once. GL
    // ignores zeros in these calls, so a half-made target can be released too.
    if (scene_framebuffer_ == picture_framebuffer_) scene_framebuffer_ = 0;
    unsigned framebuffers[] = {scene_framebuffer_, sample_framebuffer_, picture_framebuffer_};
    unsigned renderbuffers[] = {sample_color_, depth_, picture_color_};
    glDeleteFramebuffers(3, framebuffers);
    glDeleteRenderbuffers(3, renderbuffers);
    glDeleteTextures(1, &scene_texture_);
    scene_framebuffer_ = sample_framebuffer_ = sample_color_ = scene_texture_ = depth_ = 0;
    picture_framebuffer_ = picture_color_ = 0;
    width_ = height_ = samples_ = 0;
    smoothing_ = Smoothing::None;
    asked_.reset();
}

engine::Status FrameTarget::make(int width, int height, Smoothing smoothing) {
    // Keeps the mode as requested, before any fallback. If bind() compared with smoothing_
    // instead, a GL without multisampling would rebuild the buffers every frame.
    asked_ = smoothing;
    GLint max_samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
    if (smoothing == Smoothing::Multisample && max_samples < 2) smoothing = Smoothing::None;
    // The pass does not depend on the size and release() leaves it alone, so its shader is
    // compiled once and survives resizes.
    if (smoothing == Smoothing::Edge && !edge_) {
        auto pass = EdgeSmoothingPass::create();
        if (!pass) return engine::make_error(pass.error());
        edge_ = std::move(pass).value();
    }
    smoothing_ = smoothing;
    samples_ = smoothing == Smoothing::Multisample
                   ? std::min<int>(max_samples, WindowSmoothing::kMultisamples)
                   : 0;

    picture_color_ = renderbuffer(0, GL_RGBA8, width, height);
    // Attachments of one framebuffer must agree in sample count, so depth follows samples_. It
    // goes to the picture only in None; in the other modes the scene framebuffer gets it at the
    // end.
    depth_ = renderbuffer(samples_, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &picture_framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, picture_framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              picture_color_);
    if (smoothing == Smoothing::None)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depth_);
    if (auto kept = check("frame picture"); !kept) return kept;

    switch (smoothing) {
        case Smoothing::None:
            scene_framebuffer_ = picture_framebuffer_;
            return {};
        case Smoothing::Multisample:
            sample_color_ = renderbuffer(samples_, GL_RGBA8, width, height);
            glGenFramebuffers(1, &scene_framebuffer_);
            glBindFramebuffer(GL_FRAMEBUFFER, scene_framebuffer_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      sample_color_);
            break;
        case Smoothing::Edge:
            glGenTextures(1, &scene_texture_);
            glBindTexture(GL_TEXTURE_2D, scene_texture_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
            // The default minifying filter expects mipmaps, and with only level 0 present the
            // texture would count as incomplete.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glGenFramebuffers(1, &scene_framebuffer_);
            glBindFramebuffer(GL_FRAMEBUFFER, scene_framebuffer_);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   scene_texture_, 0);
            break;
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    return check("frame target");
}

engine::Status FrameTarget::bind(int width, int height, Smoothing smoothing) {
    if (width <= 0 || height <= 0) return engine::make_error("frame target: empty window");
    if (picture_framebuffer_ && (width != width_ || height != height_ || smoothing != asked_))
        release();
    if (!picture_framebuffer_) {
        if (auto made = make(width, height, smoothing); !made) {
            // A failed make() can leave some buffers behind. release() drops them and zeroes
            // picture_framebuffer_, so the next bind() starts over.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            release();
            return made;
        }
        width_ = width;
        height_ = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, scene_framebuffer_);
    return {};
}

void FrameTarget::end_scene() {
    if (smoothing_ != Smoothing::Edge || !picture_framebuffer_) return;
    // Drawing moves to the picture before the pass runs, because GL leaves it undefined to sample
    // a texture that is also being drawn into. The picture has no depth or stencil buffer in this
    // mode.
    glBindFramebuffer(GL_FRAMEBUFFER, picture_framebuffer_);
    edge_->apply(scene_texture_, width_, height_);
}

void FrameTarget::present_to_window() {
    if (!picture_framebuffer_) return;
    if (smoothing_ == Smoothing::Multisample) {
        // A blit from a multisampled to a single-sampled buffer resolves the samples. It goes
        // through the picture and not straight to the window so that read() finds the resolved
        // pixels.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, picture_framebuffer_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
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
    // Swaps rows from both ends inwards. An odd height leaves the middle row alone: with 5 rows, 0
    // swaps with 4 and 1 with 3.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = picture.rgba.data() + row * y;
        std::uint8_t* b = picture.rgba.data() + row * (height_ - 1 - y);
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    // Index 3 is the first pixel's alpha. Blending can leave values below 255 there, which would
    // show as transparency in a saved image.
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
    return picture;
}

}  // namespace client
