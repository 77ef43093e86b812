/*
 * Keeps one texture per full path and decodes PNG pixels on one loading thread. addImage reads
 * only the header, stores a texture with its sizes and queues the pixels; addImageAsync queues the
 * whole job and ends in a callback. Results return through postToMainThread, where finishPicture
 * or deliver completes them. The mutex guards the maps, the queue and the thread's flags and
 * counters; the generation, the keep flag, the loading count and the receiver are used without it.
 * Whatever takes a request off the queue must also count it in finished_ and end its
 * BackgroundWork, or waitUntilIdle can hang.
 */
#include "engine/assets/TextureCache.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/MissingAssets.h"
#include "engine/base/BackgroundWork.h"
#include "engine/base/MainThread.h"

namespace engine {
namespace {
// Cached under the full path; a name that no longer resolves may still be a
// full path itself.
std::string keyFor(const std::string& path) {
    std::string full = FileUtils::instance().fullPathForFilename(path);
    return full.empty() ? path : full;
}
}  // namespace

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

// The loading thread reads files until it is joined, so the file finder must
// be made first and destroyed last.
TextureCache::TextureCache() {
    FileUtils::instance();
    BackgroundWork::pending();
}

TextureCache::~TextureCache() {
    stopLoadingThread();
}

RefPtr<Texture> TextureCache::lookup(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto found = textures_.find(key);
    return found == textures_.end() ? nullptr : found->second;
}

// Made with its sizes alone: the pixels are decoded when a picture wants
// them (at once for addImage, which already holds the file's bytes).
RefPtr<Texture> TextureCache::store(const std::string& key, Image::Dimensions size) {
    std::lock_guard lock(mutex_);
    RefPtr<Texture>& slot = textures_[key];
    if (!slot)
        slot = make<Texture>(key, size.width, size.height);
    return slot;
}

RefPtr<Texture> TextureCache::addImage(const std::string& path) {
    std::string key = keyFor(path);
    RefPtr<Texture> cached = lookup(key);
    if (!isMainThread())
        return cached;
    if (cached) {
        wantPixels(*cached);
        return cached;
    }
    // Only the header is read here: decoding a picture takes milliseconds,
    // which a frame cannot spare.
    std::string bytes = FileUtils::instance().getDataFromFile(key);
    std::optional<Image::Dimensions> size = Image::measurePng(bytes);
    if (!size)
        return nullptr;
    RefPtr<Texture> texture = store(key, *size);
    loadPixels(*texture, std::move(bytes));
    return texture;
}

void TextureCache::wantPixels(Texture& texture) {
    loadPixels(texture, {});
}

void TextureCache::loadPixels(Texture& texture, std::string bytes) {
    // Without kept pixels a texture stays at its sizes alone. A picture that is loading, loaded or
    // failed is not queued again, so a file that did not decode is not retried until the texture
    // is unloaded.
    if (!keepPixels_ || texture.getContent() != Texture::Content::Unloaded)
        return;
    texture.beginLoading();
    ++picturesLoading_;
    Request request;
    request.fullPath = texture.getKey();
    request.generation = generation_;
    // The request holds a reference, so the texture outlives its decoding even if the cache lets
    // it go.
    request.loading = retained(&texture);
    request.bytes = std::move(bytes);
    enqueue(std::move(request));
}

void TextureCache::addImageAsync(const std::string& path, Callback callback) {
    Request request;
    request.fullPath = FileUtils::instance().fullPathForFilename(path);
    request.callback = std::move(callback);
    request.generation = generation_;
    // An unresolved path is still queued, so the callback comes later from deliver like any other,
    // with null unless the cache knows the name.
    if (request.fullPath.empty())
        MissingAssets::instance().record(MissingAssets::Kind::File, path);
    request.cached = lookup(keyFor(path));
    enqueue(std::move(request));
}

void TextureCache::enqueue(Request request) {
    std::lock_guard lock(mutex_);
    // Started on the first request, and again on the first one after stopLoadingThread has joined
    // it.
    if (!loadingThread_.joinable())
        loadingThread_ = std::thread(&TextureCache::loadingLoop, this);
    pending_.push_back(std::move(request));
    ++requested_;
    BackgroundWork::begin();
    workChanged_.notify_all();
}

void TextureCache::loadingLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        // Holding stops new requests from being begun, not the one under way. Stopping leaves the
        // rest of the queue in place for reset to clear.
        workChanged_.wait(lock, [this] { return stopping_ || (!held_ && !pending_.empty()); });
        if (stopping_)
            return;
        Request request = std::move(pending_.front());
        pending_.pop_front();
        busy_ = true;
        // Null for addImageAsync requests, which carry no loading texture. Set under the same lock
        // as the removal from the queue, so waitForPixels finds a picture either queued, being
        // decoded or in decoded_.
        decoding_ = request.loading.get();
        lock.unlock();

