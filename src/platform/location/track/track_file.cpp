/*
 * Loads a track file in one pass: reads the text, picks the parser from the first visible
 * character, and hands back the parsed points. Failure to read and a result without points are
 * both logged here and also returned as errors.
 */
#include "platform/location/track/track_file.h"

#include <string>

#include "engine/log.h"
#include "engine/text_file.h"
#include "platform/location/track/gpx_parser.h"
#include "platform/location/track/nmea_parser.h"
#include "platform/location/track/text_fields.h"

namespace platform {
namespace {

constexpr std::uintmax_t kMaxTrackBytes = 64u << 20;

engine::Result<std::string> read_text(const std::filesystem::path& path) {
    auto text = engine::read_text_file(path, kMaxTrackBytes);
    if (!text)
        return engine::make_error("cannot read track file " + path.string() + ": " + text.error());
    return text;
}

}  // namespace

engine::Result<Track> load_track(const std::filesystem::path& path) {
    auto text = read_text(path);
    if (!text.ok()) {
        engine::Log::error(text.error());
        return engine::make_error(text.error());
    }
    // Only a view into text, which must therefore stay alive until the parser has returned.
    std::string_view content = *text;
    // trim does not remove this mark, so left in place it would hide the leading '<' and send a
    // GPX file to the NMEA parser.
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
