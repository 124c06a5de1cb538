#include "platform/location/track/track_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/log.h"
#include "platform/location/track/gpx_parser.h"
#include "platform/location/track/nmea_parser.h"
#include "platform/location/track/text_fields.h"

namespace platform {
namespace {

constexpr std::uintmax_t kMaxTrackBytes = 64u << 20;

engine::Result<std::string> read_text(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        return engine::make_error("cannot read track file " + path.string() + ": " + ec.message());
    if (size > kMaxTrackBytes) {
        return engine::make_error("track file " + path.string() + " is larger than 64 MiB");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return engine::make_error("cannot read track file " + path.string() + ": " +
                                  std::strerror(errno));
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return engine::make_error("cannot read track file " + path.string());
    return text.str();
}

}  // namespace

engine::Result<Track> load_track(const std::filesystem::path& path) {
    auto text = read_text(path);
    if (!text.ok()) {
        engine::Log::error(text.error());
        return engine::make_error(text.error());
    }
    std::string_view content = *text;
    if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);  // byte order mark

    const std::string name = path.filename().string();
    const bool gpx = trim(content).starts_with('<');
    Track track = gpx ? parse_gpx(content, name) : parse_nmea(content, name);
    if (track.points.empty()) {
        const std::string message = "track file " + path.string() + " holds no usable " +
                                    (gpx ? "GPX trkpt" : "NMEA GGA/RMC fix");
        engine::Log::error(message);
        return engine::make_error(message);
    }
    engine::Log::info("Track " + name + ": " + std::to_string(track.points.size()) + " points");
    return track;
}

}  // namespace platform
