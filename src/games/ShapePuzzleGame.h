#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/GameCatalogue.h"
#include "engine/scene/Node.h"
#include "games/frame/GameFrame.h"

namespace tandorel {

// The shadows of six or ten different shapes stand in two rows; the shapes
// lie in two rows below them, shuffled apart from the shadows, and each is
// dragged onto the shadow of its own name.
class ShapePuzzleGame : public engine::Layer {
  public:
    static constexpr const GameEntry& kEntry = gameEntry(GameId::ShapePuzzleGame);
    static constexpr int kShapeCount = 11;
    static constexpr int kPairsPerRound = 10;
    static constexpr int kPairsPerEasyRound = 6;

    // Shape numbers, by the order of their pictures' names.
    static constexpr std::array<std::string_view, kShapeCount> shapeNames{
        "oval",   "rectangle", "heart",    "parallelogram", "star",    "hexagon",
        "square", "circle",    "triangle", "diamond",       "pentagon"};

    // One shadow and one shape of a round: the shape number of shadow j and
    // that of shape piece j, drawn apart.
    struct ShapePair {
        int32_t targetValue = 0;
        int32_t pieceValue = 0;
    };

    // Where a round's nodes stand, from the visible size and the difficulty.
    struct RoundLayout {
        float cellHeight = 0;  // a shadow's height, and two of it its cell's width
        engine::Vec2 gridOrigin;
        float instructionY = 0;
        std::vector<engine::Vec2> shadows;  // by pair
        std::vector<engine::Vec2> shapes;   // by pair, in the band under the shadows
    };
    static RoundLayout roundLayout(engine::Size visibleSize, bool easy);

    // A new scene holding a new game with its first round.
    static engine::RefPtr<engine::Scene> createScene();

    ShapePuzzleGame();
    bool init() override;
    // Draws the round's shapes, shuffles shadows and shapes apart and puts
    // them out, the shadows growing in.
    void createNewGame();

  private:
    void drawShapes(int count);
    void shufflePairs();
    void addPair(int j, const RoundLayout& layout);
    engine::Node* shadowOf(int piece) const;
    void rightAction(int piece, engine::Node& shape, engine::Node& shadow);

    std::vector<ShapePair> pieces;
    GameFrame frame;
};

}  // namespace tandorel
