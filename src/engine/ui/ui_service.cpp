/*
 * Routes pointers to buttons and reports interface changes, driven by two World phase hooks. In
 * the input phase a press records the button under the pointer in pressed_, and the release clicks
 * it if that button is still there; at the end of the frame the watchers compare panels and labels
 * with what they saw last. Hit tests, the pointer-over-interface query and button lookup share one
 * walk over the root canvases, so they agree on what is in front. Canvases are held as plain
 * pointers and must be removed before they go away.
 */
#include "engine/ui/ui_service.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace engine {

namespace {
constexpr int kMousePointer = -1;

// Widgets of one canvas under the point, in drawing order (back first).
void collect_hits(const SceneObject& object, Vec2 point, std::vector<Graphic*>& out) {
    // An inactive object hides its whole subtree, so the walk stops here.
    if (!object.active_in_hierarchy()) return;
    if (auto* rect = object.get_component<RectTransform>()) {
        for (auto* graphic : object.get_components<Graphic>()) {
            if (!graphic->raycast_target || !graphic->active_and_enabled()) continue;
            if (rect->screen_rect().contains(point.x, point.y)) out.push_back(graphic);
        }
    }
    // Children come after their parent and so lie in front of it; they are tested even when the
    // point is outside the parent's rectangle.
    for (const SceneObject* child : object.children()) collect_hits(*child, point, out);
}
}  // namespace

UiService::UiService(World& world) : world_(world) {
    hooks_.push_back(world_.add_phase_hook(FramePhase::Input, [this] { dispatch_pointers(); }));
    // Walking the canvases for changes costs every frame: only while someone listens.
    hooks_.push_back(world_.add_phase_hook(FramePhase::EndOfFrame, [this] {
        if (!panel_changed.empty()) watch_panels();
        if (!label_changed.empty()) watch_labels();
    }));
    // The query captures this, so the destructor has to clear it, as it does the hooks.
    world_.input().set_pointer_over_ui_query([this](Vec2 p) { return is_over_ui(p); });
}

UiService::~UiService() {
    world_.input().set_pointer_over_ui_query(nullptr);
    for (int hook : hooks_) world_.remove_phase_hook(hook);
}

void UiService::add_canvas(Canvas& canvas) {
    // A second add of the same canvas is ignored, as its widgets would otherwise be hit twice.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void UiService::remove_canvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

std::vector<Canvas*> UiService::canvases() const {
    std::vector<Canvas*> roots;
    for (auto* canvas : canvases_)
        if (canvas->is_root()) roots.push_back(canvas);
    // Stable, so canvases with equal sort_order stay in enabling order and the one enabled later
    // is drawn over the other.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sort_order < b->sort_order;
    });
    return roots;
}

std::vector<Graphic*> UiService::hit_test(Vec2 point) const {
    std::vector<Graphic*> hits;
    for (const Canvas* canvas : canvases()) collect_hits(canvas->object(), point, hits);
    std::reverse(hits.begin(), hits.end());
    return hits;
}

bool UiService::is_over_ui(Vec2 point) const {
    return !hit_test(point).empty();
}

// A hit on a label inside a button reaches the button through the label's parents. interactable is
// not looked at here: a button that is not interactable still takes the pointer, and click() then
// refuses.
Button* UiService::button_at(Vec2 position) const {
    auto hits = hit_test(position);
    if (hits.empty()) return nullptr;
    // The front widget takes the pointer; the nearest running button at or above it handles it.
    for (SceneObject* o = &hits.front()->object(); o; o = o->parent())
        for (auto* button : o->get_components<Button>())
            if (button->active_and_enabled()) return button;
    return nullptr;
}

