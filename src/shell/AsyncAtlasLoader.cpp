#include "shell/AsyncAtlasLoader.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/BackgroundWork.h"
#include "engine/scene/Director.h"

namespace tandorel {

AsyncAtlasLoader::AsyncAtlasLoader(std::vector<std::string> paths, Callback onAtlasLoaded,
                                   Callback onAllLoaded)
    : paths(std::move(paths)),
      onAtlasLoaded(std::move(onAtlasLoaded)),
      onAllLoaded(std::move(onAllLoaded)) {}

AsyncAtlasLoader::~AsyncAtlasLoader() {
    stop();
}

void AsyncAtlasLoader::start() {
    if (running)
        return;
    engine::Director::instance().getScheduler().scheduleUpdate(this, 0,
                                                               [this](float dt) { update(dt); });
    running = true;
    counted = true;
    engine::BackgroundWork::begin();
    thread = std::thread(run, this);
}

void AsyncAtlasLoader::stop() {
    if (engine::Director::instance().getScheduler().hasUpdate(this)) {
        engine::Director::instance().getScheduler().unscheduleUpdate(this);
    }
    {
        std::lock_guard lock(mutex);
        running = false;
    }
    if (thread.joinable())
        thread.join();
    if (counted.exchange(false))
        engine::BackgroundWork::end();
}

void* AsyncAtlasLoader::run(AsyncAtlasLoader* loader) {
    std::unique_lock lock(loader->mutex);
    if (!loader->running)
        return nullptr;
    for (;;) {
        lock.unlock();
        if (loader->index < static_cast<int>(loader->paths.size()))
            ++loader->index;
        if (loader->index < static_cast<int>(loader->paths.size())) {
            // A skipped atlas (its texture failed, or its file is unreadable)
            // counts as loaded, like any other.
            engine::SpriteFrameCache::instance().addSpriteFramesWithFile(
                loader->paths[static_cast<size_t>(loader->index)]);
            loader->oneLoaded = true;
        } else {
            loader->allLoaded = true;
            if (loader->counted.exchange(false))
                engine::BackgroundWork::end();
            // Nothing is left to load: give the processor away while the main
            // thread has not yet seen the flag.
            std::this_thread::yield();
        }
        lock.lock();
        if (!loader->running)
            return nullptr;
    }
}

void AsyncAtlasLoader::update(float) {
    if (oneLoaded) {
        std::lock_guard lock(mutex);
        oneLoaded = false;
        if (onAtlasLoaded)
            onAtlasLoaded();
    }
    if (allLoaded && running) {
        // Held until the end of the block: the callback may replace the scene.
        engine::RefPtr<AsyncAtlasLoader> keep(this);
        std::lock_guard lock(mutex);
        allLoaded = false;
        if (onAllLoaded)
            onAllLoaded();
        running = false;
    }
}

}  // namespace tandorel
