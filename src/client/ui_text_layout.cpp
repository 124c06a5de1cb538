/*
 * Breaks a text into lines that fit a box and places each one by the alignment. The first pass
 * splits at newlines and wraps words; the second can then position the lines, since vertical
 * alignment needs their total number. The returned lines point into the caller's text, which must
 * outlive them.
 */
#include "client/ui_text_layout.h"

#include <algorithm>
#include <cfloat>

namespace client {
namespace {

// 0 left/top, 0.5 centre, 1 right/bottom.
ImVec2 alignment_fractions(engine::TextAlignment alignment) {
    // The value counts row by row in threes: 5 is column 2, row 1, so right-aligned at middle
    // height.
    int index = static_cast<int>(alignment);
    return {0.5f * float(index % 3), 0.5f * float(index / 3)};
}

}  // namespace

std::vector<TextLine> layout_text(const ImFont& font, float pixels, std::string_view text,
                                  ImVec2 top_left, ImVec2 size, engine::TextAlignment alignment) {
    std::vector<TextLine> lines;
    const float scale = pixels / font.FontSize;
    const float wrap_width = std::max(size.x, pixels);  // a sliver of a box still shows words
    std::size_t start = 0;
    for (;;) {
        std::size_t stop = std::min(text.find('\n', start), text.size());
        const char* line = text.data() + start;
        const char* paragraph_end = text.data() + stop;
        do {
            const char* cut = font.CalcWordWrapPositionA(scale, line, paragraph_end, wrap_width);
            // Without this step a cut that makes no progress would loop forever. Skipping
            // continuation bytes keeps a UTF-8 character whole.
            if (cut <= line) {  // a glyph wider than the box still takes a line of its own
                cut = line + 1;
                while (cut < paragraph_end && (static_cast<unsigned char>(*cut) & 0xC0) == 0x80)
                    ++cut;
            }
            // An empty paragraph also lands here: the forced step passed its end, and pulling it
            // back yields one empty line.
            if (cut > paragraph_end) cut = paragraph_end;
            const char* trimmed = cut;
            while (trimmed > line && trimmed[-1] == ' ') --trimmed;
            lines.push_back({std::string_view(line, std::size_t(trimmed - line)), {}});
            line = cut;
            while (line < paragraph_end && *line == ' ') ++line;
        } while (line < paragraph_end);
        // A final newline does not stop the loop yet, so "a\n" gives two lines, the second empty.
        if (stop == text.size()) break;
        start = stop + 1;
    }
    const ImVec2 align = alignment_fractions(alignment);
    const float block_height = pixels * float(lines.size());
    // Text taller than its box spills over: three 20-pixel lines centred in 40 start 10 above it.
    float y = top_left.y + (size.y - block_height) * align.y;
    for (auto& l : lines) {
        float width =
            font.CalcTextSizeA(pixels, FLT_MAX, 0, l.text.data(), l.text.data() + l.text.size()).x;
        l.position = {top_left.x + (size.x - width) * align.x, y};
        y += pixels;
    }
    return lines;
}

}  // namespace client
