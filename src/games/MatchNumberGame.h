#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/GameCatalogue.h"
#include "engine/base/Color.h"
#include "engine/scene/Node.h"
#include "games/frame/GameFrame.h"

namespace tandorel {

// Four coloured tiles, each showing a number beside an empty slot, and the
// same four numbers in a row below them; each number is to be dragged into
// the slot of the tile that shows it.
class MatchNumberGame : public engine::Layer {
  public:
    static constexpr const GameEntry& kEntry = gameEntry(GameId::MatchNumberGame);
    static constexpr int kPairs = 4;
    // Numbers run from 1 to this.
    static constexpr int kNumbers = 9;
    static constexpr int kEasyNumbers = 5;

    // Where a round's nodes stand, from the visible size and the sizes of the
    // tile and slot pictures.
    struct RoundLayout {
        float cellHeight = 0;  // a tile's height
        float cellWidth = 0;   // and width
        float instructionY = 0;
        engine::Rect gridRect;                   // the bottom-left tile's cell
        float itemScale = 0;                     // of tiles, slots and number pictures
        std::array<engine::Vec2, kPairs> tiles;  // centres, by pair
        std::array<engine::Vec2, kPairs> slots;  // by pair
        std::array<engine::Vec2, kPairs> labels;
    };
    static RoundLayout roundLayout(engine::Size visibleSize, engine::Size tilePicture,
                                   engine::Size slotPicture);

    // A new scene holding a new game with its first round.
    static engine::RefPtr<engine::Scene> createScene();

    MatchNumberGame();
    bool init() override;
    // Draws four numbers, shuffles tiles and labels apart and lets the tiles
    // pop in.
    void createNewGame();

  private:
    // Tile j shows targetValue + 1; label j carries pieceValue + 1.
    struct TileAndLabel {
        int32_t targetValue;
        int32_t pieceValue;
    };

    void drawNumbers(int range);
    void shuffle();
    void buildPair(int j, const RoundLayout& layout);
    engine::Node* slotOf(int label) const;
    void placeLabel(engine::Node& label, engine::Node& slot);

    std::array<engine::Color3, 9> colorTable;
    std::vector<TileAndLabel> pieces;
    GameFrame frame;
};

}  // namespace tandorel
