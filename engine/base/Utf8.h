#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// What a byte sequence that is not well-formed UTF-8 decodes to.
inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// The code points of UTF-8 text. Every maximal piece of an ill-formed sequence
// (a stray continuation byte, an overlong form, a surrogate, a value above
// U+10FFFF, a sequence cut short by the end of the text) becomes one U+FFFD,
// and decoding resumes at the first byte that does not belong to it. Nothing
// past the end of the text is read.
std::u32string decodeUtf8(std::string_view text);

// How many code points decodeUtf8 finds in the text: a precomposed letter
// such as "ấ" counts once, whatever its byte length.
size_t countCodePoints(std::string_view text);

}  // namespace engine
