// The entry points of the library a Java host app loads: the two native
// methods of the host activity and, with a Java VM, JNI_OnLoad.

#include "app/AdmobHelper.h"
#include "app/NativeMethods.h"

#if TANDOREL_JNI

#include <jni.h>

// The header javac writes from the host class, where the build has that
// class: a native method that drifts from its Java declaration fails here.
#ifdef HOST_ACTIVITY_JNI_HEADER
#include HOST_ACTIVITY_JNI_HEADER
#endif

#include "engine/assets/FileUtils.h"
#include "engine/platform/JavaVmHost.h"
#include "engine/platform/KeyValueStore.h"

// The host app names the user's data folder and the folder that holds "res"
// in two system properties, set before it loads the library.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    const jint version = engine::jvm::onLoad(vm, tandorel::HostActivityClassName);
    if (version == JNI_ERR)
        return version;
    auto& files = engine::FileUtils::instance();
    if (const auto content = engine::jvm::systemProperty("tandorel.content"))
        files.setAssetRoot(*content);
    if (const auto data = engine::jvm::systemProperty("tandorel.data")) {
        files.setWritablePath(*data);
        engine::KeyValueStore::instance().setDataFolder(*data);
    }
    return version;
}

using HostEnv = JNIEnv;
using HostClassRef = jclass;
using HostBoolean = jboolean;

#else

#include "engine/platform/JniEnv.h"

using HostEnv = engine::JniEnv;
using HostClassRef = engine::jclass;
using HostBoolean = engine::jboolean;

#define JNIEXPORT __attribute__((visibility("default")))
#define JNICALL

#endif

// The JNI name of a native method of the host activity: the build gives the
// class path's part of it.
#define HOST_NATIVE_NAME_JOIN(prefix, method) prefix##_##method
#define HOST_NATIVE_NAME(prefix, method) HOST_NATIVE_NAME_JOIN(prefix, method)

extern "C" {

JNIEXPORT void JNICALL HOST_NATIVE_NAME(HOST_ACTIVITY_JNI_PREFIX,
                                        loadAdsFalse)(HostEnv*, HostClassRef, HostBoolean value) {
    tandorel::nativeLoadAdsFalse(value);
}

JNIEXPORT void JNICALL HOST_NATIVE_NAME(HOST_ACTIVITY_JNI_PREFIX, clickAds)(HostEnv*,
                                                                            HostClassRef) {
    tandorel::nativeClickAds();
}

}  // extern "C"
