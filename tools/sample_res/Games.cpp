// The first series of games: garments, baskets and boxes drawn white so
// that the games' tints show, the colour pattern's tiles, the number tiles,
// the clock, the shape box with its objects, the shape puzzle and the
// harvest's tree, buckets, fruit and butterflies.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "Art.h"
#include "Writers.h"

namespace sample {
namespace {

using namespace palette;

// Drawn white with grey shading: a tint multiplies it into its colour.
const Color kTintable = Color::hex(0xffffff);

// One object of the shape games: an emoji, or a drawn shape in a colour.
struct ShapeObject {
    char32_t emoji;
    // Read only when emoji is 0, as 0xRRGGBB. The rows that carry an emoji leave it 0, since an
    // emoji brings its own colours.
    uint32_t color;
};
// The objects of each shape, shape 1 to 7 (circle, square, triangle,
// rectangle, star, heart, oval); their counts are the games' 7, 8, 6, 8, 7, 6, 5.
constexpr std::string_view kShapeNames[] = {"circle", "square", "triangle", "rectangle",
                                            "star",   "heart",  "oval"};
// The position in this table is the file name: row s, entry v becomes
// "res/shape/shape<s+1>_<v+1>.png". The first drawn star, {0, 0xf0524f} at row 4, entry 3, is
// shape5_4.png. Moving a row or an entry therefore renames pictures, and the rows must stay in the
// order of kShapeNames, which supplies the outline for the drawn entries.
const std::vector<std::vector<ShapeObject>> kShapeObjects = {
    {{0x26BD, 0},
     {0x1F3C0, 0},
     {0x1F34A, 0},
     {0x1F550, 0},
     {0x1F36A, 0},
     {0x1F369, 0},
     {0x1F315, 0}},
    {{0x1F381, 0},
     {0x1F4E6, 0},
     {0x1F9C7, 0},
     {0x1F5BC, 0},
     {0x1F9CA, 0},
     {0x1F3B2, 0},
     {0x1F4C5, 0},
     {0x1F9F0, 0}},
    {{0x1F355, 0}, {0x26FA, 0}, {0x1F53A, 0}, {0x1F359, 0}, {0x1F9C0, 0}, {0x26A0, 0}},
    {{0x1F4F1, 0},
     {0x1F6AA, 0},
     {0x1F4FA, 0},
     {0x1F4D5, 0},
     {0x1F4B5, 0},
     {0x2709, 0},
     {0x1F9F1, 0},
     {0x1F36B, 0}},
    {{0x2B50, 0},
     {0x1F31F, 0},
     {0x2734, 0},
     {0, 0xf0524f},
     {0, 0x3d8ff0},
     {0, 0x56c23a},
     {0, 0x9a5bd8}},
    {{0x2764, 0}, {0x1F49B, 0}, {0x1F49A, 0}, {0x1F499, 0}, {0x1F49C, 0}, {0x1F49D, 0}},
    {{0x1F95A, 0}, {0x1F3C8, 0}, {0x1F954, 0}, {0x1FAD2, 0}, {0x1F95D, 0}},
};

// The shape index counts from 0, one less than the number in the file name. Sizes are fractions of
// the canvas: at 150 x 150 an emoji gets a box of 138 from 6, while a drawn shape gets 126 from
// 12, the wider margin leaving room for its 4.5 pixel outline.
void shapeObject(Canvas& c, int shape, const ShapeObject& object) {
    double w = c.width(), h = c.height();
    if (object.emoji != 0)
        c.emoji(object.emoji, w * 0.04, h * 0.04, w * 0.92, h * 0.92);
    else
        namedShape(c, kShapeNames[shape], Color::hex(object.color), w * 0.08, h * 0.08, w * 0.84,
                   h * 0.84, w * 0.03);
}

// Everything meant to be tinted is painted in kTintable or a light grey, because a tint can only
// darken: a colour put in here would mix with the tint instead of giving way to it.
void writeGarments(Output& out) {
    constexpr int kW = 204, kH = 216;
    for (const char* kind : {"shirt", "short", "socks"})
        picture(out, std::string("res/hang/") + kind + ".png", kW, kH,
                [kind](Canvas& c) { garment(c, kind, kTintable); });
    // Patterned garments: stripes (1x) or dots (2x), in two shades.
    for (int pattern = 1; pattern <= 2; ++pattern) {
        for (int look = 1; look <= 2; ++look) {
            // The suffix joins two digits, pattern then look: dots in the second shade give
            // "_22.png". The shade is light grey for look 2, so under the same tint it comes out a
            // little darker than look 1.
            std::string suffix = "_" + std::to_string(pattern) + std::to_string(look) + ".png";
            Color base = look == 1 ? kTintable : Color::hex(0xe8e8e8);
            for (const char* kind : {"shirt", "short"})
                picture(out, std::string("res/hang/") + kind + suffix, kW, kH,
                        [kind, base, pattern](Canvas& c) { garment(c, kind, base, pattern); });
        }
    }
    // The hook is an open curve, so it is stroked on its own in a fixed grey before the bar's
    // closed outline is begun. The bar is then drawn over the foot of the hook at (110, 40).
    picture(out, "res/hang/hanger.png", 220, 130, [](Canvas& c) {
        cairo_t* cr = c.cr();
        cairo_move_to(cr, 110, 40);
        cairo_curve_to(cr, 110, 10, 140, 10, 140, 25);
        c.stroke(Color::hex(0x999999), 7);
        c.polygon({{110, 40}, {210, 110}, {200, 122}, {20, 122}, {10, 110}});
        c.shape(kTintable, 5);
    });
    // Sandals: the sole, its strap and three patterns laid over it, all tinted.
    constexpr int kSandalW = 160, kSandalH = 248;
    picture(out, "res/hang/sandal.png", kSandalW, kSandalH,
            [](Canvas& c) { garment(c, "sandal", kTintable); });
    // The strap is the same curve stroked twice: grey at 26 wide, then white at 18, which leaves a
    // grey rim of 4 pixels on either side. The curve is laid out again for the second stroke, so a
    // change to its points has to be made in both places. The knob comes last and covers the peak
    // at (80, 50), where the two halves meet.
    picture(out, "res/hang/sandal_front.png", kSandalW, kSandalH, [](Canvas& c) {
        cairo_t* cr = c.cr();
        cairo_move_to(cr, 40, 120);
        cairo_curve_to(cr, 50, 60, 80, 50, 80, 50);
        cairo_curve_to(cr, 80, 50, 110, 60, 120, 120);
        c.stroke(Color::hex(0x777777), 26);
        cairo_move_to(cr, 40, 120);
        cairo_curve_to(cr, 50, 60, 80, 50, 80, 50);
        cairo_curve_to(cr, 80, 50, 110, 60, 120, 120);
        c.stroke(kTintable, 18);
        c.circle(80, 52, 12);
        c.shape(kTintable, 3);
    });
    // The overlays share the sole's canvas size, so they line up with it when placed at the same
    // spot. Their marks begin at y 140, below the strap's ends at 120.
    for (int pattern = 1; pattern <= 3; ++pattern) {
        picture(out, "res/hang/sandal_" + std::to_string(pattern) + ".png", kSandalW, kSandalH,
                [pattern](Canvas& c) {
                    for (int i = 0; i < 5; ++i) {
                        // Five rows, 20 apart, from 140 to 220. Dots and stars alternate between x
                        // 60 and x 100 by the row's parity, while the bars of pattern 2 run the
                        // full width from 45 to 115.
                        double y = 140 + i * 20;
                        if (pattern == 1) {
                            c.circle(60 + (i % 2) * 40, y, 9);
                        } else if (pattern == 2) {
                            c.roundedRect(45, y - 4, 70, 8, 4);
                        } else {
                            c.star(60 + (i % 2) * 40, y, 11, 5);
                        }
                    }
                    // The loop only gathers the five marks into one path; this single fill paints
                    // them all.
                    c.fill(kTintable);
                });
    }
}

void writeBaskets(Output& out) {
    // The same 204 x 216 as the shirt, short and socks pictures, so the stains fall in the right
    // place when laid over one of them.
    picture(out, "res/dirty/dirty.png", 204, 216, [](Canvas& c) {
        // Each blot is centre x, centre y and radius. A smaller drop is set up and to the right of
        // it in proportion to the radius: the first blot, (80, 110) with radius 22, gets a drop of
        // radius 7.7 at about (99.8, 96.8). The drop's centre is 1.08 radii away, so the two
        // always overlap.
        const double blots[][3] = {{80, 110, 22}, {125, 150, 16}, {100, 170, 10}, {140, 95, 12}};
        for (const auto& b : blots) {
            c.circle(b[0], b[1], b[2]);
            c.fill(Color::hex(0x7a4e2a, 0.9));
            c.circle(b[0] + b[2] * 0.9, b[1] - b[2] * 0.6, b[2] * 0.35);
            c.fill(Color::hex(0x7a4e2a, 0.9));
        }
    });
    // The laundry basket: its back, then its front wall over what lies in it.
    auto weave = [](Canvas& c, double top) {
        for (int i = 0; i < 6; ++i) {
            // With top at 90 the six bands start at 108, 134, 160, 186, 212 and 238, and the last
            // ends at 244, above the wall's foot at 270.
            c.roundedRect(30, top + 18 + i * 26, 260, 6, 3);
            c.fill(Color::hex(0xa0672f, 0.7));
        }
    };
    // Back and front share one canvas size and meet at y 90: this ellipse spans x 10 to 310,
    // exactly the front wall's upper edge. Moving one without the other opens a gap at the rim.
    picture(out, "res/dirty/basket.png", 320, 280, [](Canvas& c) {
        c.ellipse(160, 90, 150, 40);
        c.shape(Color::hex(0x8c5a2b), 5, false);
    });
    picture(out, "res/dirty/basket_front.png", 320, 280, [weave](Canvas& c) {
        c.polygon({{10, 90}, {310, 90}, {275, 270}, {45, 270}});
        c.shape(Color::hex(0xd9a066), 6);
        weave(c, 90);
    });
    // The colour boxes: white, so that each takes its colour's tint.
    picture(out, "res/dirty/box.png", 300, 240, [](Canvas& c) {
        c.polygon({{20, 60}, {280, 60}, {260, 20}, {40, 20}});
        c.shape(Color::hex(0xd8d8d8), 5, false);
    });
    // Its wall starts at y 60, where the back's lower edge lies, so the two pictures must keep the
    // same size and that common line. The white here against the back's grey keeps the inside
    // darker under the same tint.
    picture(out, "res/dirty/box_front.png", 300, 240, [](Canvas& c) {
        c.roundedRect(10, 60, 280, 170, 18);
        c.shape(kTintable, 6);
        c.roundedRect(110, 95, 80, 20, 10);
        c.fill(Color::hex(0xbbbbbb));
    });
}

void writePatternAndNumbers(Output& out) {
    picture(out, "res/pattern/square.png", 150, 150, [](Canvas& c) {
        c.roundedRect(8, 8, 134, 134, 26);
        c.shape(kTintable, 6);
    });
    picture(out, "res/pattern/square_shadow.png", 150, 150, [](Canvas& c) {
        c.roundedRect(10, 10, 130, 130, 24);
        // The fill keeps the path, so the dashed line below follows the very same outline. A plain
        // fill would leave the stroke with nothing to draw.
        c.fillPreserve(Color::hex(0x000000, 0.12));
        const double dash[] = {16, 10};
        // Dashes of 16 with gaps of 10. The setting stays on this canvas for later strokes too, so
        // anything to be stroked solid has to come before it.
        cairo_set_dash(c.cr(), dash, 2, 0);
        c.stroke(Color::hex(0x555555, 0.7), 5);
    });
    // The number game lays a tile out at 400 x 140, its slot against the
    // right end and its number picture against the left; all three are tinted.
    picture(out, "res/pattern/bg_num.png", 400, 140, [](Canvas& c) {
        c.roundedRect(6, 6, 388, 128, 34);
        c.shape(kTintable, 6);
    });
    picture(out, "res/pattern/bg_num_front.png", 150, 140, [](Canvas& c) {
        c.roundedRect(16, 16, 118, 108, 22);
        c.fillPreserve(Color::hex(0xffffff, 0.55));
        const double dash[] = {14, 9};
        cairo_set_dash(c.cr(), dash, 2, 0);
        c.stroke(Color::hex(0xd8d8d8), 5);
    });
    // num_N: N dots to count, drawn white to take the game's dark tint.
    for (int n = 1; n <= 10; ++n) {
        picture(out, "res/pattern/num_" + std::to_string(n) + ".png", 240, 140, [n](Canvas& c) {
            // Up to three dots stand in one row; more are split over two, the upper row taking the
            // odd one. Five gives 3 columns and 2 rows, seven gives 4 and 2.
            int columns = n <= 3 ? n : (n + 1) / 2;
            int rows = n <= 3 ? 1 : 2;
            // The cell is square and limited by whichever is tighter, 200 across or 104 down. Five
            // dots get min(66.7, 52) = 52, ten get min(40, 52) = 40, so dots shrink only as far as
            // the count demands.
            double cell = std::min(200.0 / columns, 104.0 / rows);
            for (int i = 0; i < n; ++i) {
                int row = i / columns, column = i % columns;
                // A short last row is centred by its own count. For n = 5 the upper row starts at
                // 120 - 78 = 42 and the lower, with two dots, at 120 - 52 = 68.
                int inRow = std::min(columns, n - row * columns);
                double left = 120 - inRow * cell / 2;
                double top = 70 - rows * cell / 2;
                c.circle(left + (column + 0.5) * cell, top + (row + 0.5) * cell, cell * 0.38);
                c.fill(kTintable);
            }
        });
    }
}

void writeClock(Output& out) {
    picture(out, "res/clock/clock2_bg.png", 320, 320, [](Canvas& c) {
        c.circle(160, 160, 154);
        c.shape(kRed, 8);
        // A second disc over the red one leaves a rim of 22 pixels, 154 less 132.
        c.circle(160, 160, 132);
        c.fill(kCream);
        c.emoji(0x1F43B, 128, 70, 64, 64);
    });
    // The larger, dark hub; clock2_center.png is the smaller yellow one, with radius 12 against
    // 26, so a dark ring remains when it is laid centred on top.
    picture(out, "res/clock/clock2_center2.png", 60, 60, [](Canvas& c) {
        c.circle(30, 30, 26);
        c.shape(kInk, 3, false);
    });
    picture(out, "res/clock/clock2_center.png", 30, 30, [](Canvas& c) {
        c.circle(15, 15, 12);
        c.shape(kYellow, 2, false);
    });
    // The hands point up; each turns about a point near its foot.
    picture(out, "res/clock/clock_hour.png", 24, 100, [](Canvas& c) {
        // The corner radius is half the width, which rounds both ends of the hand fully. The
        // minute hand does the same with 12 and 6.
        c.roundedRect(4, 4, 16, 94, 8);
        c.shape(kInk, 0, false);
    });
    picture(out, "res/clock/clock_minute.png", 18, 140, [](Canvas& c) {
        c.roundedRect(3, 3, 12, 134, 6);
        c.shape(kBlue.darker(0.3), 0, false);
    });
    // Despite its name this is a yellow disc and not a hand.
    picture(out, "res/clock/clock2_hour.png", 56, 56, [](Canvas& c) {
        c.circle(28, 28, 25);
        c.shape(kYellow, 3);
    });
}

void writeShapes(Output& out) {
    picture(out, "res/shape/box.png", 360, 300, [](Canvas& c) {
        c.polygon({{20, 90}, {340, 90}, {300, 20}, {60, 20}});
        c.shape(Color::hex(0xb5753c), 6, false);
    });
    // The front wall begins at y 90, where the back's lower edge lies. The cream panel is centred
    // across the box, from 110 to 250 of 360.
    picture(out, "res/shape/box1.png", 360, 300, [](Canvas& c) {
        c.roundedRect(10, 90, 340, 200, 22);
        c.shape(kWood, 7);
        c.roundedRect(110, 120, 140, 120, 20);
        c.fill(kCream);
    });
    for (int s = 0; s < 7; ++s) {
        std::string stem = "res/shape/";
        picture(out, stem + "model" + std::to_string(s + 1) + ".png", 110, 110,
                [s](Canvas& c) { namedShape(c, kShapeNames[s], kOrange, 8, 8, 94, 94, 5); });
        // The inner box of 72 is chosen to stay on the disc: its corners lie about 51 from the
        // centre, within the radius of 56, so even the square does not stick out.
        picture(out, stem + "imodel" + std::to_string(s + 1) + ".png", 120, 120, [s](Canvas& c) {
            c.circle(60, 60, 56);
            c.shape(kCream, 4);
            namedShape(c, kShapeNames[s], kBlue, 24, 24, 72, 72, 4);
        });
        const auto& objects = kShapeObjects[static_cast<size_t>(s)];
        for (size_t v = 0; v < objects.size(); ++v) {
            // Copied, so that the painter holds its own value and not a reference into the table.
            const ShapeObject object = objects[v];
            picture(out,
                    stem + "shape" + std::to_string(s + 1) + "_" + std::to_string(v + 1) + ".png",
                    150, 150, [s, object](Canvas& c) { shapeObject(c, s, object); });
        }
    }
    picture(out, "res/shape/shape_box.png", 260, 220, [](Canvas& c) {
        c.polygon({{10, 60}, {250, 60}, {230, 210}, {30, 210}});
        c.shape(kWood, 6);
        // The lid shares the edge at y 60 with the body and is drawn second, so its outline lies
        // on top there.
        c.polygon({{10, 60}, {250, 60}, {220, 20}, {40, 20}});
        c.shape(kWood.darker(0.25), 5, false);
    });
    // The shape puzzle: each shape and the shadow it fits.
    static constexpr std::string_view kPuzzleShapes[] = {
        "oval",   "rectangle", "heart",    "parallelogram", "star",    "hexagon",
        "square", "circle",    "triangle", "diamond",       "pentagon"};
    // Matched to kPuzzleShapes by index, 0x1fa2d8 at index 7 being the circle's. The loop is
    // bounded by the names, so each new shape needs a colour here as well, or the read runs past
    // the end.
    static constexpr uint32_t kPuzzleColors[] = {0xffa630, 0x3d8ff0, 0xf0524f, 0x9a5bd8,
                                                 0xffd23f, 0x56c23a, 0xff79b0, 0x1fa2d8,
                                                 0xf0524f, 0x9a5bd8, 0x56c23a};
    for (size_t i = 0; i < std::size(kPuzzleShapes); ++i) {
        std::string_view name = kPuzzleShapes[i];
        Color color = Color::hex(kPuzzleColors[i]);
        picture(out, "res/shape2/" + std::string(name) + ".png", 180, 180,
                [name, color](Canvas& c) { namedShape(c, name, color, 10, 10, 160, 160, 6); });
        // The shadow keeps the canvas size and the box of its piece, so a piece placed at the same
        // position covers it. It has no outline and is partly transparent.
        picture(out, "res/shape2/" + std::string(name) + "_shadow.png", 180, 180,
                [name](Canvas& c) {
                    namedShape(c, name, Color::hex(0x5a6270, 0.45), 10, 10, 160, 160, 0);
                });
    }
}

void writeHarvest(Output& out) {
    // Frames gather in the atlas and reach the output only with write, so each add must come
    // before it.
    Atlas scenery("res/harvest/giveme");
    scenery.add("bg_giveme.png", 640, 360, [](Canvas& c) {
        c.verticalGradient(kSkyTop, kSkyBottom);
        c.circle(560, 60, 34);
        c.fill(Color::hex(0xffe04a));
    });
    // Three fruit trees on a meadow; the fruit hang at the game's places and
    // the buckets stand at the bottom (y up from the picture's foot).
    constexpr int kTreeW = 1200, kTreeH = 640;
    scenery.add("bg_tree.png", kTreeW, kTreeH, [](Canvas& c) {
        // Each crown is centre x, height above the foot, and the two radii. The height is turned
        // over for the canvas, where y runs down: 390 becomes 640 - 390 = 250.
        const double crowns[][4] = {
            {190, 390, 170, 150}, {600, 440, 210, 140}, {1010, 400, 170, 150}};
        c.ellipse(600, 640, 700, 170);
        c.fill(kGrass);
        for (const auto& crown : crowns) {
            double x = crown[0], y = kTreeH - crown[1];
            // The trunk's length cancels its start, so every trunk ends at y 520 whatever the
            // crown's height. At all three places that is below the top of the grass, so no trunk
            // hangs in the air. The crown is drawn afterwards to hide the trunk's upper end.
            c.roundedRect(x - 26, y, 52, kTreeH - y - 120, 16);
            c.shape(kWood.darker(0.2), 4, false);
            c.ellipse(x, y - 10, crown[2], crown[3]);
            c.shape(kGrassDark, 6);
        }
    });
    scenery.add("bucket_1.png", 180, 220, [](Canvas& c) {
        c.ellipse(90, 70, 82, 24);
        c.fill(Color::hex(0x5a6a7a));
    });
    scenery.add("bucket_2.png", 180, 220, [](Canvas& c) {
        c.polygon({{8, 70}, {172, 70}, {150, 214}, {30, 214}});
        c.shape(Color::hex(0x8fb3d9), 5);
        // The same ellipse as in bucket_1, but only stroked: its upper half stays see-through, so
        // what is placed between the two pictures shows behind the front wall.
        c.ellipse(90, 70, 82, 24);
        c.stroke(Color::hex(0x5a6a7a), 5);
    });
    scenery.write(out);

    Atlas fruits("res/harvest/fruits");
    const char32_t kinds[] = {0x1F34E, 0x1F34A, 0x1F350, 0x1F351, 0x1F34B,
                              0x1F352, 0x1F353, 0x1F96D, 0x1F347, 0x1F95D};
    for (int k = 0; k < 10; ++k) {
        char32_t emoji = kinds[k];
        fruits.add("fruit_" + std::to_string(k) + ".png", 64, 64,
                   [emoji](Canvas& c) { c.emoji(emoji, 0, 0, 64, 64); });
    }
    // Butterflies of eight kinds, each a few wing beats.
    constexpr int kFrames[] = {6, 5, 8, 4, 6, 9, 6, 6};
    // One colour per kind, in step with the frame counts above; the loop below takes eight of
    // each.
    constexpr uint32_t kWings[] = {0xff79b0, 0x3d8ff0, 0xffd23f, 0x9a5bd8,
                                   0xffa630, 0x56c23a, 0xf0524f, 0x1fa2d8};
    for (int kind = 0; kind < 8; ++kind) {
        for (int i = 0; i < kFrames[kind]; ++i) {
            // How far the wings are open, from 1 down to 0.35. With six frames it runs 1, 0.91,
            // 0.68, 0.35, 0.68, 0.91, and the next step would be frame 0 again, so the beat
            // repeats without a doubled frame.
            double open = 0.35 + 0.65 * std::fabs(std::cos(3.14159 * i / kFrames[kind]));
            Color wing = Color::hex(kWings[kind]);
            // Kind and frame are joined without a separator: "butterfly_10.png" is kind 1, frame
            // 0. The name reads clearly because both stay single digits, the highest frame being
            // 8.
            fruits.add("butterfly_" + std::to_string(kind + 1) + std::to_string(i) + ".png", 150,
                       120, [open, wing](Canvas& c) {
                           for (int side : {-1, 1}) {
                               // Offset and width shrink together, so a closing wing folds toward
                               // the body at x 75 while keeping its height. The upper right wing
                               // spans 77 to 145 when open and about 76 to 99 when nearly closed.
                               c.ellipse(75 + side * 36 * open, 45, 34 * open, 34);
                               c.ellipse(75 + side * 26 * open, 86, 24 * open, 24);
                               c.shape(wing, 3);
                           }
                           // Drawn last, to cover the wings' inner edges.
                           c.roundedRect(70, 26, 10, 80, 5);
                           c.fill(kInk);
                       });
        }
    }
    fruits.write(out);
}

}  // namespace

// The steps share nothing but the output and write to separate folders, so their order is free.
// They return nothing; a failed write is kept by Output.
void writeGames(Output& out) {
    writeGarments(out);
    writeBaskets(out);
    writePatternAndNumbers(out);
    writeClock(out);
    writeShapes(out);
    writeHarvest(out);
}

}  // namespace sample
