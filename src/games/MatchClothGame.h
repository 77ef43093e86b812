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

// Shirts and shorts in three rows, shuffled: the child taps a shirt and the
// shorts of the same colour and pattern.
class MatchClothGame : public engine::Layer {
  public:
    static constexpr const GameEntry& kEntry = gameEntry(GameId::MatchClothGame);
    static constexpr int kColorCount = 9;
    // A kind below this is a shirt; the kind plus this, its shorts.
    static constexpr int kKindCount = 3 * kColorCount;

    // Where a round's garments stand, from the visible size and the difficulty.
    struct RoundLayout {
        float cell = 0;  // a square cell's side
        engine::Vec2 gridOrigin;
        float instructionY = 0;
        std::vector<engine::Vec2> slots;  // a garment's place, by piece index
    };
    static RoundLayout roundLayout(engine::Size visibleSize, bool easy);

    // A new scene holding a new game with its first round.
    static engine::RefPtr<engine::Scene> createScene();

    MatchClothGame();
    bool init() override;
    // Deals the pairs, shuffled, into the grid, each shirt with its shorts.
    void createNewGame();

  private:
    void buildPair(int shirtIndex, int shortsIndex, const RoundLayout& layout);
    engine::Node& addGarment(const char* picture, int index, const RoundLayout& layout,
                             engine::Color3 tint);

    std::vector<int32_t> pieces;
    std::array<engine::Color3, kColorCount> colorTable;
    GameFrame frame;
    PairTaps pairTaps;
};

}  // namespace tandorel
