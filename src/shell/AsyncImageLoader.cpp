/*
 * Fetches a list of textures as a chain of callbacks: start() enters addImageAsyncCallback with
 * the loader itself, and each texture that arrives enters it again, reports progress and requests
 * the next path. A missing texture or the end of the list leads to onFinished.
 */
#include "shell/AsyncImageLoader.h"

#include "engine/assets/TextureCache.h"

namespace tandorel {

AsyncImageLoader::AsyncImageLoader(std::vector<std::string> paths, ProgressCallback onProgress,
                                   FinishedCallback onFinished)
    : paths(std::move(paths)),
      onProgress(std::move(onProgress)),
      onFinished(std::move(onFinished)) {}

void AsyncImageLoader::start() {
    if (started)
        return;
    started = true;
    addImageAsyncCallback(this);
}

void AsyncImageLoader::addImageAsyncCallback(engine::Ref* loaded) {
    if (loaded == nullptr) {
        if (onFinished)
            onFinished(false);
        return;
    }
    // index still names the texture that has just arrived, so progress is reported before the
    // increment below.
    if (loaded != this && onProgress)
        onProgress(index);
    if (!started)
        return;
    ++index;
    // An empty list finishes here at once: index goes from -1 to 0, which equals the size.
    if (index == static_cast<int>(paths.size())) {
        if (onFinished)
            onFinished(true);
        return;
    }
    // The reference captured by the callback keeps the loader alive while its request is in
    // flight.
    engine::RefPtr<AsyncImageLoader> self(this);
    engine::TextureCache::instance().addImageAsync(paths[static_cast<size_t>(index)],
                                                   [self](engine::RefPtr<engine::Texture> texture) {
                                                       self->addImageAsyncCallback(texture.get());
                                                   });
}

void AsyncImageLoader::detach() {
    onProgress = nullptr;
    onFinished = nullptr;
    started = false;
}

}  // namespace tandorel
