#pragma once

#include <string>

namespace tandorel {

// The Java class of the host activity, in slash form (a setting of the build).
extern const char* const HostActivityClassName;

// The system's only way to the host activity: each function calls one static
// method of it. A method the host lacks makes the call do nothing (a query
// then answers false); so does a method that raises.
class AdmobHelper {
  public:
    AdmobHelper() = delete;

    static void loadInterstitial();
    static void showInterstitial();
    static void quitApp();
    static bool isAppInstalled(std::string packageId);
    static void showMoreApp(std::string packageId);
    static void clickAds();
    static bool willShowLocalAds();
};

}  // namespace tandorel