void UiService::dispatch_pointers() {
    const Input& input = world_.input();
    if (input.touch_count() == 0) {
        // The mouse counts only without fingers: a touch is also mirrored as mouse button 0.
        Vec2 p = input.mouse_position();
        // Down is handled before up, so a press and release seen in the same frame still click.
        if (input.mouse_button_down(0)) pointer_down(kMousePointer, p);
        if (input.mouse_button_up(0)) pointer_up(kMousePointer, p);
        return;
    }
    for (const Touch& touch : input.touches()) {
        switch (touch.phase) {
            case TouchPhase::Began:
                pointer_down(touch.finger_id, touch.position);
                break;
            case TouchPhase::Ended:
                // Down and up within one frame arrive as a touch that has already ended.
                if (!pressed_.count(touch.finger_id)) pointer_down(touch.finger_id, touch.position);
                pointer_up(touch.finger_id, touch.position);
                break;
            case TouchPhase::Canceled:
                pointer_cancel(touch.finger_id);
                break;
            default:
                break;
        }
    }
}

void UiService::pointer_down(int pointer, Vec2 position) {
    // A pointer pressed again without a release first gives up its earlier button, which would
    // otherwise keep pressed_ set.
    pointer_cancel(pointer);
    Button* button = button_at(position);
    if (button) button->pressed_ = true;
    // A press on nothing is stored too, as an empty Ref: a finger that starts on empty space and
    // lifts over a button finds its entry, is not pressed anew, and clicks nothing.
    pressed_[pointer] = Ref<Button>(button);
}

void UiService::pointer_up(int pointer, Vec2 position) {
    auto it = pressed_.find(pointer);
    if (it == pressed_.end()) return;
    Button* pressed = it->second.get();
    // The entry goes before click() runs, so handlers meet no stale press for this pointer.
    pressed_.erase(it);
    if (!pressed) return;
    pressed->pressed_ = false;
    // Looked up afresh: sliding off the button, or something now covering it, drops the click.
    if (button_at(position) == pressed) pressed->click();
}

void UiService::pointer_cancel(int pointer) {
    auto it = pressed_.find(pointer);
    if (it == pressed_.end()) return;
    if (Button* button = it->second.get()) button->pressed_ = false;
    pressed_.erase(it);
}

bool UiService::press(const std::string& operation) {
    for (Button* button : world_.find_objects_of_type<Button>()) {
        if (!button->interactable || !button->active_and_enabled()) continue;
        if (button->on_click.binds(operation)) return button->click();
    }
    return false;
}

void UiService::watch_panels() {
    // try_emplace leaves a known panel's stored state alone; a new one enters as hidden and, if
    // shown, is reported in this same pass. The name is stored so the event can still give it
    // after the object is gone.
    for (const Canvas* canvas : canvases())
        for (SceneObject* child : canvas->object().children())
            if (child->get_component<RectTransform>())
                panels_.try_emplace(child->weak_from_this(), Panel{child->name, false});

    // Handlers may change the panels: raise after the pass.
    std::vector<std::pair<std::string, bool>> changes;
    for (auto it = panels_.begin(); it != panels_.end();) {
        auto object = it->first.lock();
        bool active = object && !object->destroyed() && object->active_in_hierarchy();
        if (active != it->second.active) {
            it->second.active = active;
            changes.emplace_back(it->second.name, active);
        }
        // Erased after the comparison above, so a panel destroyed while shown still reports that
        // it went hidden.
        if (!object || object->destroyed())
            it = panels_.erase(it);
        else
            ++it;
    }
    for (const auto& [name, active] : changes) panel_changed.raise(name, active);
}

void UiService::watch_labels() {
    std::vector<std::pair<std::string, std::string>> changes;
    std::map<std::weak_ptr<Component>, std::string, std::owner_less<>> seen;
    for (const Canvas* canvas : canvases()) {
        for (Text* text : canvas->object().get_components_in_children<Text>(true)) {
            auto key = text->weak_from_this();
            auto last = labels_.find(key);
            if (last != labels_.end() && last->second != text->text)
                changes.emplace_back(text->object().name, text->text);
            seen.emplace(std::move(key), text->text);
        }
    }
    labels_ = std::move(seen);  // labels gone from the canvases are forgotten
    for (const auto& [name, text] : changes) label_changed.raise(name, text);
}

}  // namespace engine
