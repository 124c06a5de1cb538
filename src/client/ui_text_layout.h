// Text layout for the interface's labels: the string broken into lines that fit the label's
// width (at spaces where it can, explicit line breaks kept), each line placed by the label's
// alignment inside its rectangle. Coordinates are ImGui's: pixels, origin top left. Main
// thread, with the font atlas built.
#pragma once

#include <imgui.h>

#include <string_view>
#include <vector>

#include "engine/ui/text.h"

namespace client {

struct TextLine {
    std::string_view text;
    ImVec2 position;  // top-left corner of the line
};

// `top_left` and `size` are the label's rectangle; lines may spill out of it vertically, as
// on the phone when a text is too long for its box.
std::vector<TextLine> layout_text(const ImFont& font, float pixels, std::string_view text,
                                  ImVec2 top_left, ImVec2 size, engine::TextAlignment alignment);

}  // namespace client
