// Web tiles against a real server on 127.0.0.1 that the test starts and stops itself.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "engine/log.h"
#include "map/http_tile_source.h"
#include "support/temp_folder.h"
#include "test_files.h"
#include "tile_server.h"

namespace map {
namespace {

using map_test::TileServer;

// Collects answers that arrive on the source's worker thread.
class Answers {
  public:
    TileCallback for_tile(const TileId& t) {
        return [this, t](TileData d) {
            std::lock_guard lock(mutex_);
            got_[t] = std::move(d);
            cv_.notify_all();
        };
    }
    TileData wait(const TileId& t) {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, std::chrono::seconds(60), [&] { return got_.count(t) > 0; });
        return got_.count(t) ? got_[t] : TileData::failed("no answer in time");
    }

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::map<TileId, TileData> got_;
};

TileData fetch_and_wait(HttpTileSource& source, const TileId& t) {
    Answers answers;
    source.fetch(t, answers.for_tile(t));
    return answers.wait(t);
}

std::shared_ptr<HttpTileSource> make_source(HttpTileOptions options) {
    auto source = HttpTileSource::create(std::move(options));
    EXPECT_TRUE(source.ok()) << (source.ok() ? "" : source.error());
    return source.ok() ? *source : nullptr;
}

const TileId kTile{5238, 12666, 15};

class HttpTiles : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::set_stderr_enabled(false);
        ASSERT_GT(server_.port(), 0) << "the test server did not start";
    }
    void TearDown() override { engine::Log::set_stderr_enabled(true); }
    TileServer server_;
};

TEST_F(HttpTiles, DownloadsOnceThenServesFromTheDiskCache) {
    test_support::TempFolder cache;
    HttpTileOptions options;
    options.url_template = server_.url("tiles");
    options.cache_folder = cache.path();
    {
        auto source = make_source(options);
        const TileData data = fetch_and_wait(*source, kTile);
        ASSERT_EQ(data.status, FetchStatus::Found) << data.message;
        EXPECT_EQ(data.bytes, map_test::read_file(map_test::sf_tile(5238, 12666)));
        EXPECT_EQ(fetch_and_wait(*source, {1, 1, 15}).status, FetchStatus::NotFound);
        EXPECT_EQ(fetch_and_wait(*source, {1, 1, 15}).status, FetchStatus::NotFound);
    }
    EXPECT_EQ(server_.stat("requests"), 2) << "a missing tile is asked once per run";
    auto later = make_source(options);  // the next run
    EXPECT_EQ(fetch_and_wait(*later, kTile).status, FetchStatus::Found);
    EXPECT_EQ(server_.stat("requests"), 2) << "the cached tile needs no download";
}

TEST_F(HttpTiles, BadAnswersFailClearlyAndAreNeverCached) {
    test_support::TempFolder cache;
    struct Case {
        const char* kind;
        const char* message;
    };
    for (const Case& c : {Case{"error", "HTTP status 500"}, Case{"garbage", "not a vector tile"},
                          Case{"big", "larger than 1048576 bytes"}, Case{"hang", "timed out"}}) {
        HttpTileOptions options;
        options.url_template = server_.url(c.kind);
        options.cache_folder = cache.path();
        options.max_response_bytes = 1u << 20;
        options.total_timeout = std::chrono::milliseconds(400);
        auto source = make_source(options);
        const TileData data = fetch_and_wait(*source, kTile);
        EXPECT_EQ(data.status, FetchStatus::Failed) << c.kind;
        EXPECT_NE(data.message.find(c.message), std::string::npos)
            << c.kind << ": " << data.message;
    }
    int cached = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(cache.path())) {
        cached += e.is_regular_file();
    }
    EXPECT_EQ(cached, 0);
}

TEST_F(HttpTiles, KeepsToTheConcurrencyLimit) {
    HttpTileOptions options;
    options.url_template = server_.url("slow");
    options.max_parallel = 2;
    auto source = make_source(options);
    Answers answers;
    std::vector<TileId> tiles;
    for (int x = 5237; x <= 5239; ++x) {
        for (int y = 12665; y <= 12666; ++y) tiles.push_back({x, y, 15});
    }
    for (const TileId& t : tiles) source->fetch(t, answers.for_tile(t));
    for (const TileId& t : tiles) EXPECT_EQ(answers.wait(t).status, FetchStatus::Found);
    EXPECT_EQ(server_.stat("peak"), 2);
}

TEST_F(HttpTiles, ClosingTheSourceDropsWhatIsStillPendingUnanswered) {
    HttpTileOptions options;
    options.url_template = server_.url("hang");
    options.max_parallel = 1;
    auto owner = std::make_shared<int>(0);  // stands for whatever a callback keeps alive
    int answered = 0;
    {
        auto source = make_source(options);
        for (const TileId& t : {kTile, TileId{1, 2, 15}}) {  // one in flight, one queued
            source->fetch(t, [owner, &answered](TileData) { ++answered; });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(owner.use_count(), 1) << "the callbacks must be released";
}

TEST(HttpTilesTls, CertificatesAreVerified) {
    engine::Log::set_stderr_enabled(false);
    test_support::TempFolder keys;
    const std::string cert = (keys / "cert.pem").string();
    const std::string key = (keys / "key.pem").string();
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout " +
        key + " -out " + cert + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "openssl cannot make a certificate";
    TileServer server({cert, key});
    ASSERT_GT(server.port(), 0);

    HttpTileOptions options;
    options.url_template = server.url("tiles", "https");
    const TileData untrusted = fetch_and_wait(*make_source(options), kTile);
    EXPECT_EQ(untrusted.status, FetchStatus::Failed) << "a self-signed server must be refused";
    options.ca_file = cert;
    const TileData trusted = fetch_and_wait(*make_source(options), kTile);
    EXPECT_EQ(trusted.status, FetchStatus::Found) << trusted.message;
    engine::Log::set_stderr_enabled(true);
}

TEST(HttpTilesSetup, OnlyWebAddressesWithAllPlaceholdersAreAccepted) {
    for (const char* bad : {"ftp://h/{z}/{x}/{y}", "https://h/{z}/{x}", "/tmp/{z}/{x}/{y}"}) {
        HttpTileOptions options;
        options.url_template = bad;
        EXPECT_FALSE(HttpTileSource::create(options).ok()) << bad;
    }
}

}  // namespace
}  // namespace map
