/*
 * Turns a figure model into scene objects under a given root. The root carries the animator and
 * the procedural motion; below it come the figure, the pose and one object per mesh group. Touch
 * zones become trigger colliders parented to their mesh group, so they follow it when it moves.
 */
#include "game/content/models/figure_assembly.h"

#include "engine/anim/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/world.h"
#include "game/content/models/procedural_motion.h"

namespace game::models {

using engine::SceneObject;

namespace {

SceneObject& child(SceneObject& parent, const std::string& name, int layer) {
    SceneObject& object = parent.world().create_object(name, &parent);
    object.layer = layer;
    return object;
}

void add_zone(SceneObject& group, const TouchZone& zone, const FigureLook& look) {
    SceneObject& object = child(group, zone.name, look.layer);
    object.tag = look.zone_tag;
    // Centre and rotation are relative to the mesh group, not the root: with a group pivot at
    // height 1 and a zone centre at 0.5, the zone sits 1.5 above the pose while the group is
    // unturned.
    object.transform().set_local_position(zone.center);
    object.transform().set_local_rotation(zone.rotation);
    engine::Collider* collider = nullptr;
    switch (zone.shape) {
        case ZoneShape::Sphere: {
            auto& sphere = object.add_component<engine::SphereCollider>();
            sphere.set_radius(zone.radius);
            collider = &sphere;
            break;
        }
        case ZoneShape::Box: {
            auto& box = object.add_component<engine::BoxCollider>();
            box.set_size(zone.size);
            collider = &box;
            break;
        }
        case ZoneShape::Capsule: {
            auto& capsule = object.add_component<engine::CapsuleCollider>();
            capsule.set_radius(zone.radius);
            capsule.set_height(zone.height);
            // The capsule's length runs along local Z, so the zone's rotation decides where it
            // points.
            capsule.set_axis(engine::CapsuleAxis::Z);
            collider = &capsule;
            break;
        }
    }
    // Zones only answer touch rays: a thrown ball or the avatar passes through them.
    collider->set_is_trigger(true);
}

}  // namespace

// Returns the figure object, not the root, so a caller can turn the figure without turning the
// root.
SceneObject& assemble_figure(SceneObject& root, const FigureModel& model, const FigureLook& look) {
    root.layer = look.layer;
    auto& animator = root.add_component<engine::Animator>();
    animator.set_controller(look.controller);

    SceneObject& figure = child(root, kFigureObject, look.layer);
    SceneObject& pose = child(figure, kPoseObject, look.layer);
    auto& motion = root.add_component<ProceduralMotion>();
    motion.pose = &pose;
    motion.style = model.motion;

    for (const MeshGroup& group : model.groups) {
        SceneObject& object = child(pose, group.name, look.layer);
        object.transform().set_local_position(group.pivot);
        auto& renderer = object.add_component<engine::MeshRenderer>();
        renderer.mesh = group.mesh;
        renderer.set_shared_material(look.material);
        // The motion finds its moving parts by group name; a model lacking either group leaves
        // that reference unassigned here.
        if (group.name == kNeckGroup) motion.neck = &object;
        if (group.name == kTailGroup) motion.tail = &object;
        // A zone is made only under a group whose name matches its own group field.
        for (const TouchZone& zone : model.zones)
            if (zone.group == group.name) add_zone(object, zone, look);
    }
    return figure;
}

}  // namespace game::models
