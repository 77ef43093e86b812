#pragma once

#include <vector>

#include "engine/testing/RecordingHost.h"

namespace tandorel::testing {

// Every static method the system calls on the host activity, as a test host
// offers them.
inline const std::vector<engine::RecordingHost::Method> kHostMethods{
    {"loadInterstitial", "()V"},
    {"showInterstitial", "()V"},
    {"quitApp", "()V"},
    {"isAppInstalled", "(Ljava/lang/String;)Z"},
    {"showMoreApp", "(Ljava/lang/String;)V"},
    {"clickAds", "()V"},
    {"willShowLocalAds", "()Z"},
};

}  // namespace tandorel::testing
