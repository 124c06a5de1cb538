/*
 * Keeps a record for each registered renderer, files its bounds in a grid and tells renderers when
 * they come into or go out of view. add and remove keep the records, the lists by move slot and
 * the mesh watches in step. update first delivers the calls for renderers switched off earlier,
 * then takes in moves and mesh changes, collects the renderers whose state differs from what the
 * cameras see, and notifies them in joining order. Handlers may add, remove or move renderers
 * meanwhile, so a change names its record by place and serial and is tested again before it is
 * applied.
 */
#include "engine/render/renderer_visibility.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

RendererVisibility::RendererVisibility(World& world) : world_(world) {
    hook_ = world_.add_phase_hook(FramePhase::EndOfFrame, [this] { update(); });
    move_reader_ = world_.add_move_reader();
}

// The hook captures this and the renderers hold record numbers, so both are undone before the
// records go.
RendererVisibility::~RendererVisibility() {
    world_.remove_phase_hook(hook_);
    world_.remove_move_reader(move_reader_);
    for (const Record& record : records_)
        if (record.renderer) record.renderer->visibility_record_ = -1;
}

void RendererVisibility::add(MeshRenderer& renderer) {
    if (renderer.visibility_record_ >= 0) return;
    renderers_.push_back(&renderer);
    int id;
    if (free_records_.empty()) {
        id = static_cast<int>(records_.size());
        records_.emplace_back();
    } else {
        id = free_records_.back();
        free_records_.pop_back();
    }
    Record& record = records_[static_cast<std::size_t>(id)];
    record = Record{};
    record.renderer = &renderer;
    // Serials start at 1 and are not handed out twice, so a change queued for an earlier holder of
    // this place matches neither a freed record (serial 0) nor the new holder.
    record.serial = next_serial_++;
    record.move_slot = renderer.object().move_slot();
    renderer.visibility_record_ = id;
    link(id);
    refresh(id);
}

void RendererVisibility::remove(MeshRenderer& renderer) {
    const int id = renderer.visibility_record_;
    if (id < 0) return;
    Record& record = records_[static_cast<std::size_t>(id)];
    // The slot list, mesh watch and shown list are left while the record still holds what they are
    // found by; it may be cleared only after that.
    unlink(id);
    if (record.mesh) unwatch(record.mesh);
    grid_.remove(id);
    if (record.shown) std::erase(shown_, id);
    record = Record{};
    free_records_.push_back(id);
    renderer.visibility_record_ = -1;

    if (passes_ == 0) {
        std::erase(renderers_, &renderer);
        return;
    }
    // A pass walks the list by place: leave the place empty until the pass is over.
    auto it = std::find(renderers_.begin(), renderers_.end(), &renderer);
    if (it == renderers_.end()) return;
    *it = nullptr;
    emptied_ = true;
}

void RendererVisibility::notify_later(MeshRenderer& renderer) {
    switched_off_.emplace_back(&renderer);
}

void RendererVisibility::mesh_set(MeshRenderer& renderer) {
    const int id = renderer.visibility_record_;
    if (id >= 0) mesh_set_.push_back({id, records_[static_cast<std::size_t>(id)].serial});
}

void RendererVisibility::link(int id) {
    Record& record = records_[static_cast<std::size_t>(id)];
    // A first renderer on slot 5 with a table of 3 grows it to 6, the new places holding -1 for an
    // empty list.
    if (record.move_slot >= first_on_slot_.size()) first_on_slot_.resize(record.move_slot + 1, -1);
    record.next_on_slot = first_on_slot_[record.move_slot];
    first_on_slot_[record.move_slot] = id;
}

void RendererVisibility::unlink(int id) {
    Record& record = records_[static_cast<std::size_t>(id)];
    // The pointer stands on whichever link leads to the record, the slot's head or the
    // next_on_slot before it, so both are cut the same way. The record must be on the list, or the
    // walk would run past its end.
    int* at = &first_on_slot_[record.move_slot];
    while (*at != id) at = &records_[static_cast<std::size_t>(*at)].next_on_slot;
    *at = record.next_on_slot;
    record.next_on_slot = -1;
}

void RendererVisibility::watch(const Mesh* mesh) {
    // A mesh already watched keeps its older version here, so a change since the last pass still
    // reaches its other renderers.
    auto [it, made] = meshes_.try_emplace(mesh, Watch{mesh->version(), 0});
    ++it->second.users;
}

void RendererVisibility::unwatch(const Mesh* mesh) {
    // By address only: the mesh may be gone already (its last renderer was given another).
    auto it = meshes_.find(mesh);
    if (it != meshes_.end() && --it->second.users == 0) meshes_.erase(it);
}

