/*
 * Turns names into paths under the configured data folder, and moves text and pictures between
 * those paths and memory. A stored picture goes through LoadPNG and SpriteFromTex2d to become a
 * Sprite, which show_sprite puts on a widget; a downloaded one goes the other way through
 * save_as_jpeg, which ends in write_file_replacing. Failed reads come back as null or an empty
 * optional, while failed writes carry a message in their Status. No state is kept between calls.
 */
#include "game/promo/promo_files.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/world.h"
#include "game/promo/promo_config.h"
#include "platform/images/image_codec.h"

namespace game {
namespace fs = std::filesystem;

void show_sprite(engine::RawImage& image, const std::shared_ptr<Sprite>& sprite) {
    image.pixels = sprite ? sprite->texture : nullptr;
    // The version goes up even when the same picture is set again, so code that compares versions
    // sees each call as a change.
    ++image.pixels_version;
}

engine::Status write_file_replacing(const fs::path& file, std::string_view bytes) {
    // The process id keeps two runs on one folder from writing the same temporary file.
    const fs::path temporary = file.parent_path() / ("." + file.filename().string() + "." +
                                                     std::to_string(getpid()) + ".part");
    {
        // The inner block ends the stream's life, and so closes the file, before the rename below
        // gives it its final name.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Buffered bytes may fail only when they are pushed out, so the flush has to come before
        // the stream's state is tested.
        out.flush();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return engine::make_error("cannot write " + temporary.string());
        }
    }
    std::error_code ec;
    fs::rename(temporary, file, ec);
    if (ec) {
        // A second error code, so that the clean-up can't overwrite the reason for the failed
        // rename, which the message still needs.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return engine::make_error("cannot replace " + file.string() + ": " + ec.message());
    }
    return {};
}

std::optional<std::string> read_cached_text(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // A file of exactly kMaxCachedTextBytes still passes. An existing empty file gives an empty
    // string, not nullopt, so callers can tell it from a missing one.
    if (ec || size > kMaxCachedTextBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool delete_file_if_present(const fs::path& file) {
    std::error_code ec;
    // False covers both a file that wasn't there and one that couldn't be removed, since the error
    // is dropped.
    return fs::remove(file, ec);
}

std::shared_ptr<engine::Picture> LoadPNG(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    // The limit is 16 * 1,048,576 = 16,777,216 bytes, tested before any of the file is read into
    // memory.
    if (ec || size > (16u << 20)) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    // The decoder is handed the bytes alone, so neither the path's extension nor this function's
    // name selects the format.
    auto decoded = platform::decode_image(bytes);
    if (!decoded) return nullptr;
    return std::make_shared<engine::Picture>(std::move(decoded).value());
}

std::shared_ptr<Sprite> SpriteFromTex2d(const engine::Picture& image) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::make_shared<engine::Picture>(image);
    return sprite;
}

engine::Status save_as_jpeg(const engine::Picture& picture, const fs::path& path) {
    auto jpeg = platform::encode_jpeg(picture);
    if (!jpeg) return engine::make_error(jpeg.error());
    std::error_code ec;
    // create_directories also answers false when the folder is already there, so the error code is
    // what tells a failure.
    fs::create_directories(path.parent_path(), ec);
    if (ec)
        return engine::make_error("cannot make " + path.parent_path().string() + ": " +
                                  ec.message());
    return write_file_replacing(path, *jpeg);
}

namespace {

const fs::path& data_folder(engine::World& world) {
    return world.service<PromoConfig>().data_folder;
}

fs::path more_apps_icons(engine::World& world) {
    return data_folder(world) / "more_apps_icons";
}

fs::path promo_pictures(engine::World& world) {
    return data_folder(world) / "promo_pictures";
}

std::shared_ptr<Sprite> sprite_from_file(const fs::path& path) {
    auto picture = LoadPNG(path);
    // A missing, oversized or undecodable file gives a null sprite, which show_sprite turns into a
    // blank widget.
    return picture ? SpriteFromTex2d(*picture) : nullptr;
}

}  // namespace

namespace more_apps_utils {

fs::path GetSettingsFilePath(engine::World& world) {
    return data_folder(world) / "adsMore.json";
}
bool ConfigFileExists(engine::World& world) {
    std::error_code ec;
    return fs::is_regular_file(GetSettingsFilePath(world), ec);
}
fs::path GetImagePath(engine::World& world, std::string_view name) {
    return more_apps_icons(world) / (std::string(name) + ".png");
}
fs::path GetImagePath(engine::World& world, int index) {
    return more_apps_icons(world) / ("MoreAppIcon_" + std::to_string(index) + ".png");
}
std::shared_ptr<Sprite> GetSprite(engine::World& world, std::string_view name) {
    return sprite_from_file(GetImagePath(world, name));
}
std::shared_ptr<Sprite> GetSprite(engine::World& world, int index) {
    return sprite_from_file(GetImagePath(world, index));
}

}  // namespace more_apps_utils

namespace cross_promo_utils {

fs::path GetSettingsFilePath(engine::World& world) {
    return data_folder(world) / "adsFull.json";
}
fs::path GetImagePath(engine::World& world, std::string_view name) {
    return promo_pictures(world) / std::string(name);
}
std::shared_ptr<Sprite> GetPromoSprite(engine::World& world, std::string_view name) {
    return sprite_from_file(GetImagePath(world, name));
}

}  // namespace cross_promo_utils

}  // namespace game
