// UiService: the World's interface as a whole. A World service; canvases join it when enabled.
//   - hit test: the widgets under a screen point, front to back (higher canvas sort order
//     first, then later in the hierarchy first; only active, enabled raycast targets); it
//     answers Input's pointer-over-interface query;
//   - clicks: in the input phase of each frame it reads the first mouse button (when no finger
//     is down) and every touch; a press and a release over the same button click it;
//   - `press("Type.Op")`: clicks an active, interactable button bound to that operation;
//   - panel events: at the end of each frame, each panel (an object with a RectTransform right
//     under a root canvas) whose active-in-hierarchy state changed raises `panel_changed`; a
//     panel seen for the first time counts as having been hidden before;
//   - label events: at the end of each frame, each label (a Text anywhere under a root canvas,
//     shown or not) whose text changed since the last frame raises `label_changed` with its
//     object's name; a label seen for the first time takes its text as the starting point.
//   Panels and labels are watched only while the event has a handler (the event log's).
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class Button;
class Component;
class Canvas;
class Graphic;
class SceneObject;
class World;

class UiService {
  public:
    explicit UiService(World& world);
    ~UiService();
    UiService(const UiService&) = delete;
    UiService& operator=(const UiService&) = delete;

    void add_canvas(Canvas& canvas);
    void remove_canvas(Canvas& canvas);
    // Root canvases, back to front (the order the client draws them).
    std::vector<Canvas*> canvases() const;

    std::vector<Graphic*> hit_test(Vec2 screen_point) const;  // front first
    bool is_over_ui(Vec2 screen_point) const;

    bool press(const std::string& operation);  // false when no such button is found

    Event<std::string, bool> panel_changed;         // panel name, now active
    Event<std::string, std::string> label_changed;  // label object's name, new text

  private:
    void dispatch_pointers();
    void pointer_down(int pointer, Vec2 position);
    void pointer_up(int pointer, Vec2 position);
    void pointer_cancel(int pointer);
    Button* button_at(Vec2 position) const;
    void watch_panels();
    void watch_labels();

    World& world_;
    std::vector<int> hooks_;
    std::vector<Canvas*> canvases_;       // in enabling order
    std::map<int, Ref<Button>> pressed_;  // per pointer (finger id, or -1 for the mouse)

    struct Panel {
        std::string name;
        bool active = false;
    };
    // Keyed by the object's ownership, so an object made where a destroyed one was is new.
    std::map<std::weak_ptr<SceneObject>, Panel, std::owner_less<>> panels_;
    // Each label's text as last seen, by the label's ownership.
    std::map<std::weak_ptr<Component>, std::string, std::owner_less<>> labels_;
};

}  // namespace engine
