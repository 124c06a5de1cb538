// The worker pool: jobs in, meshes out between frames, cancellation and broken bytes.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "engine/log.h"
#include "map/demo_places.h"
#include "map/mercator.h"
#include "map/procedural_tile_source.h"
#include "map/tile_source_factory.h"
#include "map/tile_worker_pool.h"
#include "support/muted_log_test.h"
#include "support/wait_for.h"
#include "test_files.h"

namespace map {
namespace {

// Holds every request until the test releases it, like a slow server.
class GatedSource : public TileSource {
  public:
    // Keeps the callback without answering. There is one slot per tile, so a second fetch of a
    // tile still waiting would replace the first callback. The lock is needed because a pool with
    // threads calls this from a worker while the test calls asked() and release().
    void fetch(const TileId& tile, TileCallback done) override {
        std::lock_guard lock(mutex_);
        waiting_[tile] = std::move(done);
    }
    std::string describe() const override { return "gated"; }
    bool asked(const TileId& tile) {
        std::lock_guard lock(mutex_);
        return waiting_.count(tile) > 0;
    }
    // The tile must have been asked for already, since at() throws when it is not waiting. The
    // callback is taken out under the lock but runs after it is dropped: it enters the pool's
    // code, and a call from there back into this source would otherwise deadlock on the mutex.
    void release(const TileId& tile, TileData data) {
        TileCallback done;
        {
            std::lock_guard lock(mutex_);
            done = std::move(waiting_.at(tile));
            waiting_.erase(tile);
        }
        done(std::move(data));
    }

  private:
    std::mutex mutex_;
    std::map<TileId, TileCallback> waiting_;
};

const TileId kA{10, 10, 16}, kB{11, 10, 16}, kC{12, 10, 16};

TileWorkerOptions workers(int threads, TileSourcePtr fallback = nullptr) {
    TileWorkerOptions o;
    o.threads = threads;
    o.fallback = std::move(fallback);
    return o;
}

// Works only because the procedural source answers before fetch() returns; otherwise the optional
// would be empty when it is dereferenced, and the temporary source already gone.
TileData generated(const TileId& t) {
    std::optional<TileData> out;
    ProceduralTileSource().fetch(t, [&](TileData d) { out = std::move(d); });
    return *out;
}

// Asks an inline pool for `tile`, lets the gate answer with `data` and hands over the result.
std::vector<TileJobResult> answer(TileWorkerPool& pool, GatedSource& gate, const TileId& tile,
                                  const WorldProjection& projection, TileData data) {
    // The order is fixed. Without the poll(0) the gate would have no callback to release, and
    // release() would throw. The answer only hands over the bytes; the final poll builds the
    // result and returns it.
    pool.request(tile, projection);
    pool.poll(0);  // runs the fetch step
    gate.release(tile, std::move(data));
    return pool.poll(1);
}

class TileWorkers : public test_support::MutedLogTest {
  protected:
    WorldProjection projection_{tile_center(kA)};
};

TEST_F(TileWorkers, HandsOverAsManyResultsAsThePollAsksFor) {
    TileWorkerPool pool(std::make_shared<ProceduralTileSource>(), workers(0));
    for (const TileId& t : {kA, kB, kC}) EXPECT_TRUE(pool.request(t, projection_));
    // A tile can be pending once. The refused request adds no second job, which is why exactly
    // three results come out in the end.
    EXPECT_FALSE(pool.request(kA, projection_)) << "already pending";
    auto first = pool.poll(2);
    ASSERT_EQ(first.size(), 2u);
    // A job counts as pending until its result has been handed over, so taking two of three leaves
    // one. The larger limit of 10 then returns just that one without waiting for more.
    EXPECT_EQ(pool.pending_count(), 1u);
    auto rest = pool.poll(10);
    ASSERT_EQ(rest.size(), 1u);
    std::set<TileId> seen;
    for (const auto& r : {first[0], first[1], rest[0]}) {
        EXPECT_EQ(r.status, TileJobStatus::Built);
        ASSERT_TRUE(r.meshes[static_cast<std::size_t>(MeshLayer::Buildings)]);
        EXPECT_FALSE(r.meshes[static_cast<std::size_t>(MeshLayer::Buildings)]->empty());
        EXPECT_EQ(r.mesh.tile, r.tile);
        EXPECT_EQ(r.origin, projection_.origin());
        seen.insert(r.tile);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(pool.pending_count(), 0u);
}

TEST_F(TileWorkers, CancelledJobsNeverHandOverAResult) {
    auto gate = std::make_shared<GatedSource>();
    TileWorkerPool pool(gate, workers(0));
    for (const TileId& t : {kA, kB, kC}) pool.request(t, projection_);
    pool.poll(0);     // runs the fetch steps
    pool.cancel(kC);  // before its bytes arrive
    // The gate still holds the callback of the cancelled job, so the late bytes do reach the pool,
    // which has to drop them. Only kB is left by the final poll, because kA is cancelled after its
    // bytes arrived.
    gate->release(kC, generated(kC));
    gate->release(kA, generated(kA));
    gate->release(kB, generated(kB));
    pool.cancel(kA);  // after its bytes arrived, before its result was handed over
    auto results = pool.poll(10);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].tile, kB);

