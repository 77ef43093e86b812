/*
 * Carries calls from the library to registered host classes in the steps of JNI. BridgeCalls looks
 * a method up with getStaticMethodInfo, calls it through the thread's JniEnv and turns an
 * exception into a failed call. The maps of hosts, native methods and method ids are shared by all
 * threads under mutex_, while environments are one per thread. The lock is held only inside the
 * short map operations, so a host method may itself use the bridge.
 */
#include "engine/platform/HostBridge.h"

#include <utility>

namespace engine {
namespace {

class BridgeCalls : public HostCalls {
  public:
    bool callStatic(std::string_view classPath, std::string_view name, std::string_view signature,
                    const std::optional<std::string>& argument) override {
        MethodInfo info;
        if (!HostBridge::instance().getStaticMethodInfo(info, classPath, name, signature))
            return false;
        JniEnv& env = *info.env;
        const jstring text = argument ? env.newStringUTF(*argument) : nullptr;
        bool answer = false;
        // The last letter of the signature is the return type: "(Ljava/lang/String;)Z" takes the
        // boolean call, while "()V" takes a void one and the answer stays false. So false alone
        // does not tell a void call from a failed one.
        if (signature.ends_with('Z')) {
            answer = (text ? env.callStaticBooleanMethod(info.classRef, info.methodId, {text})
                           : env.callStaticBooleanMethod(info.classRef, info.methodId)) != 0;
        } else if (text) {
            env.callStaticVoidMethod(info.classRef, info.methodId, {text});
        } else {
            env.callStaticVoidMethod(info.classRef, info.methodId);
        }
        // A call that raised counts as failed and leaves nothing pending.
        if (env.exceptionCheck()) {
            env.exceptionClear();
            answer = false;
        }
        env.deleteLocalRef(text);
        env.deleteLocalRef(info.classRef);
        return answer;
    }
};

}  // namespace

HostBridge& HostBridge::instance() {
    static HostBridge bridge;
    return bridge;
}

void HostBridge::registerHostClass(const std::string& classPath, std::shared_ptr<HostClass> host) {
    std::lock_guard lock(mutex_);
    hosts_[classPath] = std::move(host);
}

void HostBridge::unregisterHostClass(const std::string& classPath) {
    std::lock_guard lock(mutex_);
    hosts_.erase(classPath);
}

void HostBridge::registerNativeMethods(const std::string& classPath,
                                       std::shared_ptr<HostClass> natives) {
    std::lock_guard lock(mutex_);
    if (natives)
        natives_[classPath] = std::move(natives);
    else
        natives_.erase(classPath);
}

HostCalls& HostBridge::calls() {
    static BridgeCalls calls;
    return calls;
}

JniEnv& HostBridge::currentThreadEnv() {
    thread_local JniEnv env;
    // Lives as long as its thread, so the reference must not be kept beyond it or used from
    // another thread.
    return env;
}

bool HostBridge::getStaticMethodInfo(MethodInfo& info, std::string_view classPath,
                                     std::string_view name, std::string_view signature) {
    JniEnv& env = currentThreadEnv();
    const jclass classRef = env.findClass(classPath);
    if (!classRef) {
        env.exceptionClear();
        return false;
    }
    const jmethodID methodId = env.getStaticMethodID(classRef, name, signature);
    if (!methodId) {
        env.exceptionClear();
        // The caller gets no info on failure and could not delete this reference itself.
        env.deleteLocalRef(classRef);
        return false;
    }
    info = MethodInfo{&env, classRef, methodId};
    return true;
}

std::shared_ptr<HostClass> HostBridge::findHost(std::string_view classPath) const {
    std::lock_guard lock(mutex_);
    const auto found = hosts_.find(classPath);
    // The copied pointer keeps the host alive after the lock is gone, even if it is unregistered
    // meanwhile.
    return found == hosts_.end() ? nullptr : found->second;
}

std::shared_ptr<HostClass> HostBridge::findMethodOwner(std::string_view classPath,
                                                       std::string_view name,
                                                       std::string_view signature) const {
    std::lock_guard lock(mutex_);
    const auto host = hosts_.find(classPath);
    if (host == hosts_.end())
        return nullptr;
    const auto natives = natives_.find(classPath);
    // natives_ holds no null entry, since registering null erases it.
    if (natives != natives_.end() && natives->second->hasStaticMethod(name, signature))
        return natives->second;
    return host->second->hasStaticMethod(name, signature) ? host->second : nullptr;
}

jmethodID HostBridge::methodId(std::string_view classPath, std::string_view name,
                               std::string_view signature) {
    std::lock_guard lock(mutex_);
    auto key = std::make_tuple(std::string(classPath), std::string(name), std::string(signature));
    // A first lookup inserts an empty slot, which is filled below under the same lock. Later
    // lookups find the same JavaMethod, so equal path, name and signature give equal ids on every
    // thread.
    auto& method = methods_[key];
    if (!method) {
        method = std::make_unique<JavaMethod>(
            JavaMethod{std::get<0>(key), std::get<1>(key), std::get<2>(key)});
        methodIds_.insert(method.get());
    }
    return method.get();
}

bool HostBridge::isMethodId(jmethodID method) const {
    std::lock_guard lock(mutex_);
    // Compares the pointer without following it, so any value may be asked about.
    return methodIds_.contains(method);
}

}  // namespace engine
