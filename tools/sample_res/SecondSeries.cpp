// The second series of games: the rooms and their objects, the workers and
// their tools, the day and night and the summer and winter scenes with
// their pieces, and the spaceship with its doors and shapes.
#include <string>
#include <vector>

#include "Art.h"
#include "Writers.h"

namespace sample {
namespace {

using namespace palette;

// A target picture of the sorting games, and the emoji of its pieces in
// slot order; the objects not on the loose pile are drawn onto the target
// by the game at their slots.
struct Target {
    // Becomes part of the file names, both for the target and for its numbered pieces.
    const char* name;
    char32_t figure;  // the target's own picture; 0 for none
    uint32_t color;
    // The index here is the number in the piece's file name, so reordering a list changes which
    // picture each number shows.
    std::vector<char32_t> pieces;
};

// The lists differ in length: the store has twelve pieces, numbered 0 to 11, while the living room
// and the bedroom have five.
const std::vector<Target> kRooms = {
    {"kitchen",
     0x1F373,
     0xffe3b3,
     {0x1F373, 0x1F52A, 0x1FAD6, 0x1F944, 0x1F9C2, 0x1F37D, 0x1F963, 0x1F96B}},
    {"living", 0x1F6CB, 0xd8f0c8, {0x1F4FA, 0x1F6CB, 0x1FAB4, 0x1F5BC, 0x1F4FB}},
    {"bathroom",
     0x1F6C1,
     0xcde9f7,
     {0x1F6C1, 0x1F6BD, 0x1FAA5, 0x1F9FC, 0x1F9FB, 0x1F6BF, 0x1FA92}},
    {"bedroom", 0x1F6CF, 0xf3d9f0, {0x1F6CF, 0x1F9F8, 0x23F0, 0x1FA86, 0x1F458}},
    {"store",
     0x1F6D2,
     0xfff2c2,
     {0x1F34E, 0x1F34C, 0x1F955, 0x1F35E, 0x1F9C0, 0x1F95A, 0x1F347, 0x1F966, 0x1F345, 0x1F95B,
      0x1F6D2, 0x1F349}},
};

// Chef and fireman share one figure, as do doctor and teacher, so those targets differ just in
// their background colour.
const std::vector<Target> kWorkers = {
    {"chef", 0x1F468, 0xfff2e0, {0x1F373, 0x1F52A, 0x1F944, 0x1F9C2, 0x1F963, 0x1F372, 0x1F962}},
    {"doctor", 0x1F469, 0xe8f6ff, {0x1FA7A, 0x1F489, 0x1F48A, 0x1FA79, 0x1F321, 0x1FA7B, 0x1F9EA}},
    {"fireman", 0x1F468, 0xffe0d6, {0x1F9EF, 0x1F692, 0x1FA93, 0x1FA9C, 0x26D1, 0x1F6BF, 0x1F9E4}},
    {"policeman",
     0x1F46E,
     0xdde6ff,
     {0x1F693, 0x1F6A8, 0x1F526, 0x1F4FB, 0x1F6E1, 0x1F4E2, 0x1F511}},
    {"teacher", 0x1F469, 0xe0f5e0, {0x1F4DA, 0x270F, 0x1F4CF, 0x1F58D, 0x1F4D0, 0x1F514, 0x1F30D}},
    {"worker", 0x1F477, 0xfff5c0, {0x1F528, 0x1F527, 0x1FA9B, 0x1FA9A, 0x1F9F1, 0x26CF, 0x1F9BA}},
};

// Figure and colour stay 0 because writeScenes reads just the name and the pieces; the four
// backgrounds are drawn by hand there.
const std::vector<Target> kScenes = {
    {"day", 0, 0, {0x2600, 0x1F308, 0x1F33B, 0x1F98B, 0x1F60E, 0x1FA81, 0x1F413}},
    {"night", 0, 0, {0x1F319, 0x2B50, 0x1F989, 0x1F634, 0x1F303, 0x1F6CC, 0x1F987}},
    {"summer", 0, 0, {0x1F3D6, 0x1F366, 0x1FA71, 0x1F576, 0x1F349, 0x1F31E, 0x1FA73}},
    {"winter", 0, 0, {0x26C4, 0x1F9E3, 0x1F9E4, 0x2744, 0x1F3BF, 0x1F9E5, 0x1F6F7}},
};

// The painters below use plain numbers fitted to these sides, such as 388 for 400 less a margin of
// 6 at each edge, so a changed side needs new numbers there as well.
constexpr int kTargetSide = 400;
constexpr int kObjectSide = 80;
constexpr int kPieceSide = 110;

// Writes one large picture per target, then its pieces as name_0.png, name_1.png and so on. The
// folder must end in a slash, since it is simply put before the name.
void writeTargets(Output& out, const std::string& folder, const std::vector<Target>& targets,
                  bool room) {
    for (const Target& target : targets) {
        picture(out, folder + target.name + ".png", kTargetSide, kTargetSide,
                [&target, room](Canvas& c) {
                    Color wall = Color::hex(target.color);
                    c.roundedRect(6, 6, 388, 388, 40);
                    c.shape(wall, 8, false);
                    if (room) {
                        // A floor, a window and the room's big piece of furniture.
                        c.roundedRect(14, 270, 372, 116, 30);
                        c.fill(kWood.lighter(0.3));
                        c.roundedRect(150, 40, 100, 80, 10);
                        c.fillPreserve(kSkyBottom);
                        c.stroke(kWood, 6);
                    } else {
                        c.circle(200, 200, 150);
                        c.fill(wall.darker(0.08));
                        // Centred across the disc but 30 pixels above its middle: the emoji spans
                        // 120 to 280 across and 90 to 250 down.
                        c.emoji(target.figure, 120, 90, 160, 160);
                    }
                });
        for (size_t i = 0; i < target.pieces.size(); ++i) {
            char32_t emoji = target.pieces[i];
            picture(out, folder + target.name + "_" + std::to_string(i) + ".png", kObjectSide,
                    kObjectSide, [emoji](Canvas& c) { c.emoji(emoji, 2, 2, 76, 76); });
        }
    }
}

// The two skies of the weather game and the two seasons: tall pictures that
// the game stretches to two fifths of the screen's width and its whole
// height, so round things are drawn narrow here.
constexpr int kSceneW = 300, kSceneH = 640;
// How much more the game stretches the width than the height. A radius across is divided by it: 50
// is drawn as 33.3 and comes out as 50 again.
constexpr double kSceneStretch = 1.5;

// Shared sky and border. The border is stroked without a new path, so it needs the rounded
// rectangle to survive fillVertical. Scenery drawn afterwards can cover the border.
void sceneFrame(Canvas& c, Color top, Color bottom) {
    c.roundedRect(6, 6, kSceneW - 12, kSceneH - 12, 30);
    c.fillVertical(top, bottom);
    c.stroke(kWhite, 8);
}

void writeScenes(Output& out) {
    const double r = 1 / kSceneStretch;
    picture(out, "res/weather/bg_day.png", kSceneW, kSceneH, [r](Canvas& c) {
        sceneFrame(c, Color::hex(0x6ec6ff), Color::hex(0xd6f2ff));
        c.ellipse(220, 90, 50 * r, 50);
        c.fill(Color::hex(0xffe04a));
        // The centre lies 10 pixels below the picture's edge, so just the cap of the hill shows,
        // from y 540 down.
        c.ellipse(150, 650, 200, 110);
        c.fill(kGrass);
    });
    picture(out, "res/weather/bg_night.png", kSceneW, kSceneH, [r](Canvas& c) {
        sceneFrame(c, Color::hex(0x0f1a4a), Color::hex(0x3b4a9a));
        c.ellipse(220, 90, 44 * r, 44);
        c.fill(Color::hex(0xfff3b0));
        // Cuts the crescent by covering part of the moon with a disc set 18 right and 10 up. Its
        // colour is close to the sky gradient at that height, so a new sky needs a new colour
        // here.
        c.ellipse(238, 80, 38 * r, 38);
        c.fill(Color::hex(0x142056));
        for (int i = 0; i < 12; ++i) {
            // Fixed steps and remainders scatter the stars the same way on each run. For i = 3 the
            // remainders are 51 and 159, which puts the star at 81, 199.
            c.ellipse(30 + (i * 97) % 240, 40 + (i * 53) % 560, 6 * r, 6);
            c.fill(Color::hex(0xfff3b0));
        }
    });
    picture(out, "res/weather/summer.png", kSceneW, kSceneH, [r](Canvas& c) {
        sceneFrame(c, Color::hex(0x5ec8f5), Color::hex(0xbfeaff));
        // The sea goes down before the sand, whose top at y 580 then overlaps its lower part and
        // forms the beach.
        c.roundedRect(12, 430, kSceneW - 24, 198, 24);
        c.fill(Color::hex(0x3aa0e0));
        c.ellipse(150, 650, 200, 70);
        c.fill(Color::hex(0xf6dc9c));
        c.ellipse(225, 80, 48 * r, 48);
        c.fill(Color::hex(0xffd23f));
    });
    picture(out, "res/weather/winter.png", kSceneW, kSceneH, [r](Canvas& c) {
        sceneFrame(c, Color::hex(0x9fb8d8), Color::hex(0xe9f1fb));
        c.ellipse(150, 670, 220, 160);
        c.fill(kWhite);
        for (int i = 0; i < 16; ++i) {
            // The same scatter as the night's stars, with other steps: i = 4 lands at 92, 284. The
            // largest y of the sixteen is 509 or less, above the snow's top at 510.
            c.ellipse(20 + (i * 83) % 260, 40 + (i * 61) % 480, 5 * r, 5);
            c.fill(kWhite);
        }
    });
    for (const Target& scene : kScenes) {
        for (size_t i = 0; i < scene.pieces.size(); ++i) {
            char32_t emoji = scene.pieces[i];
            picture(out,
                    "res/weather/" + std::string(scene.name) + "_" + std::to_string(i) + ".png",
                    kPieceSide, kPieceSide, [emoji](Canvas& c) {
                        c.roundedRect(4, 4, 102, 102, 20);
                        c.shape(kCream, 4);
                        c.emoji(emoji, 15, 15, 80, 80);
                    });
        }
    }
}

void writeSpaceship(Output& out) {
    picture(out, "res/menu/bg_shape.png", 1280, 720, [](Canvas& c) {
        c.verticalGradient(Color::hex(0x1b1446), Color::hex(0x4a2c7a));
        for (int i = 0; i < 70; ++i) {
            // Radius cycles through 2, 3, 4 and 5. For i = 7 the star stands at 197, 239 with r =
            // 5, its outer points reaching 10 pixels.
            double x = (i * 211) % 1280, y = (i * 137) % 720, r = 2 + (i % 4);
            c.star(x, y, r * 2, r, 4);
            c.fill(Color::hex(0xfff7c2, 0.8));
        }
        c.circle(1120, 130, 70);
        c.shape(Color::hex(0xffa630), 4);
        // A flat ellipse wider than the planet, 120 against 70, drawn after it so that it reads as
        // a ring.
        c.ellipse(1120, 130, 120, 24);
        c.stroke(Color::hex(0xffd9a0), 6);
        c.emoji(0x1F30D, 80, 500, 180, 180);
    });
    // The ship stands upright; its doors lie 64 below, 51 and 160 above its centre.
    picture(out, "res/shape3/spaceship.png", 320, 600, [](Canvas& c) {
        c.polygon({{60, 430}, {10, 560}, {90, 520}});
        c.polygon({{260, 430}, {310, 560}, {230, 520}});
        c.shape(kRed, 5);
        // Drawn after the fins to hide their inner edges. It is centred at y 300, the picture's
        // middle, so the doors named above come at y 364, 249 and 140, all on the hull.
        c.ellipse(160, 300, 110, 270);
        c.shape(Color::hex(0xe6ecf5), 7);
        // Starts 10 pixels above the hull's lower end at y 570, so no gap shows between them.
        c.polygon({{120, 560}, {200, 560}, {180, 600}, {140, 600}});
        c.fill(kOrange);
    });
    // Each name serves twice, in the file name and as the shape that namedShape is asked to draw.
    static constexpr std::string_view kShapes[] = {"circle", "square", "star", "triangle"};
    // One colour for each n in the loop below, which counts to a fixed 10; shorten one and the
    // other must follow. Four shapes in ten colours give forty pieces.
    static constexpr uint32_t kColors[] = {0xf0524f, 0x3d8ff0, 0x56c23a, 0xffd23f, 0x9a5bd8,
                                           0xffa630, 0xff79b0, 0x1fa2d8, 0x8d6e63, 0x26a69a};
    for (std::string_view shape : kShapes) {
        picture(out, "res/shape3/box_" + std::string(shape) + ".png", 110, 110, [shape](Canvas& c) {
            c.circle(55, 55, 52);
            c.shape(Color::hex(0x37474f), 4, false);
            namedShape(c, shape, Color::hex(0x111111, 0.7), 22, 22, 66, 66, 0);
        });
        for (int n = 0; n < 10; ++n) {
            Color color = Color::hex(kColors[n]);
            picture(out, "res/shape3/" + std::string(shape) + "_" + std::to_string(n) + ".png", 100,
                    100,
                    [shape, color](Canvas& c) { namedShape(c, shape, color, 8, 8, 84, 84, 4); });
        }
    }
}

}  // namespace

// The four steps share no files, so their order is free. A picture that cannot be written is noted
// in out and the rest still run.
void writeSecondSeries(Output& out) {
    writeTargets(out, "res/house/", kRooms, true);
    writeTargets(out, "res/profession/", kWorkers, false);
    writeScenes(out);
    writeSpaceship(out);
}

}  // namespace sample
