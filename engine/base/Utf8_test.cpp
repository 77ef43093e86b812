/*
 * Runs one table of byte strings through decodeUtf8 and countCodePoints, so that both are held to
 * the same results, then checks a Vietnamese sentence.
 */
#include "engine/base/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

constexpr char32_t R = kReplacementCharacter;

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string codePoints;
};

// A replaced piece ends before the first byte that cannot continue it. In E1 BA x, BA fits after
// E1 and x does not, so the two bytes give one R and x stays. In E0 80 AF, 80 is below the A0 that
// E0 asks for, so E0 is replaced alone and the two stray bytes give one R each: three in all.
const std::vector<DecodeCase> kDecodeCases = {
    {"empty text", "", U""},
    {"plain letters", "Hi 3.", U"Hi 3."},
    {"a zero byte inside the text", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    {"two-byte letter", "\xC3\xA0", U"\u00E0"},
    {"three-byte precomposed letter", "\xE1\xBA\xA5", U"\u1EA5"},
    {"four-byte code point", "\xF0\x9F\x98\x80", U"\U0001F600"},
    {"largest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
    {"encoded replacement character", "\xEF\xBF\xBD", U"\uFFFD"},
    {"stray continuation byte", "a\x80z", {U'a', R, U'z'}},
    {"lead byte at the end", "a\xC3", {U'a', R}},
    {"three-byte sequence cut by the end", "\xE1\xBA", {R}},
    {"four-byte sequence cut by the end", "\xF0\x9F\x98", {R}},
    {"sequence interrupted by a letter", "\xE1\xBAx", {R, U'x'}},
    {"lead byte followed by a lead byte", "\xC3\xC3\xA0", {R, U'\u00E0'}},
    {"overlong two-byte form", "\xC0\xAF", {R, R}},
    {"overlong three-byte form", "\xE0\x80\xAF", {R, R, R}},
    {"overlong four-byte form", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
    {"surrogate", "\xED\xA0\x80", {R, R, R}},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
    {"byte that never starts a sequence", "\xF5\xFF", {R, R}},
};

// The text is copied into a buffer of exactly its length, so that a read past
// the end is a read outside the allocation, which the sanitizer build reports.
std::string_view exactBuffer(std::vector<char>& buffer, const std::string& bytes) {
    buffer.assign(bytes.begin(), bytes.end());
    return {buffer.data(), buffer.size()};
}

TEST(Utf8, DecodesWellFormedTextAndReplacesEachIllFormedPiece) {
    for (const DecodeCase& row : kDecodeCases) {
        // A new buffer for each row, since a reused vector would keep the capacity of a longer row
        // before it.
        std::vector<char> buffer;
        EXPECT_EQ(decodeUtf8(exactBuffer(buffer, row.bytes)), row.codePoints) << row.name;
    }
}

TEST(Utf8, CountsTheCodePointsThatDecodingFinds) {
    for (const DecodeCase& row : kDecodeCases) {
        std::vector<char> buffer;
        EXPECT_EQ(countCodePoints(exactBuffer(buffer, row.bytes)), row.codePoints.size())
            << row.name;
    }
}

TEST(Utf8, CountsEachPrecomposedVietnameseLetterOnce) {
    const std::string hint = "Nhấn và giữ trong 3 giây.";
    // Six more bytes than code points: ấ and ữ take three bytes each, à and â two.
    EXPECT_EQ(hint.size(), 31u);
    EXPECT_EQ(countCodePoints(hint), 25u);
    EXPECT_EQ(decodeUtf8(hint), U"Nhấn và giữ trong 3 giây.");
}

}  // namespace
}  // namespace engine
