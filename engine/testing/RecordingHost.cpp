/*
 * Plays a host class from a script: the setters fill tables of answers, and callStaticMethod
 * records each call and looks its result up in them. One mutex guards the methods, tables and
 * record, so a test can change or read them while other threads call.
 */
#include "engine/testing/RecordingHost.h"

#include <algorithm>

namespace engine {

RecordingHost::RecordingHost(std::vector<Method> methods) : methods_(std::move(methods)) {}

void RecordingHost::removeMethod(std::string_view name) {
    std::lock_guard lock(mutex_);
    std::erase_if(methods_, [name](const Method& method) { return method.name == name; });
}

void RecordingHost::setAnswer(const std::string& method, bool answer) {
    std::lock_guard lock(mutex_);
    answers_[method] = answer;
}

void RecordingHost::setAnswerFor(const std::string& method, const std::string& argument,
                                 bool answer) {
    std::lock_guard lock(mutex_);
    answersByArgument_[{method, argument}] = answer;
}

void RecordingHost::setRaises(const std::string& method, bool raises) {
    std::lock_guard lock(mutex_);
    if (raises) {
        raising_.insert(method);
    } else {
        raising_.erase(method);
    }
}

std::vector<RecordedHostCall> RecordingHost::calls() const {
    // Answers a copy made under the lock, which later calls do not change.
    std::lock_guard lock(mutex_);
    return calls_;
}

void RecordingHost::clearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

bool RecordingHost::hasStaticMethod(std::string_view name, std::string_view signature) const {
    std::lock_guard lock(mutex_);
    return std::ranges::any_of(methods_, [&](const Method& method) {
        // Both must match, so one name with two signatures counts as two methods.
        return method.name == name && method.signature == signature;
    });
}

// Looks for a raise first, then an answer for the first argument, then the method's general
// answer, and else gives false. The name is not checked against methods_, so a call to a removed
// method is still recorded and answered.
HostCallResult RecordingHost::callStaticMethod(const std::string& name,
                                               const std::string& signature,
                                               const std::vector<std::string>& arguments) {
    std::lock_guard lock(mutex_);
    // Recorded before the outcome is chosen, so calls that raise are in the record too.
    calls_.push_back({name, signature, arguments});
    if (raising_.contains(name))
        return {.raised = true};
    if (!arguments.empty()) {
        const auto found = answersByArgument_.find({name, arguments.front()});
        if (found != answersByArgument_.end())
            return {.booleanResult = found->second};
    }
    const auto found = answers_.find(name);
    return {.booleanResult = found != answers_.end() && found->second};
}

}  // namespace engine
