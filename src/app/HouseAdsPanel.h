#pragma once

#include <array>

namespace tandorel {

// One of the maker's other apps that the house-advertising panel can show.
struct HouseAdApp {
    // The panel's picture is "res/lumabloom/full/" + stem + ".png".
    const char* pictureStem;
    const char* packageId;
};

// The apps the panel chooses from, in the order the choice walks them.
inline constexpr std::array<HouseAdApp, 7> houseAdApps{{
    {"letterbee", "qrb.vesperan.LetterBee"},
    {"numberhill", "qrb.vesperan.NumberHill"},
    {"paintpuddle", "qrb.vesperan.PaintPuddle"},
    {"soundsprout", "qrb.vesperan.SoundSprout"},
    {"shapeharbor", "qrb.vesperan.ShapeHarbor"},
    {"storylantern", "qrb.vesperan.StoryLantern"},
    {"puzzlemeadow", "qrb.vesperan.PuzzleMeadow"},
}};

// The chance of each row, in per cent of the whole table.
inline constexpr std::array<float, houseAdApps.size()> houseAdWeights{25, 20, 15, 15, 10, 10, 5};

}  // namespace tandorel
