#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/Listeners.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"

namespace tandorel {

// The parents' page that switches each game of the registry on or off, shown
// as a 7 x 3 grid of icons; the last game that is on cannot be switched off.
// The home button and the back key return to the start menu.
class SettingGameScene : public engine::Layer {
  public:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 3;

    // Where the icons and the hint sit in a safe area.
    struct Layout {
        float iconSize = 0;
        float gapX = 0;
        float gapY = 0;
        // By registry entry; row 0 is the bottom row.
        std::array<engine::Vec2, kColumns * kRows> iconCentres;
        engine::Vec2 hintCentre;
    };

    static engine::RefPtr<engine::Scene> createScene();
    // Seven icons and eight equal gaps fill the safe width; three rows and
    // four equal gaps fill the lower 87.5 % of the safe height, under the hint.
    static Layout layoutFor(engine::Rect safeArea);

    // Reads the visible size and the safe area and builds the page.
    bool init() override;
    // Builds the whole page once: background, home button, hint, icons with
    // their markers from the stored flags, and the back key.
    void createMenu();

  private:
    struct GameIcon {
        std::string normalPicture;
        std::string pressedPicture;
        std::string name;
    };

    // Switches the entry's game on or off and shows its marker to match;
    // refuses, with a message box, to switch off the last game that is on.
    void toggleGame(size_t entry, engine::Sprite* offMarker);
    void onKeyReleased(engine::KeyCode key);
    void openStartMenu();

    engine::Size visibleSize;
    engine::Rect safeArea;
    std::vector<GameIcon> gameIconTable;
};

}  // namespace tandorel
