// Resource paths of the map's item templates (registered by the map scene's assembly).
#pragma once

namespace game {

inline constexpr const char* kLureTemplatePath = "Props/Lure";
inline constexpr const char* kClonePlayerTemplatePath = "PlayerMove";
inline constexpr const char* kSpawnEffectTemplatePath = "Effects/Spawn";

}  // namespace game
