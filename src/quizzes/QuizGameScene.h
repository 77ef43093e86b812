#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameCatalogue.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "games/frame/GameFrame.h"
#include "quizzes/frame/TestFrameSettings.h"

namespace tandorel {

// One picture of a quiz category, as its topic list gives it.
struct _QuizItem {
    // The picture, an editor node file.
    std::string file;
    // Read and kept; the quiz shows no words.
    std::string name_vi;
    // The picture's spoken name, beside it.
    std::string sound;
};

// The picture quiz: five picture cards of one category, a mascot walks in and
// names one of them, and the child taps the picture that was named. A wrong
// tap only sounds wrong; the right one wins.
class QuizGameScene : public engine::Layer {
  public:
    static constexpr const GameEntry& kEntry = gameEntry(GameId::QuizGameScene);
    static constexpr int kCardCount = kQuizCardCount;
    static constexpr int kCardTag = kQuizCardTag;
    // A card's picture, in the card.
    static constexpr int kPictureTag = 10;
    static constexpr int kPulseActionTag = 11;

    // The category of each stored test page; any other value draws one.
    static constexpr std::array<std::string_view, 18> quizCategories{
        "animal", "fruit",  "traffic",  "occupation", "ocean",  "body",
        "life",   "number", "Alphabet", "color",      "shape",  "flower",
        "bird",   "food",   "music",    "activity",   "school", "place",
    };
    // A picture whose path holds one of these is never put on a card.
    static constexpr std::array<std::string_view, 15> rejectedPictures{
        "/face.csb",  "/fish.csb",  "/chicken.csb", "/fighter.csb", "/ship.csb",
        "/ankle.csb", "/chest.csb", "/chin.csb",    "/finger.csb",  "/knee.csb",
        "/heel.csb",  "/navel.csb", "/neck.csb",    "/toe.csb",     "/mouth.csb",
    };

    // A new scene holding a new quiz with its question.
    static engine::RefPtr<engine::Scene> createScene();

    QuizGameScene();
    bool init() override;
    // Reads the category's pictures, deals the cards, walks the mascot in
    // and names the target.
    void createNewGame();
    // Reads the category's list afresh.
    void getItemName();

  private:
    void decideOnIntro();
    void chooseCategory();
    void pickPictures();
    void placeTarget();
    void addCard(int slot, float cardSize);
    void nameTarget();
    void openAnswers();
    const std::string& targetSound() const;
    engine::Node* cardAt(engine::Vec2 location, bool skipPulsing) const;
    void pulseCard(engine::Touch& touch);
    void judgeTap(engine::Touch& touch);
    void answerRight(engine::Node& card);

    std::string category;
    std::vector<_QuizItem> quizItems;
    std::vector<int> cardItems;
    int targetSlot = 0;
    bool introPending = false;
    std::vector<engine::Vec2> cardPositions;
    GameFrame frame;
};

}  // namespace tandorel
