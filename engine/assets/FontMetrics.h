#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Geometry.h"

namespace engine {

// Measures the text of labels, so that layouts can scale a label to fit before
// anything is drawn.
//
// With a font file that FreeType loads as a scalable face (a .ttc gives its
// first face), a line is as wide as the sum of its glyphs' advances, without
// kerning, and as high as the face's ascender minus its descender. Both come
// from the font's own units scaled to the font size without hinting, so a
// measure does not depend on a screen's pixel grid. A code point the face has
// no glyph for counts with the width of the face's missing-glyph box.
//
// Without such a file (no path, no file, or a file FreeType cannot use) each
// code point is 0.55 x the font size wide and a line 1.2 x the size high.
//
// A face is loaded once per path and kept, with a copy of its file, until
// purge() or the end of the process; a file changed on disk in the meantime
// is not seen. Main thread only.
class FontMetrics {
  public:
    static FontMetrics& instance();

    // The size of UTF-8 `text` at `fontSize` in the font at `fontPath`, a path
    // already resolved through the search path. Lines split at '\n'; the width
    // is the widest line's, the height the number of lines x the line height.
    // An outline of width w adds 2w to both. Empty text measures 0 x 0, outline
    // or not. Other text never measures zero in either direction: a font size
    // below 1 counts as 1, a negative outline as none, and text whose lines
    // have no width at all ("\n", a lone combining mark) is as wide as one
    // code point of the fallback.
    Size measureText(const std::string& fontPath, std::string_view text, int fontSize,
                     float outlineWidth = 0);

    // Closes every loaded face; the next measure reads its font file again.
    void purge();

    FontMetrics(const FontMetrics&) = delete;
    FontMetrics& operator=(const FontMetrics&) = delete;

  private:
    FontMetrics();
    ~FontMetrics();

    struct Faces;
    std::unique_ptr<Faces> faces_;
};

}  // namespace engine
