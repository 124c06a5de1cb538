#include "game/content/map_scene_ui.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "game/location/gps_banner_layout.h"

namespace game {
namespace {

// Canvas units of the 1080-wide reference screen: some 60 pixels and a 24-pixel text in a
// 480-pixel-wide window.
constexpr float kBannerStripHeight = 135;
constexpr float kBannerEdgeHeight = 8;
constexpr float kBannerFont = 54;

engine::RectTransform& rect_of(engine::SceneObject& o, engine::Vec2 anchor_min,
                               engine::Vec2 anchor_max, engine::Vec2 size) {
    auto& rect = o.add_component<engine::RectTransform>();
    rect.anchor_min = anchor_min;
    rect.anchor_max = anchor_max;
    rect.size_delta = size;
    return rect;
}

engine::Text& label(engine::SceneObject& parent, const std::string& text, float size,
                    const std::string& name = "Text") {
    auto& o = parent.world().create_object(name, &parent);
    rect_of(o, {0, 0}, {1, 1}, {0, 0});
    auto& t = o.add_component<engine::Text>();
    t.text = text;
    t.font_size = size;
    t.color = engine::Color::white();
    t.raycast_target = false;
    return t;
}

}  // namespace

MapSceneUi build_map_scene_ui(engine::World& world) {
    MapSceneUi ui;
    auto& canvas_object = world.create_object("LocationCanvas");
    canvas_object.add_component<engine::Canvas>().sort_order = 10;

    // Anchored to the top edge by its own top: at y 0 it shows, at y = its height it is out.
    // Its rectangle reaches from the screen's top to the foot of the strip, which the layout
    // keeps below the safe area and the top advert banner.
    auto& banner = world.create_object("GpsBanner", &canvas_object);
    auto& rect = rect_of(banner, {0, 1}, {1, 1}, {0, kBannerStripHeight});
    rect.pivot = {0.5f, 1};
    rect.anchored_position = {0, kBannerStripHeight};
    banner.add_component<GpsBannerLayout>().stripHeight = kBannerStripHeight;
    auto& strip = world.create_object("GpsBannerStrip", &banner);
    auto& strip_rect = rect_of(strip, {0, 0}, {1, 0}, {0, kBannerStripHeight});
    strip_rect.pivot = {0.5f, 0};
    auto& background = strip.add_component<engine::Image>();
    background.color = engine::Color{0.08f, 0.09f, 0.12f, 1};
    background.raycast_target = false;
    auto& edge = world.create_object("GpsBannerEdge", &strip);
    rect_of(edge, {0, 0}, {1, 0}, {0, kBannerEdgeHeight}).pivot = {0.5f, 0};
    auto& edge_image = edge.add_component<engine::Image>();
    edge_image.color = engine::Color{1, 0.76f, 0.2f, 1};
    edge_image.raycast_target = false;
    ui.banner = &rect;
    ui.bannerText = &label(strip, "", kBannerFont, "bannerText");

    auto& panel = world.create_object("Panel_NoGps", &canvas_object);
    rect_of(panel, {0.1f, 0.35f}, {0.9f, 0.65f}, {0, 0});
    panel.add_component<engine::Image>().color = engine::Color{0.15f, 0.2f, 0.3f, 0.95f};
    auto& message = world.create_object("Message", &panel);
    rect_of(message, {0.05f, 0.35f}, {0.95f, 0.95f}, {0, 0});
    label(message, "No location. Turn on location to find the dinosaurs near you.", 36);
    auto& close = world.create_object("Close", &panel);
    rect_of(close, {0.3f, 0.08f}, {0.7f, 0.3f}, {0, 0});
    close.add_component<engine::Image>().color = engine::Color{0.3f, 0.6f, 0.3f, 1};
    engine::Ref<engine::SceneObject> panel_ref = &panel;
    close.add_component<engine::Button>().on_click.add([panel_ref] {
        if (engine::SceneObject* p = panel_ref.get()) p->set_active(false);
    });
    label(close, "OK", 40);
    panel.set_active(false);
    ui.panelNoGps = &panel;
    return ui;
}

}  // namespace game
