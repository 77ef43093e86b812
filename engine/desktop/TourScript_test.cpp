/*
 * Checks reading and playing apart from a real run. The reading tests look at parsed steps and at
 * pieces of the error text, and one reads the language's page from disk. The playing tests go
 * through a helper that parses a script, plays it against callbacks that write down each call as a
 * line of text, and returns those lines for comparison.
 */
#include "engine/desktop/TourScript.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace engine::desktop {
namespace {

// The sides differ, so a mix-up of width and height shows in the percentages.
constexpr Size kScreen{1000, 500};

TEST(TourScriptTest, ReadsEveryKindOfStep) {
    auto parsed = TourScript::parse(
        "# the splash, then the menu\n"
        "wait 3.5\n"
        "\n"
        "tap 50% 15.5%   # the gear\n"
        "drag 100 200 300 200\n"
        "drag 0 0 10% 10% 1\n"
        "key back\n"
        "key backspace\n"
        "shot start-menu\n");
    // Has to stop the test on failure, since the next line dereferences the optional.
    ASSERT_TRUE(parsed.steps) << parsed.error;
    const auto& steps = *parsed.steps;
    // The comment line and the blank line give no step.
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[0].kind, TourStep::Kind::Wait);
    EXPECT_DOUBLE_EQ(steps[0].seconds, 3.5);
    EXPECT_EQ(steps[1].kind, TourStep::Kind::Tap);
    // 50% of 1000 is 500 and 15.5% of 500 is 77.5.
    EXPECT_EQ(steps[1].from(kScreen), (Vec2{500, 77.5f}));
    EXPECT_EQ(steps[2].from(kScreen), (Vec2{100, 200}));
    EXPECT_EQ(steps[2].to(kScreen), (Vec2{300, 200}));
    EXPECT_DOUBLE_EQ(steps[2].seconds, TourScript::kDefaultDragSeconds);
    EXPECT_EQ(steps[3].to(kScreen), (Vec2{100, 50}));
    EXPECT_DOUBLE_EQ(steps[3].seconds, 1);
    // "back" is a second name for the Escape key.
    EXPECT_EQ(steps[4].key, KeyCode::Escape);
    EXPECT_EQ(steps[5].key, KeyCode::Backspace);
    EXPECT_EQ(steps[6].kind, TourStep::Kind::Shot);
    EXPECT_EQ(steps[6].name, "start-menu");
}

TEST(TourScriptTest, NamesTheFirstLineItCannotReadAndWhatItMustLookLike) {
    // `line` and `hint` are pieces looked for anywhere in the error, so a row need not repeat the
    // whole message.
    struct Row {
        const char* script;
        const char* line;
        const char* hint;
    };
    // The rows cover a missing argument, a number out of range, a word that is no number, an
    // unknown key, a path as a name and unknown commands. "Wait" is among the last because
    // commands match by exact case.
    const Row rows[] = {
        {"wait\n", "line 1", "wait SECONDS, SECONDS from 0"},
        {"wait 1\nwait -2\n", "line 2", "wait SECONDS"},
        {"wait 1\n\nwait soon\n", "line 3", "wait SECONDS"},
        {"tap 10\n", "line 1", "tap X Y, each coordinate"},
        {"tap 10 x%\n", "line 1", "tap X Y"},
        {"key home\n", "line 1", "key NAME, NAME one of back, escape, backspace"},
        {"shot ../escape\n", "line 1", "shot NAME, NAME a file name"},
        {"drag 1 2 3\n", "line 1", "drag X1 Y1 X2 Y2 [SECONDS]"},
        {"wait 1\njump 1 2  # hop\n", "line 2: cannot read \"jump 1 2\"",
         "the steps are wait SECONDS; tap X Y; drag X1 Y1 X2 Y2 [SECONDS]; key NAME; shot NAME"},
        {"Wait 1\n", "line 1", "the steps are wait SECONDS"},
    };
    for (const Row& row : rows) {
        auto parsed = TourScript::parse(row.script);
        EXPECT_FALSE(parsed.steps) << row.script;
        EXPECT_NE(parsed.error.find(row.line), std::string::npos) << row.script << parsed.error;
        EXPECT_NE(parsed.error.find(row.hint), std::string::npos) << row.script << parsed.error;
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << "one line: " << parsed.error;
    }
}

