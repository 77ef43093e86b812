#pragma once

namespace engine {

// What the drawing surface must offer, asked before the start hook.
struct SurfaceAttributes {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
};

// The application object the host's entry creates. The engine calls it when
// it asks for the surface, when launching has finished (the start hook), and
// when the app goes to the background and comes back.
class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one application of the process, or none.
    static Application* instance();

    virtual SurfaceAttributes surfaceAttributes() const { return {}; }
    // The start hook; answers whether launching succeeded.
    virtual bool didFinishLaunching() = 0;
    virtual void didEnterBackground() {}
    virtual void willEnterForeground() {}
};

}  // namespace engine
