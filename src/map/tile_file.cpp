/*
 * Checks the file's type and size before it allocates, so an oversized file costs no memory, then
 * reads it in one go.
 */
#include "map/tile_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace map {

TileData read_tile_file(const std::filesystem::path& path, std::size_t max_bytes) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return TileData::not_found();
    if (!std::filesystem::is_regular_file(status)) {
        return TileData::failed(path.string() + " is not a file");
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return TileData::failed("cannot size " + path.string() + ": " + ec.message());
    if (size > max_bytes) {
        return TileData::failed(path.string() + " is larger than " + std::to_string(max_bytes) +
                                " bytes");
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(size, '\0');
    // The read succeeds only if all `size` bytes arrive, so a file that shrank since it was
    // measured is reported as failed. An empty file is found, with no bytes.
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(size))) {
        return TileData::failed("cannot read " + path.string() + ": " + std::strerror(errno));
    }
    return TileData::found(std::move(bytes));
}

}  // namespace map
