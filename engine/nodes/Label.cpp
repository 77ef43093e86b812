/*
 * Builds text nodes whose content size follows their text, font and outline. Creation resolves the
 * font path first, because measure() works from that path and not from the file name, and a font
 * that is not found is recorded while the label is still made.
 */
#include "engine/nodes/Label.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/FontMetrics.h"
#include "engine/assets/MissingAssets.h"

namespace engine {

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
}

RefPtr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile,
                                   int fontSize, TextAlignment alignment) {
    auto label = createNode<Label>();
    label->text_ = text;
    label->fontFile_ = fontFile;
    label->fontPath_ = FileUtils::instance().fullPathForFilename(fontFile);
    if (label->fontPath_.empty())
        MissingAssets::instance().record(MissingAssets::Kind::Font, fontFile);
    label->fontSize_ = fontSize;
    label->alignment_ = alignment;
    label->measure();
    return label;
}

void Label::setString(const std::string& text) {
    text_ = text;
    measure();
}

void Label::enableOutline(Color4 color, int width) {
    outlineColor_ = color;
    outlineWidth_ = width;
    measure();
}

// Reads the current fields, so callers must store their new value before calling it.
void Label::measure() {
    setContentSize(FontMetrics::instance().measureText(fontPath_, text_, fontSize_,
                                                       static_cast<float>(outlineWidth_)));
}

}  // namespace engine
