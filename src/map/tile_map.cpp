#include "map/tile_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/event_log.h"
#include "engine/log.h"
#include "engine/world.h"
#include "map/mercator.h"
#include "map/procedural_tile_source.h"
#include "map/tile_map_window.h"

namespace map {
namespace {

constexpr double kFreeingShare = 0.5;  // of the frame budget, for freeing discarded tiles

bool on_the_globe(const GeoCoordinate& c) {
    return std::isfinite(c.latitude) && std::isfinite(c.longitude) &&
           std::abs(c.latitude) <= 90.0 && std::abs(c.longitude) <= 180.0;
}

void warn_off_the_globe(const char* what, const GeoCoordinate& c) {
    char text[128];
    std::snprintf(text, sizeof text, "%g/%g", c.latitude, c.longitude);
    engine::Log::warning(std::string("[TileMap] ignoring ") + what + " off the globe: " + text);
}

}  // namespace

TileMap::TileMap() : fallbackSource(std::make_shared<ProceduralTileSource>()) {
    for (std::size_t i = 0; i < kMeshLayerCount; ++i) {
        auto material = std::make_shared<engine::Material>();
        const auto layer = static_cast<MeshLayer>(i);
        material->name = "Map/" + std::string(to_string(layer));
        // The flat layers lie on the ground in the order of the enum, over the land beyond
        // the tiles (flat order 0); buildings open up where they would hide the avatar.
        if (layer == MeshLayer::Buildings)
            material->clears_view = true;
        else
            material->flat_order = int(i) + 1;
        materials_[i] = std::move(material);  // white: the vertex colours carry the palette
    }
}

TileMap::~TileMap() = default;

MapTile* TileMap::tile(const TileId& id) const {
    auto it = tiles_.find(id);
    return it == tiles_.end() ? nullptr : it->second.get();
}

std::vector<MapTile*> TileMap::tiles() const {
    std::vector<MapTile*> out;
    for (const auto& [id, ref] : tiles_)
        if (MapTile* t = ref.get()) out.push_back(t);
    return out;
}

bool TileMap::ready() const {
    for (const auto& [id, ref] : tiles_)
        if (!ref || !ref->loaded()) return false;
    return true;
}

const std::shared_ptr<engine::Material>& TileMap::material(MeshLayer layer) const {
    return materials_[static_cast<std::size_t>(layer)];
}

void TileMap::start() {
    started_ = true;
    attach();
}

void TileMap::on_enable() {
    if (started_) attach();
}

void TileMap::on_disable() {
    detach();
}

void TileMap::on_destroy() {
    // The map itself goes (scene change, shutdown): its tiles go with it, unannounced.
    pool_.reset();
    stand_in_pool_.reset();
    for (auto& [id, old] : replaced_)
        if (old) world().destroy(*old);
    replaced_.clear();
    for (auto& [id, ref] : tiles_)
        if (MapTile* t = ref.get()) world().destroy(t->object());
    for (auto& o : discarded_)
        if (o) world().destroy(*o);
    tiles_.clear();
    discarded_.clear();
}

void TileMap::update() {
    if (!listening_to_ && !attach()) return;
    if (!pool_) return;
    // Built in the tick itself, tiles come one a frame, nearest first, so the first shows
    // without waiting for the whole window to be built.
    const std::size_t wanted = workerThreads > 0 ? std::numeric_limits<std::size_t>::max() : 1;
    for (TileJobResult& result : pool_->poll(wanted)) {
        waiting_since_.erase(result.tile);
        MapTile* t = tile(result.tile);
        if (!t) continue;  // discarded meanwhile: dropped
        if (t->stands_in())
            replace_stand_in(*t, std::move(result));
        else
            t->receive(std::move(result));
    }
    stand_in_for_late_tiles();
}

void TileMap::stand_in_for_late_tiles() {
    if (!fallbackSource || !(standInAfter >= 0.0)) return;
    const double now = world().time().time;
    for (auto it = waiting_since_.begin(); it != waiting_since_.end();) {
        MapTile* t = tile(it->first);
        if (!t || t->has_data()) {
            it = waiting_since_.erase(it);
            continue;
        }
        if (now - it->second < standInAfter) {
            ++it;
            continue;
        }
        char text[128];
        std::snprintf(text, sizeof text,
                      " has no answer after %.1f s: generated ground stands in until it comes",
                      standInAfter);
        engine::Log::warning("[TileMap] tile " + it->first.name() + text);
        stand_in_pool().request(it->first, projection_);
        it = waiting_since_.erase(it);  // the real job goes on in the main pool
    }
    if (!stand_in_pool_) return;
    for (TileJobResult& result : stand_in_pool_->poll(std::numeric_limits<std::size_t>::max())) {
        MapTile* t = tile(result.tile);
        if (t && !t->has_data()) t->receive_stand_in(std::move(result));
    }
}

void TileMap::replace_stand_in(MapTile& stand_in, TileJobResult real) {
    const TileId id = stand_in.tile();
    if (real.status != TileJobStatus::Built) {
        engine::Log::info("[TileMap] tile " + id.name() + ": the late answer brought no tile (" +
                          (real.message.empty() ? "not found" : real.message) +
                          "); the generated ground stays");
        return;
    }
    engine::Log::info("[TileMap] tile " + id.name() +
                      " came late: it replaces the generated ground");
    engine::SceneObject& old = stand_in.object();
    tiles_.erase(id);
    if (stand_in.loaded()) {
        old.name += " (generated)";  // on show until the real tile has loaded
        replaced_[id] = &old;
    } else {
        old.set_active(false);
        discarded_.emplace_back(&old);
    }
    build_tile(id, std::move(real));
}

// Freeing a whole window of tiles (their meshes run to megabytes) in one frame would stall it,
// so discarded tiles, already hidden and inert, go a layer object at a time, after the tiles
// being built and within part of the budget.
void TileMap::late_update() {
    const auto frame = world().time().frame_count;
    while (!discarded_.empty() && budget.allows(frame, kFreeingShare)) {
        const double start = budget.now_ms();
        if (engine::SceneObject* o = discarded_.front().get()) {
            engine::SceneObject* last = o->children().empty() ? o : o->children().back();
            if (last == o) discarded_.pop_front();
            world().destroy_immediate(*last);
        } else {
            discarded_.pop_front();
        }
        budget.charge_since(start);
    }
}

bool TileMap::attach() {
    if (listening_to_) return true;
    if (!location) location = world().find_object_of_type<LocationBase>();
    LocationBase* base = location.get();
    if (!base) {
        if (!warned_no_location_) {
            engine::Log::warning("[TileMap] no location base to follow yet; the map stays empty");
            warned_no_location_ = true;
        }
        return false;
    }
    listening_to_ = base;
    origin_token_ =
        base->onOriginSet.subscribe([this](const LocationRecord& o) { OnOriginSet(o); });
    location_token_ = base->onLocationChanged.subscribe(
        [this](const LocationRecord& c) { OnLocationChanged(c); });
    catch_up(*base);
    return true;
}

void TileMap::catch_up(LocationBase& base) {
    if (!has_origin_) {
        // An origin set before the map started. One of exactly 0/0 is the record's initial
        // value, not a place.
        const GeoCoordinate& origin = *base.worldOrigin;
        if (LocationBase::flags(world()).IsOriginSet &&
            (origin.latitude != 0.0 || origin.longitude != 0.0))
            OnOriginSet(base.worldOrigin);
        return;
    }
    // Back from being switched off: the loading routines of unfinished tiles stopped for good,
    // and the origin or the player may have moved meanwhile.
    if (!(base.projection().origin() == projection_.origin())) {
        OnOriginSet(base.worldOrigin);
        return;
    }
    std::vector<TileId> unfinished;
    for (const auto& [id, ref] : tiles_)
        if (!ref || !ref->loaded()) unfinished.push_back(id);
    for (const TileId& id : unfinished) discard(id);
    OnLocationChanged(base.currentLocation);
}

void TileMap::detach() {
    if (LocationBase* base = listening_to_.get()) {
        base->onOriginSet.unsubscribe(origin_token_);
        base->onLocationChanged.unsubscribe(location_token_);
    }
    listening_to_.reset();
}

void TileMap::OnOriginSet(const LocationRecord& origin) {
    if (!origin || !on_the_globe(*origin)) {
        warn_off_the_globe("an origin", origin ? *origin : GeoCoordinate{});
        return;
    }
    discard_all();
    if (LocationBase* base = location.get()) projection_ = base->projection();
    has_origin_ = true;
    build_window(tile_at(origin->latitude, origin->longitude, zoomLevel));
}

void TileMap::OnLocationChanged(const LocationRecord& current) {
    if (!has_origin_) return;  // nothing to place tiles against yet
    if (!current || !on_the_globe(*current)) {
        warn_off_the_globe("a location", current ? *current : GeoCoordinate{});
        return;
    }
    const TileId centre = tile_at(current->latitude, current->longitude, zoomLevel);
    discard_outside(centre);
    build_window(centre);
}

void TileMap::build_window(const TileId& centre) {
    for (const TileId& id : tiles_around(centre, tileBuffer)) {
        auto it = tiles_.find(id);
        if (it != tiles_.end() && it->second) continue;
        build_tile(id);
    }
}

void TileMap::build_tile(const TileId& id, std::optional<TileJobResult> data) {
    auto& o = world().create_object(id.name(), &object());
    o.transform().set_position(engine::Vec3(projection_.tile_center_world(id)));
    auto& t = o.add_component<MapTile>();
    t.init(*this, id);
    if (data) t.receive(std::move(*data));
    tiles_[id] = &t;
    t.start_routine(t.LoadTileData(layers, Animals, delayedLoad));
}

void TileMap::discard_outside(const TileId& centre) {
    std::vector<TileId> gone;
    for (const auto& [id, ref] : tiles_)
        if (!within_square(id, centre, tileBuffer + 1)) gone.push_back(id);
    for (const TileId& id : gone) discard(id);
}

void TileMap::discard_all() {
    if (pool_) pool_->cancel_all();
    if (stand_in_pool_) stand_in_pool_->cancel_all();
    while (!tiles_.empty()) discard(tiles_.begin()->first);
}

void TileMap::discard(TileId id) {
    auto it = tiles_.find(id);
    if (it == tiles_.end()) return;
    if (pool_) pool_->cancel(id);
    if (stand_in_pool_) stand_in_pool_->cancel(id);
    waiting_since_.erase(id);
    retire_replaced(id);
    if (MapTile* t = it->second.get()) {
        // Hidden and stopped at once, so a tile of the same name built in this frame is the
        // only one found; the object itself goes later, within the frame budget.
        t->object().set_active(false);
        discarded_.emplace_back(&t->object());
    }
    tiles_.erase(it);
    announce(id.name(), "discarded");
}

void TileMap::request(const TileId& tile) {
    pool().request(tile, projection_);
    waiting_since_[tile] = world().time().time;
}

void TileMap::tile_built(const MapTile& tile) {
    retire_replaced(tile.tile());
    announce(tile.tile().name(), "built");
}

void TileMap::retire_replaced(const TileId& id) {
    auto it = replaced_.find(id);
    if (it == replaced_.end()) return;
    if (engine::SceneObject* old = it->second.get()) {
        old->set_active(false);
        discarded_.emplace_back(old);
    }
    replaced_.erase(it);
}

void TileMap::announce(const std::string& name, const char* action) {
    engine::Log::info("[TileMap] tile " + name + " " + action);
    engine::EventLog::emit_to(world(), "tile", {{"name", name}, {"action", action}});
}

TileWorkerPool& TileMap::stand_in_pool() {
    if (!stand_in_pool_) {
        TileWorkerOptions options;
        options.threads = std::min(workerThreads, 1);
        stand_in_pool_ = std::make_unique<TileWorkerPool>(fallbackSource, std::move(options));
    }
    return *stand_in_pool_;
}

TileWorkerPool& TileMap::pool() {
    if (!pool_) {
        if (!tileSource) {
            engine::Log::info("[TileMap] no tile source set: showing generated tiles");
            tileSource = std::make_shared<ProceduralTileSource>();
        }
        TileWorkerOptions options;
        options.threads = workerThreads;
        options.fallback = fallbackSource;
        pool_ = std::make_unique<TileWorkerPool>(tileSource, std::move(options));
    }
    return *pool_;
}

}  // namespace map
