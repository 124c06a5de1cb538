/*
 * Keeps validated controllers by name and hands them out as shared, read-only pointers.
 */
#include "engine/anim/animator_controllers.h"

#include "engine/log.h"

namespace engine {

Status AnimatorControllers::add(AnimatorController controller) {
    if (auto valid = controller.validate(); !valid) {
        Log::error("AnimatorControllers: " + valid.error());
        return valid;
    }
    // The name is copied first because the next line moves the controller away. Replacing an entry
    // leaves the old controller alive for holders of its pointer.
    std::string name = controller.name;
    controllers_[name] = std::make_shared<const AnimatorController>(std::move(controller));
    return {};
}

std::shared_ptr<const AnimatorController> AnimatorControllers::find(const std::string& name) const {
    auto it = controllers_.find(name);
    return it == controllers_.end() ? nullptr : it->second;
}

std::vector<std::string> AnimatorControllers::names() const {
    std::vector<std::string> out;
    for (const auto& [name, controller] : controllers_) out.push_back(name);
    return out;
}

}  // namespace engine
