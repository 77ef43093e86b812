/*
 * Runs rounds in which the player taps two pieces that belong together. Dealing fills a list of
 * kinds whose index is also the piece's index in the frame. A first tap selects a piece and leaves
 * it pulsing; a second shuts out touches and starts an action that ends in the judgement. That
 * either resets both pieces or shrinks them away and adds to the placed count, until the count
 * reaches the number dealt and the game ends.
 */
#include "games/frame/PairTaps.h"

#include <algorithm>
#include <cstdlib>

#include "app/GameApp.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "games/frame/ColorTable.h"

namespace tandorel {
namespace {

constexpr int kSparkleTypes = 3;

}  // namespace

PairTaps::PairTaps(GameFrame& frame, std::vector<int32_t>& kinds, int kindCount)
    : frame(frame), kinds(kinds), kindCount(kindCount) {}

// Partners are kindCount apart: with 5 kinds, a draw of 3 adds 3 and 8. No kind is dealt twice, so
// pairs must not exceed kindCount or the drawing never ends.
void PairTaps::dealPairs(int pairs, const std::function<void(int first, int partner)>& buildPair) {
    kinds.clear();
    while (static_cast<int>(kinds.size()) < 2 * pairs) {
        int32_t k = static_cast<int32_t>(engine::random32() % static_cast<uint32_t>(kindCount));
        if (std::find(kinds.begin(), kinds.end(), k) != kinds.end())
            continue;
        kinds.push_back(k);
        kinds.push_back(k + kindCount);
    }
    for (size_t j = 0; j < kinds.size(); ++j) {
        size_t other = engine::random32() % kinds.size();
        std::swap(kinds[j], kinds[other]);
    }
    for (size_t j = 0; j < kinds.size(); ++j) {
        // The lower kind of each pair does the building, so buildPair runs once per pair. Its
        // partner may stand earlier or later in the shuffled list.
        if (kinds[j] >= kindCount)
            continue;
        auto partner = std::find(kinds.begin(), kinds.end(), kinds[j] + kindCount);
        buildPair(static_cast<int>(j), static_cast<int>(partner - kinds.begin()));
    }
}

// Draws again until the colour is not excluded, so at least one colour must be left free.
int PairTaps::drawColorOtherThan(std::initializer_list<int> others) {
    const uint32_t colors = static_cast<uint32_t>(kColorTable.size());
    int color = static_cast<int>(engine::random32() % colors);
    while (std::find(others.begin(), others.end(), color) != others.end())
        color = static_cast<int>(engine::random32() % colors);
    return color;
}

bool PairTaps::isPair(int first, int second) const {
    return std::abs(first - second) == kindCount;
}

// Ends at the resting scale, so endless repeats do not drift.
engine::RefPtr<engine::Action> PairTaps::pulse() const {
    const float scale = frame.getItemScale();
    return engine::Sequence::create({engine::ScaleTo::create(kPulseSeconds, kPulseGrowth * scale),
                                     engine::ScaleTo::create(kPulseSeconds, scale)});
}

void PairTaps::tapEnded(const engine::Touch& touch) {
    if (kinds.empty())
        return;
    const int selected = frame.getSelectedIndex();
    int tapped = -1;
    engine::Node* piece = nullptr;
    // Where pieces overlap, the lower index is the one tapped.
    for (int i = 0; i < static_cast<int>(kinds.size()); ++i) {
        engine::Node* p = frame.piece(i);
        // Skipping the selected index makes a second tap on the same piece do nothing by itself.
        if (p == nullptr || i == selected)
            continue;
        if (p->getBoundingBox().containsPoint(touch.getLocation())) {
            tapped = i;
            piece = p;
            break;
        }
    }
    if (piece == nullptr)
        return;
    GameApp::playSound(kClick, true);
    if (selected < 0) {
        frame.setSelectedIndex(tapped);
        piece->runAction(engine::RepeatForever::create(pulse()));
        return;
    }
    // Closed until judgePair opens it, so a third tap cannot interfere while the wrong piece
    // pulses.
    frame.setTouchable(false);
    auto judge = engine::CallFunc::create([this, piece, tapped] { judgePair(*piece, tapped); });
    // A wrong second piece pulses once before it is judged.
    if (isPair(kinds[selected], kinds[tapped]))
        piece->runAction(engine::Sequence::create({judge}));
    else
        piece->runAction(engine::Sequence::create({pulse(), judge}));
}

void PairTaps::judgePair(engine::Node& second, int index) {
    const int selected = frame.getSelectedIndex();
    engine::Node* first = selected >= 0 ? frame.piece(selected) : nullptr;
    // The null test comes first, which keeps an index of -1 from reaching kinds.
    if (first == nullptr || !isPair(kinds[selected], kinds[index])) {
        frame.playWrongSound();
        for (engine::Node* p : {first, &second}) {
            if (p == nullptr)
                continue;
            p->stopAllActions();
            // The pulse may be stopped halfway, so the scale is put back by hand.
            p->setScale(frame.getItemScale());
        }
        frame.setTouchable(true);
        frame.setSelectedIndex(-1);
        return;
    }
    frame.playRightSound();
    for (engine::Node* p : {first, &second}) {
        // The old pulse has to stop before the shrink starts, or both would set the scale.
        p->stopAllActions();
        p->runAction(engine::EaseBackIn::create(engine::ScaleTo::create(kShrinkSeconds, 0)));
    }
    frame.setSelectedIndex(-1);
    frame.setPlacedCount(frame.getPlacedCount() + 2);
    if (frame.getPlacedCount() < static_cast<int>(kinds.size()))
        frame.setTouchable(true);
    else
        frame.gameover();
    int type = static_cast<int>(engine::random32() % kSparkleTypes);
    frame.showEffectAtPoint(first->getPosition(), type, 1);
    type = static_cast<int>(engine::random32() % kSparkleTypes);
    frame.showEffectAtPoint(second.getPosition(), type, 1);
    // Out of the piece range, so that no later tap finds them; they stay at scale 0.
    first->setTag(first->getTag() + index + kFoundTagRaise);
    second.setTag(second.getTag() + kFoundTagRaise);
}

}  // namespace tandorel
