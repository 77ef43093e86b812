// Writes a small sample asset folder "res", so that the app shows its screens
// on a workstation without the real one: the menus' node files with their
// pages, the particle definition, the two skeletons, the atlas of the menu
// buttons and a few plain pictures. Every other picture stays missing and is
// drawn as a labelled box. Usage: make_sample_res OUTPUT_FOLDER
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "engine/desktop/PngFile.h"

namespace {

namespace fs = std::filesystem;

// One pixel with 8 bits a channel; an alpha of 0 is fully clear.
struct Rgba {
    uint8_t r, g, b, a;
};
constexpr Rgba kClear{0, 0, 0, 0};

// Set by main before the first writer runs, since every path is built on it.
fs::path outputFolder;
// Set by any write that goes wrong and never cleared. The writers carry on after an error, and
// main turns the flag into the exit code.
bool failed = false;

void writeText(const std::string& name, const std::string& text) {
    fs::path path = outputFolder / name;
    fs::create_directories(path.parent_path());
    // Binary mode keeps the line ends as they are written on every platform.
    std::ofstream file(path, std::ios::binary);
    file << text;
    // One test is enough for both steps, because writing to a file that did not open also leaves
    // the stream in a failed state.
    if (!file) {
        std::cerr << "cannot write " << path << '\n';
        failed = true;
    }
}

// A picture whose pixel colours come from a function of (x, y), y down.
void writePicture(const std::string& name, int width, int height,
                  const std::function<Rgba(int, int)>& color) {
    std::vector<uint8_t> pixels;
    // The cast comes first so that the product is worked out in size_t and not in int.
    pixels.reserve(static_cast<size_t>(width) * height * 4);
    // Rows from the top down, pixels from left to right, four bytes each in the order red, green,
    // blue, alpha. The writer is given width * 4 as the length of a row.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgba c = color(x, y);
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    fs::path path = outputFolder / name;
    fs::create_directories(path.parent_path());
    if (!engine::desktop::writePng(path.string(), width, height, pixels.data(), width * 4)) {
        std::cerr << "cannot write " << path << '\n';
        failed = true;
    }
}

// Blends all four channels, alpha included: f = 0 gives a, f = 1 gives b. The bytes are widened to
// int before the subtraction, so falling values work too: from 200 to 100 at 0.5 gives 150. Keep f
// between 0 and 1, or the result may not fit a byte.
Rgba mix(Rgba a, Rgba b, float f) {
    auto m = [f](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + (y - x) * f); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Measures from the middle of the pixel, hence the 0.5, which keeps a disc symmetrical: radius 90
// around x = 320 covers the pixels 230 to 409 on its middle row. The centre may lie outside the
// picture.
bool insideDisc(int x, int y, float cx, float cy, float radius) {
    return std::hypot(x + 0.5f - cx, y + 0.5f - cy) <= radius;
}

// --- Pictures -------------------------------------------------------------------------

void writePictures() {
    // Splash: a deep violet field with a bright disc in the middle.
    writePicture("res/lumabloom/splash.png", 640, 360, [](int x, int y) {
        if (insideDisc(x, y, 320, 180, 90))
            return Rgba{255, 214, 102, 255};
        // y stays below 360, so the fraction never reaches 1.
        return mix({58, 24, 110, 255}, {150, 60, 170, 255}, y / 360.0f);
    });
    // Start menu background: sky over a meadow.
    writePicture("res/bg_game.png", 1280, 720, [](int, int y) {
        // The horizon is at y = 460: a gradient above it, one flat green below.
        return y < 460 ? mix({120, 200, 250, 255}, {200, 235, 255, 255}, y / 460.0f)
                       : Rgba{110, 190, 90, 255};
    });
    // Its overlay: two hills, clear elsewhere.
    writePicture("res/bg_menu.png", 1280, 720, [](int x, int y) {
        // Both centres lie below the bottom edge at 720, so only the tops of the discs show. Each
        // hill peaks at y = 440, just above the horizon of the background.
        if (insideDisc(x, y, 250, 820, 380) || insideDisc(x, y, 1050, 860, 420))
            return Rgba{70, 150, 70, 255};
        return kClear;
    });
    writePicture("res/menu/btn_bg.png", 800, 200, [](int x, int y) {
        // Clear margins of 20 pixels on the left, the right and the top; the board runs down to
        // the bottom edge.
        bool inside = x >= 20 && x < 780 && y >= 20 && y < 200;
        return inside ? Rgba{150, 100, 60, 255} : kClear;
    });
    writePicture("res/menu/bg_setting.png", 120, 120, [](int x, int y) {
        return insideDisc(x, y, 60, 60, 58) ? Rgba{90, 90, 110, 255} : kClear;
    });
    // The gear: a disc with a bar across, so that its turning shows.
    for (auto [name, body] : {std::pair{"res/menu/btn_setting.png", Rgba{230, 230, 240, 255}},
                              std::pair{"res/menu/btn_settings.png", Rgba{180, 180, 200, 255}}}) {
        // A plain copy, because a lambda cannot capture a structured binding in C++17.
        Rgba c = body;
        writePicture(name, 100, 100, [c](int x, int y) {
            if (!insideDisc(x, y, 50, 50, 48))
                return kClear;
            // The bar is 16 pixels high and the hub has a radius of 12, so the hub stands out a
            // little above and below the bar.
            return (y >= 42 && y < 58) || insideDisc(x, y, 50, 50, 12) ? Rgba{60, 60, 80, 255} : c;
        });
    }
}

// --- The atlas of the menu buttons ----------------------------------------------------------

struct AtlasFrame {
    const char* name;
    Rgba color;
};

// The place in this table decides the place in the atlas, filled row by row: entry 4,
// "btn_quit.png", lies in the second column of the second row, at (160, 100).
constexpr AtlasFrame kMenuFrames[] = {
    {"btn_parent_vi.png", {250, 160, 40, 255}}, {"btn_parents_vi.png", {200, 120, 20, 255}},
    {"btn_review_vi.png", {80, 170, 240, 255}}, {"btn_review_vis.png", {40, 120, 200, 255}},
    {"btn_quit.png", {230, 80, 80, 255}},       {"btn_quits.png", {180, 40, 40, 255}},
};
constexpr int kFrameWidth = 160;
constexpr int kFrameHeight = 100;
constexpr int kFramesAcross = 3;

// Draws the frames as plain coloured boxes and lists their rectangles in a plist. Picture and list
// both derive the places from the same table and constants, so a frame added to the table appears
// in both.
void writeAtlas() {
    // In "res/lumabloom/parent/more", one of the atlases the splash preloads.
    const int count = static_cast<int>(std::size(kMenuFrames));
    // Rounds up, so that a last row that is only partly filled still gets its space: 6 frames need
    // 2 rows, 7 would need 3.
    const int rows = (count + kFramesAcross - 1) / kFramesAcross;
    writePicture("res/lumabloom/parent/more.png", kFramesAcross * kFrameWidth, rows * kFrameHeight,
                 [](int x, int y) {
                     // From pixel to frame: (170, 120) is in row 1, column 1, so its index is 1 *
                     // 3 + 1 = 4.
                     int index = (y / kFrameHeight) * kFramesAcross + x / kFrameWidth;
                     int fx = x % kFrameWidth, fy = y % kFrameHeight;
                     // A clear border of 4 pixels keeps the colour of one frame from bleeding into
                     // its neighbour when the picture is scaled.
                     bool edge =
                         fx < 4 || fy < 4 || fx >= kFrameWidth - 4 || fy >= kFrameHeight - 4;
                     // The index has to be tested before the table is read, because a partly
                     // filled last row has cells with no frame.
                     if (index >= static_cast<int>(std::size(kMenuFrames)) || edge)
                         return kClear;
                     return kMenuFrames[index].color;
                 });
    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "    <key>frames</key>\n    <dict>\n";
    for (int i = 0; i < count; ++i) {
        // The reverse of the sum in the picture's function: index 4 gives x = 160 and y = 100.
        // Change the two together.
        int x = (i % kFramesAcross) * kFrameWidth, y = (i / kFramesAcross) * kFrameHeight;
        plist += "        <key>" + std::string(kMenuFrames[i].name) + "</key>\n        <dict>\n" +
                 "            <key>frame</key><string>{{" + std::to_string(x) + "," +
                 std::to_string(y) + "},{" + std::to_string(kFrameWidth) + "," +
                 std::to_string(kFrameHeight) + "}}</string>\n        </dict>\n";
    }
    plist +=
        "    </dict>\n    <key>metadata</key>\n    <dict>\n"
        "        <key>format</key><integer>2</integer>\n"
        "        <key>textureFileName</key><string>more.png</string>\n    </dict>\n"
        "</dict>\n</plist>\n";
    writeText("res/lumabloom/parent/more.plist", plist);
}

// --- Node files -------------------------------------------------------------------------

// A menu's carousel: one page picture a page, side by side, each bobbing a
// little on the timeline.
std::string carouselFile(const std::string& menu, int pages) {
    constexpr int kPageSpacing = 420;
    constexpr int kPageY = 380;
    // The root is as wide as its pages together: 18 pages make 7560.
    std::string json = "{\n  \"root\": {\"name\": \"carousel\", \"size\": [" +
                       std::to_string(pages * kPageSpacing) + ", 800], \"children\": [\n";
    // Collected in the same loop as the nodes but kept apart, because the timeline follows the
    // list of children in the file.
    std::string tracks;
    for (int i = 0; i < pages; ++i) {
        std::string name = "bg_scene_" + std::to_string(i);
        // The middle of the page's own strip: page 0 is at 210, page 1 at 630.
        int x = kPageSpacing / 2 + i * kPageSpacing;
        // JSON allows no comma after the last entry, so the last page ends with a line break
        // alone.
        json += "    {\"type\": \"Sprite\", \"name\": \"" + name + "\", \"file\": \"res/" + menu +
                "/page_" + std::to_string(i) + ".png\", \"position\": [" + std::to_string(x) +
                ", " + std::to_string(kPageY) + "]}" + (i + 1 < pages ? ",\n" : "\n");
        // The track finds its node by name, so both use the same string. The scale at frame 120
        // equals that at frame 0, so the movement can repeat without a jump.
        tracks += std::string(i ? ",\n" : "") + "    {\"node\": \"" + name +
                  "\", \"property\": \"scale\", \"keyframes\": [{\"frame\": 0, \"value\": [1, 1]}, "
                  "{\"frame\": 60, \"value\": [1.04, 1.04]}, {\"frame\": 120, \"value\": [1, 1]}]}";
    }
    json += "  ]},\n  \"timeline\": {\"frameRate\": 60, \"duration\": 120, \"tracks\": [\n" +
            tracks + "\n  ]}\n}\n";
    return json;
}

// The page counts also decide which pictures are named: "page_0.png" to "page_17.png" for the
// first menu and up to "page_18.png" for the second. The content is JSON text despite the ".csb"
// ending.
void writeNodeFiles() {
    writeText("res/learn_scene.csb", carouselFile("learn", 18));
    writeText("res/test_scene.csb", carouselFile("test", 19));
}

// --- Particles and skeletons -----------------------------------------------------------------

void writeParticles() {
    // The numbers belong together: 150 particles a second for 0.4 seconds make the 60 of
    // totalParticles. An angle variance of 180 covers the full circle, and the end colour's alpha
    // of 0 lets the particles fade out.
    writeText("res/effect/particle.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
              "    <key>totalParticles</key><integer>60</integer>\n"
              "    <key>duration</key><real>0.4</real>\n"
              "    <key>emissionRate</key><real>150</real>\n"
              "    <key>life</key><real>0.6</real>\n"
              "    <key>lifeVariance</key><real>0.2</real>\n"
              "    <key>speed</key><real>220</real>\n"
              "    <key>speedVariance</key><real>60</real>\n"
              "    <key>angle</key><real>90</real>\n"
              "    <key>angleVariance</key><real>180</real>\n"
              "    <key>gravity</key><array><real>0</real><real>-300</real></array>\n"
              "    <key>startSize</key><real>28</real>\n"
              "    <key>startSizeVariance</key><real>10</real>\n"
              "    <key>endSize</key><real>6</real>\n"
              "    <key>startColor</key><array><real>1</real><real>0.9</real><real>0.3</real>"
              "<real>1</real></array>\n"
              "    <key>endColor</key><array><real>1</real><real>0.4</real><real>0.8</real>"
              "<real>0</real></array>\n"
              "    <key>textureFileName</key><string>effect/sign1.png</string>\n"
              "    <key>blend</key><string>additive</string>\n"
              "</dict></plist>\n");
}

// Writes a skeleton's two files side by side, the JSON with its box and animation lengths and the
// atlas with its regions. The box must already be a JSON object, since it is pasted in as it is,
// and the animation names are not escaped.
void writeSkeleton(const std::string& stem, const std::string& box,
                   const std::vector<std::pair<std::string, double>>& animations) {
    std::string json = "{\n  \"skeleton\": " + box + ",\n  \"animations\": {";
    for (size_t i = 0; i < animations.size(); ++i) {
        json += std::string(i ? ", " : "") + "\"" + animations[i].first +
                "\": {\"duration\": " + std::to_string(animations[i].second) + "}";
    }
    json += "}\n}\n";
    // The atlas names its picture without a folder: the stem "res/menu/ConCu" gives "ConCu.png".
    std::string picture = fs::path(stem).filename().string() + ".png";
    writeText(stem + ".json", json);
    // Every skeleton gets the same two regions. The head starts at x = 124, which is the body's 2
    // + 120 and a gap of 2.
    writeText(stem + ".atlas", picture +
                                   "\nsize: 256, 256\nformat: RGBA8888\nbody\n  xy: 2, 2\n"
                                   "  size: 120, 140\nhead\n  xy: 124, 2\n  size: 110, 96\n");
}

void writeSkeletons() {
    // In both boxes x is minus half the width, so the figure is centred on its origin.
    writeSkeleton("res/menu/ConCu", R"({"x": -96.5, "y": -4, "width": 193, "height": 250})",
                  {{"Normal", 2.0}, {"Normal2", 3.25}});
    writeSkeleton("res/menu/ConTho", R"({"x": -80, "y": 0, "width": 160, "height": 210})",
                  {{"Pause", 1.5}, {"Win", 2.0}, {"Lose", 2.0}});
}

}  // namespace

// The exit code is 2 for wrong usage, 1 when something could not be written and 0 when all went
// well.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_sample_res OUTPUT_FOLDER\n";
        return 2;
    }
    // The folder holds "res"; its "res" is rewritten whole.
    outputFolder = fs::path(argv[1]);
    writePictures();
    writeAtlas();
    writeNodeFiles();
    writeParticles();
    writeSkeletons();
    // Leaving here means that "res/.sample" is not written by a run in which an earlier file
    // failed.
    if (failed)
        return 1;
    writeText("res/.sample",
              "A sample asset folder written by the build; --res names a real one.\n");
    // Asked again because writing the marker can fail as well.
    return failed ? 1 : 0;
}
