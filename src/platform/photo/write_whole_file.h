// write_whole_file: writes bytes as the whole content of a file, replacing an older one, through
// a temporary file beside it, so a failed write never leaves half a file under the name. Used
// for photos and shared pictures. Any thread (one writer per path).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/result.h"

namespace platform {

inline engine::Status write_whole_file(const std::filesystem::path& path,
                                       const std::vector<std::uint8_t>& bytes) {
    auto part = path;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::error_code ignored;
            std::filesystem::remove(part, ignored);
            return engine::make_error("cannot write " + part.string());
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
        return engine::make_error("cannot replace " + path.string() + ": " + ec.message());
    }
    return {};
}

}  // namespace platform
