/*
 * Forwards each call to the Ref's target; when that is gone, nothing happens and is_shown answers
 * false.
 */
#include "game/mapscreen/ui_objects.h"

namespace game {

void set_shown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.get()) o->set_active(shown);
}

bool is_shown(const engine::Ref<engine::SceneObject>& object) {
    engine::SceneObject* o = object.get();
    // An active object under a hidden parent still counts.
    return o && o->active_self();
}

void set_text(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->text = text;
}

}  // namespace game
