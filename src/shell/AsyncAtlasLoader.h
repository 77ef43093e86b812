#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"

namespace tandorel {

// Adds sprite atlases to the sprite-frame cache on a worker thread of its
// own, while the main thread polls its flags once a frame and reports to the
// splash. An atlas whose texture is not in the texture cache is skipped: the
// worker may not make textures.
class AsyncAtlasLoader : public engine::Ref {
  public:
    using Callback = std::function<void()>;

    AsyncAtlasLoader(std::vector<std::string> paths, Callback onAtlasLoaded, Callback onAllLoaded);

    // Registers the per-frame poll and starts the worker, unless it runs.
    void start();
    bool isRunning() const { return running; }
    // Unregisters the poll, tells the worker to end and waits for it.
    void stop();
    // The worker's body.
    static void* run(AsyncAtlasLoader* loader);
    // The per-frame poll on the main thread.
    void update(float dt);

  protected:
    ~AsyncAtlasLoader() override;

  private:
    std::vector<std::string> paths;
    int index = -1;
    std::thread thread;
    std::mutex mutex;
    std::atomic<bool> running{false};
    std::atomic<bool> oneLoaded{false};
    std::atomic<bool> allLoaded{false};
    // Whether the engine counts the worker's reading as background work.
    std::atomic<bool> counted{false};
    Callback onAtlasLoaded;
    Callback onAllLoaded;
};

}  // namespace tandorel
