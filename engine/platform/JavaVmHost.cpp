#include "engine/platform/JavaVmHost.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string_view>

#include "engine/platform/HostCalls.h"

namespace engine::jvm {
namespace {

constexpr jint kVersion = JNI_VERSION_1_6;

// Detaches, when its thread ends, a thread that a call had to attach: the
// VM waits for every attached thread before it can end.
struct Attachment {
    JavaVM* vm = nullptr;
    ~Attachment() {
        if (vm)
            vm->DetachCurrentThread();
    }
};

// A phone's jni.h takes the environment's address as JNIEnv**, a desktop
// JDK's as void**.
template <class Vm>
jint attachCurrentThread(Vm* vm, JNIEnv** env) {
    if constexpr (requires { vm->AttachCurrentThread(env, nullptr); })
        return vm->AttachCurrentThread(env, nullptr);
    else
        return vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr);
}

// The text of a string reference, which the caller still deletes.
std::string utf8(JNIEnv* env, jstring text) {
    if (!text)
        return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        env->ExceptionClear();
        return {};
    }
    std::string copy(chars);
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

// What the throwable says of itself, on one line.
std::string describe(JNIEnv* env, jthrowable thrown) {
    const jclass type = env->GetObjectClass(thrown);
    const jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
    std::string text;
    if (toString) {
        const auto said = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else {
            text = utf8(env, said);
        }
        env->DeleteLocalRef(said);
    } else {
        env->ExceptionClear();
    }
    env->DeleteLocalRef(type);
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text.empty() ? "an exception" : text;
}

class JniCalls : public HostCalls {
  public:
    JavaVM* vm = nullptr;
    jclass hostClass = nullptr;
    std::string classPath;

    bool callStatic(std::string_view path, std::string_view name, std::string_view signature,
                    const std::optional<std::string>& argument) override {
        if (!hostClass || path != classPath)
            return false;
        JNIEnv* env = threadEnv();
        if (!env)
            return false;
        const std::string methodName(name);
        const std::string methodSignature(signature);
        const jmethodID method =
            env->GetStaticMethodID(hostClass, methodName.c_str(), methodSignature.c_str());
        if (!method) {
            // The NoSuchMethodError would make the next call undefined.
            env->ExceptionClear();
            sayMissingOnce(methodName, methodSignature);
            return false;
        }
        jstring text = nullptr;
        if (argument) {
            text = env->NewStringUTF(argument->c_str());
            if (!text) {
                env->ExceptionClear();
                return false;
            }
        }
        bool answer = false;
        if (methodSignature.ends_with('Z')) {
            answer = (text ? env->CallStaticBooleanMethod(hostClass, method, text)
                           : env->CallStaticBooleanMethod(hostClass, method)) != JNI_FALSE;
        } else if (text) {
            env->CallStaticVoidMethod(hostClass, method, text);
        } else {
            env->CallStaticVoidMethod(hostClass, method);
        }
        if (clearRaised(env, methodName))
            answer = false;
        if (text)
            env->DeleteLocalRef(text);
        return answer;
    }

  private:
    // The calling thread's environment, attaching the thread when needed.
    JNIEnv* threadEnv() const {
        JNIEnv* env = nullptr;
        const jint got = vm->GetEnv(reinterpret_cast<void**>(&env), kVersion);
        if (got == JNI_OK)
            return env;
        if (got != JNI_EDETACHED)
            return nullptr;
        thread_local Attachment attachment;
        if (attachCurrentThread(vm, &env) != JNI_OK)
            return nullptr;
        attachment.vm = vm;
        return env;
    }

    // An exception left pending would make the next JNI call undefined and,
    // once back in Java, end the app: it is said and cleared, and the call
    // counts as failed.
    static bool clearRaised(JNIEnv* env, const std::string& name) {
        if (!env->ExceptionCheck())
            return false;
        const jthrowable thrown = env->ExceptionOccurred();
        env->ExceptionClear();
        const std::string text = describe(env, thrown);
        env->DeleteLocalRef(thrown);
        std::fprintf(stderr, "host: %s raised %s\n", name.c_str(), text.c_str());
        return true;
    }

    // A host that lacks a method lacks it on every call: once is enough.
    void sayMissingOnce(const std::string& name, const std::string& signature) {
        std::lock_guard lock(mutex_);
        if (missing_.insert(name + signature).second) {
            std::fprintf(stderr, "host: %s has no static method %s %s\n", classPath.c_str(),
                         name.c_str(), signature.c_str());
        }
    }

    std::mutex mutex_;
    std::set<std::string> missing_;
};

JniCalls calls;

}  // namespace

jint onLoad(JavaVM* vm, const char* hostClassPath) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), kVersion) != JNI_OK)
        return JNI_ERR;
    calls.vm = vm;
    calls.classPath = hostClassPath;
    if (const jclass found = env->FindClass(hostClassPath)) {
        calls.hostClass = static_cast<jclass>(env->NewGlobalRef(found));
        env->DeleteLocalRef(found);
    } else {
        env->ExceptionClear();
        std::fprintf(stderr, "host: no class %s; every call to it does nothing\n", hostClassPath);
    }
    HostCalls::serve(&calls);
    return kVersion;
}

std::optional<std::string> systemProperty(const char* name) {
    JNIEnv* env = nullptr;
    if (!calls.vm || calls.vm->GetEnv(reinterpret_cast<void**>(&env), kVersion) != JNI_OK)
        return std::nullopt;
    std::optional<std::string> value;
    const jclass system = env->FindClass("java/lang/System");
    const jmethodID getProperty =
        system ? env->GetStaticMethodID(system, "getProperty",
                                        "(Ljava/lang/String;)Ljava/lang/String;")
               : nullptr;
    const jstring key = getProperty ? env->NewStringUTF(name) : nullptr;
    if (key) {
        const auto said =
            static_cast<jstring>(env->CallStaticObjectMethod(system, getProperty, key));
        if (!env->ExceptionCheck() && said)
            value = utf8(env, said);
        env->DeleteLocalRef(said);
        env->DeleteLocalRef(key);
    }
    env->ExceptionClear();
    env->DeleteLocalRef(system);
    return value;
}

}  // namespace engine::jvm
