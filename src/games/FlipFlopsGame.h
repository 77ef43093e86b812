#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/GameCatalogue.h"
#include "engine/base/Color.h"
#include "engine/scene/Node.h"
#include "games/frame/GameFrame.h"
#include "games/frame/PairTaps.h"

namespace tandorel {

// Sandals in two rows, shuffled, each left one with its mirrored right
// partner: the child taps a sandal and then the one that makes the pair.
class FlipFlopsGame : public engine::Layer {
  public:
    static constexpr const GameEntry& kEntry = gameEntry(GameId::FlipFlopsGame);
    static constexpr int kColorCount = 9;
    // A kind below this is a left sandal; the kind plus this, its right partner.
    static constexpr int kKindCount = 4 * kColorCount;

    // Where a round's sandals stand, from the visible size and the difficulty.
    struct RoundLayout {
        float cellHeight = 0;
        float cellWidth = 0;
        engine::Vec2 gridOrigin;
        float instructionY = 0;
        std::vector<engine::Vec2> slots;  // a sandal's place, by piece index
    };
    static RoundLayout roundLayout(engine::Size visibleSize, bool easy);

    // A new scene holding a new game with its first round.
    static engine::RefPtr<engine::Scene> createScene();

    FlipFlopsGame();
    bool init() override;
    // Deals the pairs, shuffled, into the grid, each left sandal with its right one.
    void createNewGame();

  private:
    void buildPair(int leftIndex, int rightIndex, const RoundLayout& layout);
    engine::Node& addSandal(int index, const RoundLayout& layout, engine::Color3 tint,
                            bool mirrored);

    std::vector<int32_t> pieces;
    std::array<engine::Color3, kColorCount> colorTable;
    GameFrame frame;
    PairTaps pairTaps;
};

}  // namespace tandorel
