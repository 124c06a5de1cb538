/*
 * Assembles the AR viewer in two halves that share one ARCameraControl and one PetTouchControl: a
 * 3D set seen by its own camera, and a canvas of controls whose buttons call operations by name.
 * build_ar_viewer makes the set first, because the panel builders need its components and store
 * the objects they make back into them. Set and panel both end up inactive. UIARController holds
 * them together with the map's panel and camera, which is what it needs to switch between the two
 * screens.
 */
#include "game/collection/ar_viewer_scene.h"

#include <memory>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/layers.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/world.h"
#include "game/collection/ar_camera_control.h"
#include "game/collection/ar_pet_model.h"
#include "game/collection/pet_touch_control.h"
#include "game/collection/sprite_caption.h"
#include "game/collection/ui_ar_controller.h"
#include "game/content/models/model_templates.h"
#include "game/content/ui_widgets.h"
#include "game/mapscreen/ui_map_controller.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

// The collection's canvas uses the same order, so this value alone does not place one above the
// other.
constexpr int kCanvasOrder = 20;
constexpr float kFont = 44;
const Vec3 kSetPosition{0, -1000, 0};  // far below the map, out of its camera and its taps
const Vec3 kCameraPosition{0, 1.1f, -5};
constexpr float kQuadDistance = 25;      // from the camera, far behind the dinosaur
constexpr float kCoveredAspect = 0.75f;  // widest screen (width / height) the quad still fills

std::shared_ptr<const engine::AudioClip> clip(engine::World& world, const std::string& name) {
    return world.service<engine::AudioClips>().find(name);
}

