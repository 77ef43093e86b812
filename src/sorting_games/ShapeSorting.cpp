/*
 * Supplies what a two-round sorting game needs: random shapes and codes, the rule that matches a
 * piece with its box, and the delayed steps after a drop or a round. Two lists tie it together: a
 * piece's index picks its code, the code gives the shape, and the shape's place in `chosen` is the
 * box number. A shape has to be drawn before its codes, since the codes are built from it.
 */
#include "sorting_games/ShapeSorting.h"

#include <algorithm>
#include <utility>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "sorting_games/frame/SecondFrameSettings.h"

namespace tandorel::shape_sorting {
namespace {

constexpr int kPickZ = 90;
constexpr double kSecondRoundAfter = 0.6;

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

FrameSettings frameSettings(GameFrame& frame, const std::vector<int>& chosen,
                            const std::vector<int>& codes,
                            std::function<void(engine::Node& piece, engine::Node& box)> rightDrop) {
    FrameSettings settings = secondFrameSettings(SecondFrameVersion::ButtonsInAColumn);
    // The round lays out its own instruction line, if any.
    settings.pickZ = ZRule::set(kPickZ);
    settings.returnZ = ZRule::set(kWaitingZ);
    settings.firstRoundStartOnly = true;
    // The rules hold the frame and both lists by reference, so refilling the lists changes the
    // answers without new settings, and all three must outlive the settings.
    settings.drag = {
        .pieceCount = [&codes] { return static_cast<int>(codes.size()); },
        .targetOf =
            [&frame, &chosen, &codes](int index) {
                const auto at = std::find(chosen.begin(), chosen.end(), shapeOf(codes[index]));
                // With `chosen` {4, 1, 7}, code 13 has shape 1 and belongs in box 1. A shape that
                // is not listed gets box 0.
                return frame.target(at == chosen.end() ? 0 : static_cast<int>(at - chosen.begin()));
            },
        .isRightDrop =
            [](const engine::Node& piece, const engine::Node& box) {
                return box.getBoundingBox().containsPoint(piece.getPosition());
            },
        .rightAction = [rightDrop = std::move(rightDrop)](
                           int, engine::Node& piece, engine::Node& box) { rightDrop(piece, box); },
    };
    return settings;
}

void drawNewShape(std::vector<int>& chosen, uint32_t shapeCount) {
    int shape = static_cast<int>(engine::random32() % shapeCount);
    // Ends only if some shape is still free, so `shapeCount` must exceed the number of shapes
    // already drawn.
    while (contains(chosen, shape))
        shape = static_cast<int>(engine::random32() % shapeCount);
    chosen.push_back(shape);
}

void drawCodes(std::vector<int>& codes, int shape, uint32_t models, int count) {
    for (int k = 0; k < count; ++k) {
        // Shape 3 with 4 models gives 30 to 33. More than 10 models would run into the next
        // shape's codes, and `count` must not exceed the models still free.
        int code = kCodeBase * shape + static_cast<int>(engine::random32() % models);
        while (contains(codes, code))
            code = kCodeBase * shape + static_cast<int>(engine::random32() % models);
        codes.push_back(code);
    }
}

void shuffleCodes(std::vector<int>& codes) {
    const size_t n = codes.size();
    for (size_t i = 0; i < n; ++i) {
        const size_t other = engine::random32() % n;
        std::swap(codes[i], codes[other]);
    }
}

void playRightSoundSoon(GameFrame& frame, engine::Node& piece) {
    // The wait is one of the piece's own actions, so stopping those before it has passed also
    // drops the sound.
    piece.runAction(engine::Sequence::create({
        engine::DelayTime::create(GameFrame::kRightSoundDelay),
        engine::CallFunc::create([&frame] { frame.playRightSound(); }),
    }));
}

void switchRound(GameFrame& frame, std::function<void()> createNewGame) {
    frame.setTouchable(false);
    frame.setFirstRound(false);
    // Touch is already closed here, so the old round takes no drag during the 0.6 seconds before
    // the new one is built.
    frame.getGameNode().runAction(engine::Sequence::create({
        engine::DelayTime::create(kSecondRoundAfter),
        engine::CallFunc::create(std::move(createNewGame)),
    }));
}

}  // namespace tandorel::shape_sorting
