/*
 * Moves a texture's content between unloaded, loaded and failed as pixels arrive or are let go,
 * while its key and sizes stay as constructed.
 */
#include "engine/assets/Texture.h"

#include <utility>

namespace engine {

Texture::Texture(std::string key, int pixelWidth, int pixelHeight, std::vector<uint8_t> pixels)
    : key_(std::move(key)),
      pixelWidth_(pixelWidth),
      pixelHeight_(pixelHeight),
      pixels_(std::move(pixels)),
      content_(pixels_.empty() ? Content::Unloaded : Content::Loaded) {}

void Texture::releasePixels() {
    // Swapping with an empty temporary frees the memory, which clear() would keep as capacity.
    std::vector<uint8_t>().swap(pixels_);
}

void Texture::finishLoading(std::vector<uint8_t> pixels) {
    pixels_ = std::move(pixels);
    content_ = pixels_.empty() ? Content::Failed : Content::Loaded;
}

void Texture::unload() {
    upload_ = nullptr;
    releasePixels();
    content_ = Content::Unloaded;
}

Size Texture::getContentSize() const {
    return {static_cast<float>(pixelWidth_), static_cast<float>(pixelHeight_)};
}

}  // namespace engine
