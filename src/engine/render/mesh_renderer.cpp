#include "engine/render/mesh_renderer.h"

#include "engine/render/renderer_visibility.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

DrawnMesh& DrawnMesh::operator=(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    owner_.mesh_set();
    return *this;
}

void MeshRenderer::mesh_set() {
    if (visibility_record_ < 0) return;
    if (auto* visibility = world().find_service<RendererVisibility>()) visibility->mesh_set(*this);
}

void MeshRenderer::set_shared_material(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    own_material_ = false;
}

Material& MeshRenderer::material() {
    if (!own_material_) {
        material_ =
            material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        own_material_ = true;
    }
    return *material_;
}

const std::optional<Bounds>& MeshRenderer::world_bounds() const {
    if (!mesh) {
        kept_ = {};
        return kept_.bounds;
    }
    if (!kept_.world) {
        kept_.world = &world();
        kept_.move_slot = object().move_slot();
    }
    const std::uint64_t move_stamp = kept_.world->move_stamp(kept_.move_slot);
    // The same mesh object, told by its owner (the kept weak pointer holds the owner's record,
    // so a new mesh at the same address is not taken for the old one).
    const bool same_mesh =
        !kept_.mesh.owner_before(mesh.shared()) && !mesh.shared().owner_before(kept_.mesh);
    if (kept_.taken && same_mesh && kept_.move_stamp == move_stamp &&
        kept_.mesh_version == mesh->version())
        return kept_.bounds;
    kept_.taken = true;
    kept_.move_stamp = move_stamp;
    transform().world_version();  // brings the world values up to date: the next change stamps
    kept_.mesh = mesh.shared();
    kept_.mesh_version = mesh->version();
    kept_.bounds.reset();
    if (!mesh->bounds()) return kept_.bounds;
    const Bounds& local = *mesh->bounds();
    const Mat4& to_world = transform().local_to_world();
    Vec3 center = Vec3(to_world * Vec4(local.center(), 1));
    // The box of a transformed box: each world half-extent sums the absolute matrix entries.
    Vec3 e = local.extents();
    Vec3 half{0};
    for (int axis = 0; axis < 3; ++axis) half += glm::abs(Vec3(to_world[axis])) * e[axis];
    kept_.bounds = Bounds{center - half, center + half};
    return kept_.bounds;
}

void MeshRenderer::on_enable() {
    world().service<RendererVisibility>().add(*this);
}

void MeshRenderer::on_disable() {
    auto* visibility = world().find_service<RendererVisibility>();
    if (!visibility) return;
    visibility->remove(*this);
    if (visible_) {
        // Told at the end of the frame, when it is clear whether the object itself goes too.
        visible_ = false;
        visibility->notify_later(*this);
    }
}

void MeshRenderer::set_visible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    notify(visible);
}

void MeshRenderer::notify(bool visible) {
    // Only components still running hear it: a renderer switched off on an active object tells
    // its siblings, a deactivated or destroyed object tells nobody.
    auto components = object().components();
    for (auto& c : components) {
        if (!c->active_and_enabled()) continue;
        if (visible)
            c->on_became_visible();
        else
            c->on_became_invisible();
    }
}

}  // namespace engine
