#include "engine/Utf8.h"

#include <cstdint>

namespace engine {
namespace {

struct Decoded {
    char32_t codePoint;
    size_t length;  // bytes taken from the text, at least 1
};

bool isContinuation(uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// Decodes the code point that starts at `position`, which lies inside the text.
// The second byte's range is narrowed for the lead bytes whose sequences
// would otherwise admit overlong forms (E0, F0), surrogates (ED) or values
// beyond U+10FFFF (F4); a lead byte with no valid sequence at all (80 to C1,
// F5 to FF) is a piece of one byte.
Decoded decodeAt(std::string_view text, size_t position) {
    const auto byteAt = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byteAt(position);
    if (lead < 0x80)
        return {lead, 1};

    size_t continuations = 0;
    char32_t value = 0;
    uint8_t secondLow = 0x80, secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        value = lead & 0x0F;
        if (lead == 0xE0)
            secondLow = 0xA0;
        if (lead == 0xED)
            secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        value = lead & 0x07;
        if (lead == 0xF0)
            secondLow = 0x90;
        if (lead == 0xF4)
            secondHigh = 0x8F;
    } else {
        return {kReplacementCharacter, 1};
    }

    size_t length = 1;
    for (size_t k = 0; k < continuations; ++k, ++length) {
        const size_t i = position + length;
        if (i >= text.size())
            return {kReplacementCharacter, length};
        const uint8_t byte = byteAt(i);
        const bool fits = k == 0 ? byte >= secondLow && byte <= secondHigh : isContinuation(byte);
        if (!fits)
            return {kReplacementCharacter, length};
        value = (value << 6) | (byte & 0x3F);
    }
    return {value, length};
}

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string codePoints;
    codePoints.reserve(text.size());
    for (size_t position = 0; position < text.size();) {
        const Decoded decoded = decodeAt(text, position);
        codePoints.push_back(decoded.codePoint);
        position += decoded.length;
    }
    return codePoints;
}

size_t countCodePoints(std::string_view text) {
    size_t count = 0;
    for (size_t position = 0; position < text.size(); ++count) {
        position += decodeAt(text, position).length;
    }
    return count;
}

}  // namespace engine
