#pragma once

#include <atomic>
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

    // Where the pixels are. The sizes are known in every state.
    enum class Content {
        Unloaded,  // not decoded, or let go while nothing drew the picture
        Loading,   // being decoded elsewhere
        Loaded,    // on the texture, or in the back end's copy
        Failed,    // the file did not decode
    };
    // Main thread.
    Content getContent() const { return content_; }
    bool isLoading() const { return content_ == Content::Loading; }
    void beginLoading() { content_ = Content::Loading; }
    // Ends the loading with the pixels decoded, or none when decoding failed.
    void finishLoading(std::vector<uint8_t> pixels);
    // Lets go of the pixels and the back end's copy; they can be decoded
    // again from the file.
    void unload();

    // How many sprite frames show a part of this texture; any thread.
    int frameReferences() const { return frameReferences_.load(std::memory_order_relaxed); }
    void addFrameReference() const { frameReferences_.fetch_add(1, std::memory_order_relaxed); }
    void removeFrameReference() const { frameReferences_.fetch_sub(1, std::memory_order_relaxed); }

    // Main thread. The back end's copy, or none yet.
    TextureUpload* getUpload() const { return upload_.get(); }
    void setUpload(std::unique_ptr<TextureUpload> upload) { upload_ = std::move(upload); }

  private:
    const std::string key_;
    const int pixelWidth_;
    const int pixelHeight_;
    std::vector<uint8_t> pixels_;
    Content content_;
    mutable std::atomic<int> frameReferences_{0};
    std::unique_ptr<TextureUpload> upload_;
};

}  // namespace engine
