#include "engine/desktop/DesktopRun.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/BackgroundWork.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThread.h"
#include "engine/base/Random.h"
#include "engine/desktop/DesktopHost.h"
#include "engine/desktop/FramePace.h"
#include "engine/desktop/OffscreenSurface.h"
#include "engine/desktop/PngFile.h"
#include "engine/desktop/ScreenFit.h"
#include "engine/desktop/SdlAudio.h"
#include "engine/desktop/SdlRenderer.h"
#include "engine/desktop/StandardErrorFilter.h"
#include "engine/desktop/TourScript.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MessageBox.h"
#include "engine/scene/Director.h"

namespace engine::desktop {
namespace {

namespace fs = std::filesystem;

// The one finger the mouse stands for.
constexpr int kMouseTouch = 1;
// The window takes at most this part of the display.
constexpr float kLargestWindowPart = 0.9f;
// What an offscreen run without a script does: let the app start, then look.
constexpr double kUnscriptedSeconds = 5;
// The interstitial overlay.
constexpr Color4 kInterstitialCover{24, 24, 48, 235};
constexpr Color4 kInterstitialText{255, 255, 255, 255};
constexpr int kInterstitialFontSize = 36;
// An offscreen frame waits at most this long for loading in the background.
constexpr double kMostLoadingWaitSeconds = 10;
// The simulated cut-out: a black bar on the left edge, a third of the height.
constexpr Color4 kCutOutColor{0, 0, 0, 255};
// What the libraries under SDL write on standard error when they find no
// sound device or no Wayland display; the run says so itself in one line.
const std::vector<std::string> kLibraryChatter{"ALSA lib ", "error: XDG_RUNTIME_DIR "};

// The clock of a played session: it starts at the moment the run starts and
// moves on by one frame's time each frame, so that a hold in a script lasts
// what the script says however fast the frames are drawn. Read from any
// thread.
class SessionClock : public ClockSource {
  public:
    SessionClock() {
        WallTime start = wallClock();
        startMicros_ = start.seconds * 1000000 + start.microseconds;
    }
    WallTime now() const override {
        int64_t micros = startMicros_ + elapsedMicros_.load();
        return {micros / 1000000, micros % 1000000};
    }
    std::tm localTime() const override {
        std::time_t seconds = static_cast<std::time_t>(now().seconds);
        std::tm result{};
        localtime_r(&seconds, &result);
        return result;
    }
    void advance(double seconds) {
        elapsedSeconds_ += seconds;
        elapsedMicros_ = std::llround(elapsedSeconds_ * 1e6);
    }

  private:
    int64_t startMicros_ = 0;
    double elapsedSeconds_ = 0;  // main thread
    std::atomic<int64_t> elapsedMicros_{0};
};

std::string folderOfAssets(const DesktopOptions& options, const DesktopApp& app) {
    return options.assets.empty() ? app.sampleAssets : FileUtils::assetRootOf(options.assets);
}

std::string userDataFolder(const std::string& appName) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    fs::path base = xdg && *xdg     ? fs::path(xdg)
                    : home && *home ? fs::path(home) / ".local/share"
                                    : fs::temp_directory_path();
    fs::path folder = base / appName;
    std::error_code error;
    fs::create_directories(folder, error);
    return error ? "" : folder.string();
}

std::string freshTemporaryFolder(const std::string& appName) {
    std::string pattern = (fs::temp_directory_path() / (appName + "-XXXXXX")).string();
    return mkdtemp(pattern.data()) ? pattern : "";
}

struct KeyMapping {
    SDL_Keycode sdl;
    KeyCode key;
};
constexpr KeyMapping kKeys[] = {
    {SDLK_ESCAPE, KeyCode::Escape},       {SDLK_AC_BACK, KeyCode::Escape},
    {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_RETURN, KeyCode::Enter},
    {SDLK_SPACE, KeyCode::Space},         {SDLK_LEFT, KeyCode::Left},
    {SDLK_RIGHT, KeyCode::Right},         {SDLK_UP, KeyCode::Up},
    {SDLK_DOWN, KeyCode::Down},
};

KeyCode keyCodeOf(SDL_Keycode key) {
    for (const KeyMapping& mapping : kKeys) {
        if (mapping.sdl == key)
            return mapping.key;
    }
    return key >= SDLK_a && key <= SDLK_z ? KeyCode::Letter : KeyCode::Other;
}

// Everything a run sets up, taken down again in the reverse order.
class Session {
  public:
    // A script plays offscreen unless it is to be watched in the window.
    Session(const DesktopOptions& options, const DesktopApp& app)
        : options_(options),
          app_(app),
          offscreen_(options.offscreen ||
                     (!options.window && (!options.script.empty() || hasNoDisplay()))),
          playsSession_(offscreen_ || !options.script.empty()),
          drawsEveryFrame_(!offscreen_ || options.drawEveryFrame) {}

