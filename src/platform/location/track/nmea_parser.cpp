/*
 * Turns NMEA text into track points, one line at a time. A line first passes the frame and
 * checksum check and is split at its commas; a GGA or RMC sentence is then read into a Sentence.
 * The main loop merges that into the newest point when both carry the same time of day, or else
 * appends a new point, timed by a clock that lives for the whole parse. A line that fails on the
 * way is skipped with its reason and the loop goes on.
 */
#include "platform/location/track/nmea_parser.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/location/location_fix.h"
#include "platform/location/track/text_fields.h"

namespace platform {
namespace {

constexpr double kDay = 86400.0;

// Empty fields are kept because the readers address fields by position: "GPRMC,,A" gives three.
// Even an empty body yields one field, so the caller may read fields[0].
std::vector<std::string_view> split_fields(std::string_view body) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const auto comma = body.find(',', start);
        fields.push_back(body.substr(start, comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return fields;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// "hhmmss.ss" to seconds of the day.
std::optional<double> time_of_day(std::string_view field) {
    if (field.size() < 6) return std::nullopt;
    const auto hh = parse_number(field.substr(0, 2));
    const auto mm = parse_number(field.substr(2, 2));
    const auto ss = parse_number(field.substr(4));
    // The digit check catches what parse_number accepts in two characters, such as "+1" or ".5".
    // Seconds below 61 admit a leap second. "123519.50" gives 43200 + 2100 + 19.5 = 45319.5.
    if (!hh || !mm || !ss || *hh > 23 || *mm > 59 || *ss < 0 || *ss >= 61 ||
        field.substr(0, 4).find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    return *hh * 3600 + *mm * 60 + *ss;
}

// "ddmm.mmmm" (or "dddmm.mmmm") with its hemisphere letter to signed degrees.
std::optional<double> angle(std::string_view value, std::string_view hemisphere, char positive,
                            char negative) {
    const auto raw = parse_number(value);
    if (!raw || *raw < 0 || hemisphere.size() != 1) return std::nullopt;
    // Degrees and minutes share one number: 4807.038 splits into 48 and 7.038, giving 48 + 7.038 /
    // 60 = 48.1173, negated for the negative letter.
    const double degrees = std::floor(*raw / 100.0);
    const double minutes = *raw - degrees * 100.0;
    if (minutes >= 60.0) return std::nullopt;
    const double result = degrees + minutes / 60.0;
    if (hemisphere[0] == positive) return result;
    if (hemisphere[0] == negative) return -result;
    return std::nullopt;
}

struct Sentence {
    bool has_fix = false;  // false: a valid sentence saying the receiver has no fix
    double latitude = 0;
    double longitude = 0;
    std::optional<double> altitude;
    std::optional<double> time_of_day;
};

// Reads the fields of a GGA or RMC sentence (without the "$xxGGA" field); on failure says why.
std::optional<Sentence> read_position(std::string_view type, const std::vector<std::string_view>& f,
                                      std::string& problem) {
    const bool gga = type == "GGA";
    // GGA: time, lat, N/S, lon, E/W, quality, satellites, hdop, altitude, M, ...
    // RMC: time, status, lat, N/S, lon, E/W, speed, course, date, ...
    const std::size_t needed = gga ? 10 : 9;
    // The id stays at f[0], so the time is f[1] and the GGA altitude f[9], the highest index read
    // below.
    if (f.size() < needed) {
        problem = std::string(type) + " sentence with too few fields";
        return std::nullopt;
    }
    Sentence s;
    const std::string_view fix_flag = gga ? f[6] : f[2];
    s.has_fix = gga ? (!fix_flag.empty() && fix_flag != "0") : fix_flag == "A";
    // Returns before the position is read: a receiver without a fix may leave those fields empty,
    // and that must not count as malformed.
    if (!s.has_fix) return s;

    const std::size_t lat_at = gga ? 2 : 3;
    const auto latitude = angle(f[lat_at], f[lat_at + 1], 'N', 'S');
    const auto longitude = angle(f[lat_at + 2], f[lat_at + 3], 'E', 'W');
    if (!latitude || !longitude || !is_valid_coordinate(*latitude, *longitude)) {
        problem = std::string(type) + " sentence with an unreadable position";
        return std::nullopt;
    }
    s.latitude = *latitude;
    s.longitude = *longitude;
    // An empty time leaves the point unstamped, while one that is present but unreadable rejects
    // the whole sentence.
    if (!f[1].empty()) {
        s.time_of_day = time_of_day(f[1]);
        if (!s.time_of_day) {
            problem = std::string(type) + " sentence with an unreadable time \"" +
                      std::string(f[1]) + "\"";
            return std::nullopt;
        }
    }
    if (gga && !f[9].empty()) {
        s.altitude = parse_number(f[9]);
        if (!s.altitude) {
            problem = "GGA sentence with an unreadable altitude";
            return std::nullopt;
        }
    }
    return s;
}

// Checks the frame and checksum of one line and returns its body between '$' and '*'.
std::optional<std::string_view> sentence_body(std::string_view line, std::string& problem) {
    if (line.empty() || (line[0] != '$' && line[0] != '!')) {
        problem = "not an NMEA sentence";
        return std::nullopt;
    }
    std::string_view body = line.substr(1);
    const auto star = body.find('*');
    // The checksum is the XOR of the bytes between the start character and '*', written as exactly
    // two hex digits. Without a '*' this step is passed over and the rest of the line is the body.
    if (star != std::string_view::npos) {
        const std::string_view sum = body.substr(star + 1);
        body = body.substr(0, star);
        unsigned computed = 0;
        for (char c : body) computed ^= static_cast<unsigned char>(c);
        const int high = sum.size() == 2 ? hex_value(sum[0]) : -1;
        const int low = sum.size() == 2 ? hex_value(sum[1]) : -1;
        if (high < 0 || low < 0 || static_cast<unsigned>(high * 16 + low) != computed) {
            problem = "bad checksum";
            return std::nullopt;
        }
    }
    return body;
}

// Turns times of day into one running clock: a time more than half a day before the previous
// one is taken as the next day.
class RecordingClock {
  public:
    double place(double time_of_day) {
        // After 86390, a time of 10 lies below 86390 - 43200, so the day advances and the result
        // is 86410. A small step back, from 100 to 95, stays on the same day and returns 95.
        if (last_ && time_of_day + day_ * kDay < *last_ - kDay / 2) day_ += 1;
        last_ = time_of_day + day_ * kDay;
        return *last_;
    }

  private:
    std::optional<double> last_;
    int day_ = 0;
};

}  // namespace

Track parse_nmea(std::string_view text, std::string_view source) {
    Track track{std::string(source), {}};
    SkippedLines skipped(source);
    RecordingClock clock;
    std::optional<double> last_time_of_day;  // of the newest point, for joining one epoch
    int line_number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto newline = text.find('\n', start);
        const std::string_view line =
            trim(text.substr(start, newline == std::string_view::npos ? newline : newline - start));
        start = newline == std::string_view::npos ? text.size() : newline + 1;
        // Blank and comment lines count too, so warnings and points name the real line of the
        // file.
        ++line_number;
        if (line.empty() || line[0] == '#') continue;

        std::string problem;
        const auto body = sentence_body(line, problem);
        if (!body) {
            skipped.skip(line_number, problem);
            continue;
        }
        const auto fields = split_fields(*body);
        const std::string_view id = fields[0];
        const std::string_view type = id.size() == 5 ? id.substr(2) : std::string_view();
        // The type is looked at only after the checksum, so a corrupt sentence of another type
        // still gets a warning.
        if (type != "GGA" && type != "RMC") continue;

        const auto sentence = read_position(type, fields, problem);
        if (!sentence) {
            skipped.skip(line_number, problem);
            continue;
        }
        if (!sentence->has_fix) continue;

        const bool same_epoch = !track.points.empty() && sentence->time_of_day &&
                                last_time_of_day == sentence->time_of_day;
        if (same_epoch) {
            // GGA and RMC of one epoch: one point, with the altitude whichever of them gave it.
            if (sentence->altitude) track.points.back().altitude = *sentence->altitude;
            continue;
        }
        TrackPoint point;
        point.latitude = sentence->latitude;
        point.longitude = sentence->longitude;
        point.altitude = sentence->altitude.value_or(0.0);
        if (sentence->time_of_day) point.time = clock.place(*sentence->time_of_day);
        point.line = line_number;
        // A point without a time clears this, so a later sentence cannot merge into it through an
        // older time.
        last_time_of_day = sentence->time_of_day;
        track.points.push_back(point);
    }
    return track;
}

}  // namespace platform
