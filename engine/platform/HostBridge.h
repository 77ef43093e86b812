#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/platform/HostCalls.h"
#include "engine/platform/HostClass.h"
#include "engine/platform/JniEnv.h"
#include "engine/platform/JniTypes.h"

namespace engine {

// A static method ready to be called: the calling thread's environment, a
// local reference to the class (the caller deletes it) and the method id.
struct MethodInfo {
    JniEnv* env = nullptr;
    jclass classRef = nullptr;
    jmethodID methodId = nullptr;
};

// The way to the host activity: the host classes registered in the process,
// reached through each thread's JniEnv. Registration and lookup are safe from
// any thread; host methods run on the calling thread, outside the lock.
class HostBridge {
  public:
    // The bridge of the process.
    static HostBridge& instance();

    // Makes the host answer for the slash-form class path, in place of any
    // host registered there before.
    void registerHostClass(const std::string& classPath, std::shared_ptr<HostClass> host);

    // Removes the host of the class path, if any.
    void unregisterHostClass(const std::string& classPath);

    // The library's own native methods of the class, in place of any given
    // before. A Java class cannot hold a static method and a native one of
    // the same name and signature, so a lookup finds a native method first:
    // a host's method of that name is never reached. They count only while
    // a host is registered for the class path (the class exists), and stay
    // across hosts, as a library's exports do. Null takes them away.
    void registerNativeMethods(const std::string& classPath, std::shared_ptr<HostClass> natives);

    // Serves HostCalls through the registered host classes, each call with
    // the steps of JNI: look up, make the string, call, clear what the
    // method raised, delete the references.
    HostCalls& calls();

    // The calling thread's environment.
    JniEnv& currentThreadEnv();

    // Looks up a static method for the calling thread. True with the info
    // filled when the class and the method exist. False when either is
    // missing; no exception is then left pending and no reference made.
    bool getStaticMethodInfo(MethodInfo& info, std::string_view classPath, std::string_view name,
                             std::string_view signature);

  private:
    friend class JniEnv;
    HostBridge() = default;

    std::shared_ptr<HostClass> findHost(std::string_view classPath) const;
    // What runs the method: the class's native method, else its host's; null
    // when neither has it or no host is registered.
    std::shared_ptr<HostClass> findMethodOwner(std::string_view classPath, std::string_view name,
                                               std::string_view signature) const;
    // The one id of the method; made on its first lookup and never freed.
    jmethodID methodId(std::string_view classPath, std::string_view name,
                       std::string_view signature);
    bool isMethodId(jmethodID method) const;

    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<HostClass>, std::less<>> hosts_;
    std::map<std::string, std::shared_ptr<HostClass>, std::less<>> natives_;
    std::map<std::tuple<std::string, std::string, std::string>, std::unique_ptr<JavaMethod>>
        methods_;
    std::set<jmethodID> methodIds_;
};

}  // namespace engine
