#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/GameCatalogue.h"
#include "engine/scene/Node.h"
#include "games/frame/ColorTable.h"
#include "games/frame/GameFrame.h"

namespace tandorel {

// A row of coloured shirts under a row of hangers of the same colours in
// another order; each shirt is to be hung on the hanger of its colour.
class HangClothGame : public engine::Layer {
  public:
    static constexpr const GameEntry& kEntry = gameEntry(GameId::HangClothGame);
    static constexpr int kShirts = 6;
    static constexpr int kEasyShirts = 3;

    // Where a round's nodes stand, from the visible size, the difficulty and
    // the sizes of the shirt and hanger pictures.
    struct RoundLayout {
        float cell = 0;       // a shirt's cell height
        float cellWidth = 0;  // and width
        float instructionY = 0;
        engine::Rect row;           // the shirts' row
        std::vector<float> shirtX;  // by shirt; hanger j stands above shirt j
        float shirtY = 0;
        float hangerY = 0;
        float itemScale = 0;  // of shirts and hangers alike
    };
    static RoundLayout roundLayout(engine::Size visibleSize, bool easy, engine::Size shirtPicture,
                                   engine::Size hangerPicture);

    // A new scene holding a new game with its first round.
    static engine::RefPtr<engine::Scene> createScene();

    HangClothGame();
    bool init() override;
    // Draws the colours, shuffles the hangers and lets both rows grow in.
    void createNewGame();

  private:
    // Shirt j and hanger j of the round, by colour number.
    struct ShirtAndHanger {
        int32_t shirtColor;
        int32_t hangerColor;
    };

    void drawColors(int count);
    void shuffleHangers();
    void addGrowing(const char* picture, int colorNumber, engine::Vec2 position, int tag,
                    float scale);
    engine::Node* hangerOf(int shirt) const;
    void hangShirt(engine::Node& shirt, engine::Node& hanger);

    std::array<GameColor, kColorTable.size()> colorTable;
    std::vector<ShirtAndHanger> pieces;
    GameFrame frame;
};

}  // namespace tandorel
