#include "map/tile_worker_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/log.h"
#include "map/pipeline/mvt_decoder.h"

namespace map {

struct TileWorkerPool::Job {
    TileId tile;
    WorldProjection projection;
    std::atomic<bool> cancelled{false};
    bool from_fallback = false;  // touched by one step at a time
};

struct TileWorkerPool::Shared : std::enable_shared_from_this<Shared> {
    TileSourcePtr source;
    TileWorkerOptions options;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    std::deque<std::pair<std::shared_ptr<Job>, TileJobResult>> results;
    bool stopping = false;
    std::vector<std::thread> workers;

    // Any thread: queues a step for a worker (or for poll() when there are none).
    void post(std::function<void()> task) {
        {
            std::lock_guard lock(mutex);
            if (stopping) return;  // a late answer after the pool closed
            tasks.push_back(std::move(task));
        }
        wake.notify_one();
    }

    // Worker thread: runs steps until the pool stops.
    void work() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stopping || !tasks.empty(); });
                if (stopping) return;
                task = std::move(tasks.front());
                tasks.pop_front();
            }
            task();
        }
    }

    // Calling thread of poll() when there are no workers: runs steps until `wanted` results
    // (at least one) wait or no step is left, so a poll for one tile builds one tile, not every
    // tile asked for.
    void run_queued(std::size_t wanted) {
        wanted = std::max<std::size_t>(wanted, 1);
        for (;;) {
            std::function<void()> task;
            {
                std::lock_guard lock(mutex);
                if (tasks.empty() || results.size() >= wanted) return;
                task = std::move(tasks.front());
                tasks.pop_front();
            }
            task();
        }
    }

    void finish(const std::shared_ptr<Job>& job, TileJobResult result) {
        if (job->cancelled) return;
        result.tile = job->tile;
        result.origin = job->projection.origin();
        std::lock_guard lock(mutex);
        results.emplace_back(job, std::move(result));
    }

    // Worker thread (or the source's completion thread): asks the source, then queues the build.
    void fetch(const std::shared_ptr<Job>& job, const TileSourcePtr& from) {
        if (job->cancelled) return;
        auto self = shared_from_this();
        from->fetch(job->tile, [self, job](TileData data) {
            if (job->cancelled) return;
            switch (data.status) {
                case FetchStatus::NotFound:
                    self->finish(job, {{}, TileJobStatus::NotFound, {}, {}, {}, {}});
                    return;
                case FetchStatus::Failed:
                    self->finish(job, {{}, TileJobStatus::Failed, {}, data.message, {}, {}});
                    return;
                case FetchStatus::Found:
                    self->post([self, job, data = std::move(data)] { self->build(job, data); });
            }
        });
    }

    // Worker thread: decode (unless the source handed the tile on decoded) and build.
    void build(const std::shared_ptr<Job>& job, const TileData& data) {
        if (job->cancelled) return;
        if (data.decoded) {
            build_from(job, *data.decoded);
            return;
        }
        auto tile = decode_tile(data.bytes, DecodeMode::Lenient, job->tile.name());
        if (!tile) {
            engine::Log::error("[Map] tile " + job->tile.name() +
                               " is unreadable: " + tile.error());
            if (options.fallback && !job->from_fallback) {
                job->from_fallback = true;
                fetch(job, options.fallback);
                return;
            }
            finish(job, {{}, TileJobStatus::Failed, {}, tile.error(), {}, {}});
            return;
        }
        build_from(job, *tile);
    }

    void build_from(const std::shared_ptr<Job>& job, const VectorTile& tile) {
        if (job->cancelled) return;
        TileJobResult result;
        result.status = TileJobStatus::Built;
        result.mesh = build_tile_mesh(tile, job->tile, job->projection, options.build);
        result.meshes = to_engine_meshes(result.mesh);
        finish(job, std::move(result));
    }
};

TileWorkerPool::TileWorkerPool(TileSourcePtr source, TileWorkerOptions options)
    : shared_(std::make_shared<Shared>()) {
    shared_->source = std::move(source);
    shared_->options = std::move(options);
    for (int i = 0; i < shared_->options.threads; ++i) {
        shared_->workers.emplace_back([s = shared_.get()] { s->work(); });
    }
}

TileWorkerPool::~TileWorkerPool() {
    cancel_all();
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
        shared_->tasks.clear();
    }
    shared_->wake.notify_all();
    for (auto& w : shared_->workers) w.join();
    // Requests pending in the sources hold callbacks that hold the shared state; letting the
    // sources go here drops those callbacks instead of keeping everything alive in a cycle.
    TileSourcePtr source, fallback;
    {
        std::lock_guard lock(shared_->mutex);
        source = std::move(shared_->source);
        fallback = std::move(shared_->options.fallback);
    }
}

std::size_t TileJobResult::triangle_count() const {
    std::size_t triangles = 0;
    for (const auto& mesh : meshes)
        if (mesh) triangles += mesh->triangle_count();
    return triangles;
}

bool TileWorkerPool::request(const TileId& tile, const WorldProjection& projection) {
    if (pending_.count(tile)) return false;
    auto job = std::make_shared<Job>();
    job->tile = tile;
    job->projection = projection;
    pending_.emplace(tile, job);
    shared_->post([s = shared_, job] { s->fetch(job, s->source); });
    return true;
}

void TileWorkerPool::cancel(const TileId& tile) {
    auto it = pending_.find(tile);
    if (it == pending_.end()) return;
    it->second->cancelled = true;
    pending_.erase(it);
}

void TileWorkerPool::cancel_all() {
    for (auto& [tile, job] : pending_) job->cancelled = true;
    pending_.clear();
}

std::vector<TileJobResult> TileWorkerPool::poll(std::size_t max_results) {
    if (shared_->options.threads <= 0) shared_->run_queued(max_results);
    std::vector<TileJobResult> out;
    std::lock_guard lock(shared_->mutex);
    while (out.size() < max_results && !shared_->results.empty()) {
        auto [job, result] = std::move(shared_->results.front());
        shared_->results.pop_front();
        if (job->cancelled) continue;  // cancelled after it was made
        pending_.erase(job->tile);
        out.push_back(std::move(result));
    }
    return out;
}

}  // namespace map
