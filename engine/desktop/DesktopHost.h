#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/HostClass.h"

namespace engine::desktop {

// The host activity of a desktop run. It logs every call, shows an
// interstitial as an overlay the run draws until a click closes it, ends the
// run on quitApp, answers isAppInstalled from the package ids it was given
// and only logs the package id of showMoreApp: it opens nothing and runs no
// command. Safe from any thread.
class DesktopHost : public HostClass {
  public:
    using Log = std::function<void(const std::string& line)>;

    // Each call is written as one line to `log`; standard error by default.
    explicit DesktopHost(std::vector<std::string> installedPackages, Log log = {});

    bool hasStaticMethod(std::string_view name, std::string_view signature) const override;
    HostCallResult callStaticMethod(const std::string& name, const std::string& signature,
                                    const std::vector<std::string>& arguments) override;

    // True from a showInterstitial until closeInterstitial.
    bool isInterstitialShown() const { return interstitialShown_; }
    void closeInterstitial() { interstitialShown_ = false; }
    // True once the app asked to quit.
    bool quitRequested() const { return quitRequested_; }

  private:
    const std::vector<std::string> installed_;
    Log log_;
    std::mutex logMutex_;
    std::atomic<bool> interstitialShown_{false};
    std::atomic<bool> quitRequested_{false};
};

}  // namespace engine::desktop
