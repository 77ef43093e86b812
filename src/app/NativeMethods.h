#pragma once

#include "engine/platform/JniTypes.h"

namespace tandorel {

// The two native methods the host activity calls. They are exported as
// "Java_" + the host activity's class path (its '/' as '_') + "_" + the
// method's name, with the JNI parameters (environment, class, arguments).
// The host may call them on a thread of its own: they write and flush the
// store on that thread, so the value is on disk when they return.
void nativeLoadAdsFalse(engine::jboolean value);
void nativeClickAds();

}  // namespace tandorel
