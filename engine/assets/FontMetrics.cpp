#include "engine/assets/FontMetrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/base/Utf8.h"

namespace engine {
namespace {
// The measure without a font, in multiples of the font size.
constexpr double kFallbackAdvance = 0.55;  // per code point
constexpr double kFallbackLineHeight = 1.2;
}  // namespace

struct FontMetrics::Faces {
    // A face reads its font from these bytes, never from the file, so a font
    // file changed or removed while its face is loaded cannot pull the data
    // from under it.
    struct Loaded {
        std::vector<FT_Byte> bytes;
        FT_Face face = nullptr;
    };

    FT_Library library = nullptr;
    std::map<std::string, Loaded, std::less<>> byPath;

    Faces() {
        if (FT_Init_FreeType(&library) != 0)
            library = nullptr;
    }
    ~Faces() {
        closeAll();
        if (library)
            FT_Done_FreeType(library);
    }

    void closeAll() {
        for (auto& [path, loaded] : byPath)
            FT_Done_Face(loaded.face);
        byPath.clear();
    }

    // The face of the font file, loaded on first use; none when the file is
    // missing or is not a scalable font. Failures are not remembered, so a
    // file that appears later is found.
    FT_Face find(const std::string& path) {
        if (path.empty() || !library)
            return nullptr;
        if (auto found = byPath.find(path); found != byPath.end())
            return found->second.face;
        // Through FileUtils, like every other asset, so that one place
        // decides where content comes from.
        const std::string data = FileUtils::instance().getDataFromFile(path);
        if (data.empty())
            return nullptr;
        Loaded loaded;
        loaded.bytes.assign(data.begin(), data.end());
        if (FT_New_Memory_Face(library, loaded.bytes.data(),
                               static_cast<FT_Long>(loaded.bytes.size()), 0, &loaded.face) != 0) {
            return nullptr;
        }
        if (!FT_IS_SCALABLE(loaded.face) || loaded.face->units_per_EM == 0) {
            FT_Done_Face(loaded.face);
            return nullptr;
        }
        // Moving the vector keeps its buffer where the face points.
        return byPath.emplace(path, std::move(loaded)).first->second.face;
    }
};

namespace {

// How wide the widest line of the text is and how many lines there are, in the
// unit that `advance` gives each code point.
struct Lines {
    int64_t widest = 0;
    int64_t count = 1;
};

template <class Advance>
Lines measureLines(const std::u32string& codePoints, Advance advance) {
    Lines lines;
    int64_t current = 0;
    for (char32_t c : codePoints) {
        if (c == U'\n') {
            lines.widest = std::max(lines.widest, current);
            current = 0;
            ++lines.count;
        } else {
            current += advance(c);
        }
    }
    lines.widest = std::max(lines.widest, current);
    return lines;
}

int64_t advanceInFontUnits(FT_Face face, char32_t c) {
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_SCALE, &advance) != 0) {
        return 0;
    }
    return advance;
}

}  // namespace

FontMetrics& FontMetrics::instance() {
    static FontMetrics instance;
    return instance;
}

FontMetrics::FontMetrics() : faces_(std::make_unique<Faces>()) {}

FontMetrics::~FontMetrics() = default;

void FontMetrics::purge() {
    faces_->closeAll();
}

Size FontMetrics::measureText(const std::string& fontPath, std::string_view text, int fontSize,
                              float outlineWidth) {
    if (text.empty())
        return {};
    const double size = std::max(fontSize, 1);
    const double outline = std::max(outlineWidth, 0.0f);
    const std::u32string codePoints = decodeUtf8(text);

    double width = 0;
    double lineHeight = 0;
    int64_t lineCount = 0;
    if (FT_Face face = faces_->find(fontPath)) {
        const Lines lines =
            measureLines(codePoints, [face](char32_t c) { return advanceInFontUnits(face, c); });
        const double scale = size / face->units_per_EM;
        width = lines.widest * scale;
        lineHeight = (face->ascender - face->descender) * scale;
        lineCount = lines.count;
    } else {
        const Lines lines = measureLines(codePoints, [](char32_t) { return 1; });
        width = lines.widest * size * kFallbackAdvance;
        lineHeight = size * kFallbackLineHeight;
        lineCount = lines.count;
    }
    if (width <= 0)
        width = size * kFallbackAdvance;
    if (lineHeight <= 0)
        lineHeight = size * kFallbackLineHeight;

    return {static_cast<float>(width + 2 * outline),
            static_cast<float>(lineCount * lineHeight + 2 * outline)};
}

}  // namespace engine
