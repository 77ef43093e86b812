#pragma once

#include "engine/platform/JniTypes.h"

namespace tandorel {

// The two native methods the host activity calls, exported by the library a
// Java VM loads (JniEntry.cpp) as "Java_" + the host activity's class path
// (its '/' as '_') + "_" + the method's name. The host may call them on a
// thread of its own: they write and flush the store on that thread, so the
// value is on disk when they return.
void nativeLoadAdsFalse(engine::jboolean value);
void nativeClickAds();

// Gives the stand-in bridge the host activity's native methods, as a Java VM
// finds them among a loaded library's exports. A Java class holds one
// clickAds, this native one, so that the app's own call of the host's
// clickAds comes back here on the desktop and in tests as it does on a phone.
void registerNativeMethods();

}  // namespace tandorel
