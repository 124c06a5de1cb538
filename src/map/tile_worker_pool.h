// TileWorkerPool: fetches, decodes and builds tiles on worker threads and hands the finished
// meshes to the main thread, which drains them between frames.
//
// A job runs fetch -> decode (lenient) -> build (into the engine's meshes), leaving out the
// decode for a tile its source handed on decoded (an over-zoomed child); a tile whose bytes
// cannot be decoded is built from the fallback source instead, when there is one, so a garbled
// download never leaves a hole. Jobs for tiles no longer wanted are cancelled: they stop at the
// next step and their result is never handed over. With zero threads the steps run inside
// poll() on the calling thread, as many as the results it asks for take, which makes tests (and
// the tile map's tests) deterministic.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "map/map_tile_layers.h"
#include "map/pipeline/tile_mesh_builder.h"
#include "map/tile_mesh.h"
#include "map/tile_source.h"
#include "map/world_projection.h"

namespace map {

enum class TileJobStatus { Built, NotFound, Failed };

struct TileJobResult {
    TileId tile;
    TileJobStatus status = TileJobStatus::Failed;
    TileMesh mesh;         // when built: its side and points (the layer buffers go to meshes)
    std::string message;   // when failed
    GeoCoordinate origin;  // of the projection the mesh was built for
    LayerMeshes meshes;    // when built: the engine's meshes of the layers with triangles

    std::size_t triangle_count() const;  // over every layer's mesh
};

struct TileWorkerOptions {
    int threads = 2;         // 0: run every step inside poll()
    TileSourcePtr fallback;  // builds tiles whose bytes are broken; may be null
    TileBuildOptions build;
};

class TileWorkerPool {
  public:
    explicit TileWorkerPool(TileSourcePtr source, TileWorkerOptions options = {});
    ~TileWorkerPool();  // waits for the workers; results not yet handed over are dropped
    TileWorkerPool(const TileWorkerPool&) = delete;
    TileWorkerPool& operator=(const TileWorkerPool&) = delete;

    // Main thread. Starts a job unless one for this tile is already pending; returns whether
    // it started one. The mesh is built around `projection`'s origin.
    bool request(const TileId& tile, const WorldProjection& projection);
    // Main thread. The tile's job stops; its result, if already made, is dropped.
    void cancel(const TileId& tile);
    // Main thread. Every pending job stops (the origin moved, or the map closes).
    void cancel_all();
    // Main thread, between frames: hands over at most `max_results` finished jobs, oldest first.
    std::vector<TileJobResult> poll(std::size_t max_results);

    bool is_pending(const TileId& tile) const { return pending_.count(tile) > 0; }
    std::size_t pending_count() const { return pending_.size(); }

    struct Shared;  // the queues, shared with callbacks that may outlive the pool

  private:
    struct Job;

    std::shared_ptr<Shared> shared_;
    std::unordered_map<TileId, std::shared_ptr<Job>, TileIdHash> pending_;  // main thread only
};

}  // namespace map
