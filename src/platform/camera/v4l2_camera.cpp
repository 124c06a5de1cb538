/*
 * Finds the video nodes that can capture and runs a feed for each one opened. `play` opens the
 * device if needed and starts a worker, which reads frames into a buffer of its own and copies the
 * newest into `latest_` under the mutex; `update` turns that into the shared RGBA picture on the
 * main thread. The size, stride and descriptor are not locked: they change only while no worker
 * runs, so a worker must be joined before the device is closed or reopened.
 */
#include "platform/camera/v4l2_camera.h"

#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <sys/select.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/log.h"
#include "platform/camera/synthetic_camera.h"

namespace platform {
namespace {

constexpr int kWantedWidth = 640;
constexpr int kWantedHeight = 480;

// Takes the card name by value because it is lowered in place, so "Front Camera" and "USER cam"
// both match.
bool name_says_front(std::string card) {
    std::transform(card.begin(), card.end(), card.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return card.find("front") != std::string::npos || card.find("user") != std::string::npos;
}

// The card name of a device that can capture video, or nothing.
std::optional<std::string> capture_card(const std::string& path) {
    int fd = v4l2_open(path.c_str(), O_RDWR | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    v4l2_capability cap{};
    bool ok = v4l2_ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0;
    // Closed before the result is looked at, so the descriptor is released whether or not the
    // query worked.
    v4l2_close(fd);
    // One physical device may have several nodes. When the driver fills in `device_caps`, that
    // field describes this node alone, while `capabilities` covers the whole device.
    std::uint32_t caps =
        (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    // Read/write support is required because `capture_loop` fetches frames with plain reads, not
    // with mapped buffers.
    if (!ok || !(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_READWRITE))
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(cap.card));
}

class V4l2CameraFeed final : public CameraFeed {
  public:
    V4l2CameraFeed(CameraDevice device, std::string path)
        : device_(std::move(device)),
          path_(std::move(path)),
          picture_(std::make_shared<engine::Picture>()) {}
    // The worker uses this object's members, and destroying a thread that is still joinable ends
    // the program, so it is joined here.
    ~V4l2CameraFeed() override { stop(); }

    const CameraDevice& device() const override { return device_; }

    void play() override {
        if (playing_) return;
        // After `pause` the descriptor is still open, so resuming skips the format negotiation;
        // after `stop` it is -1 and the device is opened afresh.
        if (fd_ < 0 && !open_device()) return;
        playing_ = true;
        // Must be set before the thread starts, or the loop could see false and end at once.
        running_ = true;
        worker_ = std::thread([this] { capture_loop(); });
    }
    void pause() override {
        playing_ = false;
        running_ = false;
        // The worker looks at the flag between waits of at most 0.1 s, so this join can hold up
        // the caller for about that long. Once it returns, nothing else uses the descriptor.
        if (worker_.joinable()) worker_.join();
    }
    void stop() override {
        // The worker has to be gone before the close, or it could still be waiting on or reading
        // from the closed descriptor. Calling `stop` again does nothing more, as the descriptor is
        // then -1.
        pause();
        if (fd_ >= 0) v4l2_close(fd_);
        fd_ = -1;
    }
    bool is_playing() const override { return playing_; }

    // The time step is ignored because the device sets the pace. The lock is held through the
    // conversion so the worker cannot overwrite `latest_` halfway.
    bool update(float) override {
        std::lock_guard lock(mutex_);
        if (!fresh_) return false;
        fresh_ = false;
        auto& p = *picture_;
        p.width = width_;
        p.height = height_;
        p.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
        // Spreads three bytes per pixel into four with full alpha: pixel 2 is read from bytes 6 to
        // 8 and written to bytes 8 to 11.
        for (std::size_t i = 0, n = static_cast<std::size_t>(width_) * height_; i < n; ++i) {
            p.rgba[i * 4 + 0] = latest_[i * 3 + 0];
            p.rgba[i * 4 + 1] = latest_[i * 3 + 1];
            p.rgba[i * 4 + 2] = latest_[i * 3 + 2];
            p.rgba[i * 4 + 3] = 255;
        }
        ++version_;
        return true;
    }
    std::shared_ptr<engine::Picture> picture() const override { return picture_; }
    std::uint64_t version() const override { return version_; }

  private:
    bool open_device() {
        fd_ = v4l2_open(path_.c_str(), O_RDWR | O_NONBLOCK);
        if (fd_ < 0) {
            engine::Log::warning("Camera: cannot open " + path_ + ": " + std::strerror(errno));
            return false;
        }
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        format.fmt.pix.width = kWantedWidth;
        format.fmt.pix.height = kWantedHeight;
        format.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
        format.fmt.pix.field = V4L2_FIELD_ANY;
        // The driver may alter the request and writes back what it chose, so a successful call is
        // not enough: the returned format and size are checked, and the size is taken from them.
        if (v4l2_ioctl(fd_, VIDIOC_S_FMT, &format) != 0 ||
            format.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24 || format.fmt.pix.width == 0 ||
            format.fmt.pix.height == 0) {
            engine::Log::warning("Camera: " + path_ + " gives no RGB picture");
            v4l2_close(fd_);
            fd_ = -1;
            return false;
        }
        width_ = static_cast<int>(format.fmt.pix.width);
        height_ = static_cast<int>(format.fmt.pix.height);
        // Rows may carry padding, so the stride can exceed three bytes per pixel. For a width of
        // 640 it is at least 1920, even if the driver reports 0.
        stride_ = std::max<std::size_t>(format.fmt.pix.bytesperline, width_ * 3u);
        return true;
    }

    // Worker thread: reads frames until paused; keeps only the newest.
    void capture_loop() {
        std::vector<std::uint8_t> frame(stride_ * height_);
        bool reported = false;
        while (running_) {
            // `select` changes the set and, on Linux, the timeout, so both are built anew on each
            // pass.
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(fd_, &fds);
            timeval timeout{0, 100000};  // wakes to notice a pause
            int ready = select(fd_ + 1, &fds, nullptr, nullptr, &timeout);
            // A timeout or a failed wait goes back to the loop condition, which is where a pause
            // is noticed.
            if (ready <= 0) continue;
            ssize_t got = v4l2_read(fd_, frame.data(), frame.size());
            // A 640x480 picture needs 921600 bytes; a shorter read is dropped. EAGAIN only means
            // that the non-blocking device has nothing yet, so it is not logged, and other errors
            // are logged once per run of the worker.
            if (got < static_cast<ssize_t>(static_cast<std::size_t>(width_) * height_ * 3)) {
                if (got < 0 && errno != EAGAIN && !reported) {
                    engine::Log::warning("Camera: reading " + path_ +
                                         " failed: " + std::strerror(errno));
                    reported = true;
                }
                continue;
            }
            // Taken only after the read, so `update` waits for a copy at most and not for the
            // device. A frame the main thread has not taken yet is overwritten.
            std::lock_guard lock(mutex_);
            latest_.resize(static_cast<std::size_t>(width_) * height_ * 3);
            // Copies row by row to leave out the padding, so `latest_` is tightly packed as
            // `update` expects.
            for (int y = 0; y < height_; ++y)
                std::memcpy(&latest_[static_cast<std::size_t>(y) * width_ * 3], &frame[y * stride_],
                            static_cast<std::size_t>(width_) * 3);
            fresh_ = true;
        }
    }

    CameraDevice device_;
    std::string path_;
    std::shared_ptr<engine::Picture> picture_;
    std::uint64_t version_ = 0;
    int fd_ = -1;
    int width_ = 0, height_ = 0;
    std::size_t stride_ = 0;
    bool playing_ = false;
    // Atomic because the main thread writes it while the worker reads it.
    std::atomic<bool> running_{false};
    std::thread worker_;
    std::mutex mutex_;
    std::vector<std::uint8_t> latest_;  // RGB, guarded by mutex_
    bool fresh_ = false;                // guarded by mutex_
};

}  // namespace

V4l2CameraSystem::V4l2CameraSystem(std::filesystem::path device_folder)
    : folder_(std::move(device_folder)) {}

std::vector<CameraDevice> V4l2CameraSystem::devices() const {
    std::vector<std::filesystem::path> paths;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec))
        if (entry.path().filename().string().rfind("video", 0) == 0) paths.push_back(entry.path());
    // Directory order is unspecified, so sorting keeps the list steady between calls. The order is
    // by text: video10 comes before video2.
    std::sort(paths.begin(), paths.end());
    std::vector<CameraDevice> out;
    // The path serves as the device name, which keeps two cameras of the same model apart; the
    // card name only decides the facing.
    for (const auto& path : paths)
        if (auto card = capture_card(path.string()))
            out.push_back({path.string(), name_says_front(*card)});
    return out;
}

std::unique_ptr<CameraFeed> V4l2CameraSystem::open(const std::string& device_name) {
    for (auto& device : devices())
        if (device.name == device_name)
            return std::make_unique<V4l2CameraFeed>(device, device_name);
    engine::Log::warning("Camera: no capture device named '" + device_name + "'");
    return nullptr;
}

std::shared_ptr<CameraSystem> make_desktop_camera_system() {
    auto v4l2 = std::make_shared<V4l2CameraSystem>();
    if (!v4l2->devices().empty()) return v4l2;
    engine::Log::info("Camera: no capture device, using the synthetic test picture");
    return std::make_shared<SyntheticCameraSystem>();
}

}  // namespace platform
