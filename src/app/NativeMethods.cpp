#include "app/NativeMethods.h"

#include <memory>

#include "app/AdmobHelper.h"
#include "app/StoredSettings.h"
#include "engine/base/Clock.h"
#include "engine/platform/HostBridge.h"

namespace tandorel {
namespace {

constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;
// The host is given the second of the day plus this.
constexpr int kTimeOfDayOffset = 1000;

// The host activity's native methods as the stand-in bridge calls them:
// those the app itself calls through the host class.
class StandInNatives : public engine::HostClass {
  public:
    bool hasStaticMethod(std::string_view name, std::string_view signature) const override {
        return name == "clickAds" && signature == "()V";
    }
    engine::HostCallResult callStaticMethod(const std::string&, const std::string&,
                                            const std::vector<std::string>&) override {
        nativeClickAds();
        return {};
    }
};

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

void registerNativeMethods() {
    engine::HostBridge::instance().registerNativeMethods(HostActivityClassName,
                                                         std::make_shared<StandInNatives>());
}

}  // namespace tandorel
