// The probe library's own native methods: they run the app's host functions
// for the Java cases, on the calling thread or on a thread of the library's.

#include <jni.h>

#include <optional>
#include <string>
#include <thread>

#include "app/AdmobHelper.h"

namespace {

std::optional<std::string> text(JNIEnv* env, jstring value) {
    if (!value)
        return std::nullopt;
    const char* chars = env->GetStringUTFChars(value, nullptr);
    std::string copy(chars);
    env->ReleaseStringUTFChars(value, chars);
    return copy;
}

bool run(const std::string& function, const std::optional<std::string>& packageId) {
    using tandorel::AdmobHelper;
    const std::string id = packageId.value_or("");
    if (function == "loadInterstitial")
        AdmobHelper::loadInterstitial();
    else if (function == "showInterstitial")
        AdmobHelper::showInterstitial();
    else if (function == "quitApp")
        AdmobHelper::quitApp();
    else if (function == "clickAds")
        AdmobHelper::clickAds();
    else if (function == "showMoreApp")
        AdmobHelper::showMoreApp(id);
    else if (function == "isAppInstalled")
        return AdmobHelper::isAppInstalled(id);
    else if (function == "willShowLocalAds")
        return AdmobHelper::willShowLocalAds();
    return false;
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_tandorel_jvmtest_Probe_call(JNIEnv* env, jclass, jstring function,
                                                            jstring packageId) {
    return run(*text(env, function), text(env, packageId)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_tandorel_jvmtest_Probe_callOnOwnThread(JNIEnv* env, jclass,
                                                                       jstring function,
                                                                       jstring packageId) {
    const std::string name = *text(env, function);
    const auto id = text(env, packageId);
    bool answer = false;
    std::thread own([&] { answer = run(name, id); });
    own.join();
    return answer ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_tandorel_jvmtest_Probe_callRepeatedly(JNIEnv* env, jclass,
                                                                  jstring function,
                                                                  jstring packageId, jint times) {
    const std::string name = *text(env, function);
    const auto id = text(env, packageId);
    for (jint i = 0; i < times; ++i)
        run(name, id);
}

}  // extern "C"
