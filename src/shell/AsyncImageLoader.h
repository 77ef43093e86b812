#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace tandorel {

// Loads textures one after another through the engine's asynchronous texture
// loader, in list order, one request in flight at a time. A texture that
// cannot be loaded ends the chain.
class AsyncImageLoader : public engine::Ref {
  public:
    using ProgressCallback = std::function<void(int index)>;
    using FinishedCallback = std::function<void(bool allLoaded)>;

    AsyncImageLoader(std::vector<std::string> paths, ProgressCallback onProgress,
                     FinishedCallback onFinished);

    // Begins the chain the first time it is called.
    void start();
    bool isStarted() const { return started; }
    // The one entry point of the chain: called with the loader itself to
    // start it, and by the texture loader with each loaded texture, or with
    // none when the texture failed.
    void addImageAsyncCallback(engine::Ref* loaded);
    // Forgets the callbacks: a texture still in flight then reaches nobody.
    void detach();

  private:
    std::vector<std::string> paths;
    int index = -1;
    bool started = false;
    ProgressCallback onProgress;
    FinishedCallback onFinished;
};

}  // namespace tandorel
