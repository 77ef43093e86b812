#include "app/NativeMethods.h"

#include "app/StoredSettings.h"
#include "engine/Clock.h"
#include "engine/JniEnv.h"
#include "engine/MainThread.h"

namespace tandorel {
namespace {

constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;
// The host is given the second of the day plus this.
constexpr int kTimeOfDayOffset = 1000;

}  // namespace

void nativeLoadAdsFalse(engine::jboolean value) {
    bool stored = value != 0;
    engine::postToMainThread([stored] { writeSetting(settings::kLoadAdsFalse, stored); });
}

void nativeClickAds() {
    // The time of the click, not of the frame that stores it.
    std::tm now = engine::localTime();
    int seconds = now.tm_hour * kSecondsPerHour + now.tm_min * kSecondsPerMinute + now.tm_sec +
                  kTimeOfDayOffset;
    double stored = static_cast<double>(seconds);
    engine::postToMainThread([stored] { writeSetting(settings::kTimeToShowAds, stored); });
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