// The quad lies in its local x-z plane; the viewer's rear rotation (0, -90, 90) stands it up
// facing the camera with local x up the screen and local z to the screen's left. The uvs put
// the picture's top at +x and its left at +z.
std::shared_ptr<engine::Mesh> picture_quad(float height, float width) {
    const float h = height / 2, w = width / 2;
    auto mesh = std::make_shared<engine::Mesh>();
    (void)mesh->assign({{h, 0, w}, {h, 0, -w}, {-h, 0, -w}, {-h, 0, w}}, {0, 1, 2, 0, 2, 3},
                       {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
    (void)mesh->set_uvs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    return mesh;
}

engine::SceneObject& build_set(engine::World& world, ArViewer& viewer) {
    const int layer = engine::Layers::add(models::kArLayer);
    auto& set = world.create_object("AR_Pet");
    set.set_active(false);  // its components wake when the viewer first opens
    set.transform().set_position(kSetPosition);

    auto& camera_object = world.create_object("ARCamera", &set);
    camera_object.transform().set_local_position(kCameraPosition);
    auto& camera = camera_object.add_component<engine::Camera>();
    camera.depth = 10;
    camera.clear = engine::CameraClear::SolidColor;
    camera.background = {0.05f, 0.06f, 0.08f, 1};
    // Draws just the viewer's layer, so an object of the set left on another layer would not be
    // seen; the quad is put on this layer below.
    camera.culling_mask = engine::LayerMask::of(layer);
    camera.far_clip = 100;

    auto& quad_object = world.create_object("CameraBackground", &set);
    quad_object.layer = layer;
    // Offset from the camera, not from the set: (0, 1.1, -5) plus 25 along z gives (0, 1.1, 20),
    // centred in the view and well inside the far clip of 100.
    quad_object.transform().set_local_position(kCameraPosition + Vec3(0, 0, kQuadDistance));
    // The visible height at the quad's distance, plus 2 percent so that no edge shows. A 60 degree
    // field of view gives 2 * 25 * 0.577 * 1.02, about 29.4.
    const float height =
        2 * kQuadDistance * std::tan(camera.field_of_view * 0.5f * engine::kDeg2Rad) * 1.02f;
    auto& quad = quad_object.add_component<engine::MeshRenderer>();
    // Dividing by 0.8 makes up for that scaling: a height of 29.4 gives a mesh about 27.6 wide,
    // shown about 22.1 wide, which is 0.75 of the height.
    quad.mesh = picture_quad(height, height * kCoveredAspect / 0.8f);  // the quad's z is scaled 0.8
    quad.set_enabled(false);  // until a camera picture arrives

    auto& holder = world.create_object("PlayerPos", &set);
    auto& audio = holder.add_component<engine::AudioSource>();
    audio.play_on_awake = false;

    auto& pet = set.add_component<PetTouchControl>();
    pet.PlayerPos = &holder;
    pet.CurrentCamera = &camera;
    pet.AudioSet = &audio;
    pet.ButtonClick = clip(world, "ButtonClick");
    auto& control = set.add_component<ARCameraControl>();
    control.camera_texture = &quad;
    control.TouchControl = &pet;
    control.ButtonClick = clip(world, "ButtonClick");
    viewer.pet = &pet;
    viewer.camera = &control;
    return set;
}

void build_main_controls(engine::SceneObject& panel, ARCameraControl& control, PetTouchControl& pet,
                         UIARController& ar) {
    // All the main controls hang under this one area, so the camera control can take them out of a
    // photo through a single object; a button placed elsewhere on the panel would stay in the
    // picture.
    auto& main = ui::area(panel, "ObjMain", {0, 0}, {1, 1});
    auto& back = ui::button(main, "BackButton", {0.03f, 0.74f}, {0.3f, 0.8f}, control, "Back",
                            "Back", ui::colors::kGrey, kFont);
    // The button already carries the camera control's Back; this adds the screen switch as a
    // second listener, so one tap reaches both.
    back.get_component<engine::Button>()->on_click.add(engine::Ref<engine::Component>(&ar),
                                                       "EndAR");
    ui::button(main, "HelpButton", {0.7f, 0.74f}, {0.97f, 0.8f}, control, "Info", "Help",
               ui::colors::kBlue, kFont);
    ui::button(main, "SwitchCamera", {0.7f, 0.665f}, {0.97f, 0.725f}, control, "ExchangeCamera",
               "Camera", ui::colors::kBlue, kFont);
    // Reset and Pause go to the touch control, the other buttons here to the camera control. The
    // operation is found by its name, so the string has to keep the odd capitals.
    ui::button(main, "ResetButton", {0.04f, 0.04f}, {0.3f, 0.11f}, pet, "ResetPOsition", "Reset",
               ui::colors::kGrey, kFont);
    ui::button(main, "PhotoButton", {0.36f, 0.03f}, {0.64f, 0.12f}, control, "Photo", "Photo",
               ui::colors::kOrange, 56);
    auto& pause = ui::button(main, "PauseButton", {0.7f, 0.04f}, {0.96f, 0.11f}, pet,
                             "PauseAnimation", "", ui::colors::kGrey, kFont);
    pause.get_component<engine::Image>()->sprite = "Pause";
    ui::label(pause, "PauseCaption", "Pause", kFont).object().add_component<SpriteCaption>();
    pet.button_pause = pause.get_component<engine::Button>();
    control.ObjMain = &main;
}

void build_photo_panel(engine::SceneObject& panel, ARCameraControl& control) {
    auto& photo = ui::area(panel, "ObjPhoto", {0, 0}, {1, 1});
    ui::box(photo, ui::colors::kShade);
    auto& frame = ui::area(photo, "PhotoFrame", {0.13f, 0.185f}, {0.87f, 0.915f});
    ui::box(frame, engine::Color::white(), false);
    // Frame and margins together keep the screen's proportions: the picture gets 0.74 * 0.96 =
    // 0.710 of the width and 0.73 * 0.976 = 0.712 of the height, so a full-screen grab is hardly
    // stretched. Change one anchor and the others must follow.
    auto& picture = ui::area(frame, "Photo", {0.02f, 0.012f}, {0.98f, 0.988f});
    auto& image = picture.add_component<engine::RawImage>();
    image.raycast_target = false;
    control.texture_pothto = &image;
    ui::button(photo, "ClosePhoto", {0.04f, 0.05f}, {0.32f, 0.13f}, control, "CloseObjMain",
               "Close", ui::colors::kGrey, kFont);
    ui::button(photo, "DeletePhoto", {0.36f, 0.05f}, {0.64f, 0.13f}, control, "Delete", "Delete",
               ui::colors::kRed, kFont);
    ui::button(photo, "SharePhoto", {0.68f, 0.05f}, {0.96f, 0.13f}, control, "Share", "Share",
               ui::colors::kGreen, kFont);
    photo.set_active(false);
    control.ObjPhoto = &photo;
}

void build_help_panel(engine::SceneObject& panel, ARCameraControl& control) {
    auto& help = ui::area(panel, "panel_info", {0.07f, 0.3f}, {0.93f, 0.76f});
    ui::box(help, ui::colors::kPanel);
    ui::label(help, "HelpTitle", "Your dinosaur, here with you", 56, {0.05f, 0.82f},
              {0.95f, 0.96f});
    ui::label(help, "HelpText",
              "Drag the dinosaur to move it.\nDrag beside it to turn it.\nPinch with two "
              "fingers to make it bigger or smaller.\nTap its head, belly or feet.\nPhoto keeps "
              "the moment; share it with friends.",
              40, {0.06f, 0.22f}, {0.94f, 0.8f});
    // Calls the same Info as the Help button, so that operation has to serve both for opening and
    // for closing.
    ui::button(help, "HelpClose", {0.3f, 0.05f}, {0.7f, 0.18f}, control, "Info", "Got it",
               ui::colors::kGreen, kFont);
    help.set_active(false);
    control.panel_info = &help;
}

}  // namespace

ArViewer build_ar_viewer(engine::World& world, UIMapController& map,
                         const std::string& share_link) {
    install_ar_pet_parts(world);
    ArViewer viewer;
    engine::SceneObject& set = build_set(world, viewer);
    viewer.camera->shareLink = share_link;

    auto& canvas_object = world.create_object("ARCanvas");
    canvas_object.add_component<engine::Canvas>().sort_order = kCanvasOrder;
    // The controller sits beside Panel_AR, not inside it, so it stays active while the panel it
    // switches is hidden.
    auto& ar =
        world.create_object("UIARController", &canvas_object).add_component<UIARController>();
    ar.mapController = &map;
    // Read at once, so the map screen must have its CommonPanel before the viewer is built.
    ar.Panel_Map = map.CommonPanel;
    // With no object named MapCamera the viewer is still built, and MainCamera is left as it was
    // constructed.
    if (engine::SceneObject* map_camera = world.find("MapCamera"))
        ar.MainCamera = map_camera->get_component<engine::Camera>();
    auto& panel = ui::area(canvas_object, "Panel_AR", {0, 0}, {1, 1});
    build_main_controls(panel, *viewer.camera, *viewer.pet, ar);
    build_photo_panel(panel, *viewer.camera);
    build_help_panel(panel, *viewer.camera);
    ar.Panel_AR = &panel;
    ar.AR_Pet = &set;
    viewer.ar = &ar;
    panel.set_active(false);
    return viewer;
}

}  // namespace game
