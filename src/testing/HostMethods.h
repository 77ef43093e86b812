#pragma once

#include <vector>

#include "engine/testing/RecordingHost.h"

namespace tandorel::testing {

// Every static method the system calls on the host activity, as a test host
// offers them. clickAds is not among them: the host class holds the library's
// native clickAds under that name.
inline const std::vector<engine::RecordingHost::Method> kHostMethods{
    {"loadInterstitial", "()V"},
    {"showInterstitial", "()V"},
    {"quitApp", "()V"},
    {"isAppInstalled", "(Ljava/lang/String;)Z"},
    {"showMoreApp", "(Ljava/lang/String;)V"},
    {"willShowLocalAds", "()Z"},
};

}  // namespace tandorel::testing
