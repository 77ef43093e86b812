#include "engine/base/Utf8.h"

#include <cstdint>

namespace engine {
namespace {

struct Decoded {
    char32_t codePoint;
    size_t length;  // bytes taken from the text, at least 1
};

// The well-formed sequences by their lead byte, with the range the second
// byte must fall in: narrower than 80 to BF where it would otherwise admit
// overlong forms (E0, F0), surrogates (ED) or values beyond U+10FFFF (F4).
// A lead byte in no row (80 to C1, F5 to FF) starts no sequence.
struct SequenceForm {
    uint8_t firstLead, lastLead;
    size_t continuations;
    uint8_t secondLow, secondHigh;
};

constexpr SequenceForm kSequenceForms[] = {
    {0xC2, 0xDF, 1, 0x80, 0xBF},  // U+0080 to U+07FF
    {0xE0, 0xE0, 2, 0xA0, 0xBF},  // U+0800 to U+0FFF
    {0xE1, 0xEC, 2, 0x80, 0xBF},  // U+1000 to U+CFFF
    {0xED, 0xED, 2, 0x80, 0x9F},  // U+D000 to U+D7FF
    {0xEE, 0xEF, 2, 0x80, 0xBF},  // U+E000 to U+FFFF
    {0xF0, 0xF0, 3, 0x90, 0xBF},  // U+10000 to U+3FFFF
    {0xF1, 0xF3, 3, 0x80, 0xBF},  // U+40000 to U+FFFFF
    {0xF4, 0xF4, 3, 0x80, 0x8F},  // U+100000 to U+10FFFF
};

const SequenceForm* formOf(uint8_t lead) {
    for (const SequenceForm& form : kSequenceForms) {
        if (lead >= form.firstLead && lead <= form.lastLead)
            return &form;
    }
    return nullptr;
}

bool isContinuation(uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// Decodes the code point that starts at `position`, which lies inside the text.
Decoded decodeAt(std::string_view text, size_t position) {
    const auto byteAt = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byteAt(position);
    if (lead < 0x80)
        return {lead, 1};
    const SequenceForm* form = formOf(lead);
    if (!form)
        return {kReplacementCharacter, 1};

    char32_t value = lead & (0x7F >> (form->continuations + 1));
    size_t length = 1;
    for (size_t k = 0; k < form->continuations; ++k, ++length) {
        const size_t i = position + length;
        if (i >= text.size())
            return {kReplacementCharacter, length};
        const uint8_t byte = byteAt(i);
        const bool fits =
            k == 0 ? byte >= form->secondLow && byte <= form->secondHigh : isContinuation(byte);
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
