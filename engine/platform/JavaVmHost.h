#pragma once

#include <jni.h>

#include <optional>
#include <string>

namespace engine::jvm {

// Called from the library's JNI_OnLoad, on the thread that loads it. Keeps
// the VM and a global reference to the host class, found here because a
// thread the library starts later cannot see the app's classes, and makes
// JNI serve HostCalls from then on. A class that cannot be found is said on
// standard error and leaves every call a no-op. Answers the JNI version the
// library needs.
jint onLoad(JavaVM* vm, const char* hostClassPath);

// The VM's system property of this name; none when it is not set. On the
// loading thread, after onLoad.
std::optional<std::string> systemProperty(const char* name);

}  // namespace engine::jvm
