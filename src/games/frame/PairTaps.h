#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"
#include "games/frame/GameFrame.h"

namespace tandorel {

// The tap-two scheme of the pairing games: a first tap selects a piece and
// sets it pulsing, a second tap on another piece judges the two. Two pieces
// are a pair when their kinds differ by exactly the game's kind count (a kind
// below it is the first piece of a pair, that kind plus the count its
// partner). A found pair shrinks away with two sparkles; a wrong one springs
// back. The game owns the kinds (its `pieces`, by piece index) and the frame.
class PairTaps {
  public:
    static constexpr const char* kClick = "res/snd/click.mp3";
    static constexpr double kPulseSeconds = 0.2;
    static constexpr float kPulseGrowth = 1.1f;
    static constexpr double kShrinkSeconds = 0.3;
    // A found pair's tags are raised at least this much, out of the piece range.
    static constexpr int kFoundTagRaise = 52;

    PairTaps(GameFrame& frame, std::vector<int32_t>& kinds, int kindCount);
    PairTaps(const PairTaps&) = delete;
    PairTaps& operator=(const PairTaps&) = delete;

    // Deals the kinds afresh: `pairs` different first kinds below the kind
    // count, each followed by its partner, shuffled. Then, in the order of
    // their indices, builds each pair from the index of its first piece and
    // that of its partner.
    void dealPairs(int pairs, const std::function<void(int first, int partner)>& buildPair);
    // A colour number of the game colours, drawn again while it is one of `others`.
    static int drawColorOtherThan(std::initializer_list<int> others);

    // The tap test at the touch's location, for the frame's tap rules to call
    // when a touch ends (the frame has checked the gate).
    void tapEnded(const engine::Touch& touch);
    // Judges the selected piece with `second`, the piece of index `index`
    // tapped after it: found, or sprung back.
    void judgePair(engine::Node& second, int index);

  private:
    bool isPair(int first, int second) const;
    engine::RefPtr<engine::Action> pulse() const;

    GameFrame& frame;
    std::vector<int32_t>& kinds;
    int kindCount;
};

}  // namespace tandorel
