/*
 * Loads pictures into shared textures, either at once on the main thread or through a queue served
 * by one loading thread. A queued request is decoded there, posted to the main thread and finished
 * in deliver, which makes the texture and calls back. The mutex guards the map, the queue and the
 * progress counts, and is released while a file is decoded and while a callback runs. The
 * generation number and the pixel setting are touched on the main thread only and need no lock.
 */
#include "engine/assets/TextureCache.h"

#include <utility>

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
    // The returned reference is taken while the lock is held, so a removal on another thread
    // cannot free the texture in between.
    return found == textures_.end() ? nullptr : found->second;
}

RefPtr<Texture> TextureCache::store(const std::string& key, Image image) {
    std::lock_guard lock(mutex_);
    RefPtr<Texture>& slot = textures_[key];
    // An existing texture wins and the new image is dropped, so one key never has two textures in
    // the map.
    if (!slot) {
        // Read before the call below because the order in which arguments are evaluated is not
        // fixed, and takePixels changes the image.
        int width = image.width();
        int height = image.height();
        slot = make<Texture>(key, width, height,
                             keepPixels_ ? image.takePixels() : std::vector<uint8_t>());
    }
    return slot;
}

RefPtr<Texture> TextureCache::addImage(const std::string& path) {
    std::string key = keyFor(path);
    if (RefPtr<Texture> cached = lookup(key))
        return cached;
    // After the lookup, so a worker still gets cached textures. For one that is not cached it gets
    // the same empty result as for a failed load.
    if (!isMainThread())
        return nullptr;
    Image image = Image::decodePng(FileUtils::instance().getDataFromFile(key));
    if (image.empty())
        return nullptr;
    return store(key, std::move(image));
}

void TextureCache::addImageAsync(const std::string& path, Callback callback) {
    // The path is resolved here, so a later change of search paths does not affect a request
    // already queued.
    Request request{FileUtils::instance().fullPathForFilename(path), std::move(callback), nullptr,
                    generation_};
    if (request.fullPath.empty())
        MissingAssets::instance().record(MissingAssets::Kind::File, path);
    // For a file that no longer resolves keyFor returns the path itself, so a texture cached under
    // that full path is still delivered.
    request.cached = lookup(keyFor(path));
    std::lock_guard lock(mutex_);
    // Not joinable before the first request and again after a reset has joined the thread, so
    // either way a new one starts here.
    if (!loadingThread_.joinable())
        loadingThread_ = std::thread(&TextureCache::loadingLoop, this);
    pending_.push_back(std::move(request));
    ++requested_;
    // Counted while the mutex is held, so the loading thread cannot take the request and call
    // end() before this begin().
    BackgroundWork::begin();
    workChanged_.notify_all();
}

void TextureCache::loadingLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        workChanged_.wait(lock, [this] { return stopping_ || (!held_ && !pending_.empty()); });
        if (stopping_)
            return;
        Request request = std::move(pending_.front());
        pending_.pop_front();
        // Marks the time when the request is neither in the queue nor counted as finished;
        // waitUntilIdle relies on it while loading is held.
        busy_ = true;
        lock.unlock();

        Image image;
        // Cached and missing files skip the decoding but still pass through the queue, which keeps
        // the callbacks in the order asked.
        if (!request.cached && !request.fullPath.empty()) {
            image = Image::decodePng(FileUtils::instance().getDataFromFile(request.fullPath));
        }
        // Posted before finished_ goes up, so whoever returns from waitUntilIdle finds the
        // completion already in the main thread's queue.
        postToMainThread([this, request = std::move(request), image = std::move(image)]() mutable {
            deliver(std::move(request), std::move(image));
        });
        BackgroundWork::end();

        lock.lock();
        busy_ = false;
        ++finished_;
        progress_.notify_all();
    }
}

void TextureCache::deliver(Request request, Image image) {
    // A completion posted before a reset belongs to a request that was dropped.
    if (request.generation != generation_)
        return;
    RefPtr<Texture> texture = std::move(request.cached);
    // Another request or a synchronous load may have made it meanwhile.
    if (!texture && !request.fullPath.empty())
        texture = lookup(request.fullPath);
    if (!texture && !image.empty())
        texture = store(request.fullPath, std::move(image));
    // No lock is held here, so a callback may ask for another picture; with the mutex held that
    // would deadlock.
    if (request.callback)
        request.callback(std::move(texture));
}

RefPtr<Texture> TextureCache::getTextureForKey(const std::string& path) const {
    return lookup(keyFor(path));
}

void TextureCache::removeTexture(const std::string& path) {
    // Declared before the lock and so destroyed after it: the texture is let go once the mutex is
    // free. removeAllTextures does the same with the whole map.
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

void TextureCache::setKeepPixels(bool keep) {
    keepPixels_ = keep;
}

void TextureCache::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    // Fixed at the start, so requests made during the wait do not prolong it. With 3 requested and
    // 1 finished it waits for two more.
    const uint64_t target = requested_;
    progress_.wait(lock, [&] { return finished_ >= target || (held_ && !busy_); });
}

void TextureCache::setLoadingHeld(bool held) {
    std::lock_guard lock(mutex_);
    held_ = held;
    workChanged_.notify_all();
    // A waiter must look again, since holding lets it return with requests still queued.
    progress_.notify_all();
}

void TextureCache::stopLoadingThread() {
    {
        // The lock ends with this block, because the loading thread needs the mutex to finish its
        // request and see the flag. Joining while holding it would never return.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        workChanged_.notify_all();
    }
    if (loadingThread_.joinable())
        loadingThread_.join();
    std::lock_guard lock(mutex_);
    // Cleared so that the thread started by the next request does not stop at once.
    stopping_ = false;
}

void TextureCache::reset() {
    stopLoadingThread();
    std::deque<Request> dropped;
    std::unordered_map<std::string, RefPtr<Texture>> removed;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(pending_);
        // Balances the begin() of each request that will now never be decoded.
        for (size_t i = 0; i < dropped.size(); ++i)
            BackgroundWork::end();
        removed.swap(textures_);
        // Dropped requests count as finished; otherwise a later wait would never reach its target.
        finished_ = requested_;
        held_ = false;
        progress_.notify_all();
    }
    // Completions already posted carry the old number, so deliver ignores them when the main
    // thread runs them.
    ++generation_;
    keepPixels_ = false;
}

}  // namespace engine
