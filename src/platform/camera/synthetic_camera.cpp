/*
 * Draws a test picture in place of captured frames, paced by the game time given to `update`. The
 * system looks a name up in its fixed list of two devices and hands out a stopped feed. Once
 * played, the feed adds up time until a frame is due, redraws its one shared picture in place and
 * raises the version. There is no worker thread, so pausing or stopping just clears a flag and the
 * last picture stays.
 */
#include "platform/camera/synthetic_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace platform {
namespace {

class SyntheticCameraFeed final : public CameraFeed {
  public:
    // A rate below 1 is raised to 1, which keeps the division valid and the wait between pictures
    // at one second or less; 30 gives about 0.033 s.
    SyntheticCameraFeed(CameraDevice device, int width, int height, float fps)
        : device_(std::move(device)),
          picture_(std::make_shared<engine::Picture>()),
          width_(width),
          height_(height),
          frame_seconds_(1.0f / std::max(fps, 1.0f)) {}

    const CameraDevice& device() const override { return device_; }
    void play() override { playing_ = true; }
    void pause() override { playing_ = false; }
    void stop() override { playing_ = false; }
    bool is_playing() const override { return playing_; }

    bool update(float dt) override {
        if (!playing_) return false;
        since_frame_ += dt;
        // Width 0 means nothing has been drawn yet, so the first update after `play` gives a
        // picture at once, even with a dt of 0.
        if (picture_->width != 0 && since_frame_ < frame_seconds_) return false;
        // All the gathered time goes into the animation and no remainder is kept. At 30 fps with
        // updates of 0.02 s, a picture comes at every second update, each moving the animation by
        // 0.04 s. One long dt gives one picture, not several.
        time_ += since_frame_;
        since_frame_ = 0;
        draw();
        ++version_;
        return true;
    }
    std::shared_ptr<engine::Picture> picture() const override { return picture_; }
    std::uint64_t version() const override { return version_; }

  private:
    // Eight colour bars (mirrored for the front camera, so the two are told apart) under a
    // white bar that sweeps across once every two seconds.
    void draw() {
        static const std::uint8_t kBars[8][3] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235},
                                                 {16, 235, 16},   {235, 16, 235}, {235, 16, 16},
                                                 {16, 16, 235},   {40, 40, 40}};
        auto& p = *picture_;
        p.width = width_;
        p.height = height_;
        p.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
        // Only the time within the current two seconds counts: at 2.5 s the phase is 0.25, so in a
        // 320-pixel picture the white bar starts at x = 80 and is 20 pixels wide.
        double phase = std::fmod(time_ / 2.0, 1.0);
        int sweep = static_cast<int>(phase * width_);
        int sweep_width = std::max(width_ / 16, 2);
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                // Multiplying before dividing keeps the index within 0 to 7: at width 320 each bar
                // is 40 pixels wide, and x = 319 gives 2552 / 320 = 7.
                int bar = x * 8 / width_;
                if (device_.front_facing) bar = 7 - bar;
                std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * width_ + x) * 4];
                bool lit = x >= sweep && x < sweep + sweep_width;
                // The lower third darkens towards the bottom, like a floor.
                float shade = y > height_ * 2 / 3 ? 0.55f : 1.0f;
                for (int c = 0; c < 3; ++c)
                    px[c] = lit ? 255 : static_cast<std::uint8_t>(kBars[bar][c] * shade);
                px[3] = 255;
            }
        }
    }

    CameraDevice device_;
    std::shared_ptr<engine::Picture> picture_;
    int width_, height_;
    float frame_seconds_;
    float since_frame_ = 0;
    double time_ = 0;
    bool playing_ = false;
    std::uint64_t version_ = 0;
};

}  // namespace

// At least 8 pixels a side, so each of the eight colour bars gets a column and the divisions by
// the width in `draw` are valid.
SyntheticCameraSystem::SyntheticCameraSystem(int width, int height, float fps)
    : width_(std::max(width, 8)), height_(std::max(height, 8)), fps_(fps) {}

std::vector<CameraDevice> SyntheticCameraSystem::devices() const {
    return {{kRearName, false}, {kFrontName, true}};
}

std::unique_ptr<CameraFeed> SyntheticCameraSystem::open(const std::string& device_name) {
    for (auto& device : devices())
        if (device.name == device_name)
            return std::make_unique<SyntheticCameraFeed>(device, width_, height_, fps_);
    engine::Log::warning("Camera: no device named '" + device_name + "'");
    return nullptr;
}

}  // namespace platform
