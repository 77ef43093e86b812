#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

// A line (or lines) of text in a TrueType font, placed by its centre. Its
// size is measured from the font when the file is there, by a fixed rule when
// it is not, and again whenever the text, font or outline changes; its scale
// stays as it was.
class Label : public Node {
  public:
    Label();
    // The font is a file name, bare or with "res/", found through the search path.
    static RefPtr<Label> createWithTTF(const std::string& text, const std::string& fontFile,
                                       int fontSize, TextAlignment alignment = TextAlignment::Left);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFontFile() const { return fontFile_; }
    int getFontSize() const { return fontSize_; }
    // True when the font file was found.
    bool hasFont() const { return !fontPath_.empty(); }
    const std::string& getFontPath() const { return fontPath_; }

    void setTextColor(Color4 color) { textColor_ = color; }
    Color4 getTextColor() const { return textColor_; }
    void enableOutline(Color4 color, int width);
    Color4 getOutlineColor() const { return outlineColor_; }
    int getOutlineWidth() const { return outlineWidth_; }
    void setAlignment(TextAlignment alignment) { alignment_ = alignment; }
    TextAlignment getAlignment() const { return alignment_; }

  private:
    void measure();

    std::string text_;
    std::string fontFile_;
    std::string fontPath_;
    int fontSize_ = 12;
    Color4 textColor_;
    Color4 outlineColor_{0, 0, 0, 0};
    int outlineWidth_ = 0;
    TextAlignment alignment_ = TextAlignment::Left;
};

}  // namespace engine
