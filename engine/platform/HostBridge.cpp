/*
 * Holds the process's host classes and method ids and looks up static methods for the calling
 * thread. getStaticMethodInfo works through the thread's JniEnv, which comes back here for
 * findHost and methodId. Those take the mutex themselves, so getStaticMethodInfo must not hold it.
 */
#include "engine/platform/HostBridge.h"

#include <utility>

namespace engine {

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

JniEnv& HostBridge::currentThreadEnv() {
    thread_local JniEnv env;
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
        // The class was found, so its reference exists by now and has to go before the lookup
        // fails.
        env.deleteLocalRef(classRef);
        return false;
    }
    info = MethodInfo{&env, classRef, methodId};
    return true;
}

// Returns a shared owner, so a host unregistered during a call lives until the call ends.
std::shared_ptr<HostClass> HostBridge::findHost(std::string_view classPath) const {
    std::lock_guard lock(mutex_);
    const auto found = hosts_.find(classPath);
    return found == hosts_.end() ? nullptr : found->second;
}

jmethodID HostBridge::methodId(std::string_view classPath, std::string_view name,
                               std::string_view signature) {
    std::lock_guard lock(mutex_);
    auto key = std::make_tuple(std::string(classPath), std::string(name), std::string(signature));
    // A first lookup creates an empty slot that is filled below; later ones get the same pointer
    // back.
    auto& method = methods_[key];
    if (!method) {
        method = std::make_unique<JavaMethod>(
            JavaMethod{std::get<0>(key), std::get<1>(key), std::get<2>(key)});
        methodIds_.insert(method.get());
    }
    return method.get();
}

// Compares the address without reading through it, so a null or foreign handle may be passed.
bool HostBridge::isMethodId(jmethodID method) const {
    std::lock_guard lock(mutex_);
    return methodIds_.contains(method);
}

}  // namespace engine
