// The promotion pages' files in the persistent data folder: the cached descriptors, the icons
// and promotional pictures, and how they are read and written. The pictures take the names the
// server gives them, so each page keeps them in a folder of their own ("more_apps_icons",
// "promo_pictures"), where no name can reach the player's store, the descriptors or anything
// else of the game. Every write goes to a temporary name beside the file and is renamed over
// it, so a run killed mid-write never leaves a cut-off file that would count as cached. Reads
// of cached text are capped in size. Main thread.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/result.h"
#include "engine/ui/raw_image.h"
#include "game/promo/app_descriptor.h"
#include "game/promo/promo_sprite.h"

namespace engine {
class World;
}

namespace game {

inline constexpr std::size_t kMaxCachedTextBytes = kMaxDescriptorBytes;

// Replaces `file` through a temporary file in the same folder.
engine::Status write_file_replacing(const std::filesystem::path& file, std::string_view bytes);
// The whole file, if it exists and is at most kMaxCachedTextBytes.
std::optional<std::string> read_cached_text(const std::filesystem::path& file);
bool delete_file_if_present(const std::filesystem::path& file);

// The picture in `path`, decoded, if the file exists and holds one.
std::shared_ptr<engine::Picture> LoadPNG(const std::filesystem::path& path);
// A sprite of the whole picture (a copy of its pixels), centre pivot, 40 pixels per unit.
std::shared_ptr<Sprite> SpriteFromTex2d(const engine::Picture& image);
// Encodes a downloaded picture as JPEG and writes it over `path`, making its folder if needed.
engine::Status save_as_jpeg(const engine::Picture& picture, const std::filesystem::path& path);

// The more-apps page's files ("adsMore.json"; icons "more_apps_icons/<icon>.png").
namespace more_apps_utils {
std::filesystem::path GetSettingsFilePath(engine::World& world);
bool ConfigFileExists(engine::World& world);
std::filesystem::path GetImagePath(engine::World& world, std::string_view name);
std::filesystem::path GetImagePath(engine::World& world, int index);  // ".../MoreAppIcon_<i>.png"
std::shared_ptr<Sprite> GetSprite(engine::World& world, std::string_view name);
std::shared_ptr<Sprite> GetSprite(engine::World& world, int index);
}  // namespace more_apps_utils

// The promotion window's files ("adsFull.json"; pictures "promo_pictures/<icon>", no extension).
namespace cross_promo_utils {
std::filesystem::path GetSettingsFilePath(engine::World& world);
std::filesystem::path GetImagePath(engine::World& world, std::string_view name);
std::shared_ptr<Sprite> GetPromoSprite(engine::World& world, std::string_view name);
}  // namespace cross_promo_utils

}  // namespace game
