/*
 * Stands in for the host activity: a method is looked up by name and signature in a fixed table,
 * then called by name alone. A call first updates the atomic flags or searches the package list,
 * then writes its line to the log. Names without a branch of their own leave only that line and
 * the untouched result.
 */
#include "engine/desktop/DesktopHost.h"

#include <algorithm>
#include <iostream>

namespace engine::desktop {
namespace {

struct Method {
    std::string_view name;
    std::string_view signature;
};

// The host activity's static methods the app calls, but for clickAds: the
// class holds the library's native one under that name.
constexpr Method kMethods[] = {
    {"loadInterstitial", "()V"},
    {"showInterstitial", "()V"},
    {"quitApp", "()V"},
    {"isAppInstalled", "(Ljava/lang/String;)Z"},
    {"showMoreApp", "(Ljava/lang/String;)V"},
    {"willShowLocalAds", "()Z"},
};

}  // namespace

DesktopHost::DesktopHost(std::vector<std::string> installedPackages, Log log)
    : installed_(std::move(installedPackages)), log_(std::move(log)) {
    if (!log_)
        log_ = [](const std::string& line) { std::cerr << line << '\n'; };
}

bool DesktopHost::hasStaticMethod(std::string_view name, std::string_view signature) const {
    // Both must match: quitApp with a String parameter is not found.
    return std::any_of(std::begin(kMethods), std::end(kMethods),
                       [&](const Method& m) { return m.name == name && m.signature == signature; });
}

HostCallResult DesktopHost::callStaticMethod(const std::string& name, const std::string&,
                                             const std::vector<std::string>& arguments) {
    std::string argument = arguments.empty() ? "" : arguments[0];
    HostCallResult result;
    if (name == "showInterstitial") {
        interstitialShown_ = true;
    } else if (name == "quitApp") {
        quitRequested_ = true;
    } else if (name == "isAppInstalled") {
        // Compares whole ids, so "com.example" does not match "com.example.one".
        result.booleanResult =
            std::find(installed_.begin(), installed_.end(), argument) != installed_.end();
    }
    std::string line = "host: " + name + "(" + argument + ")";
    if (name == "isAppInstalled" || name == "willShowLocalAds")
        line += result.booleanResult ? " -> true" : " -> false";
    // Keeps lines from several threads apart. The log runs under this lock, so it must not call a
    // static method of the same host.
    std::lock_guard lock(logMutex_);
    log_(line);
    return result;
}

}  // namespace engine::desktop
