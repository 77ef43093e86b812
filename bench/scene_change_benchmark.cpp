// Every scene change of the sample tour, headless: the tour's script played
// from its seed as the offscreen run plays it (each frame first waits for the
// loading in the background, untimed), every frame timed, and for each scene
// it visits the worst frame from the one that builds it until the next
// change. Several plays; each figure is the median of the plays, so that a
// frame the machine happened to preempt in one play does not count.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/AdmobHelper.h"
#include "app/GameApp.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/BackgroundWork.h"
#include "engine/base/Random.h"
#include "engine/desktop/DesktopHost.h"
#include "engine/desktop/TourScript.h"
#include "engine/scene/Director.h"
#include "engine/testing/ClassName.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Director;
using engine::desktop::TourStep;

constexpr engine::Size kScreen{1280, 720};
constexpr uint32_t kSeed = 7;
// Odd, so that the middle of the sorted values is one measured play: index 4 of 9.
constexpr int kPlays = 9;
// Began, moved and ended carry this same id, so the tour plays one finger at a time.
constexpr int kTouch = 1;
constexpr double kMostLoadingWaitSeconds = 10;

// What a scene is called: the class of its layer, else of the scene itself.
std::string sceneName(const engine::Scene* scene) {
    if (scene == nullptr)
        return "(none)";
    const engine::Node* named = scene;
    if (!scene->getChildren().empty())
        named = scene->getChildren().front().get();
    return engine::testing::className(*named);
}

// One stay in one scene, not one per distinct scene: going from a menu to a game and back makes
// three visits. `worstMs` starts at 0 and is raised frame by frame.
struct Visit {
    std::string scene;
    double worstMs = 0;
};

// `startMs` covers the start hook alone; `worstMs` is the maximum over the frames of all visits
// and leaves the start out.
struct Play {
    double startMs = 0;
    std::vector<Visit> visits;
    double worstMs = 0;
};

class TourPlayer {
  public:
    // Keeps a reference to the steps, so the caller's vector must outlive the player.
    explicit TourPlayer(const std::vector<TourStep>& steps) : steps_(steps) {}

    // Boots the app afresh and plays the whole tour once. It can be called repeatedly on one
    // player: the harness, the host, the generator and the result are made new each time, so that
    // the plays can be compared visit by visit.
    Play play() {
        engine::testing::Harness harness(kScreen);
        engine::FileUtils::instance().setAssetRoot(TANDOREL_SAMPLE_ASSETS);
        // Reseeded for each play. The callback shares ownership of the generator, so copies of the
        // callback all advance one sequence.
        auto generator = std::make_shared<std::mt19937>(kSeed);
        engine::setRandomGenerator([generator] { return static_cast<uint32_t>((*generator)()); });
        // A new host for each play: `frames` and `finished` stop on its quit request, which must
        // not carry over into the next play.
        host_ = std::make_shared<engine::desktop::DesktopHost>(std::vector<std::string>{},
                                                               [](const std::string&) {});
        harness.registerHostClass(tandorel::HostActivityClassName, host_);
        harness_ = &harness;

        play_ = Play();
        auto start = std::chrono::steady_clock::now();
        harness.boot(tandorel::nativeEntry());
        play_.startMs = milliseconds(start);
        // Opens the first visit before any step of the script runs.
        frames(1);
        engine::desktop::TourPlayback playback;
        playback.screen = kScreen;
        playback.framesFor = framesFor;
        playback.runFrames = [this](int count) { frames(count); };
        playback.touchBegan = [this](engine::Vec2 point) { touchBegan(point); };
        playback.touchMoved = [this](engine::Vec2 point) { touchMoved(point); };
        playback.touchEnded = [this](engine::Vec2 point) { touchEnded(point); };
        playback.keyPressed = [](engine::KeyCode key) {
            Director::instance().queueKeyPressed(key);
        };
        playback.keyReleased = [](engine::KeyCode key) {
            Director::instance().queueKeyReleased(key);
        };
        // Reports success without taking a picture, so no such work enters the frame times.
        playback.shot = [](const std::string&) { return true; };
        playback.finished = [this] { return host_->quitRequested(); };
        engine::desktop::playTour(steps_, playback);
        // The harness is local to this call, so the pointer must not outlive it.
        harness_ = nullptr;
        engine::setRandomGenerator(nullptr);
        return play_;
    }

