/*
 * Maps a tile to one file, in a folder named by a hash of the origin; load, store and remove agree
 * on the name through path_of. The object itself does not change after construction, and the only
 * shared state is the counter that numbers temporary files.
 */
#include "map/disk_tile_cache.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <fstream>

#include "engine/log.h"
#include "map/tile_file.h"

namespace map {
namespace {

// 64-bit FNV-1a, written as exactly 16 hex digits, hence the 17-byte buffer with its terminator.
// The same text gives the same folder name in every run, so the cache is found again.
std::string fnv1a_hex(std::string_view text) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(h));
    return buffer;
}

}  // namespace

DiskTileCache::DiskTileCache(std::filesystem::path folder, std::string_view origin)
    : folder_(std::move(folder) / fnv1a_hex(origin)) {}

std::filesystem::path DiskTileCache::path_of(const TileId& tile) const {
    return folder_ / (tile.name() + ".mvt");
}

std::optional<std::string> DiskTileCache::load(const TileId& tile) const {
    TileData data = read_tile_file(path_of(tile));
    // A read failure looks like a plain miss to the caller.
    if (data.status != FetchStatus::Found) return std::nullopt;
    return std::move(data.bytes);
}

void DiskTileCache::store(const TileId& tile, const std::string& bytes) const {
    // Shared by all caches in the process, so two threads storing the same tile write separate
    // files, such as .part0 and .part1.
    static std::atomic<std::uint64_t> serial{0};
    const auto target = path_of(tile);
    const auto temporary = folder_ / (tile.name() + ".part" + std::to_string(serial.fetch_add(1)));
    std::error_code ec;
    // The error is not tested here: without the folder the open fails, and the flush check below
    // reports it.
    std::filesystem::create_directories(folder_, ec);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing pushes the buffered bytes out, so a full disk shows up before the rename.
        if (!out.flush()) {
            engine::Log::warning("[Map] cannot write the tile cache in " + folder_.string());
            out.close();
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        engine::Log::warning("[Map] cannot store " + target.string() + ": " + ec.message());
        std::filesystem::remove(temporary, ec);
    }
}

void DiskTileCache::remove(const TileId& tile) const {
    std::error_code ec;
    std::filesystem::remove(path_of(tile), ec);
    if (ec)
        engine::Log::warning("[Map] cannot remove " + path_of(tile).string() + ": " + ec.message());
}

}  // namespace map
