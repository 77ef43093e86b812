#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The one way the app calls a static method of the host activity. In a
// library that a Java VM loaded, real JNI serves it; anywhere else (tests,
// the desktop run) the HostBridge's registered host classes do. The caller
// never knows which.
class HostCalls {
  public:
    virtual ~HostCalls() = default;

    // Calls the static method of the class (slash form) with this name and
    // JNI signature, which ends in V or Z and takes no parameter or one
    // string. A class or method that does not resolve makes the call a
    // no-op; so does a method that raises, whose exception is cleared. The
    // answer is a boolean method's result, false in every other case.
    virtual bool callStatic(std::string_view classPath, std::string_view name,
                            std::string_view signature,
                            const std::optional<std::string>& argument) = 0;

    // The one that serves the process now.
    static HostCalls& current();

    // Makes `calls` serve the process from now on; null goes back to the
    // HostBridge. `calls` must outlive its service.
    static void serve(HostCalls* calls);
};

}  // namespace engine
