#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The handle types of the bridge to the host activity, shaped like those of
// JNI so that the native methods the host activity calls can be written with
// the parameters it passes: the calling thread's environment, a class handle
// and plain values.

// What a local reference names: a class or a string. Opaque; only the
// environment that made a reference can read or delete it.
struct JavaObject;

using jobject = JavaObject*;
using jclass = jobject;
using jstring = jobject;

// A static method found by name and signature. Method ids live as long as
// the process, like a loaded class's in JNI.
struct JavaMethod {
    std::string classPath;
    std::string name;
    std::string signature;
};

using jmethodID = const JavaMethod*;

// A Java boolean: zero is false, anything else true.
using jboolean = uint8_t;

}  // namespace engine
