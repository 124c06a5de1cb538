// Location sources: what a frame pays to poll the gpsd client and to dispatch a track replay,
// and how fast recorded walks are read (NMEA sentences and GPX points per second).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/log.h"
#include "platform/location/gpsd/gpsd_location_service.h"
#include "platform/location/track/gpx_parser.h"
#include "platform/location/track/nmea_parser.h"
#include "platform/location/track/track_replay.h"

namespace {

// Both walk generators write this many points, and `BM_ParseGpx` uses the figure as its item
// count, so a change here shifts input size and reported rate together.
constexpr int kPoints = 10000;

// Each point moves 1e-6 degrees north and east, about 0.11 m of latitude. Seven printed decimals
// keep that step visible: 37.7793000, then 37.7793010.
std::string gpx_walk() {
    std::string gpx = "<?xml version=\"1.0\"?>\n<gpx><trk><trkseg>\n";
    char line[160];
    for (int i = 0; i < kPoints; ++i) {
        std::snprintf(line, sizeof line,
                      "<trkpt lat=\"%.7f\" lon=\"%.7f\"><ele>16.%d</ele>"
                      "<time>2024-05-01T10:%02d:%02dZ</time></trkpt>\n",
                      37.7793 + i * 1e-6, -122.4193 + i * 1e-6, i % 10, (i / 60) % 60, i % 60);
        gpx += line;
    }
    return gpx + "</trkseg></trk></gpx>\n";
}

// Frames a body as an NMEA sentence. The checksum is the XOR of the characters between `$` and
// `*`; XOR of bytes stays below 256, so `%02X` yields exactly two digits. The body must not
// contain `$`, because `BM_ParseNmea` counts those to find the number of sentences.
std::string sentence(const char* body) {
    unsigned sum = 0;
    for (const char* c = body; *c != '\0'; ++c) sum ^= static_cast<unsigned char>(*c);
    char line[160];
    std::snprintf(line, sizeof line, "$%s*%02X\r\n", body, sum);
    return line;
}

// A walk of kPoints epochs as a receiver logs it: GGA, GSA and RMC each second.
std::string nmea_walk() {
    std::string nmea;
    char body[140];
    for (int i = 0; i < kPoints; ++i) {
        // Seconds since midnight, starting at 10:00:00. The last point, i = 9999, gives 45999,
        // which is 12:46:39.
        const int t = 36000 + i;
        const int hh = (t / 3600) % 24, mm = (t / 60) % 60, ss = t % 60;
        // NMEA carries degrees and minutes: 46.758 minutes is 0.7793 degrees, and 6e-5 minutes is
        // 1e-6 degrees, so this follows the same path as `gpx_walk`. Longitude shrinks because it
        // is written as west. Over the whole walk the minutes change by only 0.6, so the degrees
        // can stay fixed text in the formats.
        const double lat_minutes = 46.758 + i * 6e-5, lon_minutes = 25.158 - i * 6e-5;
        std::snprintf(body, sizeof body,
                      "GPGGA,%02d%02d%02d.00,37%07.4f,N,122%07.4f,W,1,08,0.9,16.%d,M,-29.9,M,,", hh,
                      mm, ss, lat_minutes, lon_minutes, i % 10);
        nmea += sentence(body);
        nmea += sentence("GPGSA,A,3,04,05,09,12,17,20,24,25,,,,,1.6,0.9,1.3");
        std::snprintf(body, sizeof body,
                      "GPRMC,%02d%02d%02d.00,A,37%07.4f,N,122%07.4f,W,2.7,38.0,010524,,,A", hh, mm,
                      ss, lat_minutes, lon_minutes);
        nmea += sentence(body);
    }
    return nmea;
}

void BM_ParseNmea(benchmark::State& state) {
    const std::string text = nmea_walk();
    // Three sentences per point, so 30000 here. The item rate is therefore sentences per second,
    // while the GPX benchmark's is points per second.
    const auto sentences = std::count(text.begin(), text.end(), '$');
    state.counters["points"] =
        static_cast<double>(platform::parse_nmea(text, "walk.nmea").points.size());
    for (auto _ : state) benchmark::DoNotOptimize(platform::parse_nmea(text, "walk.nmea"));
    state.SetItemsProcessed(state.iterations() * sentences);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseNmea)->Unit(benchmark::kMillisecond);

void BM_ParseGpx(benchmark::State& state) {
    const std::string text = gpx_walk();
    state.counters["points"] =
        static_cast<double>(platform::parse_gpx(text, "walk.gpx").points.size());
    for (auto _ : state) benchmark::DoNotOptimize(platform::parse_gpx(text, "walk.gpx"));
    state.SetItemsProcessed(state.iterations() * kPoints);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseGpx)->Unit(benchmark::kMillisecond);

// One frame's dispatch of a 10 000-point walk at 60 Hz (most frames deliver nothing).
void BM_ReplayDispatchPerFrame(benchmark::State& state) {
    const platform::Track track = platform::parse_gpx(gpx_walk(), "walk.gpx");
    double now = 0;
    // The replay reads time through a reference to `now`, so the loop can move its clock by hand
    // without waiting.
    platform::TrackReplay replay(track, [&now] { return now; });
    long delivered = 0;
    replay.request(100, 0.1f, [&](std::optional<platform::NativeFix>) { ++delivered; });
    for (auto _ : state) {
        now += 1.0 / 60;
        replay.dispatch();
        if (replay.finished()) {
            state.PauseTiming();
            // The clock goes back to zero before the new request, so each replay starts under the
            // same conditions as the first. Timing is paused to keep the restart out of the
            // per-frame figure.
            now = 0;
            replay.request(100, 0.1f, [&](std::optional<platform::NativeFix>) { ++delivered; });
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(delivered);
}
BENCHMARK(BM_ReplayDispatchPerFrame);

// The per-frame poll of the gpsd client while its worker runs (here: retrying an empty port).
void BM_GpsdPollPerFrame(benchmark::State& state) {
    platform::GpsdSettings settings;
    settings.port = 1;  // nothing listens there
    platform::GpsdLocationService service(settings, [] { return 0.0; });
    // Starting and stopping stay outside the loop, so only the poll and the read of the last fix
    // are timed.
    service.start(70.0f, 0.1f);
    for (auto _ : state) {
        service.poll();
        benchmark::DoNotOptimize(service.last_fix());
    }
    service.stop();
}
BENCHMARK(BM_GpsdPollPerFrame);

}  // namespace

int main(int argc, char** argv) {
    // Logging is silenced before any benchmark runs, so messages to stderr neither add to the
    // timings nor mix with the results.
    engine::Log::set_stderr_enabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
