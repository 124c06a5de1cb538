/*
 * Puts the dinosaur to be caught on the catch screen while this component is enabled. Enabling
 * refreshes the ball count, builds the model from the store's current catch, places it on the
 * holder and shows the catch circle; disabling destroys the model. The catch UI gets a reference
 * to the same model.
 */
#include "game/catching/catch_range.h"

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/resources.h"
#include "engine/world.h"
#include "game/catching/ui_catch_controller.h"
#include "game/content/models/model_templates.h"
#include "game/state/game_data_manager.h"

namespace game {
namespace {

// The catch model is only looked at: its ring and its colliders (touch zones, the map's reach
// volume) belong to the map and would answer the map's rays and the avatar there.
void prepare_model(engine::SceneObject& object, int layer) {
    // A negative layer leaves the object's own layer as it is. The function calls itself for each
    // child, so the whole model tree is covered.
    if (layer >= 0) object.layer = layer;
    for (auto* collider : object.get_components<engine::Collider>()) collider->set_enabled(false);
    for (auto* child : object.children()) {
        if (child->name == models::kRangeMarkObject) child->set_active(false);
        prepare_model(*child, layer);
    }
}

}  // namespace

CatchRange::CatchRange() {
    bind("ShowCatchCircle", [this] { ShowCatchCircle(); });
    bind("HideCatchCircle", [this] { HideCatchCircle(); });
    bind("InitData", [this] { InitData(); });
}

void CatchRange::ShowCatchCircle() {
    if (auto* circle = CatchCircle.get()) circle->set_active(true);
}

void CatchRange::HideCatchCircle() {
    if (auto* circle = CatchCircle.get()) circle->set_active(false);
}

void CatchRange::InitData() {
    if (auto* ui = catchUI.get()) ui->SetCatchBallCount();
}

void CatchRange::on_enable() {
    InitData();
    AnimalInfo = GameDataManager::Instance(world())->CurrentCatchDinoInfo;
    // Without a current catch the id falls back to 0, and the template path is still built from
    // it.
    const int id = AnimalInfo ? AnimalInfo->id : 0;
    const std::string path = models::animal_template_path(id);
    engine::SceneObject* holder = AnimalsPos.get();
    // Without a holder the method ends here, before the circle is shown; a missing model still
    // lets the circle appear.
    if (!holder) {
        engine::Log::error("CatchRange: no holder for the dinosaur");
        return;
    }
    engine::SceneObject* model = world().service<engine::Resources>().instantiate(path);
    if (!model) {
        engine::Log::error("CatchRange: no catch model at " + path);
    } else {
        model->transform().set_position(holder->transform().position());
        model->transform().set_rotation(engine::quat_identity());
        model->set_parent(holder, true);
        // Scale and position are set after parenting because they are relative to the holder.
        model->transform().set_local_scale(engine::Vec3(1));
        model->transform().set_local_position({0, 0, 0});
        prepare_model(*model, modelLayer);
        Animals = model;
        if (auto* ui = catchUI.get()) ui->Animals = model;
    }
    if (auto* circle = CatchCircle.get(); circle && !circle->active_self())
        circle->set_active(true);
}

void CatchRange::on_disable() {
    if (auto* model = Animals.get()) world().destroy(*model);
    // Cleared so that a later disable has nothing to destroy if no new model was made.
    Animals = nullptr;
}

}  // namespace game
