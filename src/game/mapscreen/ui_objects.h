// Small helpers for the map screen's scene references: show, hide and write through a Ref that
// may have lost its target (a missing object or label is passed over). Main thread only.
#pragma once

#include <string>

#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/ui/text.h"

namespace game {

void set_shown(const engine::Ref<engine::SceneObject>& object, bool shown);
bool is_shown(const engine::Ref<engine::SceneObject>& object);  // active itself
void set_text(const engine::Ref<engine::Text>& label, const std::string& text);

}  // namespace game
