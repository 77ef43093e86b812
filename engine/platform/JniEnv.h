#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "engine/platform/JniTypes.h"

namespace engine {

// A thread's environment for calling the host activity, after JNI's: it
// finds classes and methods, makes and deletes local references and calls
// static methods. Each thread has its own (HostBridge::currentThreadEnv);
// an environment is used only on its thread.
//
// Where JNI leaves a misuse undefined (a stale or foreign handle, arguments
// that do not fit the signature, a call while an exception is pending), this
// environment raises an exception instead, or ignores the deletion.
class JniEnv {
  public:
    JniEnv();
    ~JniEnv();
    JniEnv(const JniEnv&) = delete;
    JniEnv& operator=(const JniEnv&) = delete;

    // A new local reference to the class registered under the slash-form
    // path; null, with an exception pending, when there is none.
    jclass findClass(std::string_view classPath);

    // The id of the class's static method of this name and JNI signature;
    // null, with an exception pending, when the class has no such method.
    jmethodID getStaticMethodID(jclass classRef, std::string_view name, std::string_view signature);

    // A new local reference to a string holding the UTF-8 text.
    jstring newStringUTF(std::string_view utf8);

    // Frees a local reference made by this environment; null is ignored.
    void deleteLocalRef(jobject reference);

    // Calls a static method. The arguments are string references, as many as
    // the signature's parameters. When the method raises, or the call cannot
    // be made, an exception is left pending and a boolean call answers false.
    void callStaticVoidMethod(jclass classRef, jmethodID method,
                              std::initializer_list<jobject> arguments = {});
    jboolean callStaticBooleanMethod(jclass classRef, jmethodID method,
                                     std::initializer_list<jobject> arguments = {});

    // Whether an exception is pending, and forgetting it.
    bool exceptionCheck() const { return exceptionPending_; }
    void exceptionClear() { exceptionPending_ = false; }

    // How many local references of this environment are alive.
    size_t localReferenceCount() const { return references_.size(); }

  private:
    jobject keep(std::unique_ptr<JavaObject> object);
    const JavaObject* find(jobject reference) const;
    bool callStatic(jclass classRef, jmethodID method, std::initializer_list<jobject> arguments,
                    char returnType);

    std::unordered_map<const JavaObject*, std::unique_ptr<JavaObject>> references_;
    bool exceptionPending_ = false;
};

}  // namespace engine
