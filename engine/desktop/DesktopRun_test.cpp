#include "engine/desktop/DesktopRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "engine/base/Clock.h"
#include "engine/input/Listeners.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Director.h"
#include "engine/testing/TemporaryFolder.h"

namespace engine::desktop {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHostPath = "test/desktop/RunHost";
constexpr Color4 kGreen{0, 200, 0, 255};
constexpr Color4 kRed{200, 0, 0, 255};
constexpr Color4 kBlue{0, 0, 200, 255};
// A touch held this long by the app's clock turns the screen blue.
constexpr double kHoldSeconds = 3;

// The app's clock to the microsecond: whole seconds would make a hold of two
// seconds and a bit count three when it starts late in a second.
double secondsNow() {
    WallTime now = wallClock();
    return static_cast<double>(now.seconds) + static_cast<double>(now.microseconds) / 1e6;
}

// A screen that turns red at the first touch, blue when a touch was held for
// a few seconds, and asks the host to quit at the back key.
class TouchApp : public Application {
  public:
    bool didFinishLaunching() override {
        auto scene = Scene::create();
        auto layer = ColorLayer::create(kGreen);
        auto listener = TouchListener::create();
        Node* shown = layer.get();
        listener->onBegan = [this, shown](Touch&) {
            shown->setColor({kRed.r, kRed.g, kRed.b});
            pressedAt_ = secondsNow();
            return true;
        };
        listener->onEnded = [this, shown](Touch&) {
            if (secondsNow() - pressedAt_ >= kHoldSeconds)
                shown->setColor({kBlue.r, kBlue.g, kBlue.b});
        };
        layer->addTouchListener(listener);
        auto keys = KeyboardListener::create();
        keys->onReleased = [](KeyCode key) {
            if (key != KeyCode::Escape)
                return;
            MethodInfo info;
            if (HostBridge::instance().getStaticMethodInfo(info, kHostPath, "quitApp", "()V")) {
                info.env->callStaticVoidMethod(info.classRef, info.methodId);
                info.env->deleteLocalRef(info.classRef);
            }
        };
        layer->addKeyboardListener(keys);
        scene->addChild(layer);
        Director::instance().runWithScene(scene);
        return true;
    }

  private:
    double pressedAt_ = 0;
};

class DesktopRunTest : public ::testing::Test {
  protected:
    DesktopRunTest() { fs::create_directories(fs::path(folder_) / "res"); }
    ~DesktopRunTest() override { FileUtils::instance().reset(); }

    int play(const std::string& script, bool inWindow = false) {
        std::string path = (fs::path(folder_) / "session.script").string();
        std::ofstream(path) << script;
        DesktopOptions options;
        options.screen = {64, 48};
        options.script = path;
        options.window = inWindow;
        options.screenshots = shots();
        DesktopApp app{"desktop-run-test", kHostPath, folder_, [this]() -> Application& {
                           app_ = std::make_unique<TouchApp>();
                           return *app_;
                       }};
        return runDesktop(options, app);
    }

    std::string shots() const { return (fs::path(folder_) / "shots").string(); }

    // The colour in the middle of a screenshot.
    Color4 middleOf(const std::string& name) const {
        std::ifstream file(fs::path(shots()) / (name + ".png"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        Image image = Image::decodePng(bytes);
        if (image.empty())
            return {0, 0, 0, 0};
        size_t at =
            (static_cast<size_t>(image.height() / 2) * image.width() + image.width() / 2) * 4;
        const auto& p = image.pixels();
        return {p[at], p[at + 1], p[at + 2], p[at + 3]};
    }

    engine::testing::TemporaryFolder temporary_{"desktop-run"};
    std::string folder_ = temporary_.path().string();
    std::unique_ptr<TouchApp> app_;
};

TEST_F(DesktopRunTest, ScriptedSessionTakesItsScreenshotsAsTheAppChanges) {
    EXPECT_EQ(play("wait 0.1\nshot before\ntap 50% 50%\nshot after\n"), 0);
    EXPECT_EQ(middleOf("before"), kGreen);
    EXPECT_EQ(middleOf("after"), kRed);
}

// Sets an environment variable, or with no value unsets it, for the life of
// the object.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        if (old != nullptr)
            old_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// A display that cannot be reached, and SDL held to it: a run that tried to
// open a window there would not start.
TEST_F(DesktopRunTest, ScriptPlaysOffscreenAlsoWithADisplaySet) {
    ScopedVariable display("DISPLAY", "unreachable.invalid:97");
    ScopedVariable driver("SDL_VIDEODRIVER", "x11");
    EXPECT_EQ(play("wait 0.1\nshot shown\n"), 0);
    EXPECT_TRUE(fs::exists(fs::path(shots()) / "shown.png"));
}

// SDL would fall back on a video driver that shows nothing, and the session
// would play unseen.
TEST_F(DesktopRunTest, WindowThatNoDisplayShowsIsRefused) {
    ScopedVariable display("DISPLAY", "unreachable.invalid:97");
    ScopedVariable driver("SDL_VIDEODRIVER", nullptr);
    // A session bus that is not there, so that SDL's start does not have one
    // launched for the display.
    ScopedVariable bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    EXPECT_EQ(play("wait 0.1\nshot shown\n", true), 1);
    EXPECT_EQ(app_, nullptr) << "the app was never made";
}

// Offscreen the frames take far less than their time to draw; the app's
// clock still sees the hold the script asks for.
TEST_F(DesktopRunTest, ScriptedHoldLastsItsTimeOnTheAppsClock) {
    EXPECT_EQ(play("drag 50% 50% 50% 50% 2\nshot short\ndrag 50% 50% 50% 50% 3.5\nshot long\n"), 0);
    EXPECT_EQ(middleOf("short"), kRed);
    EXPECT_EQ(middleOf("long"), kBlue);
}

TEST_F(DesktopRunTest, QuitFromTheAppEndsTheSession) {
    EXPECT_EQ(play("key back\nwait 1\nshot later\n"), 0);
    EXPECT_FALSE(fs::exists(fs::path(shots()) / "later.png"));
}

// A script it cannot use is an option it cannot use.
TEST_F(DesktopRunTest, UnreadableScriptStopsTheRunBeforeItStarts) {
    EXPECT_EQ(play("wait forever\n"), 2);
    EXPECT_EQ(app_, nullptr) << "the app was never made";
}

}  // namespace
}  // namespace engine::desktop
