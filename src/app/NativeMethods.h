#pragma once

#include "engine/JniTypes.h"

namespace tandorel {

// The two native methods the host activity calls. They are exported as
// "Java_" + the host activity's class path (its '/' as '_') + "_" + the
// method's name, with the JNI parameters (environment, class, arguments).
// The host may call them on a thread of its own: they hand their store
// writes to the main thread.
void nativeLoadAdsFalse(engine::jboolean value);
void nativeClickAds();

}  // namespace tandorel