    ~Session() {
        Director::instance().reset();
        if (clock_)
            setClockSource(nullptr);
        if (options_.seed)
            setRandomGenerator(nullptr);
        HostBridge::instance().unregisterHostClass(app_.hostClassPath);
        setMessageBoxHandler(nullptr);
        AudioEngine::instance().reset();
        TextureCache::instance().reset();
        KeyValueStore::instance().flush();
        KeyValueStore::instance().setDataFolder("");
        renderer_.reset();
        surface_.reset();
        if (sdlRenderer_ != nullptr)
            SDL_DestroyRenderer(sdlRenderer_);
        if (window_ != nullptr)
            SDL_DestroyWindow(window_);
        SDL_Quit();
        if (!temporaryData_.empty()) {
            std::error_code ignored;
            fs::remove_all(temporaryData_, ignored);
        }
    }

    int run() {
        std::vector<TourStep> steps;
        if (!readScript(steps))
            return DesktopOptions::kUnusableExitCode;
        if (!start())
            return 1;
        if (playsSession_)
            return playSession(steps);
        runWindow();
        return 0;
    }

  private:
    bool readScript(std::vector<TourStep>& steps) {
        if (options_.script.empty())
            return true;
        std::ifstream file(options_.script);
        if (!file) {
            std::cerr << app_.name << ": cannot read the script " << options_.script << '\n';
            return false;
        }
        std::stringstream text;
        text << file.rdbuf();
        auto parsed = TourScript::parse(text.str());
        if (!parsed.steps) {
            std::cerr << app_.name << ": " << options_.script << ": " << parsed.error << '\n';
            return false;
        }
        steps = std::move(*parsed.steps);
        return true;
    }

    bool start() {
        std::string assets = folderOfAssets(options_, app_);
        if (assets.empty()) {
            std::cerr << "no asset folder \"res\" at " << options_.assets << '\n';
            return false;
        }
        if (!offscreen_ && hasNoDisplay()) {
            std::cerr << "no display for a window: DISPLAY and WAYLAND_DISPLAY are unset\n";
            return false;
        }
        // Offscreen needs none of SDL's subsystems: the software renderer
        // draws into memory without them.
        if (!offscreen_) {
            int started = -1;
            filterStandardError(
                [&started] { started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS); },
                kLibraryChatter);
            if (started != 0) {
                std::cerr << "cannot start SDL: " << SDL_GetError() << '\n';
                return false;
            }
            if (!windowCanShow())
                return false;
        }
        if (!openScreen())
            return false;

        auto& files = FileUtils::instance();
        files.setAssetRoot(assets);
        // A played session starts from a fresh store each time, so that it
        // always shows the same screens; a window run of the user's keeps
        // the user's.
        std::string data =
            playsSession_ ? freshTemporaryFolder(app_.name) : userDataFolder(app_.name);
        if (playsSession_)
            temporaryData_ = data;
        files.setWritablePath(data);
        KeyValueStore::instance().setDataFolder(data);
        TextureCache::instance().setKeepPixels(true);

        if (options_.seed) {
            auto generator = std::make_shared<std::mt19937>(*options_.seed);
            setRandomGenerator([generator] { return static_cast<uint32_t>((*generator)()); });
        }
        if (playsSession_) {
            clock_ = std::make_shared<SessionClock>();
            setClockSource(clock_);
        }

