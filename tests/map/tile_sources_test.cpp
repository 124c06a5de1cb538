// Tile sources: folders, MBTiles, the chain, the source strings, the procedural fallback.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "dense_tile.h"
#include "engine/log.h"
#include "map/chain_tile_source.h"
#include "map/directory_tile_source.h"
#include "map/mbtiles_tile_source.h"
#include "map/mercator.h"
#include "map/pipeline/mvt_decoder.h"
#include "map/pipeline/mvt_encoder.h"
#include "map/procedural_tile_source.h"
#include "map/tile_file.h"
#include "map/tile_source_factory.h"
#include "map/tile_worker_pool.h"
#include "support/temp_folder.h"
#include "test_files.h"

namespace map {
namespace {

// Runs one fetch and returns its answer directly. The callback writes to a local by reference, so
// this suits only sources that answer inside fetch(); a later answer would write to a variable
// that no longer exists. A missing answer is recorded as a test failure and comes back as a failed
// tile, so callers can still read a status.
TileData fetch_now(TileSource& source, const TileId& tile) {
    std::optional<TileData> out;
    source.fetch(tile, [&](TileData d) { out = std::move(d); });
    EXPECT_TRUE(out.has_value()) << "an inline source must answer before fetch() returns";
    return out.value_or(TileData::failed("no answer"));
}

// The fields run x, y, z. This zoom 15 tile is in the shipped folder, and the zoom 16 tiles with x
// 10476 or 10477 and y 25332 or 25333 are its quarters.
const TileId kSfTile{5238, 12666, 15};

// Keeps the expected warnings off stderr while each test runs. The switch is global to the log, so
// TearDown turns it back on for whatever runs next in the same process. Messages can still be
// searched with Log::contains() while stderr is off.
class TileSources : public ::testing::Test {
  protected:
    void SetUp() override { engine::Log::set_stderr_enabled(false); }
    void TearDown() override { engine::Log::set_stderr_enabled(true); }
};

TEST_F(TileSources, SourceStringsPickTheirKind) {
    struct Case {
        const char* text;
        std::optional<TileSourceKind> kind;  // nullopt: an error
    };
    // The near misses matter most here. A template must name all of {z}, {x} and {y}, so
    // "tiles/{z}-{x}.mvt" is an error. A web address without placeholders is an error too,
    // although it ends in .mvt like a single file, and the ftp and file schemes are refused even
    // with a complete template.
    const Case cases[] = {
        {"", TileSourceKind::Default},
        {"default", TileSourceKind::Default},
        {"procedural", TileSourceKind::Procedural},
        {"tiles/{z}-{x}-{y}.mvt", TileSourceKind::Directory},
        {"/data/{z}/{x}/{y}.pbf", TileSourceKind::Directory},
        {"tiles/{z}-{x}.mvt", std::nullopt},
        {"city.mbtiles", TileSourceKind::MBTiles},
        {"https://tiles.example/{z}/{x}/{y}.mvt", TileSourceKind::Http},
        {"http://127.0.0.1:8080/{z}/{x}/{y}", TileSourceKind::Http},
        {"https://tiles.example/tile.mvt", std::nullopt},
        {"ftp://tiles.example/{z}/{x}/{y}.mvt", std::nullopt},
        {"file:///tmp/{z}/{x}/{y}.mvt", std::nullopt},
        {"one.mvt", TileSourceKind::SingleFile},
        {"one.mvt.gz", TileSourceKind::SingleFile},
        {"notes.txt", std::nullopt},
    };
    for (const Case& c : cases) {
        auto choice = parse_tile_source(c.text);
        EXPECT_EQ(choice.ok(), c.kind.has_value()) << c.text;
        // The EXPECT above does not stop the loop, so both sides are checked before either is
        // dereferenced. A mismatch then fails only its own case and the remaining strings are
        // still tried.
        if (choice.ok() && c.kind) {
            EXPECT_EQ(choice->kind, *c.kind) << c.text;
        }
    }
}

TEST_F(TileSources, AFolderTemplateFindsTilesAndReportsGaps) {
    auto path = TilePathTemplate::parse((map_test::sf_folder() / "{z}-{x}-{y}.mvt").string());
    ASSERT_TRUE(path.ok());
    DirectoryTileSource source(std::move(path).value());
    const TileData found = fetch_now(source, kSfTile);
    ASSERT_EQ(found.status, FetchStatus::Found);
    EXPECT_EQ(found.bytes, map_test::read_file(map_test::sf_tile(5238, 12666)));
    // Two kinds of gap give the same answer. Tile 5240 is a valid address without a file, while x
    // 40000 lies outside zoom 15, where x ends at 32767. Neither counts as a failure, so a caller
    // can move on to another source quietly.
    EXPECT_EQ(fetch_now(source, {5240, 12666, 15}).status, FetchStatus::NotFound);
    EXPECT_EQ(fetch_now(source, {40000, 1, 15}).status, FetchStatus::NotFound);

    // Unlike a gap, a file that exists but cannot be used is Failed: here one larger than the 1000
    // byte cap passed in, and below a path that is a folder.
    EXPECT_EQ(read_tile_file(map_test::sf_tile(5238, 12666), 1000).status, FetchStatus::Failed)
        << "a file above the size cap is refused";
    EXPECT_EQ(read_tile_file(map_test::sf_folder()).status, FetchStatus::Failed);
}

// Returns void because ASSERT_EQ needs that. A failed statement leaves only this helper; the
// calling test is marked as failed but carries on with its next line.
void exec(sqlite3* db, const char* sql) {
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
}

TEST_F(TileSources, MbtilesCountsRowsFromTheSouth) {
    test_support::TempFolder dir;
    const std::string file = (dir / "sf.mbtiles").string();
    const std::string bytes = map_test::read_file(map_test::sf_tile(5238, 12666));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    exec(db, "CREATE TABLE metadata (name TEXT, value TEXT)");
    exec(db, "INSERT INTO metadata VALUES ('maxzoom', '15')");
    exec(db,
         "CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, "
         "tile_data BLOB)");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO tiles VALUES (15, 5238, ?1, ?2)", -1, &insert, nullptr);
    // MBTiles counts rows from the south while TileId counts y from the north, so the row is 2^z -
    // 1 - y. For zoom 15 and y 12666 that is 32767 - 12666 = 20101.
    sqlite3_bind_int(insert, 1, (1 << 15) - 1 - 12666);
    // SQLITE_STATIC tells SQLite not to copy the blob, so the bytes must stay alive and unchanged
    // until the statement has run.
    sqlite3_bind_blob(insert, 2, bytes.data(), int(bytes.size()), SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
    // The statement has to be finalized first, since sqlite3_close refuses to close a connection
    // that still has open statements. Closing it here also means the source below reads a finished
    // file.
    sqlite3_finalize(insert);
    sqlite3_close(db);

    auto source = MbtilesTileSource::open(file);
    ASSERT_TRUE(source.ok()) << source.error();
    EXPECT_EQ((*source)->max_zoom(), 15);
    const TileData found = fetch_now(**source, kSfTile);
    ASSERT_EQ(found.status, FetchStatus::Found);
    EXPECT_EQ(found.bytes, bytes);
    // Asks for y 20101, the stored row number. Flipped, it becomes row 12666, which is empty; a
    // source that forgot the flip would find the tile here and miss it above.
    EXPECT_EQ(fetch_now(**source, {5238, (1 << 15) - 1 - 12666, 15}).status, FetchStatus::NotFound)
        << "the stored row number is not the tile's y";

    // SQLite reads a file's header lazily, so opening a text file can succeed until the first
    // query, and by default it creates a file that is absent. Both must already be errors from
    // open(), not tiles that go missing later.
    map_test::write_file(dir / "fake.mbtiles", "this is not a database");
    EXPECT_FALSE(MbtilesTileSource::open((dir / "fake.mbtiles").string()).ok());
    EXPECT_FALSE(MbtilesTileSource::open((dir / "absent.mbtiles").string()).ok());
}

// Writes a database holding one tile, with no metadata table, so a source opened on it has to
// manage without a stated maxzoom. The bytes are stored as given, valid or not.
void write_mbtiles(const std::filesystem::path& file, const TileId& tile,
                   const std::string& bytes) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    exec(db,
         "CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, "
         "tile_data BLOB)");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO tiles VALUES (?1, ?2, ?3, ?4)", -1, &insert, nullptr);
    sqlite3_bind_int(insert, 1, tile.z);
    sqlite3_bind_int(insert, 2, tile.x);
    // The same flip from north to south as above, for any zoom: tile y 25332 at zoom 16 is stored
    // as row 65535 - 25332 = 40203.
    sqlite3_bind_int(insert, 3, (1 << tile.z) - 1 - tile.y);
    sqlite3_bind_blob(insert, 4, bytes.data(), int(bytes.size()), SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

// A gzip bomb or a tile of millions of points, in a folder or an MBTiles file, as the game
// opens them: the inflation stops at its cap, the tile is refused with a line saying why, and
// generated ground is built in its place.
TEST_F(TileSources, HostileTilesInFilesAreRefusedAndGeneratedInstead) {
    const TileId tile{10483, 25332, 16};
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Each reason is a piece of the log line that must appear. The bomb has to be stopped by the
    // 32 MiB limit on inflated size, and the dense tile by the limit on points, so one limit
    // cannot stand in for the other.
    const Case cases[] = {{"bomb", map_test::gzip_bomb(), "inflates beyond 33554432 bytes"},
                          {"dense", map_test::dense_tile(4, 200000), "more than 524288 points"}};
    for (const Case& c : cases) {
        for (const bool mbtiles : {false, true}) {
            test_support::TempFolder dir;
            std::string location;
            if (mbtiles) {
                location = (dir / "hostile.mbtiles").string();
                write_mbtiles(location, tile, c.bytes);
            } else {
                // File names follow the template order z, x, y, while the TileId above is written
                // x, y, z. A name in the wrong order would make the tile merely absent, and the
                // log checks below would fail.
                map_test::write_file(dir / ("16-10483-25332.mvt"), c.bytes);
                location = (dir / "{z}-{x}-{y}.mvt").string();
            }
            const auto choice = parse_tile_source(location);
            ASSERT_TRUE(choice.ok()) << choice.error();
            auto source = open_map_tile_source(*choice, {});
            ASSERT_TRUE(source.ok()) << source.error();
            // Cleared on each of the four passes, because a line left by an earlier pass would
            // satisfy the checks below even if this pass logged nothing.
            engine::Log::clear_recent();
            TileWorkerOptions options;
            // With no threads the pool does its work inside poll(), on the test's own thread.
            // Since file sources answer at once, the single poll(1) below covers fetch, refusal,
            // fallback and build, with no waiting.
            options.threads = 0;
            options.fallback = std::make_shared<ProceduralTileSource>();
            TileWorkerPool pool(*source, options);
            pool.request(tile, WorldProjection(tile_center(tile)));
            const auto results = pool.poll(1);
            const std::string label =
                std::string(c.name) + (mbtiles ? " in MBTiles" : " in a folder");
            ASSERT_EQ(results.size(), 1u) << label;
            EXPECT_EQ(results[0].status, TileJobStatus::Built) << label;
            // A flat square needs just two triangles, so a higher count shows that the fallback
            // gave real content and not bare ground.
            EXPECT_GT(results[0].triangle_count(), 2u) << label << ": generated streets";
            EXPECT_TRUE(engine::Log::contains("is unreadable")) << label;
            EXPECT_TRUE(engine::Log::contains(c.reason)) << label;
        }
    }
}

// A source with a canned answer that counts how often it was asked.
class CannedSource : public TileSource {
  public:
    explicit CannedSource(TileData answer) : answer_(std::move(answer)) {}
    void fetch(const TileId&, TileCallback done) override {
        ++asked;
        // Passes a copy and keeps the original, so the same source can answer any number of times.
        // The chain of two identical entries below depends on that.
        done(answer_);
    }
    std::string describe() const override { return "canned"; }
    int asked = 0;

  private:
    TileData answer_;
};

TEST_F(TileSources, TheChainTakesTheFirstSourceThatHasTheTile) {
    auto missing = std::make_shared<CannedSource>(TileData::not_found());
    auto broken = std::make_shared<CannedSource>(TileData::failed("disk on fire"));
    auto good = std::make_shared<CannedSource>(TileData::found("tile"));
    auto never = std::make_shared<CannedSource>(TileData::found("other"));
    engine::Log::clear_recent();
    // The order is the point: a gap and a failure are both passed over, the third source answers,
    // and the fourth is never asked. The failure still leaves its message in the log, so a broken
    // source does not go unnoticed behind a working one.
    ChainTileSource chain({missing, broken, good, never});
    const TileData data = fetch_now(chain, kSfTile);
    EXPECT_EQ(data.bytes, "tile");
    EXPECT_EQ(never->asked, 0);
    EXPECT_TRUE(engine::Log::contains("disk on fire"));

    ChainTileSource nothing({missing, missing});
    EXPECT_EQ(fetch_now(nothing, kSfTile).status, FetchStatus::NotFound);
}

TEST_F(TileSources, ProceduralTilesAreStableValidAndDifferFromPlaceToPlace) {
    ProceduralTileSource source;
    const TileId a{1000, 2000, 16};
    const TileData first = fetch_now(source, a);
    // The same address must give identical bytes each time, or ground would change whenever a tile
    // is loaded again. The next line asks for the neighbour one column east, which must differ.
    EXPECT_EQ(first.bytes, fetch_now(source, a).bytes);
    EXPECT_NE(first.bytes, fetch_now(source, {1001, 2000, 16}).bytes);

    auto tile = decode_tile(first.bytes, DecodeMode::Strict);
    ASSERT_TRUE(tile.ok()) << tile.error();
    for (const char* name : {"road", "building", "poi_label"}) {
        ASSERT_NE(tile->layer(name), nullptr) << name;
    }
    const Layer& pois = *tile->layer("poi_label");
    EXPECT_GE(pois.features.size(), 2u);
    EXPECT_LE(pois.features.size(), 4u);
    for (const Feature& f : pois.features) {
        EXPECT_FALSE(pois.string_property(f, "name").empty());
        EXPECT_FALSE(pois.string_property(f, "maki").empty());
    }
}

TEST_F(TileSources, TheGameSourceFallsBackToGeneratedTiles) {
    TileSourceContext context;
    context.default_tiles_folder = map_test::sf_folder();
    auto source = open_map_tile_source({TileSourceKind::Default, ""}, context);
    ASSERT_TRUE(source.ok()) << source.error();
    // Inside the data: a clipped quarter of the real tile; far away: a generated one.
    auto real = fetch_now(**source, {10477, 25332, 16}).decoded;
    // x 10477 and y 25332 at zoom 16 halve to 5238 and 12666 at zoom 15, so the answer is cut from
    // the shipped tile. It arrives as a decoded tile, whereas the generated one below is compared
    // as encoded bytes.
    ASSERT_TRUE(real);
    EXPECT_NE(real->layer("contour"), nullptr) << "only the real data has contour lines";
    const TileId far{100, 100, 16};
    EXPECT_EQ(fetch_now(**source, far).bytes, encode_tile(make_procedural_tile(far)));

    // A missing default folder is not an error, because generated tiles can stand in for it. An
    // MBTiles file named by the user but absent is one, as the check after this shows.
    TileSourceContext nothing_installed;
    nothing_installed.default_tiles_folder = "/nonexistent";
    auto generated = open_map_tile_source({TileSourceKind::Default, ""}, nothing_installed);
    ASSERT_TRUE(generated.ok());
    EXPECT_EQ(fetch_now(**generated, {10477, 25332, 16}).status, FetchStatus::Found);
    EXPECT_FALSE(
        open_map_tile_source({TileSourceKind::MBTiles, "/nonexistent.mbtiles"}, context).ok());

    // A folder template naming no folder still plays on generated tiles, and says so.
    engine::Log::clear_recent();
    auto missing =
        open_map_tile_source({TileSourceKind::Directory, "/no/such/{z}-{x}-{y}.mvt"}, context);
    ASSERT_TRUE(missing.ok());
    EXPECT_TRUE(engine::Log::contains(
        "[Map] the tile folder /no/such does not exist; every tile will be generated"));
    EXPECT_EQ(fetch_now(**missing, far).bytes, encode_tile(make_procedural_tile(far)));
    // The previous source has just logged this very message, so it must be cleared before checking
    // that an existing folder does not cause it.
    engine::Log::clear_recent();
    ASSERT_TRUE(open_map_tile_source({TileSourceKind::Directory,
                                      (map_test::sf_folder() / "{z}-{x}-{y}.mvt").string()},
                                     context)
                    .ok());
    EXPECT_FALSE(engine::Log::contains("does not exist"));

    // A path one level below the tile folder still leads back to the folder itself.
    EXPECT_EQ(locate_default_tiles(map_test::sf_folder() / "deeper"), map_test::sf_folder());
}

}  // namespace
}  // namespace map
