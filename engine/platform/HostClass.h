#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a host method did: returned (with its boolean result, false for a
// void method) or raised an exception.
struct HostCallResult {
    bool raised = false;
    bool booleanResult = false;
};

// A class of the host activity, registered with the HostBridge under its
// class path. It may be called from any thread that calls the bridge.
class HostClass {
  public:
    virtual ~HostClass() = default;

    // Whether the class has a static method of this name and JNI signature.
    virtual bool hasStaticMethod(std::string_view name, std::string_view signature) const = 0;

    // Runs a static method the class has; string arguments arrive as UTF-8,
    // in the order of the signature.
    virtual HostCallResult callStaticMethod(const std::string& name, const std::string& signature,
                                            const std::vector<std::string>& arguments) = 0;
};

}  // namespace engine
