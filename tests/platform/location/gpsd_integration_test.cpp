// The gpsd client against a real gpsd, fed the recorded walk by gpsfake on a free port of
// 127.0.0.1. The daemon is gpsfake's own (its own port and control socket in a temp folder),
// never the system's. Skips itself only when gpsd or gpsfake is not installed.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "platform/location/gpsd/gpsd_location_service.h"
#include "platform/location/track/track_file.h"
#include "support/temp_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using platform::LocationServiceStatus;
using Clock = std::chrono::steady_clock;

std::optional<fs::path> find_program(const std::string& name) {
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    path += ":/usr/sbin:/usr/bin:/sbin:/bin";
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto end = std::min(path.find(':', start), path.size());
        const fs::path candidate = fs::path(path.substr(start, end - start)) / name;
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

// A port nobody listens on right now: the kernel picks it, we let it go.
int free_port() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) close(fd);
        return 0;
    }
    close(fd);
    return ntohs(address.sin_port);
}

// gpsfake (and the gpsd it starts) in a process group of its own, ended by that group's id.
class GpsfakeProcess {
  public:
    GpsfakeProcess(const fs::path& gpsfake, const fs::path& log_file, const fs::path& tmpdir,
                   int port, const fs::path& nmea) {
        std::vector<std::string> args = {
            gpsfake.string(),     "-1",         "-q", "-W", "5", "-c", "0.1", "-P",
            std::to_string(port), nmea.string()};
        std::vector<std::string> env = {"TMPDIR=" + tmpdir.string()};
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string_view entry(*e);
            // Nothing of the system's daemon set-up may leak into the test's gpsd.
            if (entry.starts_with("TMPDIR=") || entry.starts_with("LISTEN_") ||
                entry.starts_with("NOTIFY_SOCKET=") || entry.starts_with("GPSD_")) {
                continue;
            }
            env.emplace_back(entry);
        }
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        for (auto& e : env) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log_file.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        if (posix_spawn(&pid_, gpsfake.c_str(), &actions, &attributes, argv.data(), envp.data()) !=
            0) {
            pid_ = 0;
        }
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    ~GpsfakeProcess() { end(); }

    bool started() const { return pid_ > 0; }

    // Ends the group (gpsfake and its gpsd) and reaps gpsfake.
    void end() {
        if (pid_ <= 0) return;
        kill(-pid_, SIGTERM);
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (waitpid(pid_, nullptr, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                kill(-pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(-pid_, SIGKILL);  // gpsd, should it have outlived gpsfake
        pid_ = 0;
    }

  private:
    pid_t pid_ = 0;
};

// Polls as a frame loop would, until `done` or the deadline.
template <typename Done>
bool poll_until(platform::GpsdLocationService& service, double seconds, Done done) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
        service.poll();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(GpsdIntegrationTest, FollowsTheRecordedWalkThroughARealGpsd) {
    const auto gpsd = find_program("gpsd");
    const auto gpsfake = find_program("gpsfake");
    if (!gpsd || !gpsfake)
        GTEST_SKIP() << "gpsd or gpsfake not found: install gpsd and gpsd-clients";
    engine::Log::set_stderr_enabled(false);
    engine::Log::clear_recent();

    const fs::path nmea = DINOROAM_FIXTURES "/tracks/sf_walk.nmea";
    const auto walk = platform::load_track(nmea);
    ASSERT_TRUE(walk.ok()) << walk.error();
    test_support::TempFolder temp;
    const int port = free_port();
    ASSERT_GT(port, 0);

    platform::GpsdSettings settings;
    settings.port = port;
    settings.first_retry_s = 0.1;
    settings.max_retry_s = 0.3;
    constexpr double kMainThreadNow = 42.0;  // stamps fixes that gpsd sends without a time
    platform::GpsdLocationService service(settings, [] { return kMainThreadNow; });
    std::vector<LocationServiceStatus> statuses;
    auto note_status = [&] {
        if (statuses.empty() || statuses.back() != service.status()) {
            statuses.push_back(service.status());
        }
    };

    // Nobody listens yet.
    service.start(70.0f, 0.1f);
    EXPECT_TRUE(poll_until(service, 60.0, [&] {
        note_status();
        return service.status() == LocationServiceStatus::Failed;
    }));
    EXPECT_TRUE(engine::Log::contains("gpsd not reachable at 127.0.0.1:" + std::to_string(port)));

    GpsfakeProcess feeder(*gpsfake, temp / "gpsfake.log", temp.path(), port, nmea);
    ASSERT_TRUE(feeder.started());
    std::vector<int> seen;  // indices into the walk, in the order they arrived
    std::vector<platform::LocationFix> fixes;
    poll_until(service, 120.0, [&] {
        note_status();
        const auto fix = service.last_fix();
        for (int i = 0; i < static_cast<int>(walk->points.size()); ++i) {
            const auto& p = walk->points[i];
            if (std::abs(p.latitude - fix.latitude) < 1e-7 &&
                std::abs(p.longitude - fix.longitude) < 1e-7) {
                if (seen.empty() || seen.back() != i) {
                    seen.push_back(i);
                    fixes.push_back(fix);
                }
                break;
            }
        }
        return !seen.empty() && seen.back() == static_cast<int>(walk->points.size()) - 1;
    });
    EXPECT_GE(seen.size(), 10u) << "fixes seen: " << seen.size();
    // The first report after gpsd finds the receiver may lack time, altitude and error
    // estimates (it has no date or GSA yet); every later one carries the recorded values.
    for (std::size_t k = 1; k < seen.size(); ++k) {
        SCOPED_TRACE("walk point " + std::to_string(seen[k]));
        const auto& p = walk->points[seen[k]];
        EXPECT_GT(seen[k], seen[k - 1]);
        EXPECT_DOUBLE_EQ(fixes[k].timestamp, 1714521600.0 + *p.time);  // 2024-05-01
        EXPECT_NEAR(fixes[k].altitude, p.altitude, 1e-6);
        EXPECT_GT(fixes[k].horizontal_accuracy, 0.0);
        EXPECT_LT(fixes[k].horizontal_accuracy, 70.0);
    }
    if (!fixes.empty() && fixes[0].timestamp != 1714521600.0 + *walk->points[seen[0]].time) {
        EXPECT_EQ(fixes[0].timestamp, kMainThreadNow) << "an untimed fix is stamped on our clock";
    }
    EXPECT_EQ(service.status(), LocationServiceStatus::Running);

    // gpsd goes away: the client says so and keeps the last fix.
    const auto last = service.last_fix();
    feeder.end();
    EXPECT_TRUE(poll_until(service, 60.0, [&] {
        note_status();
        return service.status() == LocationServiceStatus::Failed;
    }));
    EXPECT_TRUE(
        engine::Log::contains("lost the connection to gpsd at 127.0.0.1:" + std::to_string(port)));
    EXPECT_EQ(service.last_fix().latitude, last.latitude);
    service.stop();
    EXPECT_EQ(service.status(), LocationServiceStatus::Stopped);

    const std::vector<LocationServiceStatus> expected_order = {LocationServiceStatus::Failed,
                                                               LocationServiceStatus::Running,
                                                               LocationServiceStatus::Failed};
    auto it = statuses.begin();
    for (auto wanted : expected_order) {
        it = std::find(it, statuses.end(), wanted);
        ASSERT_NE(it, statuses.end()) << "status " << platform::to_string(wanted) << " missing";
    }
    engine::Log::set_stderr_enabled(true);
}

}  // namespace
