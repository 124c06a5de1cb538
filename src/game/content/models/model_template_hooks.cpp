/*
 * Keeps one list of hooks for all families; run() walks it in order and calls those whose family
 * matches.
 */
#include "game/content/models/model_template_hooks.h"

namespace game::models {

void ModelTemplateHooks::add(ModelFamily family, Hook hook) {
    hooks_.push_back({family, std::move(hook)});
}

void ModelTemplateHooks::run(ModelFamily family, const ModelParts& parts) const {
    for (const auto& entry : hooks_)
        if (entry.family == family) entry.hook(parts);
}

}  // namespace game::models