    results = answer(pool, *gate, kA, projection_, generated(kA));
    ASSERT_EQ(results.size(), 1u) << "a cancelled tile can be asked for again";
    EXPECT_EQ(results[0].tile, kA);
}

TEST_F(TileWorkers, BrokenBytesAreBuiltFromTheFallbackOrReportedFailed) {
    auto gate = std::make_shared<GatedSource>();
    // Both pools share one gate and get the same garbled bytes, so the fallback is the only
    // difference between them. They use different tiles, so the log check for 11-10-16 can be met
    // only by the pool without a fallback.
    TileWorkerPool with(gate, workers(0, std::make_shared<ProceduralTileSource>()));
    TileWorkerPool without(gate, workers(0));
    const auto garbled = TileData::found("\xff\xff garbled download");
    auto rescued = answer(with, *gate, kA, projection_, garbled);
    ASSERT_EQ(rescued.size(), 1u);
    EXPECT_EQ(rescued[0].status, TileJobStatus::Built);
    EXPECT_FALSE(rescued[0].mesh.pois.empty());

    auto failed = answer(without, *gate, kB, projection_, garbled);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].status, TileJobStatus::Failed);
    EXPECT_TRUE(engine::Log::contains("tile 11-10-16 is unreadable"));

    // A gap is reported as NotFound and not as Failed, even with no fallback to fill it, so a
    // caller can tell missing data from broken data.
    EXPECT_EQ(answer(without, *gate, kC, projection_, TileData::not_found()).at(0).status,
              TileJobStatus::NotFound);
}

TEST_F(TileWorkers, TwoWorkersBuildTheWindowAroundTheDemoPlace) {
    TileSourceContext context;
    context.default_tiles_folder = map_test::sf_folder();
    auto source = open_map_tile_source({}, context);
    ASSERT_TRUE(source.ok());
    const GeoCoordinate place = kDefaultDemoPlace.coordinate;
    const TileId centre = tile_at(place.latitude, place.longitude, 16);
    const WorldProjection projection(tile_center(centre));
    TileWorkerPool pool(*source, workers(2));
    // Two tiles each way around the centre make 5 x 5 = 25 requests. They share one projection, so
    // all the meshes are placed relative to the same origin.
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy)
            pool.request({centre.x + dx, centre.y + dy, 16}, projection);
    }
    std::vector<TileJobResult> all;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Workers finish in any order and at any time, so results are collected in small batches, with
    // a short sleep to avoid spinning. The deadline turns a stuck pool into a failed count instead
    // of a test that hangs.
    while (all.size() < 25 && std::chrono::steady_clock::now() < give_up) {
        for (auto& r : pool.poll(4)) all.push_back(std::move(r));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(all.size(), 25u);
    for (const auto& r : all) {
        EXPECT_EQ(r.status, TileJobStatus::Built) << r.tile.name();
        const auto& buildings = r.meshes[static_cast<std::size_t>(MeshLayer::Buildings)];
        ASSERT_TRUE(buildings) << r.tile.name();
        EXPECT_GT(buildings->triangle_count(), 100u) << r.tile.name();
    }
}

TEST_F(TileWorkers, AnswersArrivingAfterThePoolClosedAreHarmless) {
    auto gate = std::make_shared<GatedSource>();
    {
        TileWorkerPool pool(gate, workers(1));
        pool.request(kA, projection_);
        // The fetch runs on the worker thread, so the test must wait until the gate holds the
        // callback before releasing it. kA may still be under construction when the pool closes,
        // while kB has no answer at all by then.
        ASSERT_TRUE(test_support::wait_for([&] { return gate->asked(kA); })) << "never asked";
        gate->release(kA, generated(kA));
        pool.request(kB, projection_);
        ASSERT_TRUE(test_support::wait_for([&] { return gate->asked(kB); })) << "never asked";
    }
    // The gate outlives the pool and still holds kB's callback. Calling it must not touch the
    // destroyed pool; there is nothing to expect here beyond the test not crashing.
    gate->release(kB, generated(kB));  // the pool is gone
}

}  // namespace
}  // namespace map
