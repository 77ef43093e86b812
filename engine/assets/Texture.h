#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// What a back end made of a texture's pixels (its own copy of them, in the
// form it draws from). It lives exactly as long as the texture.
class TextureUpload {
  public:
    virtual ~TextureUpload() = default;
};

// A loaded picture as the renderer knows it. Its key and sizes never change,
// so a worker thread may read them while the main thread draws; the pixels
// are read, and let go, on the main thread only.
class Texture : public Ref {
  public:
    // Pixels are RGBA, rows top to bottom, or empty when they are not kept.
    Texture(std::string key, int pixelWidth, int pixelHeight, std::vector<uint8_t> pixels = {});

    // The full path it was loaded from; the texture cache's key.
    const std::string& getKey() const { return key_; }
    int getPixelWidth() const { return pixelWidth_; }
    int getPixelHeight() const { return pixelHeight_; }
    // One point per pixel.
    Size getContentSize() const;
    // Empty unless the texture cache was told to keep pixels, and once they
    // are let go.
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    bool hasPixels() const { return !pixels_.empty(); }
    // Main thread. Frees the pixels once a back end holds its own copy of
    // them; the sizes stay.
    void releasePixels();

    // Main thread. True while the pixels are being decoded elsewhere: the
    // sizes are known, the pixels are still to come.
    bool isLoading() const { return loading_; }
    void beginLoading() { loading_ = true; }
    // Ends the loading with the pixels decoded, or none when decoding failed.
    void finishLoading(std::vector<uint8_t> pixels);

    // Main thread. The back end's copy, or none yet.
    TextureUpload* getUpload() const { return upload_.get(); }
    void setUpload(std::unique_ptr<TextureUpload> upload) { upload_ = std::move(upload); }

  private:
    const std::string key_;
    const int pixelWidth_;
    const int pixelHeight_;
    std::vector<uint8_t> pixels_;
    bool loading_ = false;
    std::unique_ptr<TextureUpload> upload_;
};

}  // namespace engine
