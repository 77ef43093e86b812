#pragma once

#include <array>
#include <vector>

#include "app/GameCatalogue.h"
#include "engine/base/Color.h"
#include "engine/scene/Node.h"
#include "games/frame/GameFrame.h"

namespace tandorel {

// A pattern of coloured squares on the left, its empty copy on the right and
// a row of loose squares below: each loose square goes into the empty cell
// at the place its colour has in the pattern.
class ColorPatternGame : public engine::Layer {
  public:
    static constexpr const GameEntry& kEntry = gameEntry(GameId::ColorPatternGame);
    static constexpr int kColumns = 3;

    // One cell of the pattern: the colour of its square in the pattern and
    // the colour of the loose square of the same number, as colour numbers.
    struct ColorPair {
        int pattern;
        int piece;
    };

    // Where a round's nodes stand, from the visible size and the difficulty;
    // every list is by cell number.
    struct RoundLayout {
        float cell = 0;  // a square's side
        int rows = 0;
        engine::Vec2 gridOrigin;
        float instructionY = 0;
        std::vector<engine::Vec2> patternSquares;
        std::vector<engine::Vec2> emptyCells;
        std::vector<engine::Vec2> looseSquares;
    };
    static RoundLayout roundLayout(engine::Size visibleSize, bool easy);

    // A new scene holding a new game with its first round.
    static engine::RefPtr<engine::Scene> createScene();

    ColorPatternGame();
    bool init() override;
    // Picks the round's colours, shuffles the pattern and the loose row apart
    // and grows the board in.
    void createNewGame();

  private:
    void drawEasyColors();
    void shuffleColors();
    void buildCell(int i, const RoundLayout& layout);
    // The pattern cell whose colour loose square `index` has.
    int patternCellOf(int index) const;
    void rightAction(int index, engine::Node& square, engine::Node& emptyCell);

    std::vector<ColorPair> pieces;
    std::array<engine::Color3, 9> colorTable;
    GameFrame frame;
};

}  // namespace tandorel
