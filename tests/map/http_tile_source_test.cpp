// Web tiles against a real server on 127.0.0.1 that the test starts and stops itself.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "dense_tile.h"
#include "engine/log.h"
#include "engine/world.h"
#include "map/demo_places.h"
#include "map/gzip.h"
#include "map/http_tile_source.h"
#include "map/tile_map.h"
#include "map/tile_source_factory.h"
#include "support/temp_folder.h"
#include "support/wait_for.h"
#include "test_files.h"
#include "tile_server.h"

namespace map {
namespace {

using map_test::TileServer;

// Collects answers that arrive on the source's worker thread.
class Answers {
  public:
    // The callback holds a bare pointer to this object, so the object must stay alive until the
    // answer has come.
    TileCallback for_tile(const TileId& t) {
        return [this, t](TileData d) {
            std::lock_guard lock(mutex_);
            got_[t] = std::move(d);
            cv_.notify_all();
        };
    }
    TileData wait(const TileId& t) {
        std::unique_lock lock(mutex_);
        // The predicate is tested before sleeping, so an answer that came before the wait is not
        // missed, and a spurious wake-up does not end it.
        cv_.wait_for(lock, std::chrono::seconds(60), [&] { return got_.count(t) > 0; });
        // Running out of time becomes a failed answer with its own message, so a lost callback
        // shows up as a wrong status instead of blocking the test run.
        return got_.count(t) ? got_[t] : TileData::failed("no answer in time");
    }

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    // Guarded by mutex_: the worker writes it while the test thread reads.
    std::map<TileId, TileData> got_;
};

TileData fetch_and_wait(HttpTileSource& source, const TileId& t) {
    // A collector of its own for each call, so an earlier answer for the same tile cannot satisfy
    // this wait.
    Answers answers;
    source.fetch(t, answers.for_tile(t));
    return answers.wait(t);
}

std::shared_ptr<HttpTileSource> make_source(HttpTileOptions options) {
    auto source = HttpTileSource::create(std::move(options));
    // ASSERT needs a function that returns void, so the failure is recorded with EXPECT and the
    // result is null.
    EXPECT_TRUE(source.ok()) << (source.ok() ? "" : source.error());
    return source.ok() ? *source : nullptr;
}

// sf_tile() names the test data file of this tile, so a download can be compared with it byte for
// byte.
const TileId kTile{5238, 12666, 15};

class HttpTiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // Many of these tests provoke failures that the source logs; they stay readable through
        // the recent log without filling the test output.
        engine::Log::set_stderr_enabled(false);
        ASSERT_GT(server_.port(), 0) << "the test server did not start";
    }
    void TearDown() override { engine::Log::set_stderr_enabled(true); }
    // googletest builds a new fixture for each test, so every test has its own server and its
    // request counts start afresh.
    TileServer server_;
};

TEST_F(HttpTiles, DownloadsOnceThenServesFromTheDiskCache) {
    test_support::TempFolder cache;
    HttpTileOptions options;
    options.url_template = server_.url("tiles");
    options.cache_folder = cache.path();
    {
        // The inner block closes this source before the second one opens, so nothing held in
        // memory can help the next run.
        auto source = make_source(options);
        const TileData data = fetch_and_wait(*source, kTile);
        ASSERT_EQ(data.status, FetchStatus::Found) << data.message;
        EXPECT_EQ(data.bytes, map_test::read_file(map_test::sf_tile(5238, 12666)));
        EXPECT_EQ(fetch_and_wait(*source, {1, 1, 15}).status, FetchStatus::NotFound);
        // Asked again on purpose: the source has to remember the first "not found". One request
        // for kTile and one for this tile make the 2 below.
        EXPECT_EQ(fetch_and_wait(*source, {1, 1, 15}).status, FetchStatus::NotFound);
    }
    EXPECT_EQ(server_.stat("requests"), 2) << "a missing tile is asked once per run";
    auto later = make_source(options);  // the next run
    EXPECT_EQ(fetch_and_wait(*later, kTile).status, FetchStatus::Found);
    EXPECT_EQ(server_.stat("requests"), 2) << "the cached tile needs no download";
}

// Every file under `folder` with its bytes.
std::map<std::filesystem::path, std::string> files_under(const std::filesystem::path& folder) {
    // Keyed by path with the bytes as value, so comparing two snapshots with == reveals a file
    // added, removed or changed.
    std::map<std::filesystem::path, std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file()) out[e.path()] = map_test::read_file(e.path());
    return out;
}

