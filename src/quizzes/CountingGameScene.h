#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/GameCatalogue.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Button.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "games/frame/GameFrame.h"

namespace tandorel {

// The counting test: between 1 and 20 copies of one object fly in and settle
// in a pattern drawn for their number; a voice asks how many there are. The
// child may tap the objects to count them aloud and answers with one of five
// number buttons; the right one sends in a train whose wagons carry the
// number's words, and the number is read while it stands in the middle.
class CountingGameScene : public engine::Layer {
  public:
    static constexpr const GameEntry& kEntry = gameEntry(GameId::CountingGameScene);
    static constexpr int kMaxCount = 20;
    static constexpr int kChoiceCount = 5;

    // Tags on the layer: object i, the badge on a counted object, number button j.
    static constexpr int kObjectTag = 100;
    static constexpr int kBadgeTag = 200;
    static constexpr int kNumberButtonTag = 130;
    // Tags in `gameNode`: the locomotive and wagon m.
    static constexpr int kLocomotiveTag = 10;
    static constexpr int kWagonTag = 11;

    // Where a round of `count` objects stands on a screen: the longer side
    // of every object, where each settles, and the number buttons' height
    // and centres, left to right.
    struct RoundLayout {
        float cellSize = 0;
        std::vector<engine::Vec2> slots;
        float buttonHeight = 0;
        std::array<engine::Vec2, kChoiceCount> buttonPlaces;
    };
    static RoundLayout roundLayout(engine::Size visibleSize, int count);
    // The height of the train's cars for a number of `words` words: an
    // eighth of the screen, less when the train would not fit across it.
    static float carHeight(engine::Size visibleSize, int words);

    // A new scene holding a new test with its round.
    static engine::RefPtr<engine::Scene> createScene();
    // A new, initialised test; none when its initialisation fails.
    static engine::RefPtr<CountingGameScene> create();

    CountingGameScene();
    bool init() override;

    // Reads the number words and the object pictures, then builds the
    // round, the frame's buttons and its listeners.
    void createGame();
    // Builds the round for `count` objects of picture `itemIndex` (a count
    // outside 1 to 20 is taken as 1).
    void createItem(int itemIndex, int count);
    // Builds the train of the number `count` and runs it to the end of the game.
    void createTrain(int count);
    // Nothing to load or unload: the number and train atlases are in the
    // cache from start-up on.
    void preloadData(int) {}
    void unloadData(int) {}

  private:
    void readLists();
    void addObject(int i);
    void drawChoices();
    void addNumberButtons(const RoundLayout& layout);
    void askQuestion();
    void speakItemName();
    void countTap(const engine::Touch& touch);
    void onNumberChosen(int j, engine::Button& button);
    void dismissNumberButtons();
    engine::Sprite& addCar(const std::string& frameName, float scale, float x, int tag);
    void addWheels(engine::Sprite& car, std::array<float, 2> across, bool locomotive);
    void departTrain();
    void clearObjects();

    std::vector<std::vector<std::string>> numberWords;
    std::vector<std::string> itemFiles;
    int itemIndex = 0;
    int objectCount = 0;
    float cellSize = 0;
    std::vector<engine::Vec2> objectSlots;
    int tapCount = 0;
    std::array<int, kChoiceCount> choiceNumbers{};
    int answerButton = 0;
    // The train's length, locomotive and wagons.
    float trainLength = 0;
    GameFrame frame;
};

}  // namespace tandorel
