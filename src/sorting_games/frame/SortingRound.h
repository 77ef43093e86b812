#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "games/frame/FrameSettings.h"
#include "games/frame/GameFrame.h"

namespace tandorel {

// A kind of target of a sorting round (a room, a worker): its name, which
// also names its pictures and its spoken name, and the spots its pieces sit
// on, in its picture's own pixels, by piece number.
struct SortingTarget {
    std::string_view name;
    std::span<const engine::Vec2> spots;
};

// What one sorting game gives its round.
struct SortingTable {
    // The folder of its pictures and sounds, with the trailing slash.
    std::string_view folder;
    std::span<const SortingTarget> targets;
    // From the round's start to the first target's name, with the voice
    // switch on; the first name comes sooner with it off.
    double firstAnnouncementWait;
};

// The round of the house and profession games: three target pictures side
// by side at the top, the loose pieces in a grid of cells below them, shown
// in the order of the round's piece list as cells come free. A piece dropped
// with its centre on its own target flies to its spot on the target's
// picture; the targets are named aloud one after the other, each with a
// pulse, and shrink away when every piece is placed. A piece's code is 100
// times its target kind plus its number; the game chooses the kinds and the
// codes, the round does the rest.
class SortingRound {
  public:
    static constexpr int kTargetCount = 3;
    static constexpr int kCodeBase = 100;

    // Where a round's nodes stand, from the safe area.
    struct Layout {
        engine::Rect area;
        float targetSize = 0;  // R: a target picture's width
        float gridHeight = 0;  // A: the band of the grid below the targets
        float cell = 0;        // C: a cell's side
        int columns = 0;
        int rows = 0;
        int visibleCount = 0;  // cells in the grid
        float gapX = 0, gapY = 0;
        float targetGap = 0;
        // The centre of grid cell j (row 0 at the bottom) and of target k.
        engine::Vec2 cellCentre(int j) const;
        engine::Vec2 targetCentre(int k) const;
    };
    static Layout roundLayout(engine::Rect safeArea);

    // The round keeps the game's piece codes and chosen kinds by reference;
    // the game owns them and the frame, which outlive the round's callbacks.
    SortingRound(GameFrame& frame, SortingTable table, std::vector<int>& pieceCodes,
                 std::vector<int>& chosenTargets);

    // The frame's drag rules for this round.
    DragRules dragRules();

    // Starts the three announcements on the round's node; each reads the
    // chosen kinds when it runs.
    void startAnnouncements();
    // Swaps every entry of the piece list with one drawn at random, in order.
    void shufflePieces();
    // Lays out the grid's first pieces and the three targets, with the
    // pieces of each target that are not loose already on its picture.
    void build();

    // Names target k aloud and pulses its picture, if it is still there.
    void announceTarget(int k);
    // Shrinks every target away with the pieces on it.
    void shrinkTargets();

    int getVisibleCount() const { return layout.visibleCount; }
    const Layout& getLayout() const { return layout; }

  private:
    engine::Node* targetOf(int index) const;
    void rightAction(int index, engine::Node& piece, engine::Node& target);
    void showPiece(int index, engine::Vec2 at);
    void moveOntoTarget(int index, engine::Node& piece, engine::Node& target);
    std::string piecePicture(int code) const;
    int pieceCount() const { return static_cast<int>(pieceCodes->size()); }

    GameFrame* frame;
    SortingTable table;
    std::vector<int>* pieceCodes;
    std::vector<int>* chosenTargets;
    Layout layout;
};

}  // namespace tandorel