        auto& director = Director::instance();
        director.setScreen(options_.screen, options_.safeArea());
        director.setRenderer(drawsEveryFrame_ ? renderer_.get() : nullptr);
        host_ = std::make_shared<DesktopHost>(options_.installed);
        HostBridge::instance().registerHostClass(app_.hostClassPath, host_);
        AudioEngine::instance().setTimeSource([] { return Director::instance().getTotalTime(); });
        if (!offscreen_) {
            std::unique_ptr<SdlAudio> audio;
            filterStandardError([&audio] { audio = SdlAudio::open(); }, kLibraryChatter);
            if (audio)
                AudioEngine::instance().setBackend(std::move(audio));
            else
                std::cerr << "no sound device: running silent\n";
        }
        SDL_Window* window = window_;
        setMessageBoxHandler([window](const std::string& message, const std::string& title) {
            std::cerr << "message box: " << title << ": " << message << '\n';
            if (window != nullptr) {
                postToMainThread([window, message, title] {
                    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(),
                                             message.c_str(), window);
                });
            }
        });

        Application& application = app_.create();
        application.surfaceAttributes();
        if (!application.didFinishLaunching()) {
            std::cerr << "the app did not start\n";
            return false;
        }
        return true;
    }

    // When no display answers, SDL falls back on a driver of its own that
    // shows nothing, and the run would go on unseen.
    bool windowCanShow() const {
        const char* driver = SDL_GetCurrentVideoDriver();
        bool invisible = driver != nullptr &&
                         (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
        if (!invisible || std::getenv("SDL_VIDEODRIVER") != nullptr)
            return true;
        const char* x = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        std::cerr << "cannot open a window: no display answers at "
                  << (x && *x ? "DISPLAY=" + std::string(x)
                              : "WAYLAND_DISPLAY=" + std::string(wayland ? wayland : ""))
                  << '\n';
        return false;
    }

    bool openScreen() {
        int width = static_cast<int>(std::lround(options_.screen.width));
        int height = static_cast<int>(std::lround(options_.screen.height));
        if (offscreen_) {
            surface_ = std::make_unique<OffscreenSurface>(width, height);
            if (!surface_->isValid()) {
                std::cerr << "cannot draw offscreen: " << SDL_GetError() << '\n';
                return false;
            }
            renderer_ = std::make_unique<SdlRenderer>(*surface_);
            return true;
        }
        SDL_Rect bounds;
        if (SDL_GetDisplayUsableBounds(0, &bounds) == 0) {
            ScreenFit fit(options_.screen,
                          {bounds.w * kLargestWindowPart, bounds.h * kLargestWindowPart});
            float scale = std::min(1.0f, fit.scale());
            width = static_cast<int>(std::lround(options_.screen.width * scale));
            height = static_cast<int>(std::lround(options_.screen.height * scale));
        }
        window_ =
            SDL_CreateWindow(app_.name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_ == nullptr) {
            std::cerr << "cannot open a window: " << SDL_GetError() << '\n';
            return false;
        }
        // Drawn as offscreen, by the software renderer, straight into the
        // window's own surface: the window shows the pixels its screenshots
        // hold, for a small part of a core, where a driver that draws on the
        // processor for want of a graphics card costs more than a core at
        // rest. A window system that gives a window no surface of its own
        // gets the accelerated renderer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (sdlRenderer_ == nullptr) {
            sdlRenderer_ = SDL_CreateRenderer(window_, -1,
                                              SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        }
        if (sdlRenderer_ == nullptr)
            sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (sdlRenderer_ == nullptr) {
            std::cerr << "cannot draw in the window: " << SDL_GetError() << '\n';
            return false;
        }
        // Presents wait for the display where the driver can; the pace
        // waits out the rest of each frame where it cannot.
        SDL_RenderSetVSync(sdlRenderer_, 1);
        renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);
        return true;
    }

    // One frame of the app, then what the desktop draws over it. Offscreen,
    // where nothing but a screenshot shows a frame, a frame is drawn only
    // when a screenshot takes it; as drawing changes nothing the app sees,
    // the screenshot is the same.
    void frame() {
        // Offscreen frames do not follow the clock: each first waits for the
        // pictures and atlases being loaded, so that a session shows the same
        // frames on any machine.
        if (offscreen_)
            BackgroundWork::waitUntilIdle(kMostLoadingWaitSeconds);
        if (clock_)
            clock_->advance(Director::instance().getAnimationInterval());
        Director::instance().step();
        if (drawsEveryFrame_)
            drawOverlays();
        else
            screenDrawn_ = false;
    }

    void drawScreen() {
        if (screenDrawn_)
            return;
        renderer_->drawFrame(Director::instance());
        drawOverlays();
        screenDrawn_ = true;
    }

    void drawOverlays() {
        if (options_.cutOut > 0) {
            Size screen = options_.screen;
            renderer_->fillRect({0, screen.height / 3, options_.cutOut * 0.75f, screen.height / 3},
                                kCutOutColor);
        }
        if (host_->isInterstitialShown()) {
            Size screen = options_.screen;
            renderer_->fillRect({0, 0, screen.width, screen.height}, kInterstitialCover);
            renderer_->drawText("Interstitial advertisement",
                                {0, screen.height * 0.55f, screen.width, 60}, kInterstitialFontSize,
                                kInterstitialText);
            renderer_->drawText("click to close", {0, screen.height * 0.4f, screen.width, 40},
                                kInterstitialFontSize / 2, kInterstitialText);
        }
    }

    bool finished() const { return host_->quitRequested() || windowClosed_; }

    // A press while the interstitial shows closes it and reaches nobody else.
    void touchBegan(Vec2 point) {
        if (host_->isInterstitialShown()) {
            host_->closeInterstitial();
            swallowedTouch_ = true;
            return;
        }
        swallowedTouch_ = false;
        Director::instance().queueTouchBegan(kMouseTouch, point);
    }
    void touchMoved(Vec2 point) {
        if (!swallowedTouch_)
            Director::instance().queueTouchMoved(kMouseTouch, point);
    }
    void touchEnded(Vec2 point) {
        if (!swallowedTouch_)
            Director::instance().queueTouchEnded(kMouseTouch, point);
        swallowedTouch_ = false;
    }

    // --- In a window ------------------------------------------------------------------

    Vec2 mouseToPoints(int x, int y) const {
        int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
        SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
        SDL_GetRendererOutputSize(sdlRenderer_, &outputWidth, &outputHeight);
        float rx = windowWidth > 0 ? static_cast<float>(outputWidth) / windowWidth : 1;
        float ry = windowHeight > 0 ? static_cast<float>(outputHeight) / windowHeight : 1;
        ScreenFit fit(options_.screen,
                      {static_cast<float>(outputWidth), static_cast<float>(outputHeight)});
        return fit.toPoints({x * rx, y * ry});
    }

    // Answers false when the window was closed.
    bool handleEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_QUIT:
                    return false;
                case SDL_MOUSEBUTTONDOWN:
                    if (event.button.button == SDL_BUTTON_LEFT) {
                        mouseDown_ = true;
                        touchBegan(mouseToPoints(event.button.x, event.button.y));
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (mouseDown_)
                        touchMoved(mouseToPoints(event.motion.x, event.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                        mouseDown_ = false;
                        touchEnded(mouseToPoints(event.button.x, event.button.y));
                    }
                    break;
                case SDL_KEYDOWN:
                    if (!event.key.repeat)
                        Director::instance().queueKeyPressed(keyCodeOf(event.key.keysym.sym));
                    break;
                case SDL_KEYUP:
                    Director::instance().queueKeyReleased(keyCodeOf(event.key.keysym.sym));
                    break;
                default:
                    break;
            }
        }
        return true;
    }

    // Waits until the next frame is due.
    void keepPace() {
        double now = static_cast<double>(SDL_GetPerformanceCounter()) /
                     static_cast<double>(SDL_GetPerformanceFrequency());
        double wait = pace_.waitAfterFrame(now, Director::instance().getAnimationInterval());
        if (wait > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }

    void runWindow() {
        while (handleEvents() && !finished()) {
            frame();
            SDL_RenderPresent(sdlRenderer_);
            keepPace();
        }
    }

    // While a script plays in the window the window only shows it: the
    // mouse and the keys are left out, so that the session stays the
    // script's. Closing the window ends the session.
    void watchWindow() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT)
                windowClosed_ = true;
        }
    }

    // A frame drawn in the window is shown just before the next is drawn,
    // so that a screenshot still finds it in the renderer.
    void showDrawnFrame() {
        if (!frameDrawn_)
            return;
        SDL_RenderPresent(sdlRenderer_);
        frameDrawn_ = false;
        keepPace();
    }

    // --- A played session, offscreen or in the window ---------------------------------

    int framesFor(double seconds) const {
        double interval = Director::instance().getAnimationInterval();
        return interval > 0 ? static_cast<int>(std::lround(seconds / interval)) : 0;
    }

    void runFrames(int count) {
        for (int i = 0; i < count && !finished(); ++i) {
            if (window_ != nullptr) {
                showDrawnFrame();
                watchWindow();
                if (finished())
                    break;
            }
            frame();
            frameDrawn_ = true;
        }
    }

    // Offscreen the picture in memory; in the window the window's, at its size.
    bool writeScreen(const std::string& path) {
        if (surface_ != nullptr)
            return surface_->savePng(path);
        int width = 0, height = 0;
        if (SDL_GetRendererOutputSize(sdlRenderer_, &width, &height) != 0)
            return false;
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        if (SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                 width * 4) != 0)
            return false;
        return writePng(path, width, height, pixels.data(), width * 4);
    }

    bool saveScreenshot(const std::string& name) {
        drawScreen();
        std::error_code error;
        fs::create_directories(screenshotFolder_, error);
        std::string path = (fs::path(screenshotFolder_) / (name + ".png")).string();
        if (!writeScreen(path)) {
            std::cerr << "cannot write the screenshot " << path << '\n';
            return false;
        }
        std::cout << "screenshot: " << path << std::endl;
        return true;
    }

    int playSession(std::vector<TourStep> steps) {
        int result = playSteps(std::move(steps));
        if (window_ != nullptr)
            showDrawnFrame();
        return result;
    }

    int playSteps(std::vector<TourStep> steps) {
        screenshotFolder_ =
            options_.screenshots.empty()
                ? (fs::temp_directory_path() / (app_.name + "-screenshots")).string()
                : options_.screenshots;
        if (options_.script.empty()) {
            TourStep wait;
            wait.seconds = kUnscriptedSeconds;
            TourStep shot;
            shot.kind = TourStep::Kind::Shot;
            shot.name = "screen";
            steps = {wait, shot};
        }
        // The first frame shows the first scene.
        runFrames(1);
        TourPlayback playback;
        playback.screen = options_.screen;
        playback.framesFor = [this](double seconds) { return framesFor(seconds); };
        playback.runFrames = [this](int frames) { runFrames(frames); };
        playback.touchBegan = [this](Vec2 point) { touchBegan(point); };
        playback.touchMoved = [this](Vec2 point) { touchMoved(point); };
        playback.touchEnded = [this](Vec2 point) { touchEnded(point); };
        playback.keyPressed = [](KeyCode key) { Director::instance().queueKeyPressed(key); };
        playback.keyReleased = [](KeyCode key) { Director::instance().queueKeyReleased(key); };
        playback.shot = [this](const std::string& name) { return saveScreenshot(name); };
        playback.finished = [this] { return finished(); };
        if (!playTour(steps, playback))
            return 1;
        if (host_->quitRequested())
            std::cout << "the app quit" << std::endl;
        return 0;
    }

    const DesktopOptions& options_;
    const DesktopApp& app_;
    const bool offscreen_;
    // Plays steps (a script's, or offscreen a look at the started app)
    // rather than the user's input.
    const bool playsSession_;
    // In a window every frame is shown; offscreen only those a screenshot
    // takes, unless the options ask for every frame.
    const bool drawsEveryFrame_;
    std::shared_ptr<SessionClock> clock_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<OffscreenSurface> surface_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::shared_ptr<DesktopHost> host_;
    std::string temporaryData_;
    std::string screenshotFolder_;
    bool mouseDown_ = false;
    bool swallowedTouch_ = false;
    FramePace pace_;
    // Whether the renderer holds the frame that ran last (offscreen, where
    // frames are drawn only for screenshots).
    bool screenDrawn_ = true;
    bool frameDrawn_ = false;
    bool windowClosed_ = false;
};

}  // namespace

bool hasNoDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x == nullptr || *x == '\0') && (wayland == nullptr || *wayland == '\0');
}

int runDesktop(const DesktopOptions& options, const DesktopApp& app) {
    Session session(options, app);
    return session.run();
}

}  // namespace engine::desktop
