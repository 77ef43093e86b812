#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace tandorel {

// How one letter of a glyph row is drawn: the sprite frame that shows it and
// the colour it is tinted with.
struct GlyphLook {
    std::string frameName;
    engine::Color3 color;
};

// Names the look of a token of a row; none makes the token a gap between
// words.
using GlyphLookup = std::function<std::optional<GlyphLook>(const std::string& token)>;

// The name of a glyph's sprite frame: its family ("char_" or "wchar_"), its
// glyph number and, for the red glyph, "_red".
std::string glyphFrameName(std::string_view family, int glyphIndex, bool red);

// Draws a text written as tokens separated by single spaces into `row`, from
// x = 0 to the right: a gap token moves the row's end on by a fixed gap, any
// other token becomes a sprite at z 0, centred half its width after the
// row's end and `heightShare` of its height above the row's line (negative:
// below), and the end moves on by its width and a fixed spacing. Answers the
// row's length, the spacing after the last letter included.
float drawGlyphRow(engine::Node& row, std::string_view text, const GlyphLookup& lookOf,
                   float heightShare);

}  // namespace tandorel
