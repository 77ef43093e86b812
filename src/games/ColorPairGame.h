#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/GameCatalogue.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "games/frame/GameFrame.h"

namespace tandorel {

// Garments of two or three colours, a shirt, shorts and socks of each, to be
// sorted into the basket of their colour.
class ColorPairGame : public engine::Layer {
  public:
    static constexpr const GameEntry& kEntry = gameEntry(GameId::ColorPairGame);
    // A garment's code is its colour number plus kColorCount times its kind.
    static constexpr int kColorCount = 8;
    static constexpr int kGarmentKinds = 3;

    // Where a round's nodes stand, from the visible size, the difficulty and
    // the size of the basket picture.
    struct RoundLayout {
        float cell = 0;       // a garment's cell height
        float cellWidth = 0;  // and width
        engine::Vec2 gridOrigin;
        float instructionY = 0;
        std::vector<engine::Vec2> slots;  // a garment's place, by slot
        float basketHeight = 0;
        float basketY = 0;
        std::vector<float> basketX;  // by the order the baskets are built in
    };
    static RoundLayout roundLayout(engine::Size visibleSize, bool easy, engine::Size basketPicture);

    // A new scene holding a new game with its first round.
    static engine::RefPtr<engine::Scene> createScene();

    ColorPairGame();
    bool init() override;
    // Draws the colours, deals the garments into their slots and puts out
    // one basket per colour.
    void createNewGame();

  private:
    void drawGarments(int colors);
    void buildColor(int slot, const RoundLayout& layout, int basketNumber);
    void addGarment(const char* picture, int slot, engine::Vec2 position, int color, float cell);
    engine::Node* basketOf(int slot) const;
    void rightAction(engine::Node& garment, engine::Node& basket);
    void sinkIntoBasket(engine::Node& garment);

    std::array<engine::Color3, kColorCount> colorTable;
    std::vector<uint32_t> pieces;
    GameFrame frame;
};

}  // namespace tandorel
