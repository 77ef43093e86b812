/*
 * Checks Image::decodePng with small pictures encoded in memory. Good pictures must come back byte
 * for byte as RGBA rows, and damaged, cut or absurdly sized ones must come back as an empty image.
 */
#include "engine/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/TestPng.h"

namespace engine {
namespace {
using testing::encodePng;

// A 3 x 2 picture whose pixels all differ.
const std::vector<uint8_t> kPixels = {
    255, 0,  0,  255, 0,  255, 0,  255, 0,  0,  255, 255,  // top row
    10,  20, 30, 0,   40, 50,  60, 128, 70, 80, 90,  255,  // bottom row
};

// The pixel 10, 20, 30 with alpha 0 must keep its colour; premultiplying would turn it to zeros.
TEST(Image, DecodesAPngIntoRgbaRowsFromTheTop) {
    Image image = Image::decodePng(encodePng(3, 2, kPixels));
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(image.width(), 3);
    EXPECT_EQ(image.height(), 2);
    EXPECT_EQ(image.pixels(), kPixels);
}

// Each grey value is repeated for red, green and blue and given alpha 255.
TEST(Image, ConvertsGreyPicturesToOpaqueRgba) {
    Image image = Image::decodePng(encodePng(2, 1, {0, 200}, PNG_FORMAT_GRAY));
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(image.pixels(), (std::vector<uint8_t>{0, 0, 0, 255, 200, 200, 200, 255}));
}

// Overwrites the big-endian number at `at` and mends the chunk's checksum, so
// that only the value is wrong.
std::string withHeaderSize(std::string png, uint32_t width, uint32_t height) {
    // Highest byte first: 100000 is 0x000186a0 and is stored as 00 01 86 a0.
    auto put = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = static_cast<char>(value >> (24 - 8 * i));
    };
    // Eight signature bytes, four of length and four of chunk type come before the width.
    put(16, width);
    put(20, height);
    uint32_t crc = 0xffffffffu;
    for (size_t i = 12; i < 12 + 4 + 13; ++i) {  // chunk type and header data
        crc ^= static_cast<uint8_t>(png[i]);
        // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so
        // the polynomial is mixed in only for a set bit.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    put(29, ~crc);
    return png;
}

TEST(Image, AnythingButACompletePngIsEmpty) {
    const std::string png = encodePng(3, 2, kPixels);
    std::string corrupt = png;
    // Exclusive-or with a nonzero value changes the byte whatever it held.
    corrupt[png.size() / 2 + 3] ^= 0x5a;
    struct Row {
        const char* what;
        std::string bytes;
    };
    const Row rows[] = {
        {"no bytes", ""},
        {"text", "this is not a picture"},
        {"the signature alone", png.substr(0, 8)},
        {"a damaged byte", corrupt},
        {"a header claiming a huge picture", withHeaderSize(png, 100000, 100000)},
        {"a header claiming no pixels", withHeaderSize(png, 0, 2)},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(Image::decodePng(row.bytes).empty()) << row.what;
    }
    // Tries each proper prefix, from no bytes to all but the last, so cuts inside the closing
    // chunk are covered too.
    for (size_t length = 0; length < png.size(); ++length) {
        EXPECT_TRUE(Image::decodePng(png.substr(0, length)).empty())
            << "cut after " << length << " of " << png.size() << " bytes";
    }
}

}  // namespace
}  // namespace engine
