/*
 * Builds the promotion interface as a tree of scene objects and wires it to its controllers.
 * build_promo_ui registers the list's item template, makes a canvas for the two opening buttons,
 * and then builds the more-apps page and the cross-promotion window, each on a canvas of its own
 * with a higher order. The helpers box, label and button make the objects; the builders then hand
 * references and addresses to the handler and the controller, and hide what must start closed.
 * Buttons reach their targets by method name, so those strings must match what the handler and
 * controller answer to.
 */
#include "game/promo/promo_ui.h"

#include <string>

#include "engine/scene/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/promo/cross_promo_controller.h"
#include "game/promo/item_loader.h"
#include "game/promo/item_view.h"
#include "game/promo/more_apps_handler.h"
#include "game/promo/more_apps_scroll_controller.h"
#include "game/promo/promo_config.h"

namespace game {
namespace {

const engine::Color kPage{0.1f, 0.13f, 0.2f, 1};
const engine::Color kEntry{0.18f, 0.22f, 0.32f, 1};
const engine::Color kGo{0.25f, 0.62f, 0.3f, 1};
const engine::Color kStop{0.7f, 0.25f, 0.22f, 1};

// Makes an object whose edges follow its parent's: the anchors are fractions of the parent, and a
// zero size_delta adds nothing to the span between them. Anchors {0.02, 0.83} and {0.3, 0.88} thus
// cover 28% of the width and 5% of the height.
engine::SceneObject& box(engine::World& world, const std::string& name, engine::SceneObject* parent,
                         engine::Vec2 anchor_min, engine::Vec2 anchor_max) {
    auto& o = world.create_object(name, parent);
    auto& rect = o.add_component<engine::RectTransform>();
    rect.anchor_min = anchor_min;
    rect.anchor_max = anchor_max;
    rect.size_delta = {0, 0};
    return o;
}

engine::Text& label(engine::SceneObject& parent, const std::string& name, const std::string& text,
                    float size, engine::Vec2 anchor_min = {0, 0},
                    engine::Vec2 anchor_max = {1, 1}) {
    auto& t =
        box(parent.world(), name, &parent, anchor_min, anchor_max).add_component<engine::Text>();
    t.text = text;
    t.font_size = size;
    t.color = engine::Color::white();
    // A caption lies over its button as a child, so it is kept out of hit testing; otherwise it
    // could take the press meant for the button.
    t.raycast_target = false;
    return t;
}

// A coloured button with a caption that calls `operation` of `target`.
engine::Button& button(engine::SceneObject& object, const engine::Color& color,
                       const std::string& caption, float size) {
    object.add_component<engine::Image>().color = color;
    label(object, "Caption", caption, size);
    // No click target is set here; the button is returned so that the caller can add one or pass
    // the button on.
    return object.add_component<engine::Button>();
}

void register_item_template(engine::World& world) {
    auto& resources = world.service<engine::Resources>();
    // A later map scene in the same world finds the template already there and leaves it as it is.
    if (resources.load(std::string(kMoreAppsItemTemplate))) return;
    // The function captures nothing and takes the world from the root it is given, so it can be
    // kept after this call without holding a reference from it.
    resources.register_template(std::string(kMoreAppsItemTemplate), [](engine::SceneObject& root) {
        engine::World& w = root.world();
        root.add_component<engine::RectTransform>();
        auto& view = root.add_component<ItemView>();
        auto& card = box(w, "Card", &root, {0.02f, 0.06f}, {0.98f, 0.94f});
        // The whole card is the press area. Its own caption stays empty because the AppName label
        // below carries the text.
        view.btn = &button(card, kEntry, "", 1);
        // Both anchors have x = 0.03, so the anchors alone give no width: size_delta supplies the
        // 170, and the pivot at x = 0 makes the icon extend to the right of that point. The height
        // still follows the card, from 0.1 to 0.9.
        auto& icon = box(w, "Icon", &card, {0.03f, 0.1f}, {0.03f, 0.9f});
        icon.get_component<engine::RectTransform>()->size_delta = {170, 0};
        icon.get_component<engine::RectTransform>()->pivot = {0, 0.5f};
        auto& picture = icon.add_component<engine::RawImage>();
        picture.raycast_target = false;
        view.icon = &picture;
        engine::Text& name = label(card, "AppName", "", 48, {0.24f, 0}, {0.97f, 1});
        name.alignment = engine::TextAlignment::MiddleLeft;
        view.appName = &name;
    });
}

void build_more_apps(engine::World& world, engine::SceneObject& canvas, const PromoConfig& config) {
    // Below the top banner, at the left edge.
    auto& open = box(world, "MoreAppsButton", &canvas, {0.02f, 0.83f}, {0.3f, 0.88f});
    button(open, engine::Color{0.95f, 0.6f, 0.15f, 1}, "More games", 40);

    // The page has a canvas of its own, over the map screen's buttons.
    auto& page_canvas = world.create_object("MoreAppsCanvas");
    // 35 lies between the opening buttons' canvas at 30 and the cross-promotion canvas at 40, so
    // the promotion window comes out above an open page.
    page_canvas.add_component<engine::Canvas>().sort_order = 35;
    auto& panel = box(world, "MoreAppsPanel", &page_canvas, {0, 0}, {1, 1});
    panel.add_component<engine::Image>().color = kPage;
    label(panel, "Header", "More games", 70, {0, 0.88f}, {1, 0.96f});
    auto& close = box(world, "Close", &panel, {0.3f, 0.03f}, {0.7f, 0.09f});
    button(close, kStop, "Close", 48);

    auto& viewport = box(world, "Viewport", &panel, {0.04f, 0.12f}, {0.96f, 0.86f});
    // Pinned to the viewport's top edge, with the pivot set to its own top: it starts with no
    // height, and height given to it later extends downwards.
    auto& content = box(world, "Content", &viewport, {0, 1}, {1, 1});
    auto& content_rect = *content.get_component<engine::RectTransform>();
    content_rect.pivot = {0.5f, 1};

    // Beside the page, not inside it: the handler works while the page is closed.
    auto& list_object = box(world, "MoreAppsList", &canvas, {0, 0}, {0, 0});
    auto& list = list_object.add_component<MoreAppsScrollController>();
    list.item = std::string(kMoreAppsItemTemplate);
    list._fitter = &content_rect;
    list_object.add_component<ItemLoader>();  // the scene's fixed list: none in this build
    auto& handler = list_object.add_component<MoreAppsHandler>();
    handler._moreAppsBtn = &open;
    handler._moreAppsPanel = &panel;
    // The button and the page are built even when the config has the page switched off; the switch
    // changes only the descriptor address.
    handler.configFileUrl = config.more_apps_on() ? config.more_apps_descriptor_url : "";
    handler.imageBaseUrl = config.image_base_url;
    open.get_component<engine::Button>()->on_click.add(&handler, "ShowMoreApp");
    close.get_component<engine::Button>()->on_click.add(&handler, "HideMoreApp");
    // The page starts closed; the press wired to ShowMoreApp above asks the handler to open it.
    panel.set_active(false);
}

void build_cross_promo(engine::World& world, engine::SceneObject& canvas,
                       const PromoConfig& config) {
    if (CrossPromoController::Instance(world)) return;  // kept from an earlier map scene
    // Its own canvas, so it survives scene loads with the controller.
    auto& holder = world.create_object("CrossPromo");
    // Held inactive while it is put together, so the controller doesn't begin its work before its
    // addresses, buttons and window are set.
    holder.set_active(false);
    holder.add_component<engine::Canvas>().sort_order = 40;
    auto& controller = holder.add_component<CrossPromoController>();
    controller.DescriptorUrl = config.cross_promo_on() ? config.cross_promo_descriptor_url : "";
    controller.imageBaseUrl = config.image_base_url;

    auto& promo_button = box(world, "PromoButton", &canvas, {0.7f, 0.83f}, {0.98f, 0.88f});
    button(promo_button, engine::Color{0.55f, 0.3f, 0.8f, 1}, "New game!", 40)
        .on_click.add(&controller, "ShowPromoWindow");
    // Hidden from the start; the controller receives it below as PromoButton and so can show it.
    promo_button.set_active(false);

    auto& window = box(world, "PromoWindow", &holder, {0, 0}, {1, 1});
    window.add_component<engine::Image>().color = engine::Color{0, 0, 0, 0.75f};
    auto& card = box(world, "Frame", &window, {0.06f, 0.12f}, {0.94f, 0.9f});
    card.add_component<engine::Image>().color = engine::Color{0.97f, 0.95f, 0.88f, 1};
    label(card, "NewText", "NEW GAME", 64, {0, 0.88f}, {1, 0.97f}).color =
        engine::Color{0.85f, 0.3f, 0.15f, 1};
    auto& picture = box(world, "PromoImage", &card, {0.05f, 0.26f}, {0.95f, 0.86f});
    auto& image = picture.add_component<engine::RawImage>();
    image.raycast_target = false;
    auto& play = box(world, "PlayBtn", &card, {0.15f, 0.1f}, {0.85f, 0.22f});
    auto& ok = box(world, "OkBtn", &card, {0.3f, 0.02f}, {0.7f, 0.08f});
    auto& close = box(world, "Close", &card, {0.86f, 0.9f}, {0.98f, 0.98f});
    // Play and OK are handed over without a click target, unlike Close, which leaves their clicks
    // to the controller.
    controller.PlayBtn = &button(play, kGo, "PLAY NOW", 56);
    controller.OkBtn = &button(ok, engine::Color{0.2f, 0.45f, 0.75f, 1}, "OK", 40);
    button(close, kStop, "X", 48).on_click.add(&controller, "HidePromoWindow");
    controller.PromoImage = &image;
    controller.PromoWindow = &window;
    controller.PromoButton = &promo_button;
    // Hidden before the holder goes live, so the window doesn't appear for a moment at start. The
    // controller's fields are all filled by now.
    window.set_active(false);
    holder.set_active(true);
}

}  // namespace

void build_promo_ui(engine::World& world) {
    // App::start sets this config before it loads the first scene, so the addresses are in place
    // when the map is built.
    const PromoConfig& config = world.service<PromoConfig>();
    register_item_template(world);
    auto& canvas = world.create_object("PromoCanvas");
    canvas.add_component<engine::Canvas>().sort_order = 30;
    build_more_apps(world, canvas, config);
    build_cross_promo(world, canvas, config);
}

}  // namespace game
