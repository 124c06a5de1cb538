// Paths and file helpers shared by the map tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace map_test {

// Builds paths to the map fixtures under the source folder, and reads and writes whole files in
// binary mode, so that tile bytes pass through unchanged.
inline std::filesystem::path fixtures_root() {
    return std::filesystem::path(DINOROAM_SOURCE_DIR) / "node_modules/@mapbox/mvt-fixtures";
}

inline std::filesystem::path sf_folder() {
    return fixtures_root() / "real-world/sanfrancisco";
}

inline std::filesystem::path sf_tile(int x, int y) {
    return sf_folder() / ("15-" + std::to_string(x) + "-" + std::to_string(y) + ".mvt");
}

// A file that cannot be opened gives an empty string, not an error.
inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates missing parent folders first, because opening an ofstream does not.
inline void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace map_test
