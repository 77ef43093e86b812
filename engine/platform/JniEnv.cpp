#include "engine/platform/JniEnv.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/HostBridge.h"

namespace engine {

// The kind is checked at run time because jclass and jstring are the same pointer type, so the
// compiler accepts one for the other.
struct JavaObject {
    enum class Kind { classReference, string };
    Kind kind;
    // The class path of a class reference, the UTF-8 text of a string.
    std::string text;
};

namespace {

// The only parameter type the host activity's methods take.
constexpr std::string_view kStringParameter = "Ljava/lang/String;";

struct ParsedSignature {
    size_t stringParameters = 0;
    char returnType = 'V';
};

// Reads a signature of string parameters and one primitive return type, such
// as "(Ljava/lang/String;)Z"; none for any other shape.
std::optional<ParsedSignature> parseSignature(std::string_view signature) {
    if (!signature.starts_with('('))
        return std::nullopt;
    signature.remove_prefix(1);
    ParsedSignature parsed;
    while (signature.starts_with(kStringParameter)) {
        signature.remove_prefix(kStringParameter.size());
        ++parsed.stringParameters;
    }
    // After the parameters just ")" and one letter may remain. "(Ljava/lang/String;)Z" leaves ")Z"
    // and gives one parameter and 'Z', while "(I)V" leaves "I)V" and is refused.
    if (signature.size() != 2 || signature[0] != ')')
        return std::nullopt;
    parsed.returnType = signature[1];
    return parsed;
}

}  // namespace

// Both are defined here, where JavaObject is complete, because destroying references_ deletes such
// objects.
JniEnv::JniEnv() = default;
JniEnv::~JniEnv() = default;

jobject JniEnv::keep(std::unique_ptr<JavaObject> object) {
    // The address is taken before the object is moved into the table, where it serves as key and
    // handle.
    JavaObject* reference = object.get();
    references_.emplace(reference, std::move(object));
    return reference;
}

// Searches by address and does not read through the handle, so a deleted or null one simply gives
// null.
const JavaObject* JniEnv::find(jobject reference) const {
    const auto found = references_.find(reference);
    return found == references_.end() ? nullptr : found->second.get();
}

jclass JniEnv::findClass(std::string_view classPath) {
    if (!HostBridge::instance().findHost(classPath)) {
        exceptionPending_ = true;
        return nullptr;
    }
    return keep(std::make_unique<JavaObject>(
        JavaObject{JavaObject::Kind::classReference, std::string(classPath)}));
}

jmethodID JniEnv::getStaticMethodID(jclass classRef, std::string_view name,
                                    std::string_view signature) {
    auto& bridge = HostBridge::instance();
    const JavaObject* classObject = find(classRef);
    if (classObject && classObject->kind == JavaObject::Kind::classReference) {
        if (bridge.findMethodOwner(classObject->text, name, signature))
            return bridge.methodId(classObject->text, name, signature);
    }
    exceptionPending_ = true;
    return nullptr;
}

jstring JniEnv::newStringUTF(std::string_view utf8) {
    return keep(
        std::make_unique<JavaObject>(JavaObject{JavaObject::Kind::string, std::string(utf8)}));
}

void JniEnv::deleteLocalRef(jobject reference) {
    references_.erase(reference);
}

void JniEnv::callStaticVoidMethod(jclass classRef, jmethodID method,
                                  std::initializer_list<jobject> arguments) {
    callStatic(classRef, method, arguments, 'V');
}

jboolean JniEnv::callStaticBooleanMethod(jclass classRef, jmethodID method,
                                         std::initializer_list<jobject> arguments) {
    return callStatic(classRef, method, arguments, 'Z') ? 1 : 0;
}

bool JniEnv::callStatic(jclass classRef, jmethodID method, std::initializer_list<jobject> arguments,
                        char returnType) {
    // JNI forbids calls while an exception is pending; this one fails.
    if (exceptionPending_)
        return false;
    auto& bridge = HostBridge::instance();
    const JavaObject* classObject = find(classRef);
    const auto signature =
        bridge.isMethodId(method) ? parseSignature(method->signature) : std::nullopt;
    bool fits = classObject && classObject->kind == JavaObject::Kind::classReference && signature &&
                classObject->text == method->classPath && signature->returnType == returnType &&
                signature->stringParameters == arguments.size();

    std::vector<std::string> decoded;
    for (jobject argument : arguments) {
        const JavaObject* object = fits ? find(argument) : nullptr;
        fits = object && object->kind == JavaObject::Kind::string;
        if (!fits)
            break;
        decoded.push_back(object->text);
    }
    // The host may have been removed since the lookup.
    const auto host =
        fits ? bridge.findMethodOwner(method->classPath, method->name, method->signature) : nullptr;
    if (!host) {
        exceptionPending_ = true;
        return false;
    }
    const HostCallResult result = host->callStaticMethod(method->name, method->signature, decoded);
    if (result.raised) {
        exceptionPending_ = true;
        return false;
    }
    return result.booleanResult;
}

}  // namespace engine