void RendererVisibility::refresh(int id) {
    Record& record = records_[static_cast<std::size_t>(id)];
    const MeshRenderer& renderer = *record.renderer;
    const Mesh* mesh = renderer.mesh.get();
    if (mesh != record.mesh) {
        if (record.mesh) unwatch(record.mesh);
        if (mesh) watch(mesh);
        record.mesh = mesh;
    }
    // A renderer without bounds leaves the grid, so the next pass meets it only if it is still
    // listed in shown_.
    record.mesh_version = mesh ? mesh->version() : 0;
    if (const auto& bounds = renderer.world_bounds())
        grid_.place(id, *bounds);
    else
        grid_.remove(id);
}

void RendererVisibility::take_changes() {
    world_.take_moves(move_reader_, [this](std::uint32_t slot) {
        // Slots beyond the table have not held a registered renderer.
        if (slot >= first_on_slot_.size()) return;
        for (int id = first_on_slot_[slot]; id >= 0;
             id = records_[static_cast<std::size_t>(id)].next_on_slot)
            refresh(id);
    });
    // First the renderers given another mesh, so that no record names a mesh that is gone.
    auto given = std::move(mesh_set_);
    mesh_set_.clear();
    for (const Change& change : given)
        if (records_[static_cast<std::size_t>(change.record)].serial == change.serial)
            refresh(change.record);
    bool reshaped = false;
    for (auto& [mesh, watch] : meshes_) {
        if (mesh->version() == watch.version) continue;
        watch.version = mesh->version();
        reshaped = true;
    }
    // A watch counts its users but does not name them, so one changed mesh costs a scan of the
    // records; the version kept in each record picks out those that are out of date.
    if (!reshaped) return;
    for (std::size_t id = 0; id < records_.size(); ++id) {
        const Record& record = records_[id];
        if (record.renderer && record.mesh && record.mesh->version() != record.mesh_version)
            refresh(static_cast<int>(id));
    }
}

void RendererVisibility::update() {
    // The list is taken out first: a renderer switched off by one of these handlers is queued for
    // the next pass instead of growing the list being walked.
    auto switched_off = std::move(switched_off_);
    switched_off_.clear();
    for (const auto& ref : switched_off)
        if (MeshRenderer* renderer = ref.get(); renderer && !renderer->object().destroyed())
            renderer->notify(false);

    // Refs: a handler may destroy a camera at once.
    std::vector<std::pair<Ref<Camera>, Frustum>> views;
    for (Camera* camera : Camera::all(world_)) views.emplace_back(camera, camera->frustum());
    auto seen = [&](const MeshRenderer& renderer) {
        return std::any_of(views.begin(), views.end(), [&](const auto& view) {
            const Camera* camera = view.first.get();
            return camera && camera->sees(renderer, view.second);
        });
    };

    // This must come before the grid query, which goes by the boxes as they were last filed.
    take_changes();
    // The renderers a view may reach and those seen until now are tested; the rest stay unseen.
    const std::uint64_t test = ++tests_;
    std::vector<Change> changes;
    auto consider = [&](int id) {
        Record& record = records_[static_cast<std::size_t>(id)];
        // A renderer can turn up both in the grid query and in shown_; the pass number lets it be
        // tested and listed once.
        if (record.tested_pass == test) return;
        record.tested_pass = test;
        if (seen(*record.renderer) != record.renderer->is_visible())
            changes.push_back({id, record.serial});
    };
    grid_.query(
        [&](const Bounds& box) {
            return std::any_of(views.begin(), views.end(),
                               [&](const auto& view) { return view.second.intersects(box); });
        },
        consider);
    // A renderer that was visible may now lie outside what the query reaches, and would not hear
    // that it went out of sight without this loop.
    for (int id : shown_) consider(id);
    std::sort(changes.begin(), changes.end(),
              [](const Change& a, const Change& b) { return a.serial < b.serial; });

    // Handlers may switch renderers on or off: those switched off leave their place empty,
    // those switched on join after the places this pass walks.
    ++passes_;
    for (const Change& change : changes) {
        MeshRenderer* renderer = records_[static_cast<std::size_t>(change.record)].renderer;
        if (!renderer || records_[static_cast<std::size_t>(change.record)].serial != change.serial)
            continue;
        // Tested again: a handler before may have moved it. Only a change needs the object: a
        // renderer whose object went out of the hierarchy's activity meanwhile keeps its state.
        const bool now = seen(*renderer);
        if (now != renderer->is_visible() && renderer->active_and_enabled())
            renderer->set_visible(now);
        // The record is looked up anew because a handler may have added renderers and made
        // records_ move, or removed this one.
        Record& record = records_[static_cast<std::size_t>(change.record)];
        if (record.renderer == renderer && renderer->is_visible() && !record.shown) {
            record.shown = true;
            shown_.push_back(change.record);
        }
    }
    std::erase_if(shown_, [&](int id) {
        Record& record = records_[static_cast<std::size_t>(id)];
        if (record.renderer && record.renderer->is_visible()) return false;
        record.shown = false;
        return true;
    });
    // A handler may call update itself, so the emptied places are closed up only when the
    // outermost pass ends.
    if (--passes_ == 0 && emptied_) {
        std::erase(renderers_, nullptr);
        emptied_ = false;
    }
}

}  // namespace engine
