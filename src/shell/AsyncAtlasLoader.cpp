#include "shell/AsyncAtlasLoader.h"

#include "engine/Director.h"
#include "engine/SpriteFrameCache.h"

namespace tandorel {

AsyncAtlasLoader::AsyncAtlasLoader(std::vector<std::string> paths, Callback onAtlasLoaded,
                                   Callback onAllLoaded)
    : paths_(std::move(paths)),
      onAtlasLoaded_(std::move(onAtlasLoaded)),
      onAllLoaded_(std::move(onAllLoaded)) {}

AsyncAtlasLoader::~AsyncAtlasLoader() {
    stop();
}

void AsyncAtlasLoader::start() {
    if (running_)
        return;
    engine::Director::instance().getScheduler().scheduleUpdate(this, 0,
                                                               [this](float dt) { update(dt); });
    running_ = true;
    thread_ = std::thread(run, this);
}

void AsyncAtlasLoader::stop() {
    if (engine::Director::instance().getScheduler().hasUpdate(this)) {
        engine::Director::instance().getScheduler().unscheduleUpdate(this);
    }
    {
        std::lock_guard lock(mutex_);
        running_ = false;
    }
    if (thread_.joinable())
        thread_.join();
}

void* AsyncAtlasLoader::run(AsyncAtlasLoader* loader) {
    std::unique_lock lock(loader->mutex_);
    if (!loader->running_)
        return nullptr;
    for (;;) {
        lock.unlock();
        if (loader->index_ < static_cast<int>(loader->paths_.size()))
            ++loader->index_;
        if (loader->index_ < static_cast<int>(loader->paths_.size())) {
            // A skipped atlas (its texture failed, or its file is unreadable)
            // counts as loaded, like any other.
            engine::SpriteFrameCache::instance().addSpriteFramesWithFile(
                loader->paths_[static_cast<size_t>(loader->index_)]);
            loader->oneLoaded_ = true;
        } else {
            loader->allLoaded_ = true;
            // Nothing is left to load: give the processor away while the main
            // thread has not yet seen the flag.
            std::this_thread::yield();
        }
        lock.lock();
        if (!loader->running_)
            return nullptr;
    }
}

void AsyncAtlasLoader::update(float) {
    if (oneLoaded_) {
        std::lock_guard lock(mutex_);
        oneLoaded_ = false;
        if (onAtlasLoaded_)
            onAtlasLoaded_();
    }
    if (allLoaded_ && running_) {
        // Held until the end of the block: the callback may replace the scene.
        engine::RefPtr<AsyncAtlasLoader> keep(this);
        std::lock_guard lock(mutex_);
        allLoaded_ = false;
        if (onAllLoaded_)
            onAllLoaded_();
        running_ = false;
    }
}

}  // namespace tandorel
