/*
 * Assembles the splash and loading scenes from objects and components, and hands the two builders
 * to the scene manager under their scene names. Both builders begin with the same camera, canvas
 * and title, then add their own panels. Layout goes through box(), which places a rectangle by
 * fractions of its parent. Each builder ends by passing its widgets to the component that drives
 * them, UISplash or BootstrapAsyncLoad.
 */
#include "game/shell/startup_scenes.h"

#include <string>

#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/shell/bootstrap_async_load.h"
#include "game/shell/ui_splash.h"

namespace game {
namespace {

const engine::Color kNight{0.06f, 0.09f, 0.14f, 1};
const engine::Color kLeaf{0.36f, 0.72f, 0.33f, 1};

engine::SceneObject& box(engine::SceneObject& parent, const std::string& name,
                         engine::Vec2 anchor_min, engine::Vec2 anchor_max) {
    auto& o = parent.world().create_object(name, &parent);
    auto& rect = o.add_component<engine::RectTransform>();
    rect.anchor_min = anchor_min;
    rect.anchor_max = anchor_max;
    // With no extra size, the rectangle is exactly the span between its anchors.
    rect.size_delta = {0, 0};
    return o;
}

engine::Text& label(engine::SceneObject& parent, const std::string& name, const std::string& text,
                    float size, engine::Vec2 anchor_min, engine::Vec2 anchor_max) {
    auto& t = box(parent, name, anchor_min, anchor_max).add_component<engine::Text>();
    t.text = text;
    t.font_size = size;
    t.color = engine::Color::white();
    // Labels take no pointer hits, so they do not block what lies behind them.
    t.raycast_target = false;
    return t;
}

engine::SceneObject& screen_canvas(engine::World& world, const std::string& name) {
    auto& camera = world.create_object("Main Camera");
    camera.tag = "MainCamera";
    auto& cam = camera.add_component<engine::Camera>();
    cam.clear = engine::CameraClear::SolidColor;
    // The camera and the canvas image share one colour, so the background looks the same wherever
    // the image does not reach.
    cam.background = kNight;
    auto& canvas = world.create_object(name);
    canvas.add_component<engine::Canvas>();
    canvas.add_component<engine::Image>().color = kNight;
    return canvas;
}

void title(engine::SceneObject& canvas) {
    label(canvas, "Title", "Dinoroam", 130, {0, 0.62f}, {1, 0.78f}).color = kLeaf;
    label(canvas, "Subtitle", "Walk the real world. Collect dinosaurs.", 44, {0, 0.56f},
          {1, 0.62f});
}

}  // namespace

void register_startup_scenes(engine::SceneManager& scenes) {
    scenes.register_scene(std::string(kSplashSceneName), build_splash_scene);
    scenes.register_scene(std::string(kLoadingSceneName), build_loading_scene);
}

void build_splash_scene(engine::World& world) {
    engine::SceneObject& canvas = screen_canvas(world, "SplashCanvas");
    title(canvas);

    // The system's permission dialog, as a phone draws it over the app.
    auto& prompt = box(canvas, "PermissionPrompt", {0.08f, 0.3f}, {0.92f, 0.5f});
    prompt.add_component<engine::Image>().color = engine::Color{0.93f, 0.93f, 0.95f, 1};
    // Left empty here; UISplash::ShowPrompt writes the question when a permission is being asked
    // for.
    engine::Text& question = label(prompt, "Question", "", 46, {0.06f, 0.42f}, {0.94f, 0.92f});
    question.color = engine::Color{0.1f, 0.1f, 0.12f, 1};
    const engine::Color choice{0.1f, 0.4f, 0.8f, 1};
    // Both choices are only drawn: no click is bound to them, and the answer reaches UISplash
    // through the permission service.
    label(prompt, "Deny", "DENY", 40, {0.1f, 0.08f}, {0.45f, 0.35f}).color = choice;
    label(prompt, "Allow", "ALLOW", 40, {0.55f, 0.08f}, {0.9f, 0.35f}).color = choice;
    // Hidden until ShowPrompt finds a request in progress.
    prompt.set_active(false);

    auto& splash = world.create_object("UISplash").add_component<UISplash>();
    splash.promptPanel = &prompt;
    splash.promptText = &question;
}

void build_loading_scene(engine::World& world) {
    engine::SceneObject& canvas = screen_canvas(world, "LoadingCanvas");
    title(canvas);
    label(canvas, "Loading", "Loading the map...", 44, {0, 0.36f}, {1, 0.41f});
    auto& frame = box(canvas, "ProgressFrame", {0.12f, 0.3f}, {0.88f, 0.34f});
    frame.add_component<engine::Image>().color = engine::Color{0.2f, 0.24f, 0.3f, 1};
    // The bar fills its frame completely, so the fill amount alone shows progress: 0.5 colours the
    // left or right half of the frame, and the 0 set below starts it empty.
    auto& bar = box(frame, "ProgressBar", {0, 0}, {1, 1}).add_component<engine::Image>();
    bar.color = kLeaf;
    bar.type = engine::ImageType::Filled;
    bar.fill_method = engine::FillMethod::Horizontal;
    bar.set_fill_amount(0);
    bar.raycast_target = false;

    // BootstrapAsyncLoad receives the image itself, so the object names here play no part in
    // finding the bar.
    world.create_object("BootstrapAsyncLoad").add_component<BootstrapAsyncLoad>().progressbar =
        &bar;
}

}  // namespace game
