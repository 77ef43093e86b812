#include "engine/platform/HostCalls.h"

#include <atomic>

#include "engine/platform/HostBridge.h"

namespace engine {
namespace {

std::atomic<HostCalls*> served{nullptr};

}  // namespace

HostCalls& HostCalls::current() {
    HostCalls* calls = served.load();
    return calls ? *calls : HostBridge::instance().calls();
}

void HostCalls::serve(HostCalls* calls) {
    served.store(calls);
}

}  // namespace engine
