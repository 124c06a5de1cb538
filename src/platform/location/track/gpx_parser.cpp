/*
 * Scans GPX text for track points without building an XML tree. parse_gpx() walks from one '<' to
 * the next, steps over comments and CDATA, cuts out each point's start tag and body, and has
 * read_point() turn them into a TrackPoint. A point that cannot be read is passed to SkippedLines
 * with its line number, and the scan goes on after it unless its start tag never ends. Points keep
 * the order they have in the text.
 */
#include "platform/location/track/gpx_parser.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/location/location_fix.h"
#include "platform/location/track/text_fields.h"

namespace platform {
namespace {

constexpr std::string_view kPointTag = "<trkpt";
constexpr std::string_view kPointEnd = "</trkpt>";

bool is_name_end(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>';
}

// The value of attribute `name` inside the text of one start tag (between "<trkpt" and ">").
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
    std::size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string_view::npos) {
        // Rules out a match at the end of a longer word: for the name "lat", "flat" fails here,
        // while "latency" fails below because no '=' follows the name.
        const bool starts_word = pos > 0 && (tag[pos - 1] == ' ' || tag[pos - 1] == '\t' ||
                                             tag[pos - 1] == '\r' || tag[pos - 1] == '\n');
        std::size_t p = pos + name.size();
        // Moves on before the tests, so a rejected match is not found again.
        pos = p;
        if (!starts_word) continue;
        while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t')) ++p;
        if (p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t')) ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return std::nullopt;
        const char quote = tag[p];
        const auto close = tag.find(quote, p + 1);
        if (close == std::string_view::npos) return std::nullopt;
        return tag.substr(p + 1, close - p - 1);
    }
    return std::nullopt;
}

// The text of the first <name>...</name> child inside `body`; empty when absent. An element
// that opens but never closes sets `malformed`.
std::optional<std::string_view> child_text(std::string_view body, std::string_view name,
                                           bool& malformed) {
    // Matches the bare tag only, so an element written with attributes counts as absent.
    const std::string open = "<" + std::string(name) + ">";
    const std::string close = "</" + std::string(name) + ">";
    const auto start = body.find(open);
    if (start == std::string_view::npos) return std::nullopt;
    const auto end = body.find(close, start + open.size());
    if (end == std::string_view::npos) {
        // Set here but never cleared, so read_point() can share one flag between its two calls.
        malformed = true;
        return std::nullopt;
    }
    return body.substr(start + open.size(), end - start - open.size());
}

// Reads one point from its start tag and body; on failure says why.
std::optional<TrackPoint> read_point(std::string_view tag, std::string_view body,
                                     std::string& problem) {
    const auto lat_text = attribute(tag, "lat");
    const auto lon_text = attribute(tag, "lon");
    if (!lat_text || !lon_text) {
        problem = "trkpt without lat and lon";
        return std::nullopt;
    }
    const auto lat = parse_number(*lat_text);
    const auto lon = parse_number(*lon_text);
    if (!lat || !lon || !is_valid_coordinate(*lat, *lon)) {
        problem = "trkpt with an invalid coordinate (lat \"" + std::string(*lat_text) +
                  "\", lon \"" + std::string(*lon_text) + "\")";
        return std::nullopt;
    }
    TrackPoint point;
    point.latitude = *lat;
    point.longitude = *lon;

    bool malformed = false;
    const auto ele_text = child_text(body, "ele", malformed);
    const auto time_text = child_text(body, "time", malformed);
    if (malformed) {
        problem = "trkpt with an unterminated <ele> or <time>";
        return std::nullopt;
    }
    if (ele_text) {
        const auto ele = parse_number(*ele_text);
        if (!ele) {
            problem = "trkpt with an unreadable <ele> \"" + std::string(trim(*ele_text)) + "\"";
            return std::nullopt;
        }
        point.altitude = *ele;
    }
    // A missing time is accepted and leaves point.time as it was, but one that is present and
    // unreadable rejects the whole point.
    if (time_text) {
        point.time = parse_utc_timestamp(*time_text);
        if (!point.time) {
            problem = "trkpt with an unreadable <time> \"" + std::string(trim(*time_text)) + "\"";
            return std::nullopt;
        }
    }
    return point;
}

}  // namespace

Track parse_gpx(std::string_view text, std::string_view source) {
    Track track{std::string(source), {}};
    SkippedLines skipped(source);
    std::size_t pos = 0;
    int line = 1;
    std::size_t counted_to = 0;  // line counting runs lazily up to the tag being read
    auto line_at = [&](std::size_t at) {
        // Counts newlines only from the last counted offset, so no part of the text is counted
        // twice. Offsets must not decrease, which holds because pos only moves forward.
        line += static_cast<int>(std::count(text.begin() + counted_to, text.begin() + at, '\n'));
        counted_to = at;
        return line;
    };

    while ((pos = text.find('<', pos)) != std::string_view::npos) {
        const std::string_view rest = text.substr(pos);
        // Jumps past the whole section so that a trkpt inside it is not read. A section that is
        // never closed ends the scan with the points found so far.
        if (rest.starts_with("<!--") || rest.starts_with("<![CDATA[")) {
            const std::string_view terminator = rest.starts_with("<!--") ? "-->" : "]]>";
            const auto end = text.find(terminator, pos);
            if (end == std::string_view::npos) break;
            pos = end + terminator.size();
            continue;
        }
        // The size test guards the index just after the tag name, and is_name_end() keeps a longer
        // name that begins with trkpt from matching.
        if (!rest.starts_with(kPointTag) || rest.size() <= kPointTag.size() ||
            !is_name_end(rest[kPointTag.size()])) {
            ++pos;
            continue;
        }
        const int point_line = line_at(pos);
        const auto tag_end = text.find('>', pos);
        if (tag_end == std::string_view::npos) {
            skipped.skip(point_line, "unterminated trkpt tag");
            break;
        }
        const bool self_closing = text[tag_end - 1] == '/';
        // For a self-closing point at pos 0 with lat="1" lon="2", tag_end is 23; less 6 for the
        // tag name and 1 for the slash, 16 characters of attributes remain, leading space
        // included.
        const std::string_view tag = text.substr(
            pos + kPointTag.size(), tag_end - pos - kPointTag.size() - (self_closing ? 1 : 0));
        std::string_view body;
        std::size_t next = tag_end + 1;
        if (!self_closing) {
            const auto close = text.find(kPointEnd, tag_end);
            const auto next_point = text.find(kPointTag, tag_end);
            // Another point opening before the closing tag means this one was never closed, and
            // taking that later close would swallow its neighbour. npos is the largest value, so a
            // missing next point never compares as earlier. The scan resumes right after this
            // start tag, so the neighbour is still read.
            if (close == std::string_view::npos || next_point < close) {
                skipped.skip(point_line, "trkpt without </trkpt>");
                pos = next;
                continue;
            }
            body = text.substr(tag_end + 1, close - tag_end - 1);
            next = close + kPointEnd.size();
        }
        std::string problem;
        if (auto point = read_point(tag, body, problem)) {
            point->line = point_line;
            track.points.push_back(*point);
        } else {
            skipped.skip(point_line, problem);
        }
        pos = next;
    }
    return track;
}

}  // namespace platform
