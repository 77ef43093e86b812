#include "engine/Image.h"

#include <png.h>

#include <cstring>
#include <utility>

namespace engine {
namespace {
// The closing chunk, with its length and checksum. libpng stops reading once
// it has the pixels, so without this check a file cut inside its last chunk
// would pass as whole.
constexpr std::string_view kEndChunk("\0\0\0\0IEND\xae\x42\x60\x82", 12);
}  // namespace

Image Image::decodePng(std::string_view bytes) {
    if (bytes.rfind(kEndChunk) == std::string_view::npos)
        return {};
    // The simplified reader catches libpng's errors inside libpng itself, so no
    // error ever unwinds through our frames.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        png_image_free(&image);
        return {};
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide ||
        image.height > kMaxSide) {
        png_image_free(&image);
        return {};
    }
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
