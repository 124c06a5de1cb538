// MeshRenderer: draws a shared Mesh with a Material at its object's transform. It is visible
// while some enabled camera sees its world bounds; the RendererVisibility service updates that
// at the end of each frame and then calls on_became_visible / on_became_invisible on the
// enabled components of the object. Main thread; the client reads it between frames.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/component.h"
#include "engine/physics/bounds.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer;

// The mesh a renderer draws: a shared pointer that tells its renderer whenever another mesh is
// set, so the visibility takes the renderer's bounds again then rather than asking every frame.
class DrawnMesh {
  public:
    explicit DrawnMesh(MeshRenderer& owner) : owner_(owner) {}
    DrawnMesh(const DrawnMesh&) = delete;
    DrawnMesh& operator=(const DrawnMesh&) = delete;
    DrawnMesh& operator=(std::shared_ptr<Mesh> mesh);
    void reset() { *this = nullptr; }

    Mesh* get() const { return mesh_.get(); }
    Mesh* operator->() const { return mesh_.get(); }
    Mesh& operator*() const { return *mesh_; }
    explicit operator bool() const { return mesh_ != nullptr; }
    operator const std::shared_ptr<Mesh>&() const { return mesh_; }
    const std::shared_ptr<Mesh>& shared() const { return mesh_; }

  private:
    MeshRenderer& owner_;
    std::shared_ptr<Mesh> mesh_;
};

class MeshRenderer : public Component {
  public:
    DrawnMesh mesh{*this};

    // The material as shared with other renderers; setting one drops this renderer's own copy.
    const std::shared_ptr<Material>& shared_material() const { return material_; }
    void set_shared_material(std::shared_ptr<Material> material);
    // This renderer's own material: on first use a copy of the shared one (or a new default),
    // so changing it leaves the other renderers alone.
    Material& material();

    // The mesh's box moved into the world by the object's transform; none without vertices.
    // Kept until the transform's world values, the mesh or its geometry change (told by the
    // object's move stamp, so that a pass over many renderers does not visit their objects).
    const std::optional<Bounds>& world_bounds() const;
    bool is_visible() const { return visible_; }

    void on_enable() override;
    void on_disable() override;

  private:
    friend class RendererVisibility;
    friend class DrawnMesh;
    void mesh_set();
    void set_visible(bool visible);
    void notify(bool visible);

    struct KeptBounds {
        std::optional<Bounds> bounds;
        const World* world = nullptr;  // and the object's move slot: the object is not visited
        std::uint32_t move_slot = 0;
        std::uint64_t move_stamp = 0;
        std::weak_ptr<const Mesh> mesh;
        std::uint64_t mesh_version = 0;
        bool taken = false;
    };

    std::shared_ptr<Material> material_;
    mutable KeptBounds kept_;
    bool own_material_ = false;
    int visibility_record_ = -1;  // the renderer's record in the visibility while registered
    bool visible_ = false;
};

}  // namespace engine
