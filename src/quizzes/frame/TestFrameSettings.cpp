/*
 * Turns a game's identity into the frame settings it runs with. A table holds one row of
 * differences per game, and each row points to a function that works out the button positions once
 * their boxes are known. The lookup copies the row into a fresh settings object, then a switch
 * adds the tags of the cards the celebration clears. The longer overload builds on that result.
 * Rows are found by the enum's number, so table and enum must keep the same order.
 */
#include "quizzes/frame/TestFrameSettings.h"

#include <array>
#include <utility>

namespace tandorel {
namespace {

using engine::Vec2;

// Where each game's buttons stand. h and bw, bh are a button's box once
// scaled; the counting test's buttons sit on the bottom row beside its number
// buttons, the others along the top of the safe area.
ButtonPlaces alphabetTestButtons(const ButtonBoxes& b) {
    const engine::Rect& s = b.safeArea;
    const float right = s.origin.x + s.size.width;
    const float top = s.origin.y + s.size.height;
    return {
        .home = {s.origin.x + 0.5f * b.home.width, top - 0.5f * b.home.height},
        .music = {right - 0.5f * b.home.width, top - 0.5f * b.home.height},
        .voice = {right - 1.6f * b.voice.width, top - 0.5f * b.home.height},
    };
}

ButtonPlaces countingTestButtons(const ButtonBoxes& b) {
    const engine::Rect& s = b.safeArea;
    const float h = b.visibleSize.height;
    const float right = s.origin.x + s.size.width;
    // Measured from the screen's bottom, not the safe area's: a height of 720 puts the row at 60.
    const float row = h / 12;
    // 0.45 * h / 6 is half the home button's height, 54 at 720, so music stands as far in from the
    // right as a square home button does from the left. voice rises by its own width, which equals
    // its height for a square picture.
    return {
        .home = {s.origin.x + 0.5f * b.home.width, row},
        .music = {right - 0.45f * h / 6, row},
        .voice = {right - 0.45f * h / 6, row + b.voice.width},
    };
}

ButtonPlaces quizButtons(const ButtonBoxes& b) {
    const engine::Rect& s = b.safeArea;
    const float h = b.visibleSize.height;
    const float right = s.origin.x + s.size.width;
    const float top = s.origin.y + s.size.height;
    return {
        .home = {s.origin.x + 0.6f * b.home.width, top - 0.6f * b.home.height},
        .music = {right - 0.05f * h, top - 0.05f * h},
        .voice = {right - 1.6f * b.voice.width, top - 0.05f * h},
    };
}

ButtonPlaces cardGameButtons(const ButtonBoxes& b) {
    const engine::Rect& s = b.safeArea;
    const float h = b.visibleSize.height;
    const float right = s.origin.x + s.size.width;
    const float top = s.origin.y + s.size.height;
    // voice hangs one voice height under music: with 72-point buttons, a 720-high screen and the
    // top at 700 they stand at 592 and 664.
    return {
        .home = {s.origin.x + 0.6f * b.home.width, top - 0.6f * b.home.height},
        .music = {right - 0.6f * b.music.width, top - 0.05f * h},
        .voice = {right - 0.6f * b.voice.width, top - 0.05f * h - b.voice.height},
    };
}

constexpr int kHomeZ = 10;
constexpr int kMusicZ = 10;
constexpr int kVoiceZ = 100;
constexpr double kTopRowHeight = 0.1;
// The counting test's bottom row: the home button a sixth of the screen high
// less a tenth, the sound buttons a tenth smaller again.
constexpr double kBottomRowHeight = 0.9 / 6;
constexpr double kBottomRowSoundHeight = 0.9 * 0.9 / 6;

// Consecutive tags from first on: tagRun(101, 5) gives 101 to 105, and a count of zero gives an
// empty list.
std::vector<int> tagRun(int first, int count) {
    std::vector<int> tags;
    for (int i = 0; i < count; ++i)
        tags.push_back(first + i);
    return tags;
}

// kRows fills these fields by position, so a field added or moved here has to be added or moved in
// each row too.
struct Row {
    Routing routing;
    BackgroundFit fit;
    bool backgroundTagged;
    int gameNodeZ;
    OwnButtonLayout buttons;
    HomeOrder homeOrder;
    MenuOrder menuOrder;
};

// One row per game, in the order of TestGame.
const std::array<Row, 4> kRows{{
    {Routing::Test,
     BackgroundFit::Cover,
     false,
     10,
     {{kTopRowHeight, false, kHomeZ},
      {kTopRowHeight, false, kMusicZ},
      {kTopRowHeight, false, kVoiceZ},
      &alphabetTestButtons},
     HomeOrder::StartMenuFirst,
     MenuOrder::AsHome},
    {Routing::Test,
     BackgroundFit::Stretch,
     false,
     10,
     {{kBottomRowHeight, true, kHomeZ},
      {kBottomRowSoundHeight, false, kMusicZ},
      {kBottomRowSoundHeight, false, kVoiceZ},
      &countingTestButtons},
     HomeOrder::StartMenuFirst,
     MenuOrder::AsHomeClickLastInTestMode},
    {Routing::Test,
     BackgroundFit::Stretch,
     true,
     111,
     {{kTopRowHeight, false, kHomeZ},
      {kTopRowHeight, false, kMusicZ},
      {kTopRowHeight, false, kVoiceZ},
      &quizButtons},
     HomeOrder::StartMenuFirst,
     MenuOrder::AsHome},
    {Routing::StartMenu,
     BackgroundFit::Stretch,
     true,
     111,
     {{kTopRowHeight, true, kHomeZ},
      {kTopRowHeight, false, kMusicZ},
      {kTopRowHeight, false, kVoiceZ},
      &cardGameButtons},
     HomeOrder::ClickFirst,
     MenuOrder::ClickFirst},
}};

}  // namespace

FrameSettings testFrameSettings(TestGame game) {
    // The index is not range-checked: a new TestGame value needs its own row in kRows.
    const Row& row = kRows[static_cast<size_t>(game)];
    FrameSettings settings;
    settings.routing = row.routing;
    settings.background.fit = row.fit;
    settings.background.tagged = row.backgroundTagged;
    settings.gameNodeZ = row.gameNodeZ;
    settings.ownButtons = row.buttons;
    settings.homeOrder = row.homeOrder;
    settings.menuOrder = row.menuOrder;
    // There is no default case, so a compiler that warns about unhandled enum values can point
    // here when a game is added. The two tests leave celebrationExtras as FrameSettings sets it
    // up.
    switch (game) {
        case TestGame::Quiz:
            settings.celebrationExtras = {tagRun(kQuizCardTag, kQuizCardCount), true};
            break;
        case TestGame::CardGame: {
            // Silhouettes first, then cards: 101 to 109 followed by 151 to 159, 18 tags in one
            // list.
            std::vector<int> tags = tagRun(kCardGameSilhouetteTag, kCardGameCardCount);
            for (int tag : tagRun(kCardGameCardTag, kCardGameCardCount))
                tags.push_back(tag);
            settings.celebrationExtras = {std::move(tags), true};
            break;
        }
        case TestGame::AlphabetTest:
        case TestGame::CountingTest:
            break;
    }
    return settings;
}

FrameSettings testFrameSettings(TestGame game, std::string_view gameName,
                                engine::RefPtr<engine::Scene> (*createScene)(), TapRules tap) {
    FrameSettings settings = testFrameSettings(game);
    settings.gameName = gameName;
    settings.createScene = createScene;
    settings.tap = std::move(tap);
    return settings;
}

}  // namespace tandorel