  private:
    static double milliseconds(std::chrono::steady_clock::time_point since) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
            .count();
    }
    static int framesFor(double seconds) {
        double interval = Director::instance().getAnimationInterval();
        // Rounded, not truncated: 0.5 s at 1/60 s a frame is 30 frames even if the division lands
        // just below 30. An interval of zero gives no frames rather than a division by zero.
        return interval > 0 ? static_cast<int>(std::lround(seconds / interval)) : 0;
    }

    // A frame belongs to the scene running at its end: the frame that builds
    // a scene is its first.
    void frames(int count) {
        for (int i = 0; i < count && !host_->quitRequested(); ++i) {
            // Before the clock starts, so that waiting for loading is not counted as frame time.
            engine::BackgroundWork::waitUntilIdle(kMostLoadingWaitSeconds);
            auto start = std::chrono::steady_clock::now();
            harness_->advanceFrames(1);
            double ms = milliseconds(start);
            const engine::Scene* running = Director::instance().getRunningScene();
            // `lastScene_` is kept from one play to the next, so the empty check makes the first
            // frame of a play open a visit whatever the pointer holds.
            if (running != lastScene_ || play_.visits.empty()) {
                lastScene_ = running;
                play_.visits.push_back({sceneName(running), 0});
            }
            Visit& visit = play_.visits.back();
            visit.worstMs = std::max(visit.worstMs, ms);
            play_.worstMs = std::max(play_.worstMs, ms);
        }
    }

    // The desktop run's interstitial closes on a press, which reaches nobody.
    void touchBegan(engine::Vec2 point) {
        // Remembered until the release: the moves and the end of a press that closed the
        // interstitial are dropped too, or the director would get them without their beginning.
        swallowed_ = host_->isInterstitialShown();
        if (swallowed_) {
            host_->closeInterstitial();
            return;
        }
        Director::instance().queueTouchBegan(kTouch, point);
    }
    void touchMoved(engine::Vec2 point) {
        if (!swallowed_)
            Director::instance().queueTouchMoved(kTouch, point);
    }
    void touchEnded(engine::Vec2 point) {
        if (!swallowed_)
            Director::instance().queueTouchEnded(kTouch, point);
        swallowed_ = false;
    }

    const std::vector<TourStep>& steps_;
    engine::testing::Harness* harness_ = nullptr;
    std::shared_ptr<engine::desktop::DesktopHost> host_;
    // Only compared with the running scene, never dereferenced, as the scene may be gone by then.
    const engine::Scene* lastScene_ = nullptr;
    bool swallowed_ = false;
    Play play_;
};

// Sorts its own copy, leaving the caller's order alone. `values` must not be empty; for an even
// count it gives the upper of the two middle values.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const char* scriptPath = argc > 1 ? argv[1] : TANDOREL_SAMPLE_TOUR;
    std::ifstream file(scriptPath);
    std::stringstream text;
    text << file.rdbuf();
    auto parsed = engine::desktop::TourScript::parse(text.str());
    // A failed open leaves `file` in a failed state, which is tested here, after the empty text
    // has been parsed. Reading through `rdbuf()` does not set the end or fail state on `file`
    // itself.
    if (!file || !parsed.steps) {
        std::fprintf(stderr, "cannot read the tour %s: %s\n", scriptPath, parsed.error.c_str());
        return 1;
    }

    TourPlayer player(*parsed.steps);
    std::vector<Play> plays;
    for (int i = 0; i < kPlays; ++i)
        plays.push_back(player.play());
    for (const Play& play : plays) {
        // The table pairs visits by position, so every play needs as many as the first, or the
        // index `v` below would run past a shorter one.
        if (play.visits.size() != plays.front().visits.size()) {
            std::fprintf(stderr, "the plays visited different scenes\n");
            return 1;
        }
    }

    std::printf("Sample tour, headless, seed %u, median of %d plays (worst frame, ms)\n", kSeed,
                kPlays);
    std::vector<double> starts;
    for (const Play& play : plays)
        starts.push_back(play.startMs);
    std::printf("%-4s %-32s %10.3f  (the start hook, before the first frame)\n", "", "start",
                median(starts));
    double worstOfTour = 0;
    for (size_t v = 0; v < plays.front().visits.size(); ++v) {
        std::vector<double> worst;
        for (const Play& play : plays)
            worst.push_back(play.visits[v].worstMs);
        // The maximum of the medians. If a scene's worst frames were 4, 5 and 30 ms in three
        // plays, it would count as 5; the 30 shows only in the range of single plays printed last.
        worstOfTour = std::max(worstOfTour, median(worst));
        std::printf("%-4zu %-32s %10.3f\n", v + 1, plays.front().visits[v].scene.c_str(),
                    median(worst));
    }
    std::vector<double> playWorst;
    for (const Play& play : plays)
        playWorst.push_back(play.worstMs);
    std::printf("worst frame of the tour: %.3f ms (the worst of a single play: %.3f to %.3f)\n",
                worstOfTour, *std::min_element(playWorst.begin(), playWorst.end()),
                *std::max_element(playWorst.begin(), playWorst.end()));
    return 0;
}
