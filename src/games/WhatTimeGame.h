#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/GameCatalogue.h"
#include "engine/base/Color.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "games/frame/GameFrame.h"

namespace tandorel {

// A clock shows a whole hour; the child taps the number tile of that hour
// among four (two in an easy round).
class WhatTimeGame : public engine::Layer {
  public:
    static constexpr const GameEntry& kEntry = gameEntry(GameId::WhatTimeGame);
    static constexpr int kHours = 12;
    // A pressed tile and its number grow by this much.
    static constexpr double kPressGrowth = 1.2;

    // Where a round's clock and tiles stand, from the visible size, the
    // difficulty and the sizes of the clock face and hour-mark pictures.
    struct RoundLayout {
        float clockSize = 0;  // the side of the clock's square
        engine::Vec2 centre;
        float clockScale = 0;
        float instructionY = 0;
        float tileY = 0;
        std::vector<float> tileX;  // by tile
    };
    static RoundLayout roundLayout(engine::Size visibleSize, bool easy, engine::Size facePicture,
                                   engine::Size markPicture);

    // A new scene holding a new game with its first round.
    static engine::RefPtr<engine::Scene> createScene();

    WhatTimeGame();
    bool init() override;
    // Sets the clock to a random hour, lets its marks, numbers and hands
    // appear one after the other and puts out the tiles.
    void createNewGame();

  private:
    void buildClock(const RoundLayout& layout);
    void buildDial(const RoundLayout& layout, engine::Size face);
    void drawTileHours(int tiles);
    void buildTiles(const RoundLayout& layout);
    engine::Sprite& addClockPart(const char* picture, const RoundLayout& layout, int z);
    engine::Sprite& addHand(const char* picture, const RoundLayout& layout, float anchorY, int z);

    void touchBegan(const engine::Touch& touch);
    void touchMoved(const engine::Touch& touch);
    void touchEnded(const engine::Touch& touch);
    // The first tile, other than `skipped`, under the point; -1 for none.
    int tileAt(engine::Vec2 point, int skipped) const;
    void pressTile(int tile);
    void releaseTile(int tile);
    void judgeTile(int tile);
    void playHourSound();
    void playRightAndEnd();

    std::vector<int32_t> pieces;  // the hour index of each tile
    int32_t hour = 0;
    engine::Sprite* clockFace = nullptr;
    engine::Sprite* minuteHand = nullptr;
    std::array<engine::Color3, 7> centerColors;
    std::array<engine::Color3, kHours> dialColors;
    GameFrame frame;
};

}  // namespace tandorel
