#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/HostClass.h"

namespace engine {

// One call that reached a RecordingHost.
struct RecordedHostCall {
    std::string method;
    std::string signature;
    std::vector<std::string> arguments;

    bool operator==(const RecordedHostCall&) const = default;
};

// A host class for tests: it has the static methods it is given, records
// every call that reaches it, in order, and answers boolean methods as told
// (false unless told otherwise). Register it with
// HostBridge::instance().registerHostClass(classPath, host). Safe from any thread.
class RecordingHost : public HostClass {
  public:
    struct Method {
        std::string name;
        std::string signature;
    };

    explicit RecordingHost(std::vector<Method> methods);

    // Takes away every method of this name, whatever its signature.
    void removeMethod(std::string_view name);

    // The answer of a boolean method to every call.
    void setAnswer(const std::string& method, bool answer);

    // The answer of a boolean method to calls whose first argument is the
    // given string; takes precedence over setAnswer.
    void setAnswerFor(const std::string& method, const std::string& argument, bool answer);

    // Makes the method raise an exception on every later call, or stop.
    void setRaises(const std::string& method, bool raises);

    // The calls so far, in order, and forgetting them.
    std::vector<RecordedHostCall> calls() const;
    void clearCalls();

    bool hasStaticMethod(std::string_view name, std::string_view signature) const override;
    HostCallResult callStaticMethod(const std::string& name, const std::string& signature,
                                    const std::vector<std::string>& arguments) override;

  private:
    mutable std::mutex mutex_;
    std::vector<Method> methods_;
    std::map<std::string, bool> answers_;
    std::map<std::pair<std::string, std::string>, bool> answersByArgument_;
    std::set<std::string> raising_;
    std::vector<RecordedHostCall> calls_;
};

}  // namespace engine
