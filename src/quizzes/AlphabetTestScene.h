#pragma once

#include <array>
#include <string>

#include "app/GameCatalogue.h"
#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "games/frame/GameFrame.h"
#include "learning/AlphabetTables.h"

namespace tandorel {

// The letter test: one question about one letter, written on a board at the
// top of the screen and spoken. The child finds the letter among six letters,
// the one picture of six whose word has the letter, or the one whose word has
// it not. A wrong tap buzzes and pulses the choice, and the child tries again;
// the right one lets flowers burst and ends the game.
class AlphabetTestScene : public engine::Layer {
  public:
    static constexpr const GameEntry& kEntry = gameEntry(GameId::AlphabetTestScene);
    static constexpr int kChoices = 6;
    // The choice of slot i is tagged kChoiceTag + i in `gameNode`; slots 0 to
    // 2 are the lower row and 3 to 5 the upper, each from left to right.
    static constexpr int kChoiceTag = 100;

    // What a question asks for.
    enum QuestionKind {
        kFindLetter = 0,
        kFindPictureWithLetter = 1,
        kFindPictureWithoutLetter = 2,
    };

    // The board across the top of the screen, from the visible size and the
    // board picture's size, and the caption area inside it (only its bottom
    // edge and its height are used).
    struct BoardLayout {
        engine::Vec2 scale;
        engine::Vec2 centre;
        engine::Rect captionRect;
    };
    static BoardLayout boardLayout(engine::Size visibleSize, engine::Size boardPicture);

    // Where the six choices of a question of this kind stand below the
    // caption area, and the scale they grow to.
    struct ChoiceLayout {
        float cell = 0;
        std::array<engine::Vec2, kChoices> slots;
        float choiceScale = 0;
    };
    static ChoiceLayout choiceLayout(engine::Size visibleSize, const engine::Rect& captionRect,
                                     int questionKind);

    // A new scene holding a new test with its question.
    static engine::RefPtr<engine::Scene> createScene();
    // A new, initialised test; none when its initialisation fails.
    static engine::RefPtr<AlphabetTestScene> create();

    AlphabetTestScene();
    bool init() override;

    // Builds the question about a letter (0 to 28): draws its kind and its
    // six choices, lets them pop in one after the other, writes the caption
    // and speaks it. Touch opens when the last choice is in.
    void createTestWithIndex(int letterIndex);

    // The alphabet's lookups over the test's own tables.
    std::string getCharName(int letterIndex, int j) const;
    std::string getCharNameVi(int letterIndex, int j) const;
    int getCharIndex(std::string text) const;
    bool isRed(int letterIndex, std::string text) const;

  private:
    void buildBoard();
    void drawLetterChoices(std::array<int, kChoices>& entries);
    void drawPictureChoices(std::array<int, kChoices>& entries);
    bool pictureHasLetter(int picture) const;
    void shuffle(std::array<int, kChoices>& entries);
    void popInChoices(const std::array<int, kChoices>& entries);
    engine::Node& drawCaption();
    void scheduleQuestionVoices(engine::Node& caption);

    void onChoiceShown(int slot);
    void drawChoiceWords(int slot, const ChoiceLayout& layout, const engine::Node& picture,
                         const std::array<int, kChoices>& pictures);
    void drawChoiceWord(const std::string& word, engine::Vec2 slot, float cell, float scale);
    void playFindLetterQuestion();
    void playPictureQuestion(bool withLetter);
    void playLetterName();

    void judgeTap(const engine::Touch& touch);
    void flowerBurst();
    void finishAnswer(int slot);

    const AlphabetTables& tables = AlphabetTables::letterTest();
    int currentLetter = 0;
    int questionKind = kFindLetter;
    int answerSlot = 0;
    engine::Sprite* letterBoard = nullptr;
    engine::Rect captionRect;
    GameFrame frame;
};

}  // namespace tandorel
