/*
 * Turns a spelled text into a row of sprites, asking a caller's lookup for the look of each token,
 * and builds the frame names such a lookup can answer with.
 */
#include "learning/GlyphText.h"

#include "engine/nodes/Sprite.h"

namespace tandorel {
namespace {

constexpr float kWordGap = 30;
constexpr float kLetterSpacing = 6;
constexpr char kTokenSeparator = ' ';
constexpr const char* kRedSuffix = "_red";
constexpr const char* kFrameExtension = ".png";

}  // namespace

std::string glyphFrameName(std::string_view family, int glyphIndex, bool red) {
    std::string name(family);
    name += std::to_string(glyphIndex);
    if (red)
        name += kRedSuffix;
    name += kFrameExtension;
    return name;
}

float drawGlyphRow(engine::Node& row, std::string_view text, const GlyphLookup& lookOf,
                   float heightShare) {
    float end = 0;
    size_t start = 0;
    // The `<=` lets an empty text, or one ending in a space, give a last empty token to the
    // lookup: "w " is read as "w" and "".
    while (start <= text.size()) {
        size_t stop = text.find(kTokenSeparator, start);
        if (stop == std::string_view::npos)
            stop = text.size();
        std::optional<GlyphLook> look = lookOf(std::string(text.substr(start, stop - start)));
        if (!look) {
            end += kWordGap;
        } else {
            auto glyph = engine::Sprite::createWithSpriteFrameName(look->frameName);
            engine::Size size = glyph->getContentSize();
            glyph->setColor(look->color);
            glyph->setPosition(end + 0.5f * size.width, heightShare * size.height);
            row.addChild(glyph, 0);
            end += size.width + kLetterSpacing;
        }
        // After the last token `stop` is the text's size, so `start` passes it and the loop ends.
        start = stop + 1;
    }
    return end;
}

}  // namespace tandorel
