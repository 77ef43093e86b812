#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameCatalogue.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "games/frame/GameFrame.h"

namespace tandorel {

// One of the two scenes of a scene-sorting game.
struct SortingScene {
    // The stem of its pieces' pictures: "res/weather/" + name + "_" + p + ".png".
    std::string_view name;
    std::string_view picture;
    std::string_view announcement;
    // Where piece p stands, in the scene picture's own unscaled pixels.
    std::array<engine::Vec2, 7> spots;
};

// What one scene-sorting game has of its own.
struct SceneSortingTable {
    // By scene index; scene 1 stands on the left, scene 0 on the right.
    std::array<SortingScene, 2> scenes;
    // The scene indexes in the order they are announced.
    std::array<int, 2> announcementOrder;
};

// The round of the games in which pictures are sorted into two scenes: two
// scene pictures at the sides, each with two of its seven pieces already in
// their spots, and a column between them that shows a few of the other ten
// loose pieces at a time and refills each place a right drop frees. A right
// piece flies into its own spot in its scene; the tenth ends the game and the
// scenes shrink away. The game layer owns the frame and this round.
class SceneSortingRound {
  public:
    static constexpr int kSceneCount = 2;
    static constexpr int kPiecesPerScene = 7;
    static constexpr int kLoosePiecesPerScene = 5;
    static constexpr int kLoosePieces = kSceneCount * kLoosePiecesPerScene;
    static constexpr int kLeftScene = 1;
    static constexpr int kRightScene = 0;
    static constexpr int kSceneZ = 10;
    static constexpr int kColumnZ = 10;  // plus the piece's index in its scene
    static constexpr int kSpotZ = 35;    // likewise, inside the scene picture

    // The column between the scenes, from the visible size.
    struct Column {
        float cell = 0;        // a place's side
        int visibleCount = 0;  // the number of places
        float gap = 0;         // between two places, and below the lowest
        // The centre of place i (0 is the lowest).
        engine::Vec2 place(engine::Size visibleSize, int i) const;
    };
    static Column columnLayout(engine::Size visibleSize);

    // A scene picture's scale and centre, from the visible size and the picture's size.
    struct ScenePlacement {
        float scaleX = 1, scaleY = 1;
        engine::Vec2 centre;
    };
    static ScenePlacement scenePlacement(engine::Size visibleSize, engine::Size picture, bool left);

    // The frame settings the scene-sorting games share, for the game of this
    // name; `round` is the game's round, asked only once touches come.
    static FrameSettings frameSettings(const GameEntry& game,
                                       engine::RefPtr<engine::Scene> (*createScene)(),
                                       SceneSortingRound& round);

    SceneSortingRound(GameFrame& frame, const SceneSortingTable& table);

    // Builds the round between the frame's start and end of a round: the
    // announcements, the draw of the loose pieces, the column, the scenes and
    // their pre-drawn pieces.
    void build();

    // The round's loose pieces, coded scene index x 100 + piece index, by tag
    // offset from the frame's piece tag base.
    const std::vector<int>& getPieceCodes() const { return pieceCodes; }
    // The two scene indexes; the scene at position k carries the target tag base + k.
    const std::vector<int>& getSceneOrder() const { return sceneOrder; }
    int getVisibleCount() const { return visibleCount; }

  private:
    void announce(int scene);
    void drawPieces();
    void buildColumn();
    void buildScenes();
    void preDraw();
    engine::Node* targetOf(int index) const;
    void rightDrop(int index, engine::Node& piece, engine::Node& target);
    void refill(engine::Vec2 place);
    // The scale at which a piece fills a place of the column.
    float placeScale(const engine::Node& piece) const;
    void flyIntoScene(engine::Node& piece, engine::Node& scene, int code);
    void shrinkScenes();
    int sceneTag(int scene) const;
    std::string piecePicture(int code) const;

    GameFrame* frame;
    const SceneSortingTable* table;
    std::vector<int> sceneOrder;
    std::vector<int> pieceCodes;
    int visibleCount = 0;
    float columnCell = 0;
};

}  // namespace tandorel
