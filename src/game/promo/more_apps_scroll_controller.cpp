/*
 * Lays out the list by arithmetic: an entry's place and the content's height both come from
 * `_itemCount` times `itemHeight`. `AddItem` and `ClearList` keep that count and height in step,
 * and `ScrollBy` uses the height to limit how far `update` can move the content.
 */
#include "game/promo/more_apps_scroll_controller.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/scene/resources.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"

namespace game {

void MoreAppsScrollController::AddItem(const ItemContainer& container) {
    engine::RectTransform* content = _fitter.get();
    if (!content) return;
    engine::SceneObject* entry =
        world().service<engine::Resources>().instantiate(item, &content->object());
    if (!entry) return;
    entry->transform().set_local_scale(engine::Vec3(1));
    if (auto* rect = entry->get_component<engine::RectTransform>()) {
        // Stretched to the content's width and hung from its top edge. At height 220 the third
        // entry sits at -440, and the content then grows to 660.
        rect->anchor_min = {0, 1};
        rect->anchor_max = {1, 1};
        rect->pivot = {0.5f, 1};
        rect->size_delta = {0, itemHeight};
        rect->anchored_position = {0, -itemHeight * float(_itemCount)};
    }
    if (auto* view = entry->get_component<ItemView>()) {
        if (engine::Button* button = view->btn.get(); button && container.btnAction)
            button->on_click.add(container.btnAction);
        if (engine::Text* name = view->appName.get()) name->text = container.appName;
        if (engine::RawImage* icon = view->icon.get()) show_sprite(*icon, container.sprite);
    }
    ++_itemCount;
    content->size_delta.y = itemHeight * float(_itemCount);
}

void MoreAppsScrollController::ClearList() {
    // New entries are placed by this count, not by the children present, so `AddItem` can follow
    // at once.
    _itemCount = 0;
    engine::RectTransform* content = _fitter.get();
    if (!content) return;
    // A copy, so that destroying entries cannot disturb the loop.
    const std::vector<engine::SceneObject*> entries = content->object().children();
    for (engine::SceneObject* child : entries) world().destroy(*child);
    content->size_delta.y = 0;
    content->anchored_position.y = 0;
}

void MoreAppsScrollController::update() {
    const engine::Input& input = world().input();
    if (input.scroll() != 0) ScrollBy(-input.scroll() * scrollSpeed);
    if (input.touch_count() == 1) {
        engine::RectTransform* content = _fitter.get();
        auto* canvas = content ? content->canvas() : nullptr;
        // Turns screen pixels into canvas units: a 30-pixel drag at scale 1.5 moves the content by
        // 20.
        const float scale = canvas ? canvas->scale_factor() : 1;
        if (scale > 0) ScrollBy(input.touch(0).delta_position.y / scale);
    }
}

void MoreAppsScrollController::ScrollBy(float units) {
    engine::RectTransform* content = _fitter.get();
    if (!content) return;
    const engine::SceneObject* viewport = content->object().parent();
    const auto* frame = viewport ? viewport->get_component<engine::RectTransform>() : nullptr;
    const float visible = frame ? frame->rect().height : 0;
    // Five entries of 220 in an 800-unit viewport give a limit of 300; a list shorter than the
    // viewport gives 0 and stays at the top.
    const float most = std::max(0.0f, content->size_delta.y - visible);
    content->anchored_position.y = std::clamp(content->anchored_position.y + units, 0.0f, most);
}

}  // namespace game
