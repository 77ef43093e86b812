#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#include "engine/assets/Image.h"
#include "engine/assets/Texture.h"
#include "engine/base/Ref.h"

namespace engine {

// Every texture the app has loaded, keyed by the file's full path, so that
// "res/a.png" and "a.png" give the same texture. Pictures are decoded on the
// cache's own loading thread; textures are only ever made on the main
// thread, with their sizes read from the file's header at once.
class TextureCache {
  public:
    using Callback = std::function<void(RefPtr<Texture>)>;
    // Takes a texture's pixels as soon as they are decoded (the back end makes
    // its own copy and lets the texture's go).
    using PixelReceiver = std::function<void(Texture&)>;

    // The one instance.
    static TextureCache& instance();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The file's texture, with its sizes at once; none when the file is
    // missing or not a picture. On the main thread it also wants the pixels
    // (below); off it, it only looks up.
    RefPtr<Texture> addImage(const std::string& path);

    // Main thread. When pixels are kept and the texture has none, has them
    // decoded from its file on the loading thread: the texture is loading
    // until they arrive through the main thread's task queue.
    void wantPixels(Texture& texture);

    // Main thread. Blocks until a texture that wants pixels has them (or has
    // failed to decode), decoding them here if the loading thread has not
    // begun: for a picture about to be drawn.
    void waitForPixels(Texture& texture);

    // Main thread. Whether the pixels of any picture are still loading.
    bool isLoadingPictures() const { return picturesLoading_ > 0; }

    // Main thread. Decodes the file on the loading thread, one request after
    // another in the order asked, then calls back through the main thread's
    // task queue with the texture, or none when it cannot be loaded. Exactly
    // one call per request, never inside this call, also for a cached texture.
    // A texture made so keeps no pixels: nothing shows it yet.
    void addImageAsync(const std::string& path, Callback callback);

    // The cached texture of a file, or none; safe from any thread.
    RefPtr<Texture> getTextureForKey(const std::string& path) const;

    // Main thread. Forgets textures; those still in use live on.
    void removeTexture(const std::string& path);
    void removeAllTextures();
    // Main thread. Forgets the textures that nothing but the cache holds: no
    // node, sprite frame or load in progress; those that only sprite frames
    // hold let go of their pixels.
    void removeUnusedTextures();

    // Main thread. Whether pictures have their pixels decoded at all (the
    // desktop back end draws from them; headless only needs the sizes).
    void setKeepPixels(bool keep);
    // Main thread. Where decoded pixels go from now on; without a receiver
    // they stay on the texture.
    void setPixelReceiver(PixelReceiver receiver);

    // Blocks until every request made so far has been decoded and its call
    // back posted. While loading is held it waits only for the decode in
    // progress, if any.
    void waitUntilIdle();

    // While held, the loading thread starts no new request: slow loading, for
    // tests.
    void setLoadingHeld(bool held);

    // Main thread. Stops and joins the loading thread, drops the requests not
    // yet called back (they never will be) and empties the cache.
    void reset();

  private:
    // One picture to decode: either for a callback (addImageAsync) or into a
    // loading texture, whose file may already be read.
    struct Request {
        std::string fullPath;  // empty for a missing file
        Callback callback;
        RefPtr<Texture> cached;  // only moved, never copied, off the main thread
        uint64_t generation = 0;
        RefPtr<Texture> loading;  // likewise
        std::string bytes;
    };
    struct Decoded {
        RefPtr<Texture> texture;
        Image image;
    };

    TextureCache();
    RefPtr<Texture> lookup(const std::string& key) const;
    RefPtr<Texture> store(const std::string& key, Image::Dimensions size);
    void loadPixels(Texture& texture, std::string bytes);
    void enqueue(Request request);
    void loadingLoop();
    // The picture of a loading texture's request, from the bytes that came
    // with it or else from its file; any thread.
    static Decoded decodePicture(Request& request);
    void deliver(Request request, std::optional<Image::Dimensions> size);
    void handOver(Texture& texture);
    void finishPicture(const Texture* texture);
    void finishPicture(Decoded decoded);
    void stopLoadingThread();

    mutable std::mutex mutex_;
    std::condition_variable workChanged_;
    std::condition_variable progress_;
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::deque<Request> pending_;
    // Pictures of loading textures decoded but not yet handed over.
    std::unordered_map<const Texture*, Decoded> decoded_;
    const Texture* decoding_ = nullptr;
    std::thread loadingThread_;
    bool stopping_ = false;
    bool held_ = false;
    bool busy_ = false;
    uint64_t requested_ = 0;
    uint64_t finished_ = 0;

    // Main thread only.
    uint64_t generation_ = 0;
    bool keepPixels_ = false;
    int picturesLoading_ = 0;
    PixelReceiver pixelReceiver_;
};

}  // namespace engine
