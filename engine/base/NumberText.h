#pragma once

#include <charconv>
#include <cstddef>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace engine {

// Content files and the store write their numbers with a point for the
// decimals. The C library's readers follow the process locale, which a host
// process or a desktop library may set to one with a decimal comma; these read
// the same in every locale.

// Reads the number at the very start of `text` into `value`: digits, an
// optional '-', a point for the decimals, an exponent; no spaces, no '+'.
// Answers how many characters it took, 0 when `text` does not start with a
// number (`value` is then left alone).
template <class Number>
size_t readLeadingNumber(std::string_view text, Number& value, int base = 10) {
    const char* end = text.data() + text.size();
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<Number>) {
        (void)base;
        result = std::from_chars(text.data(), end, value);
    } else {
        result = std::from_chars(text.data(), end, value, base);
    }
    if (result.ec != std::errc())
        return 0;
    return static_cast<size_t>(result.ptr - text.data());
}

// Reads a number that fills `text` exactly; answers whether it did.
template <class Number>
bool readWholeNumber(std::string_view text, Number& value, int base = 10) {
    Number read{};
    if (text.empty() || readLeadingNumber(text, read, base) != text.size())
        return false;
    value = read;
    return true;
}

}  // namespace engine
