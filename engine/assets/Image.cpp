#include "engine/assets/Image.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <utility>

namespace engine {
namespace {
// The closing chunk, with its length and checksum. libpng stops reading once
// it has the pixels, so without this check a file cut inside its last chunk
// would pass as whole.
constexpr std::string_view kEndChunk("\0\0\0\0IEND\xae\x42\x60\x82", 12);

// The most bytes one byte of deflate data can stand for: a run of 258 bytes
// coded in two bits.
constexpr uint64_t kMostInflation = 1032;

// Where the chunks begin (after the signature), and a chunk's own bytes
// around its data: length, type and checksum.
constexpr size_t kFirstChunk = 8;
constexpr size_t kChunkFrame = 12;

uint32_t bigEndian(std::string_view bytes, size_t at) {
    return uint32_t{static_cast<uint8_t>(bytes[at])} << 24 |
           uint32_t{static_cast<uint8_t>(bytes[at + 1])} << 16 |
           uint32_t{static_cast<uint8_t>(bytes[at + 2])} << 8 |
           uint32_t{static_cast<uint8_t>(bytes[at + 3])};
}

// The bytes of compressed pixel data the file carries: its IDAT chunks'.
// Only whole chunks count: a length that runs past the end of the file is a
// claim, not data.
uint64_t compressedPixelBytes(std::string_view bytes) {
    uint64_t total = 0;
    for (size_t at = kFirstChunk; at + kChunkFrame <= bytes.size();) {
        const uint64_t length = bigEndian(bytes, at);
        if (length > bytes.size() - at - kChunkFrame)
            break;
        if (bytes.compare(at + 4, 4, "IDAT") == 0)
            total += length;
        at += kChunkFrame + static_cast<size_t>(length);
    }
    return total;
}

// Whether the compressed data could hold the picture its header describes:
// at least the bits of its pixels, before any filtering.
bool dataCanHoldThePicture(std::string_view bytes, uint64_t width, uint64_t height) {
    // The header is the first chunk, and libpng has read it: bit depth and
    // colour type follow the width and height.
    constexpr size_t kBitDepthAt = kFirstChunk + 8 + 8;
    if (bytes.size() < kBitDepthAt + 2)
        return false;
    const uint64_t bitDepth = static_cast<uint8_t>(bytes[kBitDepthAt]);
    uint64_t channels = 1;  // grey or a palette index
    switch (static_cast<uint8_t>(bytes[kBitDepthAt + 1])) {
        case PNG_COLOR_TYPE_RGB:
            channels = 3;
            break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            channels = 2;
            break;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            channels = 4;
            break;
    }
    const uint64_t pixelBytes = width * height * channels * bitDepth / 8;
    return compressedPixelBytes(bytes) * kMostInflation >= pixelBytes;
}

// Reads the header of a complete PNG within the limits; the image is left
// open for its pixels, or freed when the answer is false.
bool beginReading(std::string_view bytes, png_image& image) {
    if (bytes.rfind(kEndChunk) == std::string_view::npos)
        return false;
    // The simplified reader catches libpng's errors inside libpng itself, so no
    // error ever unwinds through our frames.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        png_image_free(&image);
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > Image::kMaxSide ||
        image.height > Image::kMaxSide ||
        int64_t{image.width} * int64_t{image.height} > Image::kMaxPixels ||
        !dataCanHoldThePicture(bytes, image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    return true;
}
}  // namespace

std::optional<Image::Dimensions> Image::measurePng(std::string_view bytes) {
    png_image image;
    if (!beginReading(bytes, image))
        return std::nullopt;
    Dimensions size{static_cast<int>(image.width), static_cast<int>(image.height)};
    png_image_free(&image);
    return size;
}

Image Image::decodePng(std::string_view bytes) {
    png_image image;
    if (!beginReading(bytes, image))
        return {};
    image.format = PNG_FORMAT_RGBA;
    const size_t stride = size_t{image.width} * 4;
    std::vector<uint8_t> pixels(stride * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), static_cast<png_int_32>(stride),
                               nullptr)) {
        png_image_free(&image);
        return {};
    }
    Image result;
    result.width_ = static_cast<int>(image.width);
    result.height_ = static_cast<int>(image.height);
    result.pixels_ = std::move(pixels);
    return result;
}

std::vector<uint8_t> Image::takePixels() {
    width_ = 0;
    height_ = 0;
    return std::exchange(pixels_, {});
}

}  // namespace engine