        if (request.loading) {
            const Texture* texture = request.loading.get();
            Decoded decoded = decodePicture(request);
            lock.lock();
            decoded_.emplace(texture, std::move(decoded));
            lock.unlock();
            // Handed over by pointer: a texture taken early by waitForPixels,
            // or dropped by a reset, is simply not found.
            postToMainThread([this, texture] { finishPicture(texture); });
        } else {
            // Only the sizes travel: the pixels are let go here, as freeing
            // a large picture costs the main thread milliseconds.
            std::optional<Image::Dimensions> size;
            if (!request.cached && !request.fullPath.empty()) {
                Image image =
                    Image::decodePng(FileUtils::instance().getDataFromFile(request.fullPath));
                if (!image.empty())
                    size = Image::Dimensions{image.width(), image.height()};
            }
            postToMainThread([this, request = std::move(request), size]() mutable {
                deliver(std::move(request), size);
            });
        }
        request = Request();
        BackgroundWork::end();

        lock.lock();
        busy_ = false;
        decoding_ = nullptr;
        ++finished_;
        progress_.notify_all();
    }
}

TextureCache::Decoded TextureCache::decodePicture(Request& request) {
    if (request.bytes.empty())
        request.bytes = FileUtils::instance().getDataFromFile(request.fullPath);
    return Decoded{std::move(request.loading), Image::decodePng(request.bytes)};
}

void TextureCache::deliver(Request request, std::optional<Image::Dimensions> size) {
    // A completion posted before a reset belongs to a request that was dropped.
    if (request.generation != generation_)
        return;
    RefPtr<Texture> texture = std::move(request.cached);
    // Another request or a synchronous load may have made it meanwhile.
    if (!texture && !request.fullPath.empty())
        texture = lookup(request.fullPath);
    if (!texture && size)
        texture = store(request.fullPath, *size);
    if (request.callback)
        request.callback(std::move(texture));
}

void TextureCache::handOver(Texture& texture) {
    if (pixelReceiver_ && texture.hasPixels())
        pixelReceiver_(texture);
}

void TextureCache::finishPicture(const Texture* texture) {
    std::optional<Decoded> decoded;
    {
        std::lock_guard lock(mutex_);
        auto found = decoded_.find(texture);
        if (found == decoded_.end())
            return;
        // Taken out under the lock but finished outside it, so that the pixel receiver runs
        // without the mutex held.
        decoded = std::move(found->second);
        decoded_.erase(found);
    }
    finishPicture(std::move(*decoded));
}

void TextureCache::finishPicture(Decoded decoded) {
    Texture& texture = *decoded.texture;
    // Only a texture still loading is finished, which keeps picturesLoading_ from being counted
    // down twice.
    if (!texture.isLoading())
        return;
    texture.finishLoading(decoded.image.takePixels());
    --picturesLoading_;
    handOver(texture);
}

