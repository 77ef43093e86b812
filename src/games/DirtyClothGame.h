#pragma once

#include <array>
#include <vector>

#include "app/GameCatalogue.h"
#include "engine/base/Color.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "games/frame/GameFrame.h"

namespace tandorel {

// Rows of coloured shirts, some patterned and some dirty, above one basket:
// every dirty shirt goes into the basket, clean ones always come back.
class DirtyClothGame : public engine::Layer {
  public:
    static constexpr const GameEntry& kEntry = gameEntry(GameId::DirtyClothGame);
    static constexpr int kColorCount = 9;
    // A shirt's code is its colour number, plus kColorCount when it is dirty.
    static constexpr int kCodeCount = 2 * kColorCount;
    static constexpr int kColumns = 6;

    // Where a round's nodes stand, from the visible size and the difficulty.
    struct RoundLayout {
        float cell = 0;       // a shirt's cell height
        float cellWidth = 0;  // and width
        engine::Vec2 gridOrigin;
        float instructionY = 0;
        std::vector<engine::Vec2> shirts;  // by shirt number
        engine::Vec2 basket;
        float basketHeight = 0;
    };
    static RoundLayout roundLayout(engine::Size visibleSize, bool easy);

    // A new scene holding a new game with its first round.
    static engine::RefPtr<engine::Scene> createScene();

    DirtyClothGame();
    bool init() override;
    // Draws the shirts, at least one of them dirty, lays them out in rows and
    // puts the basket below them.
    void createNewGame();

  private:
    void drawShirts(int count);
    void buildShirt(int i, engine::Vec2 position, float cellWidth);
    void addPattern(engine::Sprite& shirt, int color);
    engine::Node* basketFor(int index) const;
    void rightAction(engine::Node& piece, engine::Node& basketNode);
    void sinkIntoBasket(engine::Node& piece);

    std::vector<int> pieces;
    engine::Node* basket = nullptr;
    int dirtyCount = 0;
    std::array<engine::Color3, kColorCount> colorTable;
    GameFrame frame;
};

}  // namespace tandorel
