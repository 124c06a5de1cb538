// Makes a figure's object tree under a template's root: the root gets the Animator (with the named
// touch-reaction controller) and the ProceduralMotion; below it "Figure" (the part other
// components show, hide or raise) holds "Pose" (what the motion moves), which holds one object
// per mesh group with its MeshRenderer at the group's pivot, and each touch zone as a trigger
// collider under its group. Every object goes on `look.layer`. Main thread, while a template
// is built.
#pragma once

#include <memory>
#include <string>

#include "engine/render/material.h"
#include "engine/scene_object.h"
#include "game/content/models/figure_model.h"

namespace game::models {

inline constexpr const char* kFigureObject = "Figure";
inline constexpr const char* kPoseObject = "Pose";

struct FigureLook {
    int layer = 0;
    std::string zone_tag = "Untagged";  // the touch zones' tag
    std::string controller;             // a registered animator controller's name
    std::shared_ptr<engine::Material> material;
};

// Returns the "Figure" object.
engine::SceneObject& assemble_figure(engine::SceneObject& root, const FigureModel& model,
                                     const FigureLook& look);

}  // namespace game::models
