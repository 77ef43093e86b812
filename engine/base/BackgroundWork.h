#pragma once

namespace engine {

// Work that threads other than the main one do for the app (decoding
// pictures, reading atlases), counted from when it is handed over until its
// result is posted to the main thread. A run whose frames do not follow the
// wall clock (offscreen, or a test's) can wait for it before a frame, so that
// it shows the same frames however fast the machine is. Safe from any thread.
class BackgroundWork {
  public:
    static void begin();
    // Ends one piece of work begun earlier.
    static void end();
    static int pending();
    // Blocks until no work is pending or the time is up; answers whether
    // none is pending.
    static bool waitUntilIdle(double maxSeconds);
};

}  // namespace engine