// The language's page shows an example of every step and every key name, and
// the example reads.
TEST(TourScriptTest, DocumentedExampleUsesEveryStepAndKey) {
    // The build must define TOUR_SCRIPT_DOC as the path of the page.
    std::ifstream file(TOUR_SCRIPT_DOC);
    ASSERT_TRUE(file) << TOUR_SCRIPT_DOC;
    std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The first bare fence is taken as the start of the example, so the example must be the first
    // code block of the page and its fence must carry no language word.
    const std::string fence = "```\n";
    size_t start = page.find(fence);
    ASSERT_NE(start, std::string::npos) << "the page has an example block";
    start += fence.size();
    size_t end = page.find(fence, start);
    ASSERT_NE(end, std::string::npos);

    const std::string example = page.substr(start, end - start);
    auto parsed = TourScript::parse(example);
    ASSERT_TRUE(parsed.steps) << parsed.error;
    std::set<TourStep::Kind> kinds;
    for (const TourStep& step : *parsed.steps)
        kinds.insert(step.kind);
    EXPECT_EQ(kinds.size(), 5u) << "wait, tap, drag, key and shot";
    for (const std::string& name : TourScript::keyNames()) {
        // The line end keeps "key backspace" from passing for "key back". It also means that
        // nothing, not even a comment or a space, may follow the name in the example.
        EXPECT_NE(example.find("key " + name + "\n"), std::string::npos)
            << "the example presses " << name;
        EXPECT_NE(page.find("`" + name + "`"), std::string::npos) << "the page explains " << name;
    }
}

// What a played script asks of its run, in order.
std::vector<std::string> played(const std::string& script, int shotsThatWork = 99) {
    // The callbacks hold this list and `shotsThatWork` by reference, which is fine as they are
    // used only within this call.
    std::vector<std::string> events;
    // Coordinates are cut to whole numbers, which keeps the expected texts short.
    auto point = [](const char* what, Vec2 p) {
        return std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
               std::to_string(static_cast<int>(p.y));
    };
    TourPlayback playback;
    playback.screen = kScreen;
    // Ten frames a second: 1.5 seconds make 15 frames and 0.3 make 3.
    playback.framesFor = [](double seconds) { return static_cast<int>(seconds * 10); };
    playback.runFrames = [&](int frames) { events.push_back("frames " + std::to_string(frames)); };
    playback.touchBegan = [&](Vec2 p) { events.push_back(point("began", p)); };
    playback.touchMoved = [&](Vec2 p) { events.push_back(point("moved", p)); };
    playback.touchEnded = [&](Vec2 p) { events.push_back(point("ended", p)); };
    playback.keyPressed = [&](KeyCode) { events.push_back("key pressed"); };
    playback.keyReleased = [&](KeyCode) { events.push_back("key released"); };
    playback.shot = [&](const std::string& name) {
        // Written down before the answer, so a screenshot that fails is in the list too.
        events.push_back("shot " + name);
        return shotsThatWork-- > 0;
    };
    // The run counts as over while the last event is this one; a script uses the name "quit" to
    // end it.
    playback.finished = [&] { return !events.empty() && events.back() == "shot quit"; };
    auto parsed = TourScript::parse(script);
    // ASSERT cannot be used in a function that returns a value, so `script` must be one that
    // reads.
    EXPECT_TRUE(parsed.steps) << parsed.error;
    if (!playTour(*parsed.steps, playback))
        events.push_back("failed");
    return events;
}

TEST(TourPlaybackTest, PlaysEachStepAsAChildWould) {
    struct Case {
        const char* script;
        std::vector<std::string> events;
    };
    // The drag over 0.3 seconds has 3 frames, hence 3 moves of 30 points. The one over 0 seconds
    // still makes a single move to its end. In the last case the wait is not played, and there is
    // no "failed", as a finished run is a success.
    const Case cases[] = {
        {"wait 1.5", {"frames 15"}},
        {"tap 50% 100", {"began 500,100", "frames 1", "ended 500,100", "frames 1"}},
        {"drag 0 0 90 0 0.3",
         {"began 0,0", "frames 1", "moved 30,0", "frames 1", "moved 60,0", "frames 1", "moved 90,0",
          "frames 1", "ended 90,0", "frames 1"}},
        {"drag 0 0 10 0 0",
         {"began 0,0", "frames 1", "moved 10,0", "frames 1", "ended 10,0", "frames 1"}},
        {"key back", {"key pressed", "frames 1", "key released", "frames 1"}},
        {"shot quit\nwait 1", {"shot quit"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(played(c.script), c.events) << c.script;
}

TEST(TourPlaybackTest, AScreenshotThatFailsEndsThePlaying) {
    // One screenshot works and the second fails; the wait after it leaves no "frames" event.
    EXPECT_EQ(played("shot a\nshot b\nwait 1", 1),
              (std::vector<std::string>{"shot a", "shot b", "failed"}));
}

}  // namespace
}  // namespace engine::desktop
