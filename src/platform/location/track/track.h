// Track: a recorded walk, as read from a GPX or NMEA file, ready for replay. Plain values; the
// parsers that fill it run on whatever thread loads the file (the app: main thread, at start).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TrackPoint {
    double latitude = 0.0;   // degrees, already checked to be a valid coordinate
    double longitude = 0.0;  // degrees
    double altitude = 0.0;   // metres, 0 when the file gives none
    // Seconds of the recording's clock: UTC since 1970 for GPX, since midnight of the first
    // recorded day for NMEA (which carries no date in every sentence). Only differences between
    // points are used. Empty when the point has no time stamp.
    std::optional<double> time;
    int line = 0;  // 1-based line of the file where the point starts, for messages
};

struct Track {
    std::string source;  // file name, for messages
    std::vector<TrackPoint> points;
};

// The warnings of one parse: each skipped line or point gets one, "Track walk.gpx line 12:
// <what>, skipped", up to kListed of them; the rest are counted in one closing line, so a file
// of garbage cannot flood the log.
class SkippedLines {
  public:
    static constexpr int kListed = 20;

    explicit SkippedLines(std::string_view source) : source_(source) {}
    ~SkippedLines();
    SkippedLines(const SkippedLines&) = delete;
    SkippedLines& operator=(const SkippedLines&) = delete;

    void skip(int line, std::string_view what);

  private:
    std::string source_;
    int count_ = 0;
};

}  // namespace platform
