#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameCatalogue.h"
#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "games/frame/GameFrame.h"
#include "quizzes/frame/TestFrameSettings.h"

namespace tandorel {

// One picture of the card game, as its card list gives it.
struct _LogicItem {
    // The sprite frame that shows the picture.
    std::string name;
    // Read and kept; the game shows no words.
    std::string name_vi;
    // The picture's spoken name.
    std::string snd;
};

// The card matching game: nine pictures lie as dark silhouettes on a 3 x 3
// grid and the same nine are dealt as a stack of cards beside it. The child
// drags the top card, the only one face up, onto its silhouette; the next
// card then turns face up. The ninth card placed wins.
class LogicGameScene : public engine::Layer {
  public:
    static constexpr const GameEntry& kEntry = gameEntry(GameId::LogicGameScene);
    static constexpr int kCardCount = kCardGameCardCount;
    static constexpr int kSilhouetteTag = kCardGameSilhouetteTag;
    static constexpr int kCardTag = kCardGameCardTag;
    // A silhouette's or a card's picture, in it.
    static constexpr int kPictureTag = 10;
    static constexpr int kGridCells = 9;

    // Where the round's nodes stand, from the visible size.
    struct Layout {
        // The bottom-left cell of the grid.
        engine::Rect gridCell;
        float cardSize = 0;
        // Where the stack lies.
        engine::Vec2 stack;
        // The centre of cell p; cells 0 to 2 are the bottom row.
        engine::Vec2 cellCenter(int p) const;
    };
    static Layout layout(engine::Size visibleSize);

    // A new scene holding a new game with its round dealt.
    static engine::RefPtr<engine::Scene> createScene();

    LogicGameScene();
    bool init() override;
    // Draws the category and its pictures, lays the silhouettes out, deals
    // the cards and walks the mascot in.
    void createNewGame();
    // Reads the category's card list afresh.
    void getItemName();
    // The sparkle of a right drop, on the round's node.
    void showEffectAtPoint(engine::Vec2 point, int type);

  private:
    void pickPictures();
    std::array<int, kGridCells> placeSilhouettes();
    void addSilhouette(int j, engine::Vec2 center, float cardSize);
    void dealCard(int j, float cardSize, float silhouetteWidth);
    engine::Node* cardOf(int j) const;
    engine::Node* silhouetteOf(int j) const;
    int heldIndex() const;
    void pickUp(engine::Touch& touch);
    void follow(engine::Touch& touch);
    void drop(engine::Touch& touch);
    void placeCard(engine::Node& card, engine::Node& silhouette, int j);
    void turnFaceUp(engine::Node& card);
    void sendBack(engine::Node& card);

    std::array<std::string_view, 12> logicCategories;
    std::string category;
    std::vector<_LogicItem> logicItems;
    std::vector<int> cardItems;
    engine::Rect gridCell;
    int stackCount = 0;
    engine::Vec2 stackPosition;
    GameFrame frame;
};

}  // namespace tandorel
