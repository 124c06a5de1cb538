/*
 * Checks up front that a template names the three placeholders, then fills them in with one
 * left-to-right scan per tile.
 */
#include "map/tile_path_template.h"

namespace map {

engine::Result<TilePathTemplate> TilePathTemplate::parse(std::string_view text) {
    for (std::string_view key : {"{z}", "{x}", "{y}"}) {
        if (text.find(key) == std::string_view::npos) {
            return engine::make_error("tile template '" + std::string(text) + "' has no " +
                                      std::string(key));
        }
    }
    return TilePathTemplate(std::string(text));
}

std::string TilePathTemplate::expand(const TileId& tile) const {
    std::string out;
    out.reserve(text_.size() + 16);
    for (std::size_t i = 0; i < text_.size(); ++i) {
        // The length test keeps text_[i + 2] inside the string; a lone brace or an unknown key
        // such as {a} is copied as it stands.
        if (text_[i] == '{' && i + 2 < text_.size() && text_[i + 2] == '}') {
            const char key = text_[i + 1];
            if (key == 'z' || key == 'x' || key == 'y') {
                out += std::to_string(key == 'z' ? tile.z : key == 'x' ? tile.x : tile.y);
                // Together with the loop's own ++i this steps over the whole placeholder.
                i += 2;
                continue;
            }
        }
        out += text_[i];
    }
    return out;
}

}  // namespace map
