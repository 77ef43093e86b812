#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Node.h"
#include "games/frame/GameFrame.h"

namespace tandorel::shape_sorting {

// What the two shape games share: objects dragged into the box or the door
// of their shape, over two rounds. An object's code is kCodeBase times its
// shape plus its model.
inline constexpr int kCodeBase = 10;
// The z at which objects wait, and to which a wrong drop sends them back.
inline constexpr int kWaitingZ = 10;

constexpr int shapeOf(int code) {
    return code / kCodeBase;
}

// The frame settings: buttons in a column, pieces raised to 90 and sent back
// to 10, the voice and the emptying of the round's node in the first round
// only, and a piece dropped right when its centre lies in the box of its own
// shape (the box whose number is the shape's place among `chosen`).
FrameSettings frameSettings(GameFrame& frame, const std::vector<int>& chosen,
                            const std::vector<int>& codes,
                            std::function<void(engine::Node& piece, engine::Node& box)> rightDrop);
// Draws a shape not yet among `chosen` and appends it.
void drawNewShape(std::vector<int>& chosen, uint32_t shapeCount);
// Appends `count` codes of the shape, each with a model not yet drawn.
void drawCodes(std::vector<int>& codes, int shape, uint32_t models, int count);
// Swaps every code, in order, with one drawn at random.
void shuffleCodes(std::vector<int>& codes);
// Plays the right sound shortly after a right drop, run by the piece.
void playRightSoundSoon(GameFrame& frame, engine::Node& piece);
// Ends a first round: closes the touch gate and builds the second round a
// little later.
void switchRound(GameFrame& frame, std::function<void()> createNewGame);

}  // namespace tandorel::shape_sorting
