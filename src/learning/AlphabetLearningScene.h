#pragma once

#include <array>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/input/Listeners.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Button.h"
#include "engine/scene/Node.h"
#include "learning/AlphabetTables.h"

namespace tandorel {

// The letter cards: one letter of the alphabet a page. The letter grows in
// the middle, is named and settles on the left; its four example pictures
// follow one by one, each named, into a block on the right; then their words
// appear under them with the page's letter in red, and a tap on the letter
// or a picture names it again. Arrows page through the alphabet round and
// round; the home button and the back key return to the learn menu.
class AlphabetLearningScene : public engine::Layer {
  public:
    // Tags of a page's nodes: the letter's, then its pictures' 1 to 4.
    static constexpr int kLetterTag = 100;
    static constexpr float kFadeSeconds = 0.5f;

    // A new scene holding one new letter-cards layer, on the page of a.
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    // Builds the page of a letter (0 to 28) in place of the page shown; touch
    // stays off until the page has been built.
    void createCharWithIndex(int letterIndex);

    // Where the letter (j = 0) and its pictures 1 to 4 settle on a screen of
    // this size.
    static std::array<engine::Vec2, kLetterColumns> letterSlots(engine::Size visible);

    // The alphabet's lookups over the letter cards' own tables.
    std::string getCharName(int letterIndex, int j) const;
    std::string getCharNameVi(int letterIndex, int j) const;
    int getCharIndex(std::string text) const;
    bool isRed(int letterIndex, std::string text) const;

  private:
    void buildButtons();
    void speakPicture(int j);
    void speakLetterPhrase();
    void drawExampleWords(int j);
    void drawExampleWord(int picture, const std::array<engine::Vec2, kLetterColumns>& slots,
                         float scale);
    void onTouchEnded(engine::Touch& touch);
    void onKeyReleased(engine::KeyCode key);
    // The home button stops the sound effects before it leaves; the back
    // key lets them sound on.
    void backToLearnMenu(bool stopEffects);
    void showNextLetter();
    void showPreviousLetter();
    void turnToLetter(int letterIndex);

    const AlphabetTables& tables = AlphabetTables::letterCards();
    bool showAds = false;
    engine::Size visibleSize;
    engine::Rect safeArea;
    engine::Node* gameNode = nullptr;
    int currentLetter = 0;
    bool touchable = false;
    engine::Button* homeButton = nullptr;
    engine::Button* musicButton = nullptr;
    engine::Button* nextLetterButton = nullptr;
    engine::Button* previousLetterButton = nullptr;
};

}  // namespace tandorel
