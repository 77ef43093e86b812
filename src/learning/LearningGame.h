#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "learning/ItemInfo.h"

namespace tandorel {

// The spell-the-word puzzles of one topic: a word's picture and its letters
// on tiles; the letters spin off, and the child drags each back onto a tile
// of the same letter. Arrows page through the topic's words, wrapping round.
class LearningGame : public engine::Layer {
  public:
    static constexpr int kKeyboardLetters = 33;
    // Upper-case row, then lower-case row, in keyboard order; the same
    // position holds the same letter.
    static constexpr std::array<std::array<std::string_view, kKeyboardLetters>, 2> keyboardTable{{
        {"Q", "W", "E", "Ê", "R", "T", "Y", "U", "Ư", "I", "O", "Ô", "Ơ", "P", "A", "Ă", "Â",
         "S", "D", "Đ", "F", "G", "H", "J", "K", "L", "Z", "X", "C", "V", "B", "N", "M"},
        {"q", "w", "e", "ê", "r", "t", "y", "u", "ư", "i", "o", "ô", "ơ", "p", "a", "ă", "â",
         "s", "d", "đ", "f", "g", "h", "j", "k", "l", "z", "x", "c", "v", "b", "n", "m"},
    }};

    // The topic of each learn-menu page, by page number.
    static constexpr std::array<std::string_view, 18> learnTopics{
        "animal", "fruit",  "traffic", "occupation", "ocean",  "body",
        "life",   "number", "letter",  "color",      "shape",  "flower",
        "bird",   "food",   "music",   "activity",   "school", "place"};

    // A new scene holding a new puzzle page on the topic of the stored learn page.
    static engine::RefPtr<engine::Scene> createScene();

    // The tiles of a word written as its letters between single spaces: a
    // cut at every space, the first letter put in upper case when the word
    // has more than one tile.
    static std::vector<std::string> tokensOf(const std::string& nameVi);

    // The picture beside the sound of the first letter of the alphabet,
    // upper-case forms before lower-case ones, that occurs in the token;
    // empty when none does. The number is not used.
    static std::string isRed(int, const std::string& token);

    bool init() override;

    // Builds the page and shows the topic's first word.
    void createGame();
    // Shows the word at this index; an index outside the list shows nothing new.
    void createItemAtIndex(int index);
    // Speaks the word shown.
    void gameover();

  private:
    void addButtons();
    void addLetterBoard();
    void addLetter(int i, const std::string& token, engine::Vec2 tileCenter, float tileHeight);
    void addPicture(const _ItemInfo& item);
    void speakWord();
    void startPlaying();

    void backToLearnMenu();
    void showNextItem();
    void showPreviousItem();

    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);
    // The first letter not yet put back whose box holds the point; -1 for none.
    int letterAt(engine::Vec2 point) const;
    void takeLetter(int index);
    void dropLetter(engine::Node& letter, engine::Vec2 touchStart);

    bool showAds = false;
    engine::Size visibleSize;
    engine::Rect safeArea;
    std::vector<_ItemInfo> wordItems;
    engine::RefPtr<engine::Node> gameNode;
    std::string topic;
    engine::Rect tileRect;
    int32_t currentItem = 0;
    int32_t selectedIndex = -1;
    int32_t wordState = 0;
    int32_t placedCount = 0;
    engine::RefPtr<engine::Sprite> letterBoard;
    float maxTouchDistance = 0;
};

}  // namespace tandorel
