#include "app/NativeMethods.h"

#include "app/StoredSettings.h"
#include "engine/base/Clock.h"
#include "engine/platform/JniEnv.h"

namespace tandorel {
namespace {

constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;
// The host is given the second of the day plus this.
constexpr int kTimeOfDayOffset = 1000;

}  // namespace

// The store is safe from any thread, so both write and flush on the host's
// own thread: the value is on disk before the host's call returns, also while
// the app is in the background and its main thread does no work.
void nativeLoadAdsFalse(engine::jboolean value) {
    writeSetting(settings::kLoadAdsFalse, value != 0);
}

void nativeClickAds() {
    std::tm now = engine::localTime();
    int seconds = now.tm_hour * kSecondsPerHour + now.tm_min * kSecondsPerMinute + now.tm_sec +
                  kTimeOfDayOffset;
    writeSetting(settings::kTimeToShowAds, static_cast<double>(seconds));
}

}  // namespace tandorel

// The JNI name of a native method of the host activity: the build gives the
// class path's part of it.
#define HOST_NATIVE_NAME_JOIN(prefix, method) prefix##_##method
#define HOST_NATIVE_NAME(prefix, method) HOST_NATIVE_NAME_JOIN(prefix, method)

extern "C" {

__attribute__((visibility("default"))) void HOST_NATIVE_NAME(HOST_ACTIVITY_JNI_PREFIX,
                                                             loadAdsFalse)(engine::JniEnv*,
                                                                           engine::jclass,
                                                                           engine::jboolean value) {
    tandorel::nativeLoadAdsFalse(value);
}

__attribute__((visibility("default"))) void HOST_NATIVE_NAME(HOST_ACTIVITY_JNI_PREFIX,
                                                             clickAds)(engine::JniEnv*,
                                                                       engine::jclass) {
    tandorel::nativeClickAds();
}

}  // extern "C"
