/*
 * Assembles the objects of the catch screen and hands them to the UICatchController, which it
 * returns. The catch layer and the animator controllers are registered first, because the objects
 * made afterwards refer to them by index and by name. The rig is posed before the ball, whose
 * place is worked out through the camera, and both roots are switched off before the behaviours
 * that depend on the whole scene are added. Clips and animator controllers go into the world's
 * shared services, so what is already registered there is used again. The canvas and the links to
 * the map screen come last.
 */
#include "game/catching/catch_scene.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controllers.h"
#include "engine/audio/audio_clips.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/world.h"
#include "game/catching/animal_camera_controller.h"
#include "game/catching/ar_camera_controller.h"
#include "game/catching/ball_shell_pose.h"
#include "game/catching/catch_range.h"
#include "game/catching/drop_bone.h"
#include "game/catching/ui_catch_controller.h"
#include "game/mapscreen/ui_map_controller.h"

namespace game {
namespace {

// The rig looks down the -z axis from behind the ball, so the dinosaur, whose model faces +z,
// faces the player; the ball clone's resting place (0, 0.2, 1) lies between the two.
const engine::Vec3 kRigPosition{0, 1.6f, 4.5f};
// Over the 6 units from the rig to the dinosaur the middle of the view drops by about 1.06, so it
// passes roughly 0.54 above the ground at the dinosaur's place.
constexpr float kRigPitch = 10;  // degrees down
const engine::Vec3 kAnimalPosition{0, 0, -1.5f};
constexpr float kAnimalScale = 0.3f;
constexpr float kBallRadius = 0.12f;
// The throw applies a force, so this mass and DropBone's `speed` and `sensivity` set the reach
// together; changing one of them shifts which flicks hit.
constexpr float kBallMass = 0.7f;  // an upward flick of a third to two thirds of the screen hits
constexpr float kBallScreenY = 250.0f / 1920;  // the ball's centre, as a share of the height
const engine::Color kCatchSky{0.62f, 0.82f, 0.96f, 1};

using engine::Rgba8;

engine::SceneObject& make(engine::World& world, const char* name, engine::SceneObject* parent,
                          int layer) {
    // The layer is set on each object by itself. A drawn part made without it would be missing
    // from the catch camera's picture, since that camera's mask holds this one layer.
    auto& o = world.create_object(name, parent);
    o.layer = layer;
    return o;
}

engine::MeshRenderer& draw(engine::SceneObject& o, engine::Mesh mesh, bool transparent = false) {
    auto& renderer = o.add_component<engine::MeshRenderer>();
    renderer.mesh = std::make_shared<engine::Mesh>(std::move(mesh));
    renderer.material().transparent = transparent;
    return renderer;
}

// A flat ring in the x-z plane, facing up: the target circle on the ground.
engine::Mesh make_ring(float radius, float width, int segments, Rgba8 color) {
    std::vector<engine::Vec3> positions;
    std::vector<std::uint32_t> indices;
    for (int i = 0; i < segments; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        engine::Vec3 dir{std::cos(a), 0, std::sin(a)};
        // `width` is half the band: radius 1.1 with width 0.09 gives a ring from 1.01 to 1.19.
        // Each step adds its inner vertex at 2i and its outer one at 2i + 1, which the indices
        // below rely on.
        positions.push_back(dir * (radius - width));
        positions.push_back(dir * (radius + width));
        auto k = static_cast<std::uint32_t>(2 * i);
        // The modulo joins the last segment to the first: with 48 segments, i = 47 gives k = 94
        // and n = 0.
        auto n = static_cast<std::uint32_t>(2 * ((i + 1) % segments));
        indices.insert(indices.end(), {k, k + 1, n, n, k + 1, n + 1});
    }
    engine::Mesh mesh;
    std::vector<engine::Vec3> normals(positions.size(), engine::kUp);
    std::vector<Rgba8> colors(positions.size(), color);
    (void)mesh.assign(std::move(positions), std::move(indices), std::move(normals),
                      std::move(colors));
    return mesh;
}

// A quad in the local x-y plane showing a whole picture the right way round to a camera
// looking along +z at it (the picture's top row at +y).
engine::Mesh make_picture_quad(float width, float height) {
    float w = width / 2, h = height / 2;
    engine::Mesh mesh;
    (void)mesh.assign({{-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}}, {0, 2, 1, 0, 3, 2},
                      std::vector<engine::Vec3>(4, {0, 0, -1}),
                      std::vector<Rgba8>(4, Rgba8{255, 255, 255, 255}));
    (void)mesh.set_uvs({{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    return mesh;
}

std::shared_ptr<const engine::AudioClip> clip(engine::World& world, const std::string& name,
                                              double seconds) {
    auto& clips = world.service<engine::AudioClips>();
    // A silent clip is added only when the name is still free; with a clip already registered,
    // `seconds` has no effect.
    if (!clips.find(name)) (void)clips.add(engine::AudioClip::silent(name, seconds));
    return clips.find(name);
}

void register_ball_animators(engine::World& world) {
    auto& controllers = world.service<engine::AnimatorControllers>();
    // This one name stands for both controllers: they are added together, so finding the first
    // skips the second as well.
    if (controllers.find("CatchBall")) return;
    using engine::AnimatorCondition;
    engine::AnimatorController ball;
    ball.name = "CatchBall";
    ball.states = {{"Shut"}, {"Open", "", 0.4f}, {"Close", "", 0.3f}};
    ball.parameters = {engine::AnimatorParameter::boolean("BallOpen"),
                       engine::AnimatorParameter::boolean("BallClose")};
    // The ball follows a level, not a pulse: it opens while BallOpen is true and closes when it
    // turns false. After the first opening it moves between Open and Close and does not return to
    // Shut.
    ball.transitions = {{"Shut", "Open", {AnimatorCondition::is_true("BallOpen")}},
                        {"Open", "Close", {AnimatorCondition::is_false("BallOpen")}},
                        {"Close", "Open", {AnimatorCondition::is_true("BallOpen")}}};
    (void)controllers.add(ball);

    engine::AnimatorController clone;
    clone.name = "CatchBallClone";
    clone.states = {{"Shut"}, {"Wobble", "", 2.6f}, {"Burst", "", 1.0f}};
    clone.parameters = {engine::AnimatorParameter::trigger("Close"),
                        engine::AnimatorParameter::trigger("Open")};
    // The clone's trigger names differ from the states they start: Close leads to Wobble and Open
    // to Burst.
    clone.transitions = {{"", "Wobble", {AnimatorCondition::trigger("Close")}},
                         {"", "Burst", {AnimatorCondition::trigger("Open")}}};
    (void)controllers.add(clone);
}

// Two halves of a sphere: the red top "ballshell1" (hinged at the back, so it swings open) and
// the white bottom "ballshell002".
struct Shells {
    engine::SceneObject* top;
    engine::MeshRenderer* top_renderer;
    engine::MeshRenderer* bottom_renderer;
};

// Each half is a full sphere flattened in y and shifted. The top spans about -0.042 to 0.126 and
// the bottom about -0.124 to 0.052, so they overlap around the middle and leave no gap when shut.
Shells make_shells(engine::World& world, engine::SceneObject& ball, int layer) {
    auto top_mesh = engine::make_sphere(kBallRadius, 16, 8, Rgba8{220, 40, 40, 255});
    auto bottom_mesh = engine::make_sphere(kBallRadius * 0.98f, 16, 8, Rgba8{245, 245, 245, 255});
    auto& hinge = make(world, "ballshell1", &ball, layer);
    hinge.transform().set_local_position({0, 0, -kBallRadius});
    auto& top_part = make(world, "TopHalf", &hinge, layer);
    // The z offset cancels the hinge's own, which puts the shell back over the ball's centre while
    // its turning axis stays at the rear edge.
    top_part.transform().set_local_position({0, kBallRadius * 0.35f, kBallRadius});
    top_part.transform().set_local_scale({1, 0.7f, 1});
    // The hinge's own renderer has an empty mesh and draws nothing; the visible shell is on
    // TopHalf.
    auto& top = draw(hinge, engine::Mesh{});
    auto& top_shape = draw(top_part, std::move(top_mesh));
    auto& bottom = make(world, "ballshell002", &ball, layer);
    bottom.transform().set_local_position({0, -kBallRadius * 0.3f, 0});
    bottom.transform().set_local_scale({1, 0.75f, 1});
    auto& bottom_renderer = draw(bottom, std::move(bottom_mesh));
    (void)top;
    return {&hinge, &top_shape, &bottom_renderer};
}

}  // namespace

UICatchController& build_catch_screen(engine::World& world) {
    const int layer = engine::Layers::add(kCatchLayer);
    register_ball_animators(world);

    // The controller's object lies outside the rig and the dinosaur's group, so it stays active
    // while both are switched off.
    auto& ui_object = world.create_object("CatchUI");
    auto& ui = ui_object.add_component<UICatchController>();
    ui.ButtonClick = clip(world, "ButtonClick", 0.1);
    ui.CancleButtonEfX = clip(world, "CancleButtonEfX", 0.1);
    ui.CameraEFX = clip(world, "CameraEFX", 0.3);
    auto& source = ui_object.add_component<engine::AudioSource>();
    source.play_on_awake = false;
    ui.AudioSet = &source;

    // --- the camera rig ---
    auto& rig = make(world, "CameraParent", nullptr, layer);
    rig.transform().set_position(kRigPosition);
    rig.transform().set_euler_angles({kRigPitch, 180, 0});
    auto& camera_object = make(world, "CatchCamera", &rig, layer);
    auto& camera = camera_object.add_component<engine::Camera>();
    camera.depth = 10;
    camera.clear = engine::CameraClear::SolidColor;
    // This colour is the backdrop whenever the camera picture's quad is hidden.
    camera.background = kCatchSky;
    camera.culling_mask = engine::LayerMask::of(layer);
    auto& look = camera_object.add_component<AnimalCameraController>();
    look.set_enabled(false);

    auto& quad_object = make(world, "CamTexture", &rig, layer);
    // At 12 units the quad lies behind the dinosaur, which is about 6 away. Its 16 by 12 size
    // covers a view of up to about 67 by 53 degrees from the camera's rest pose.
    quad_object.transform().set_local_position({0, 0, 12});
    auto& quad = draw(quad_object, make_picture_quad(16, 12));
    auto& ar = rig.add_component<ARCameraController>();
    ar.camTexture = &quad;
    ar.CameraControl = &look;
    ar.CameraSet = &camera_object;
    ui.arcontroller = &ar;

    // The ball rests at the bottom centre of the view, at its holding depth.
    auto& drop_parent = make(world, "DropParent", &rig, layer);
    auto& ball = make(world, "CatchBall", &drop_parent, layer);
    // The factor must match DropBone's `cameraNearClipPlaneFactor`, or the ball would change depth
    // when grabbed. A near plane of 0.1 would give 0.75.
    const float depth = camera.near_clip * 7.5f;
    const auto& screen = world.screen();
    ball.transform().set_position(
        camera.screen_to_world_point(screen.width * 0.5f, screen.height * kBallScreenY, depth));
    ball.add_component<engine::SphereCollider>().set_radius(kBallRadius);
    auto& body = ball.add_component<engine::Rigidbody>();
    body.set_mass(kBallMass);
    body.use_gravity = false;
    // A kinematic body stays where it is put; a dynamic one could be moved by physics before the
    // player throws it.
    body.is_kinematic = true;
    ball.add_component<engine::Animator>().set_controller("CatchBall");
    Shells shells = make_shells(world, ball, layer);
    auto& ball_pose = ball.add_component<BallShellPose>();
    ball_pose.topShell = shells.top;
    auto& ball_audio = ball.add_component<engine::AudioSource>();
    ball_audio.play_on_awake = false;

    auto& beam = make(world, "LightBeam", &ball, layer);
    // The offset is half the beam's length, so the beam starts at the ball's centre and reaches
    // 3.2 forward.
    beam.transform().set_local_position({0, 0, 1.6f});
    draw(beam, engine::make_box({0.22f, 0.22f, 3.2f}, Rgba8{255, 240, 150, 150}), true);
    beam.set_active(false);

    // The clone gets no collider or body here, so it only shows the capture and causes no contacts
    // of its own.
    auto& clone = make(world, "CatchBallClone", &rig, layer);
    clone.add_component<engine::Animator>().set_controller("CatchBallClone");
    Shells clone_shells = make_shells(world, clone, layer);
    auto& clone_pose = clone.add_component<BallShellPose>();
    clone_pose.topShell = clone_shells.top;
    clone_pose.rocks = true;
    clone.set_active(false);

    // --- the dinosaur's place, its circle and the ground ---
    auto& animals_group = make(world, "Catch_AnimalsPos", nullptr, layer);
    auto& holder = make(world, "AnimalsPos", &animals_group, layer);
    holder.transform().set_position(kAnimalPosition);
    // The map's figures are drawn larger than life; here the dinosaur stands in the circle.
    holder.transform().set_local_scale(engine::Vec3(kAnimalScale));
    // The circle is a sibling of the holder, not its child, so the 0.3 scale does not shrink the
    // trigger or the ring.
    auto& circle = make(world, "CatchCircle", &animals_group, layer);
    circle.tag = "CatchCircle";
    circle.transform().set_position(kAnimalPosition);
    auto& circle_trigger = circle.add_component<engine::BoxCollider>();
    circle_trigger.set_is_trigger(true);
    // The box spans 1.2 to each side, close to the ring's outer 1.19, but its corners lie about
    // 1.7 from the centre, so a ball just outside the ring there still hits. In height it runs
    // from -0.3 to 2.7, well above the ground trigger, so a ball dropping onto the circle meets it
    // first.
    circle_trigger.set_size({2.4f, 3.0f, 2.4f});
    circle_trigger.set_center({0, 1.2f, 0});
    auto& ring = make(world, "Ring", &circle, layer);
    // Raised slightly because the lawn lies at height 0, where the two surfaces would flicker
    // through each other.
    ring.transform().set_local_position({0, 0.02f, 0});
    draw(ring, make_ring(1.1f, 0.09f, 48, Rgba8{255, 255, 255, 230}));

    auto& ground = make(world, "CatchLand", &animals_group, layer);
    ground.tag = "CatchLand";
    auto& land = ground.add_component<engine::BoxCollider>();
    land.set_is_trigger(true);
    // Far larger than the 40 by 40 lawn, so a throw that lands beyond the visible grass still ends
    // as a miss.
    land.set_size({400, 1, 400});
    land.set_center({0, -0.45f, 0});  // its top 5 cm above the ground, under the whole reach
    auto& lawn = make(world, "Lawn", &animals_group, layer);
    lawn.transform().set_position({0, 0, 0});
    draw(lawn, engine::make_plane({40, 40}, Rgba8{110, 170, 90, 255}));

    // The screen's behaviours wake on its first entry, with every reference in place.
    rig.set_active(false);
    animals_group.set_active(false);
    // Added only now that its group is inactive: its `on_enable` places the model under the
    // holder, and the fields it needs are filled just below.
    auto& range = animals_group.add_component<CatchRange>();
    range.AnimalsPos = &holder;
    range.CatchCircle = &circle;
    range.catchUI = &ui;
    // At -1 the model would keep its own layer, and the catch camera draws only this one.
    range.modelLayer = layer;

    // Comes after the ball's body, animator and shells, and under the inactive rig, so DropBone
    // wakes with its parts and references complete.
    auto& drop = ball.add_component<DropBone>();
    drop.CameraSet = &camera;
    drop.DropParent = &drop_parent;
    drop.CatchRangeSet = &range;
    drop.LightBeam = &beam;
    drop.CatchBallClone = &clone;
    drop.CatchBallCloneAni = clone.get_component<engine::Animator>();
    drop.AudioSet = &ball_audio;
    drop.dropBall = clip(world, "dropBall", 0.3);
    drop.win = clip(world, "win", 1.0);
    drop.lose = clip(world, "lose", 1.0);
    drop.twice = clip(world, "twice", 0.3);

    ui.CameraParent = &rig;
    ui.Catch_AnimalsPos = &animals_group;
    ui.CatchCircle = &circle;
    build_catch_screen_ui(world, ui);

    // The two controllers are linked in both directions or not at all; in a scene without a map
    // controller both fields stay as they were.
    if (auto* map = world.find_object_of_type<UIMapController>(true)) {
        map->CatchUI = &ui;
        ui.uiMapControl = map;
    }
    // The map camera leaves the catch screen's layer to the catch camera.
    if (auto* map_camera = world.find("MapCamera"))
        if (auto* cam = map_camera->get_component<engine::Camera>())
            cam->culling_mask = engine::LayerMask(cam->culling_mask.value & ~(1u << layer));
    return ui;
}

}  // namespace game
