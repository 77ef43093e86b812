// The sparkles and their particle definitions, the fonts, and the two
// skeletons: the owl of the start menu and the rabbit of the shape game,
// each made of parts that move on keyed animations.
#include <cmath>
#include <string>
#include <vector>

#include "Art.h"
#include "Writers.h"

namespace sample {
namespace {

using namespace palette;

// An absolute path to a system font, so the DejaVu fonts must be installed there on the machine
// that runs this tool.
constexpr const char* kBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Builds the property list by joining strings. The spreads are derived, not passed in: life, speed
// and start size each vary by a third, and particles end at a quarter of their start size. A size
// of 28 gives a variance of about 9.33 and an end size of 7. Angle 90 with a variance of 180
// covers the full circle, so the burst has no main direction. The colours must arrive as four
// ready <real> elements (red, green, blue, alpha), because they and the texture name are inserted
// without escaping.
std::string particleDefinition(int total, double duration, double rate, double life, double speed,
                               double gravity, double size, const char* texture,
                               const char* startColor, const char* endColor) {
    auto real = [](double v) { return "<real>" + std::to_string(v) + "</real>"; };
    return std::string(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n") +
           "    <key>totalParticles</key><integer>" + std::to_string(total) + "</integer>\n" +
           "    <key>duration</key>" + real(duration) + "\n" + "    <key>emissionRate</key>" +
           real(rate) + "\n" + "    <key>life</key>" + real(life) + "\n" +
           "    <key>lifeVariance</key>" + real(life / 3) + "\n" + "    <key>speed</key>" +
           real(speed) + "\n" + "    <key>speedVariance</key>" + real(speed / 3) + "\n" +
           "    <key>angle</key><real>90</real>\n" +
           "    <key>angleVariance</key><real>180</real>\n" +
           "    <key>gravity</key><array><real>0</real>" + real(gravity) + "</array>\n" +
           "    <key>startSize</key>" + real(size) + "\n" + "    <key>startSizeVariance</key>" +
           real(size / 3) + "\n" + "    <key>endSize</key>" + real(size / 4) + "\n" +
           "    <key>startColor</key><array>" + startColor + "</array>\n" +
           "    <key>endColor</key><array>" + endColor + "</array>\n" +
           "    <key>textureFileName</key><string>" + texture + "</string>\n" +
           "    <key>blend</key><string>additive</string>\n</dict></plist>\n";
}

void writeSparkles(Output& out) {
    // A star, a soft dot and a four-pointed twinkle.
    picture(out, "res/effect/sign1.png", 64, 64, [](Canvas& c) {
        c.star(32, 33, 30, 13);
        c.fill(Color::hex(0xffffff));
    });
    picture(out, "res/effect/sign2.png", 64, 64, [](Canvas& c) {
        // Eight discs of radius 32 down to 4 lie on top of each other, each only 14% opaque. The
        // rim is covered once and the middle eight times, about 70% in total (1 - 0.86^8), which
        // makes a soft edge without a gradient.
        for (int i = 8; i > 0; --i) {
            c.circle(32, 32, 4 * i);
            c.fill(Color::hex(0xffffff, 0.14));
        }
    });
    picture(out, "res/effect/sign3.png", 64, 64, [](Canvas& c) {
        // The inner radius is small against the outer one, 6 to 31, and this makes the four points
        // thin rays.
        c.star(32, 32, 31, 6, 4);
        c.fill(Color::hex(0xffffff));
    });
    // Rate times duration equals the total, 150 * 0.4 = 60, so the whole supply is released within
    // the burst; keep the three in step. The texture is named without the leading "res/" that the
    // picture was written under, so renaming it means changing both places. The end colour's alpha
    // of 0 lets particles fade out.
    out.text("res/effect/particle.plist",
             particleDefinition(60, 0.4, 150, 0.6, 220, -300, 28, "effect/sign1.png",
                                "<real>1</real><real>0.9</real><real>0.3</real><real>1</real>",
                                "<real>1</real><real>0.4</real><real>0.8</real><real>0</real>"));
    // A smaller, shorter burst by the same rule, 120 * 0.25 = 30, with no gravity, so it spreads
    // evenly.
    out.text("res/effect/touchex.plist",
             particleDefinition(30, 0.25, 120, 0.4, 160, 0, 22, "effect/sign3.png",
                                "<real>0.6</real><real>0.9</real><real>1</real><real>1</real>",
                                "<real>1</real><real>1</real><real>1</real><real>0</real>"));
}

// --- Skeletons ------------------------------------------------------------------------------

// A part of a figure: a region of the atlas drawn at a place of the
// skeleton (y up, from its origin), turned about its anchor.
struct Part {
    std::string name;
    // Must be whole pixels, since they size the region's canvas and are written to the atlas as
    // integers.
    int pixelWidth, pixelHeight;  // the region, drawn at twice the part's size
    double x, y;                  // in skeleton units
    // Fractions of the part's own size, so the figure's scale leaves them alone.
    double anchorX = 0.5, anchorY = 0.5;
    // Runs later, from writeFigure, when the function that made the figure has returned. Painters
    // must therefore capture their colours by value.
    Painter paint;
};

// One key of a part in an animation: offsets from the part's place.
struct Key {
    double time;
    // The defaults are the rest pose, so {0} means "at rest at time 0". writeFigure leaves out
    // fields that hold these defaults, and whatever reads the JSON has to assume the same values.
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};
struct Track {
    // Must equal the name of a part in the same figure; nothing here checks it.
    std::string part;
    std::vector<Key> keys;
};
struct Animation {
    std::string name;
    double duration;
    std::vector<Track> tracks;
};

struct Figure {
    // Path without extension. The .png, .atlas and .json files are all named from it.
    std::string stem;  // "res/menu/ConCu"
    // The bounding box, written out as it stands. Unlike the parts it is not multiplied by scale,
    // so give it in final units.
    double x, y, width, height;
    // Multiplies the parts' places, sizes and movements, not their pictures.
    double scale;
    std::vector<Part> parts;
    std::vector<Animation> animations;
};

// Regions are drawn at twice their size in the skeleton, so that they stay
// sharp on a large screen.
constexpr double kPixelsPerUnit = 2;

// Rounds to three decimals and trims the tail, which keeps the JSON short: 0.8 goes from
// "0.800000" to "0.8", and 130 from "130.000000" through "130." to "130". The decimal point that
// to_string always writes stops the trimming there, so the zero in 130 survives.
std::string number(double v) {
    std::string text = std::to_string(std::round(v * 1000) / 1000);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// Writes a figure in two passes over its parts: the first measures the page, the second paints
// each region and notes its position in the atlas text. The JSON follows, with places, sizes and
// movements scaled. Part and animation names go into both texts unescaped, so keep quotes and
// backslashes out of them.
void writeFigure(Output& out, const Figure& figure) {
    // The page: the regions side by side in one row.
    int pageWidth = 2, pageHeight = 2;
    // Two empty pixels surround every region, so smoothing at a region's edge does not pick up its
    // neighbour. The owl's widths 60, 60, 160, 100 and 172 give 2 + 552 + 5 * 2 = 564, and its
    // tallest part, 160, gives a height of 164.
    for (const Part& part : figure.parts) {
        pageWidth += part.pixelWidth + 2;
        pageHeight = std::max(pageHeight, part.pixelHeight + 4);
    }
    // Keeps only the file name, since the atlas names a picture in its own folder. Without a
    // slash, rfind returns npos, adding 1 wraps to 0 and the whole stem is used.
    std::string name = figure.stem.substr(figure.stem.rfind('/') + 1);
    std::string atlas = name + ".png\nsize: " + std::to_string(pageWidth) + ", " +
                        std::to_string(pageHeight) + "\nformat: RGBA8888\n";
    Canvas page(pageWidth, pageHeight);
    int x = 2;
    for (const Part& part : figure.parts) {
        // A canvas of its own cuts off anything painted outside the part's box, so it cannot spill
        // into the next region.
        Canvas region(part.pixelWidth, part.pixelHeight);
        // Must come before the painter, which draws in skeleton units. The page itself stays in
        // pixels, so the region is copied at its true size.
        cairo_scale(region.cr(), kPixelsPerUnit, kPixelsPerUnit);
        part.paint(region);
        page.paint(region, x, 2, part.pixelWidth, part.pixelHeight);
        atlas += part.name + "\n  xy: " + std::to_string(x) +
                 ", 2\n  size: " + std::to_string(part.pixelWidth) + ", " +
                 std::to_string(part.pixelHeight) + "\n";
        // Must advance exactly as the measuring loop did, or the last region would run off the
        // page.
        x += part.pixelWidth + 2;
    }
    out.picture(figure.stem + ".png", page);
    out.text(figure.stem + ".atlas", atlas);

    std::string json = "{\n  \"skeleton\": {\"x\": " + number(figure.x) +
                       ", \"y\": " + number(figure.y) + ", \"width\": " + number(figure.width) +
                       ", \"height\": " + number(figure.height) + "},\n  \"parts\": [\n";
    // Parts keep their list order in the JSON. The picture scale is divided out before the
    // figure's scale is applied: the owl's body is 160 pixels wide, 80 units, and is written as
    // 64.
    for (size_t i = 0; i < figure.parts.size(); ++i) {
        const Part& p = figure.parts[i];
        const double s = figure.scale;
        json += "    {\"name\": \"" + p.name + "\", \"x\": " + number(p.x * s) +
                ", \"y\": " + number(p.y * s) +
                ", \"width\": " + number(p.pixelWidth / kPixelsPerUnit * s) +
                ", \"height\": " + number(p.pixelHeight / kPixelsPerUnit * s) + ", \"anchor\": [" +
                number(p.anchorX) + ", " + number(p.anchorY) + "]}" +
                (i + 1 < figure.parts.size() ? ",\n" : "\n");
    }
    json += "  ],\n  \"animations\": {\n";
    for (size_t a = 0; a < figure.animations.size(); ++a) {
        const Animation& animation = figure.animations[a];
        json += "    \"" + animation.name + "\": {\"duration\": " + number(animation.duration) +
                ", \"parts\": {\n";
        for (size_t t = 0; t < animation.tracks.size(); ++t) {
            const Track& track = animation.tracks[t];
            json += "      \"" + track.part + "\": [";
            for (size_t k = 0; k < track.keys.size(); ++k) {
                const Key& key = track.keys[k];
                json += std::string(k ? ", " : "") + "{\"time\": " + number(key.time);
                // Only offsets follow the figure's scale; angles and stretch factors mean the same
                // at any size. The owl's head lift of 2 is written as 1.6.
                if (key.x != 0)
                    json += ", \"x\": " + number(key.x * figure.scale);
                if (key.y != 0)
                    json += ", \"y\": " + number(key.y * figure.scale);
                if (key.rotation != 0)
                    json += ", \"rotation\": " + number(key.rotation);
                if (key.scaleX != 1)
                    json += ", \"scaleX\": " + number(key.scaleX);
                if (key.scaleY != 1)
                    json += ", \"scaleY\": " + number(key.scaleY);
                json += "}";
            }
            json += std::string("]") + (t + 1 < animation.tracks.size() ? ",\n" : "\n");
        }
        json += std::string("    }}") + (a + 1 < figure.animations.size() ? ",\n" : "\n");
    }
    json += "  }\n}\n";
    out.text(figure.stem + ".json", json);
}

// A part's painter works in skeleton units: a part w x h units wide draws
// into (0, 0, w, h), y down.
Part part(std::string name, double w, double h, double x, double y, Painter paint,
          double anchorX = 0.5, double anchorY = 0.5) {
    // The cast drops fractions, so sizes should be multiples of 0.5 units to come out as whole
    // pixels.
    return {std::move(name),
            static_cast<int>(w * kPixelsPerUnit),
            static_cast<int>(h * kPixelsPerUnit),
            x,
            y,
            anchorX,
            anchorY,
            std::move(paint)};
}

// The wings share one symmetrical drawing and differ in their anchors, 0.7 and 0.3 across, which
// puts each turning point on the side nearer the body. The ellipses stop a few units short of the
// part's box to leave room for the outline.
Figure owl() {
    const Color feather = Color::hex(0x8d5a3b), belly = Color::hex(0xf3d7a8);
    Figure f{"res/menu/ConCu", -60, 0, 120, 130, 0.8, {}, {}};
    f.parts = {
        part(
            "wing_left", 30, 56, -38, 58,
            [feather](Canvas& c) {
                c.ellipse(15, 28, 13, 26);
                c.shape(feather.darker(0.15), 1.5);
            },
            0.7, 0.9),
        part(
            "wing_right", 30, 56, 38, 58,
            [feather](Canvas& c) {
                c.ellipse(15, 28, 13, 26);
                c.shape(feather.darker(0.15), 1.5);
            },
            0.3, 0.9),
        part("body", 80, 80, 0, 46,
             [feather, belly](Canvas& c) {
                 c.ellipse(40, 40, 37, 38);
                 c.shape(feather, 2);
                 c.ellipse(40, 48, 24, 27);
                 c.fill(belly);
                 for (int i = 0; i < 3; ++i) {
                     // Places the marks at (30, 44), (40, 52) and (50, 44), a shallow V on the
                     // belly.
                     c.ellipse(30 + 10 * i, 44 + (i % 2) * 8, 4, 2.5);
                     c.fill(feather.lighter(0.3));
                 }
             }),
        part("feet", 50, 14, 0, 6,
             [](Canvas& c) {
                 c.ellipse(14, 7, 10, 6);
                 c.ellipse(36, 7, 10, 6);
                 c.fill(kOrange);
             }),
        part(
            "head", 86, 64, 0, 96,
            [feather](Canvas& c) {
                // The tufts come first so that the head, painted after them, overlaps their bases.
                c.polygon({{10, 14}, {22, 0}, {28, 18}});
                c.polygon({{76, 14}, {64, 0}, {58, 18}});
                c.fill(feather.darker(0.2));
                c.ellipse(43, 36, 40, 27);
                c.shape(feather, 2);
                // The eyes sit 16 units either side of the head's centre at 43. Pupils and glints
                // are shifted the same way in both, not mirrored, so the eyes look in one
                // direction.
                for (double ex : {27.0, 59.0}) {
                    c.circle(ex, 34, 14);
                    c.fill(kWhite);
                    c.circle(ex + 1, 35, 7);
                    c.fill(kInk);
                    c.circle(ex + 3, 32, 2.2);
                    c.fill(kWhite);
                }
                c.polygon({{38, 44}, {48, 44}, {43, 54}});
                c.fill(kOrange);
            },
            0.5, 0.2),
    };
    // Each track starts and ends at rest, with its last key at the duration, so an animation can
    // repeat without a jump. Parts have no parent: in "Normal2" the wings repeat the body's lift
    // of 4 to move along with it.
    f.animations = {
        {"Normal",
         2.0,
         {{"wing_left", {{0}, {0.5, 0, 0, -25}, {1.0}, {1.5, 0, 0, -25}, {2.0}}},
          {"wing_right", {{0}, {0.5, 0, 0, 25}, {1.0}, {1.5, 0, 0, 25}, {2.0}}},
          {"head", {{0}, {1.0, 0, 2, 8}, {2.0}}},
          {"body", {{0}, {1.0, 0, 0, 0, 1.03, 0.97}, {2.0}}}}},
        {"Normal2",
         3.25,
         {{"head", {{0}, {0.8, 0, 0, -10}, {1.6}, {2.4, 0, 0, 10}, {3.25}}},
          {"body", {{0}, {0.4, 0, 4}, {0.8}, {1.2, 0, 4}, {1.6}, {3.25}}},
          {"wing_left", {{0}, {0.4, 0, 4, -10}, {0.8}, {1.2, 0, 4, -10}, {1.6}, {3.25}}},
          {"wing_right", {{0}, {0.4, 0, 4, 10}, {0.8}, {1.2, 0, 4, 10}, {1.6}, {3.25}}}}},
    };
    return f;
}

Figure rabbit() {
    const Color fur = Color::hex(0xf4f4f4), inner = Color::hex(0xffb6c8);
    Figure f{"res/menu/ConTho", -75, 0, 150, 200, 1, {}, {}};
    // One painter serves both ears, and each part gets its own copy.
    auto ear = [fur, inner](Canvas& c) {
        c.ellipse(12, 32, 11, 31);
        c.shape(fur, 1.5);
        c.ellipse(12, 34, 5, 22);
        c.fill(inner);
    };
    auto arm = [fur](Canvas& c) {
        c.ellipse(9, 20, 8, 19);
        c.shape(fur, 1.5);
    };
    f.parts = {
        part("ear_left", 24, 64, -16, 150, ear, 0.5, 0.95),
        part("ear_right", 24, 64, 16, 150, ear, 0.5, 0.95),
        part("feet", 80, 20, 0, 9,
             [fur](Canvas& c) {
                 c.ellipse(20, 10, 18, 9);
                 c.ellipse(60, 10, 18, 9);
                 c.shape(fur, 1.5);
             }),
        part("body", 84, 84, 0, 52,
             [fur](Canvas& c) {
                 c.ellipse(42, 42, 38, 40);
                 c.shape(fur, 2);
                 c.ellipse(42, 50, 22, 24);
                 c.fill(kWhite);
             }),
        part("arm_left", 18, 40, -36, 76, arm, 0.5, 0.9),
        part("arm_right", 18, 40, 36, 76, arm, 0.5, 0.9),
        part(
            "head", 76, 64, 0, 118,
            [fur, inner](Canvas& c) {
                c.ellipse(38, 32, 35, 29);
                c.shape(fur, 2);
                for (double ex : {25.0, 51.0}) {
                    c.circle(ex, 28, 6);
                    c.fill(kInk);
                    c.circle(ex + 2, 26, 2);
                    c.fill(kWhite);
                }
                c.ellipse(38, 40, 5, 4);
                c.fill(inner);
                c.ellipse(20, 42, 6, 4);
                c.ellipse(56, 42, 6, 4);
                c.fill(inner.withAlpha(0.6));
            },
            0.5, 0.2),
    };
    // As parts move independently, the hop in "Win" is repeated in every track, with the feet
    // rising 26 against 30 for the rest. The arms keep their 150 degrees at 0.6, so they stay
    // raised between the two hops. In "Lose" the equal keys at 0.4 and 1.6 hold the drooping pose
    // for 1.2 seconds.
    f.animations = {
        {"Pause",
         1.5,
         {{"body", {{0}, {0.75, 0, 0, 0, 1.03, 0.97}, {1.5}}},
          {"head", {{0}, {0.75, 0, -2}, {1.5}}},
          {"ear_left", {{0}, {0.75, 0, -2, -6}, {1.5}}},
          {"ear_right", {{0}, {0.75, 0, -2, 6}, {1.5}}}}},
        {"Win",
         2.0,
         {{"body", {{0}, {0.3, 0, 30}, {0.6}, {0.9, 0, 30}, {1.2}, {2.0}}},
          {"head", {{0}, {0.3, 0, 30, -8}, {0.6}, {0.9, 0, 30, 8}, {1.2}, {2.0}}},
          {"feet", {{0}, {0.3, 0, 26}, {0.6}, {0.9, 0, 26}, {1.2}, {2.0}}},
          {"ear_left", {{0}, {0.3, 0, 30, -15}, {0.6}, {0.9, 0, 30, -15}, {1.2}, {2.0}}},
          {"ear_right", {{0}, {0.3, 0, 30, 15}, {0.6}, {0.9, 0, 30, 15}, {1.2}, {2.0}}},
          {"arm_left", {{0}, {0.3, 0, 30, 150}, {0.6, 0, 0, 150}, {0.9, 0, 30, 150}, {1.2}, {2.0}}},
          {"arm_right",
           {{0}, {0.3, 0, 30, -150}, {0.6, 0, 0, -150}, {0.9, 0, 30, -150}, {1.2}, {2.0}}}}},
        {"Lose",
         2.0,
         {{"head", {{0}, {0.4, 0, -8, 12}, {1.6, 0, -8, 12}, {2.0}}},
          {"ear_left", {{0}, {0.4, -6, -14, -70}, {1.6, -6, -14, -70}, {2.0}}},
          {"ear_right", {{0}, {0.4, 6, -14, 70}, {1.6, 6, -14, 70}, {2.0}}},
          {"arm_left", {{0}, {0.4, 0, -4, 20}, {1.6, 0, -4, 20}, {2.0}}},
          {"arm_right", {{0}, {0.4, 0, -4, -20}, {1.6, 0, -4, -20}, {2.0}}}}},
    };
    return f;
}

}  // namespace

void writeEffects(Output& out) {
    writeSparkles(out);
    writeFigure(out, owl());
    writeFigure(out, rabbit());
}

void writeFonts(Output& out) {
    // Both names receive the same font, so text set in either looks alike.
    for (const char* name : {"res/fonts/aachenb.ttf", "res/fonts/victoria.ttf"})
        out.copy(name, kBoldFontFile);
}

}  // namespace sample
