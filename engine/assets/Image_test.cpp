/*
 * Checks PNG decoding against pictures encoded on the spot, fixture files of several PNG kinds,
 * and files that must be refused. The bad files are mostly made by patching a small valid PNG: cut
 * short, one byte changed, or a header or chunk length that claims more than is there. Where a
 * size is refused, the tests also watch the largest allocation made during the decode, so an empty
 * result alone is not enough: the refusal has to come before the pixel buffer is reserved.
 */
#include "engine/assets/Image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/testing/LargestAllocation.h"
#include "engine/testing/TestPng.h"

namespace engine {
namespace {
using testing::blackBitmapPng;
using testing::encodePng;
using testing::largestAllocationDuring;

// A 3 x 2 picture whose pixels all differ.
const std::vector<uint8_t> kPixels = {
    255, 0,  0,  255, 0,  255, 0,  255, 0,  0,  255, 255,  // top row
    10,  20, 30, 0,   40, 50,  60, 128, 70, 80, 90,  255,  // bottom row
};

TEST(Image, DecodesAPngIntoRgbaRowsFromTheTop) {
    Image image = Image::decodePng(encodePng(3, 2, kPixels));
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(image.width(), 3);
    EXPECT_EQ(image.height(), 2);
    EXPECT_EQ(image.pixels(), kPixels);
}

// The grey value is repeated in red, green and blue, and alpha becomes 255 because the source has
// none.
TEST(Image, ConvertsGreyPicturesToOpaqueRgba) {
    Image image = Image::decodePng(encodePng(2, 1, {0, 200}, PNG_FORMAT_GRAY));
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(image.pixels(), (std::vector<uint8_t>{0, 0, 0, 255, 200, 200, 200, 255}));
}

// Overwrites the big-endian number at `at` and mends the chunk's checksum, so
// that only the value is wrong.
std::string withHeaderSize(std::string png, uint32_t width, uint32_t height) {
    auto put = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = static_cast<char>(value >> (24 - 8 * i));
    };
    // The header's width is at byte 16, after the 8-byte signature and the chunk's 4-byte length
    // and 4-byte type. The height follows at 20.
    put(16, width);
    put(20, height);
    // The checksum starts with all bits set and is stored inverted. It covers the 17 bytes from 12
    // to 28, so it belongs at 29. Left stale, it would get the file refused as damaged and the
    // size checks would go untested.
    uint32_t crc = 0xffffffffu;
    for (size_t i = 12; i < 12 + 4 + 13; ++i) {  // chunk type and header data
        crc ^= static_cast<uint8_t>(png[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    put(29, ~crc);
    return png;
}

// Sets the length that the first data chunk claims, leaving its bytes as they
// are: a file cut short, as far as that chunk can tell.
std::string withFirstDataLength(std::string png, uint32_t length) {
    // A chunk's length stands in the four bytes before its type. The picture must have a data
    // chunk, or the search finds nothing to count back from.
    const size_t at = png.find("IDAT") - 4;
    for (int i = 0; i < 4; ++i)
        png[at + i] = static_cast<char>(length >> (24 - 8 * i));
    return png;
}

TEST(Image, AnythingButACompletePngIsEmpty) {
    const std::string png = encodePng(3, 2, kPixels);
    std::string corrupt = png;
    // Flipping bits with a nonzero mask always changes the byte, whatever it held.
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
    // Tries every proper prefix. Even the longest, one byte short, lacks the complete end chunk
    // and must be refused.
    for (size_t length = 0; length < png.size(); ++length) {
        EXPECT_TRUE(Image::decodePng(png.substr(0, length)).empty())
            << "cut after " << length << " of " << png.size() << " bytes";
    }
}

// A missing fixture gives an empty string, which decodes to an empty image and fails with the
// file's name.
std::string pictureFixture(const std::string& name) {
    std::ifstream file(std::string(ENGINE_TEST_FIXTURES) + "/pictures/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(Image, DecodesEveryKindOfPng) {
    struct Row {
        const char* file;
        int width, height;
        std::vector<uint8_t> topLeft;  // RGBA
    };
    const Row rows[] = {
        {"rgba.png", 3, 2, {255, 0, 0, 255}},          {"grey.png", 2, 2, {200, 200, 200, 255}},
        {"grey-alpha.png", 2, 1, {100, 100, 100, 50}}, {"rgb16.png", 2, 1, {0, 255, 255, 255}},
        {"palette.png", 3, 1, {255, 255, 0, 255}},     {"bitmap.png", 10, 2, {255, 255, 255, 255}},
        {"interlaced.png", 3, 3, {255, 0, 0, 255}},
    };
    for (const Row& row : rows) {
        Image image = Image::decodePng(pictureFixture(row.file));
        // Must stop the test on failure: the first pixel is read below, and an empty image has no
        // four bytes to read.
        ASSERT_FALSE(image.empty()) << row.file;
        EXPECT_EQ(image.width(), row.width) << row.file;
        EXPECT_EQ(image.height(), row.height) << row.file;
        EXPECT_EQ(std::vector<uint8_t>(image.pixels().begin(), image.pixels().begin() + 4),
                  row.topLeft)
            << row.file;
    }
}

TEST(Image, APictureOfMoreThanTheMostPixelsIsRefusedWithoutDecoding) {
    // 8192 x 8192 is 256 MiB decoded, from some eight kilobytes.
    const std::string huge = blackBitmapPng(8192, 8192);
    // The file itself has to stay far below the 1 MiB bound, or the allocation check would say
    // little about the decode.
    ASSERT_LT(huge.size(), 64u * 1024);
    Image image;
    const size_t largest = largestAllocationDuring([&] { image = Image::decodePng(huge); });
    EXPECT_TRUE(image.empty());
    EXPECT_LT(largest, 1u << 20);

    // A long strip within both limits decodes.
    EXPECT_EQ(Image::decodePng(blackBitmapPng(16384, 4)).width(), 16384);
}

// 4096 x 4096 is exactly kMaxPixels, and the limit refuses only what is above it.
TEST(Image, APictureAtTheMostPixelsDecodes) {
    Image image = Image::decodePng(blackBitmapPng(4096, 4096));
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(int64_t{image.width()} * image.height(), Image::kMaxPixels);
    EXPECT_EQ(image.pixels()[0], 0);
    EXPECT_EQ(image.pixels()[3], 255);
}

TEST(Image, AHeaderClaimingMorePixelsThanItsDataHoldsIsRefusedBeforeAllocating) {
    const std::string small = encodePng(3, 2, kPixels);
    struct Row {
        const char* what;
        std::string bytes;
    };
    // All these sizes are within the side and pixel limits, so only the comparison with the
    // compressed data can refuse them. At four 8-bit channels 4000 x 4000 is 64,000,000 bytes,
    // which needs at least 62,016 bytes of compressed data at 1032 to one. In the last row the
    // claimed length runs past the end of the file, so that chunk counts for nothing.
    const Row rows[] = {
        {"4000 x 4000 from six pixels' data", withHeaderSize(small, 4000, 4000)},
        {"the most pixels from six pixels' data", withHeaderSize(small, 4096, 4096)},
        {"a long strip from six pixels' data", withHeaderSize(small, 16384, 1000)},
        {"the most pixels from data that claims two gigabytes the file lacks",
         withFirstDataLength(withHeaderSize(small, 4096, 4096), 0x7fffffff)},
    };
    for (const Row& row : rows) {
        Image image;
        const size_t largest =
            largestAllocationDuring([&] { image = Image::decodePng(row.bytes); });
        EXPECT_TRUE(image.empty()) << row.what;
        EXPECT_LT(largest, 1u << 20) << row.what;
    }
}

}  // namespace
}  // namespace engine
