/*
 * Builds a small canvas with a status line, a button and a hidden info panel, and attaches one
 * behaviour that drives them. The builder creates the objects first and hands the behaviour its
 * refs last. The button and the script's `press` line reach the panel through one operation name,
 * "TogglePanel", which awake() binds. A routine started in start() rewrites the status line every
 * two seconds of game time, while update() logs the watched keys.
 */
#include "game/shell/demo_scene.h"

#include <string>

#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/routine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace game {

namespace {

constexpr const char* kPrefix = "Dinoroam headless demo: ";
// Only these names are polled in update(); a key outside the list leaves no line in the log.
constexpr const char* kWatchedKeys[] = {"space", "w", "a", "s", "d", "left", "right", "up", "down"};

void say(const std::string& sentence) {
    engine::Log::info(kPrefix + sentence);
}

engine::RectTransform& add_rect(engine::SceneObject& object, engine::Vec2 anchor_min,
                                engine::Vec2 anchor_max, engine::Vec2 size,
                                engine::Vec2 position = {0, 0}) {
    auto& rect = object.add_component<engine::RectTransform>();
    rect.anchor_min = anchor_min;
    rect.anchor_max = anchor_max;
    rect.size_delta = size;
    rect.anchored_position = position;
    return rect;
}

engine::Text& add_label(engine::SceneObject& object, std::string text, float size) {
    auto& label = object.add_component<engine::Text>();
    label.text = std::move(text);
    label.font_size = size;
    label.raycast_target = false;  // labels never swallow a tap meant for what lies below
    return label;
}

}  // namespace

// The demo's one behaviour: it greets, answers the button and keys, and counts runs.
class DemoGuide : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> info_panel;
    engine::Ref<engine::Text> status;

    // Binds the operation only and leaves the two refs alone, because the builder fills them in
    // after it has added the component.
    void awake() override {
        bind("TogglePanel", [this] { toggle_panel(); });
    }

    void start() override {
        say("waiting for GPS ... (this stand-in scene has no map yet; tap the button in the middle "
            "or press DemoGuide.TogglePanel)");
        // A world without preferences skips the count; the waiting routine below starts either
        // way.
        if (world().has_preferences()) {
            auto& prefs = world().preferences();
            int runs = prefs.GetInt(kDemoRunsKey) + 1;
            prefs.SetInt(kDemoRunsKey, runs);
            say("run " + std::to_string(runs) + " in this data folder");
        }
        start_routine(keep_waiting());
    }

    void update() override {
        // Two watched keys that go down in the same frame get a line each, in the order of the
        // list.
        for (const char* key : kWatchedKeys)
            if (world().input().key_down(key)) say(std::string("key '") + key + "' pressed");
    }

  private:
    // Does nothing when the panel ref is empty. The state is read back after the flip, so the log
    // tells what the panel now reports: it starts hidden, so the first toggle logs "shown" and the
    // second "hidden".
    void toggle_panel() {
        auto* panel = info_panel.get();
        if (!panel) return;
        panel->set_active(!panel->active_self());
        say(std::string("info panel ") + (panel->active_self() ? "shown" : "hidden"));
    }

    // Adds up its own waits instead of reading a clock: after the third wait it reports 6 s. The
    // loop has no end of its own. An empty label ref skips the text alone, and the log line still
    // comes.
    engine::Routine keep_waiting() {
        for (int seconds = 2;; seconds += 2) {
            co_await engine::WaitSeconds{2};
            if (auto* label = status.get())
                label->text = "Waiting for GPS ... " + std::to_string(seconds) + " s";
            say("still waiting for GPS after " + std::to_string(seconds) + " s of game time");
        }
    }
};

namespace {

void build_demo_scene(engine::World& world) {
    using engine::Vec2;
    auto& canvas_object = world.create_object("DemoCanvas");
    canvas_object.add_component<engine::RectTransform>();
    canvas_object.add_component<engine::Canvas>();

    auto& status = world.create_object("StatusPanel", &canvas_object);
    add_rect(status, {0, 1}, {1, 1}, {0, 160}, {0, -120});
    auto& status_label = add_label(status, "Dinoroam: waiting for GPS ...", 48);

    auto& button_object = world.create_object("DemoButton", &canvas_object);
    add_rect(button_object, {0.5f, 0.5f}, {0.5f, 0.5f}, {480, 180});
    button_object.add_component<engine::Image>().color = engine::Color{0.2f, 0.55f, 0.3f, 1};
    auto& button = button_object.add_component<engine::Button>();
    auto& button_label = world.create_object("Label", &button_object);
    add_rect(button_label, {0, 0}, {1, 1}, {0, 0});
    add_label(button_label, "Info", 56);

    auto& info = world.create_object("InfoPanel", &canvas_object);
    add_rect(info, {0, 0}, {1, 0}, {-80, 400}, {0, 320});
    info.add_component<engine::Image>().color = engine::Color{0, 0, 0, 0.7f};
    add_label(info, "Dinoroam: walk the real world and collect 28 kinds of dinosaurs.", 40);
    // Starts hidden, which is what makes the first toggle open it.
    info.set_active(false);

    auto& guide_object = world.create_object("DemoGuide");
    auto& guide = guide_object.add_component<DemoGuide>();
    // Without these two refs the toggle does nothing and the status line keeps its first text.
    guide.info_panel = engine::Ref<engine::SceneObject>(&info);
    guide.status = engine::Ref<engine::Text>(&status_label);
    // The button finds the operation by its name, so this string must stay equal to the one bound
    // in awake().
    button.on_click.add(engine::Ref<engine::Component>(&guide), "TogglePanel");
}

}  // namespace

void register_demo_scene(engine::SceneManager& scenes) {
    scenes.register_scene(std::string(kDemoSceneName), build_demo_scene);
}

// The comments in the script count on the panel starting hidden: the tap opens it and the press
// closes it. The space key is one of the watched keys, so it is answered in the log.
std::string_view demo_script() {
    return R"(# The built-in headless demo.
wait 1
tap 540 960                  # the Info button: the info panel opens
wait 1
press DemoGuide.TogglePanel  # the same button by its operation: the panel closes
wait 1
key space 0.5
wait 1.5
)";
}

}  // namespace game