// The game's map, with its worker threads, over `source`: steps frames until the window around
// the demo place has loaded, and answers how many of its tiles are generated stand-ins (-1 when
// it never loads).
int map_fills_with_stand_ins(const TileSourcePtr& source) {
    engine::World world;
    auto& base = world.create_object("Location").add_component<LocationBase>();
    auto& tile_map = world.create_object("Map").add_component<TileMap>();
    tile_map.tileSource = source;
    tile_map.budget = TileMapBudget::unmetered();
    world.step(1.0f / 60);
    *base.currentLocation = kDefaultDemoPlace.coordinate;
    base.SetOrigin(kDefaultDemoPlace.coordinate);
    // Each check also steps one frame, so waiting is what drives the map forward.
    if (!test_support::wait_for([&] {
            world.step(1.0f / 60);
            // The window reaches two tiles out from the middle one in each direction: 5 x 5 = 25.
            return tile_map.tiles().size() == 25 && tile_map.ready();
        }))
        return -1;
    int stand_ins = 0;
    for (MapTile* t : tile_map.tiles()) stand_ins += t->stands_in();
    return stand_ins;
}

// A hostile or broken server: each answer ends as a failure, logged, within the source's limits;
// nothing is cached and an earlier run's cached tile is left as it was. While a server hangs,
// the map's frames go on and generated ground fills it.
TEST_F(HttpTiles, HostileServersEndAsLoggedFailuresAndLeaveTheCacheAlone) {
    test_support::TempFolder data;
    // The cache is a subfolder, and the snapshots are taken of its parent, so a file written
    // beside the cache would be noticed too.
    const std::filesystem::path cache = data / "tiles";
    {
        HttpTileOptions options;  // an earlier run, which cached a good tile
        options.url_template = server_.url("tiles");
        options.cache_folder = cache;
        // The source is a temporary and is gone at the end of this statement, so the earlier run
        // is over before the snapshot.
        ASSERT_EQ(fetch_and_wait(*make_source(options), kTile).status, FetchStatus::Found);
    }
    const auto cached = files_under(data.path());
    ASSERT_EQ(cached.size(), 1u);

    // kind is the server path that selects the behaviour; message is a part of the failure text,
    // which is searched for and not compared whole.
    struct Case {
        const char* kind;
        const char* message;
        bool hangs;  // holds the connection until the server stops
    };
    const Case cases[] = {
        {"error", "HTTP status 500", false},
        {"garbage", "not a vector tile", false},
        {"dense", "more than 524288 points", false},
        {"truncgzip", "stream is truncated", false},
        {"big", "larger than 1048576 bytes", false},
        {"drip", "timed out", true},
        {"dripheaders", "timed out", true},
        {"silent", "timed out", true},
        {"hang", "timed out", false},
        // The file it names is a good tile: following the redirect would find it.
        {"tofile", "Protocol \"file\" not supported", false},
        {"loop", "redirect", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Without this the log check could be met by a line from the case before.
        engine::Log::clear_recent();
        HttpTileOptions options;
        options.url_template = server_.url(c.kind);
        // This folder already holds a good kTile, stored for the "tiles" address. The case can
        // fail as expected only if the cache keeps the addresses apart.
        options.cache_folder = cache;
        // 1 << 20 is the 1048576 bytes named in the message of the "big" case.
        options.max_response_bytes = 1u << 20;
        // Short, because each case that times out waits this long.
        options.total_timeout = std::chrono::milliseconds(400);
        const TileData data = fetch_and_wait(*make_source(options), kTile);
        EXPECT_EQ(data.status, FetchStatus::Failed);
        EXPECT_NE(data.message.find(c.message), std::string::npos) << data.message;
        // The log line must carry the very message the caller received, behind the tile's name.
        EXPECT_TRUE(
            engine::Log::contains("[Map] download of tile 5238-12666-15 failed: " + data.message));
        if (!c.hangs) continue;

        TileSourceContext context;
        context.cache_folder = cache;
        // With so long a limit no download can time out while the map loads, so the ground must
        // come while the requests are still open.
        context.http.total_timeout = std::chrono::minutes(10);  // it hangs for the whole test
        auto source = open_map_tile_source(*parse_tile_source(server_.url(c.kind)), context);
        ASSERT_TRUE(source.ok()) << source.error();
        // 25 means the whole window is generated ground; -1 would mean that the map never became
        // ready.
        EXPECT_EQ(map_fills_with_stand_ins(*source), 25) << "the frames went on while it hung";
    }
    // Checked once after all the cases, so it covers the map runs as well as the single downloads.
    EXPECT_EQ(files_under(data.path()), cached);
}

TEST_F(HttpTiles, AGzipEncodedAnswerDecodesAndIsCachedAsItCame) {
    test_support::TempFolder cache;
    HttpTileOptions options;
    options.url_template = server_.url("gzipped");
    options.cache_folder = cache.path();
    const TileData data = fetch_and_wait(*make_source(options), kTile);
    ASSERT_EQ(data.status, FetchStatus::Found) << data.message;
    // The bytes handed over are still compressed; unpacked they equal the plain tile file.
    EXPECT_EQ(gunzip(data.bytes).value(), map_test::read_file(map_test::sf_tile(5238, 12666)));
    EXPECT_EQ(files_under(cache.path()).begin()->second, data.bytes);
}

// A tile stored by an older game that cannot be built any more is not answered from the cache
// on every start: it is removed and downloaded again.
TEST_F(HttpTiles, AnUnusableCachedTileIsRemovedAndDownloadedAgain) {
    test_support::TempFolder cache;
    HttpTileOptions options;
    options.url_template = server_.url("tiles");
    options.cache_folder = cache.path();
    // Opened with the same folder and template as the source below, so both look at the same
    // entry.
    const DiskTileCache disk(cache.path(), options.url_template);
    // 4 polygons of 200000 corners are 800000 points, over the limit of 524288 although no single
    // polygon is.
    disk.store(kTile, map_test::dense_tile(4, 200000));
    engine::Log::clear_recent();
    auto source = make_source(options);
    const TileData data = fetch_and_wait(*source, kTile);
    ASSERT_EQ(data.status, FetchStatus::Found) << data.message;
    EXPECT_EQ(data.bytes, map_test::read_file(map_test::sf_tile(5238, 12666)));
    // One request proves both halves: the stored tile was not used, and the replacement was
    // fetched just once.
    EXPECT_EQ(server_.stat("requests"), 1);
    EXPECT_TRUE(engine::Log::contains("is unusable")) << "the removal is said";
    EXPECT_EQ(disk.load(kTile), data.bytes) << "the download took its place";
}

TEST_F(HttpTiles, KeepsToTheConcurrencyLimit) {
    HttpTileOptions options;
    options.url_template = server_.url("slow");
    options.max_parallel = 2;
    auto source = make_source(options);
    Answers answers;
    std::vector<TileId> tiles;
    // Three columns by two rows make six tiles, three times the limit.
    for (int x = 5237; x <= 5239; ++x) {
        for (int y = 12665; y <= 12666; ++y) tiles.push_back({x, y, 15});
    }
    // All are requested before the first wait; fetching one by one would never bring two downloads
    // together.
    for (const TileId& t : tiles) source->fetch(t, answers.for_tile(t));
    for (const TileId& t : tiles) EXPECT_EQ(answers.wait(t).status, FetchStatus::Found);
    // Exactly 2: more would break the limit, and fewer would mean that the downloads did not
    // overlap.
    EXPECT_EQ(server_.stat("peak"), 2);
}

TEST_F(HttpTiles, ClosingTheSourceDropsWhatIsStillPendingUnanswered) {
    HttpTileOptions options;
    options.url_template = server_.url("hang");
    options.max_parallel = 1;
    // Each callback below copies this pointer, so its use count tells how many callbacks still
    // exist.
    auto owner = std::make_shared<int>(0);  // stands for whatever a callback keeps alive
    int answered = 0;
    {
        auto source = make_source(options);
        for (const TileId& t : {kTile, TileId{1, 2, 15}}) {  // one in flight, one queued
            source->fetch(t, [owner, &answered](TileData) { ++answered; });
        }
        // Gives the worker time to start the first request, so that closing meets one download
        // under way and one waiting.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(answered, 0);
    // Only the local pointer is left; a count of 2 or 3 would mean that closing kept a callback.
    EXPECT_EQ(owner.use_count(), 1) << "the callbacks must be released";
}

TEST(HttpTilesTls, CertificatesAreVerified) {
    engine::Log::set_stderr_enabled(false);
    test_support::TempFolder keys;
    const std::string cert = (keys / "cert.pem").string();
    const std::string key = (keys / "key.pem").string();
    // The client connects to an IP address, which is matched against the certificate's
    // subjectAltName, so the address is entered there as an IP. -nodes leaves the key without a
    // passphrase, which nobody could type here.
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
    // A self-signed certificate is its own issuer, so naming it as the authority makes it
    // verifiable. Nothing else changes between the two downloads, so the first refusal was about
    // trust.
    options.ca_file = cert;
    const TileData trusted = fetch_and_wait(*make_source(options), kTile);
    EXPECT_EQ(trusted.status, FetchStatus::Found) << trusted.message;
    engine::Log::set_stderr_enabled(true);
}

TEST(HttpTilesSetup, OnlyWebAddressesWithAllPlaceholdersAreAccepted) {
    // In turn: a scheme that is not a web one, a template without {y}, and a plain path without a
    // scheme.
    for (const char* bad : {"ftp://h/{z}/{x}/{y}", "https://h/{z}/{x}", "/tmp/{z}/{x}/{y}"}) {
        HttpTileOptions options;
        options.url_template = bad;
        EXPECT_FALSE(HttpTileSource::create(options).ok()) << bad;
    }
}

}  // namespace
}  // namespace map
