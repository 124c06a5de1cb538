// RendererVisibility: the World's enabled mesh renderers and whether any enabled camera sees
// them. Renderers join in on_enable and leave in on_disable (a visible renderer that is switched
// off becomes invisible). In the end-of-frame phase it tests the renderers against every enabled
// camera (view volume, then layer mask, on the renderer's kept world bounds) and calls
// on_became_visible / on_became_invisible on the enabled components of each renderer whose state
// changed, in the order the renderers joined.
//
// A pass costs what the cameras see, not what the scene holds: the renderers' bounds are filed
// in a coarse grid (BoxGrid) and taken again only for the renderers the World lists as moved,
// those given another mesh and those whose mesh changed, so a pass tests the renderers in the
// columns a view volume reaches and those that were visible. Main thread only.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/ref.h"
#include "engine/render/box_grid.h"

namespace engine {

class Mesh;
class MeshRenderer;
class World;

class RendererVisibility {
  public:
    explicit RendererVisibility(World& world);
    ~RendererVisibility();
    RendererVisibility(const RendererVisibility&) = delete;
    RendererVisibility& operator=(const RendererVisibility&) = delete;

    void add(MeshRenderer& renderer);
    void remove(MeshRenderer& renderer);
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }

    // A visible renderer that was switched off: its object's running components hear
    // on_became_invisible in the next pass (nobody, if the object is gone by then).
    void notify_later(MeshRenderer& renderer);
    // The renderer was given another mesh (or none): its bounds are taken again in the next pass.
    void mesh_set(MeshRenderer& renderer);

    void update();  // the end-of-frame pass; also callable to refresh at once

  private:
    // One registered renderer. Records stay at their place while the renderer is registered;
    // the places of those that left are given to later ones.
    struct Record {
        MeshRenderer* renderer = nullptr;  // null while the place is free
        std::uint64_t serial = 0;          // order of joining: the changes go out in it
        std::uint32_t move_slot = 0;
        int next_on_slot = -1;  // the next record of the same object
        const Mesh* mesh = nullptr;
        std::uint64_t mesh_version = 0;
        std::uint64_t tested_pass = 0;
        bool shown = false;  // listed in shown_
    };
    struct Change {
        int record;
        std::uint64_t serial;
    };

    void refresh(int record);  // takes the renderer's bounds and mesh again
    void watch(const Mesh* mesh);
    void unwatch(const Mesh* mesh);
    void take_changes();  // moves, new meshes, changed meshes
    void link(int record);
    void unlink(int record);

    World& world_;
    int hook_ = 0;
    int move_reader_ = -1;
    std::vector<MeshRenderer*> renderers_;  // emptied places only while a pass runs
    int passes_ = 0;
    bool emptied_ = false;
    std::vector<Ref<MeshRenderer>> switched_off_;

    std::vector<Record> records_;
    std::vector<int> free_records_;
    std::uint64_t next_serial_ = 1;
    std::uint64_t tests_ = 0;
    std::vector<int> first_on_slot_;  // by move slot: the first record of that object, or -1
    std::vector<Change> mesh_set_;    // renderers given another mesh since the last pass
    struct Watch {
        std::uint64_t version;
        int users;
    };
    std::unordered_map<const Mesh*, Watch> meshes_;  // the meshes of the records
    std::vector<int> shown_;                         // the records whose renderer is visible
    std::vector<Change> changes_;
    BoxGrid grid_;
};

}  // namespace engine