void TextureCache::waitForPixels(Texture& texture) {
    wantPixels(texture);
    if (!texture.isLoading())
        return;
    std::optional<Request> notBegun;
    {
        std::unique_lock lock(mutex_);
        auto queued = std::find_if(pending_.begin(), pending_.end(), [&](const Request& request) {
            return request.loading.get() == &texture;
        });
        // A request not yet begun is decoded on this thread, ahead of the queue and even while
        // loading is held.
        if (queued != pending_.end()) {
            notBegun = std::move(*queued);
            pending_.erase(queued);
        } else {
            // Decoded, being decoded, or dropped by a reset.
            progress_.wait(lock, [&] { return decoded_.count(&texture) || decoding_ != &texture; });
        }
    }
    if (!notBegun) {
        finishPicture(&texture);
        return;
    }
    Decoded decoded = decodePicture(*notBegun);
    {
        std::lock_guard lock(mutex_);
        // The loading thread will not see this request, so it is counted here for waitUntilIdle,
        // and its begin in enqueue is matched below.
        ++finished_;
        progress_.notify_all();
    }
    BackgroundWork::end();
    finishPicture(std::move(decoded));
}

RefPtr<Texture> TextureCache::getTextureForKey(const std::string& path) const {
    return lookup(keyFor(path));
}

void TextureCache::removeTexture(const std::string& path) {
    // Outlives the lock below, so a texture whose last reference this was is destroyed with the
    // mutex free.
    RefPtr<Texture> removed;
    std::string key = keyFor(path);
    std::lock_guard lock(mutex_);
    auto found = textures_.find(key);
    if (found == textures_.end())
        return;
    removed = std::move(found->second);
    textures_.erase(found);
}

void TextureCache::removeAllTextures() {
    std::unordered_map<std::string, RefPtr<Texture>> removed;
    std::lock_guard lock(mutex_);
    removed.swap(textures_);
}

void TextureCache::removeUnusedTextures() {
    std::vector<RefPtr<Texture>> unused;
    std::lock_guard lock(mutex_);
    for (auto entry = textures_.begin(); entry != textures_.end();) {
        Texture& texture = *entry->second;
        // Takes away the cache's own reference and one per sprite frame. With 4 references and 3
        // frames nobody else holds the texture, 4 - 1 - 3 = 0, and its pixels can go; a fifth
        // reference would keep them.
        const int users = texture.referenceCount() - 1 - texture.frameReferences();
        if (texture.referenceCount() == 1) {
            unused.push_back(std::move(entry->second));
            entry = textures_.erase(entry);
            continue;
        }
        // Kept for its sprite frames, but drawn by nothing: a picture that
        // shows a frame of it has the pixels decoded again.
        if (users == 0 && texture.getContent() == Texture::Content::Loaded)
            texture.unload();
        ++entry;
    }
}

void TextureCache::setKeepPixels(bool keep) {
    keepPixels_ = keep;
}

void TextureCache::setPixelReceiver(PixelReceiver receiver) {
    pixelReceiver_ = std::move(receiver);
}

void TextureCache::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    // The count is taken now, so later requests do not raise the target. With loading held the
    // queue cannot drain, so it is enough that nothing is being decoded.
    const uint64_t target = requested_;
    progress_.wait(lock, [&] { return finished_ >= target || (held_ && !busy_); });
}

void TextureCache::setLoadingHeld(bool held) {
    std::lock_guard lock(mutex_);
    held_ = held;
    // Both sides are woken: the loading thread to go on after a release, waitUntilIdle to return
    // when held.
    workChanged_.notify_all();
    progress_.notify_all();
}

void TextureCache::stopLoadingThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        workChanged_.notify_all();
    }
    if (loadingThread_.joinable())
        loadingThread_.join();
    std::lock_guard lock(mutex_);
    // Cleared after the join, so that the next enqueue can start a thread that does not quit at
    // once.
    stopping_ = false;
}

void TextureCache::reset() {
    // With the thread joined, it cannot add to decoded_ while the state is cleared.
    stopLoadingThread();
    std::deque<Request> dropped;
    std::unordered_map<std::string, RefPtr<Texture>> removed;
    std::unordered_map<const Texture*, Decoded> undelivered;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(pending_);
        undelivered.swap(decoded_);
        for (size_t i = 0; i < dropped.size(); ++i)
            BackgroundWork::end();
        removed.swap(textures_);
        // Dropped requests count as finished, so that a waiter does not wait for them.
        finished_ = requested_;
        held_ = false;
        progress_.notify_all();
    }
    // Makes deliver ignore completions that are already posted to the main thread.
    ++generation_;
    keepPixels_ = false;
    picturesLoading_ = 0;
}

}  // namespace engine
