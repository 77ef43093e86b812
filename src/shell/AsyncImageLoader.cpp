#include "shell/AsyncImageLoader.h"

#include "engine/TextureCache.h"

namespace tandorel {

AsyncImageLoader::AsyncImageLoader(std::vector<std::string> paths, ProgressCallback onProgress,
                                   FinishedCallback onFinished)
    : paths_(std::move(paths)),
      onProgress_(std::move(onProgress)),
      onFinished_(std::move(onFinished)) {}

void AsyncImageLoader::start() {
    if (started_)
        return;
    started_ = true;
    addImageAsyncCallback(this);
}

void AsyncImageLoader::addImageAsyncCallback(engine::Ref* loaded) {
    if (loaded == nullptr) {
        if (onFinished_)
            onFinished_(false);
        return;
    }
    if (loaded != this && onProgress_)
        onProgress_(index_);
    if (!started_)
        return;
    ++index_;
    if (index_ == static_cast<int>(paths_.size())) {
        if (onFinished_)
            onFinished_(true);
        return;
    }
    engine::RefPtr<AsyncImageLoader> self(this);
    engine::TextureCache::instance().addImageAsync(paths_[static_cast<size_t>(index_)],
                                                   [self](engine::RefPtr<engine::Texture> texture) {
                                                       self->addImageAsyncCallback(texture.get());
                                                   });
}

void AsyncImageLoader::detach() {
    onProgress_ = nullptr;
    onFinished_ = nullptr;
    started_ = false;
}

}  // namespace tandorel
