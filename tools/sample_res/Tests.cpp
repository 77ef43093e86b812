// The tests and the card game: the counting test's numbers and train, the
// card game's cards and its mascot's 36 frames, and the counting lists.
#include <cmath>
#include <string>
#include <string_view>

#include "Art.h"
#include "Catalogue.h"
#include "Writers.h"

namespace sample {
namespace {

using namespace palette;

constexpr int kMascotFrames = 36;
// The counting test's objects: a picture of each, from the topic atlases.
constexpr const char* kCountedItems[] = {
    "res/items/fruit/apple.csb", "res/items/animal/cat.csb",  "res/items/ocean/fish.csb",
    "res/items/life/ball.csb",   "res/items/flower/rose.csb", "res/items/traffic/car.csb",
    "res/items/bird/duck.csb",   "res/items/food/cake.csb",   "res/items/fruit/banana.csb",
    "res/items/animal/dog.csb",
};
// The counting test's numbers as the train writes them, word by word.
constexpr const char* kNumberWords[] = {
    "Một",      "Hai",      "Ba",       "Bốn",      "Năm",       "Sáu",     "Bảy",
    "Tám",      "Chín",     "Mười",     "Mười Một", "Mười Hai",  "Mười Ba", "Mười Bốn",
    "Mười Lăm", "Mười Sáu", "Mười Bảy", "Mười Tám", "Mười Chín", "Hai Mươi"};
constexpr int kNumbers = static_cast<int>(std::size(kNumberWords));
// The card game's categories, each a topic of the word lists.
constexpr std::string_view kCardCategories[] = {"animal",     "bird",   "ocean", "flower",
                                                "food",       "fruit",  "life",  "music",
                                                "occupation", "school", "shape", "traffic"};

void writeCounting(Output& out) {
    Atlas numbers("res/count/number");
    for (int n = 1; n <= kNumbers; ++n) {
        Color face = Color::hex(0x3d8ff0);
        numbers.addButton("wnumber_" + std::to_string(n) + ".png",
                          "wnumbers_" + std::to_string(n) + ".png", 120, 120, [n, face](Canvas& c) {
                              c.circle(60, 60, 56);
                              c.shape(face, 5);
                              c.text(std::to_string(n), 60, 60, 70, kWhite, face.darker(0.5), 4);
                          });
    }
    numbers.write(out);
    Atlas train("res/count/train");
    train.add("train_locomotive.png", 260, 200, [](Canvas& c) {
        c.roundedRect(20, 60, 220, 110, 20);
        c.shape(kRed, 6);
        c.roundedRect(150, 10, 80, 90, 14);
        c.shape(kRed.darker(0.15), 6);
        c.roundedRect(40, 20, 36, 50, 8);
        c.fill(kInk);
    });
    // The wagons are tinted by the game: drawn white.
    train.add("train_body.png", 220, 160, [](Canvas& c) {
        c.roundedRect(10, 20, 200, 120, 20);
        c.shape(kWhite, 6);
    });
    train.add("train_wheel.png", 70, 70, [](Canvas& c) {
        c.circle(35, 35, 31);
        c.shape(kInk, 4, false);
        c.circle(35, 35, 10);
        c.fill(Color::hex(0xbbbbbb));
    });
    train.write(out);

    std::string numberList = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<numbers>\n";
    for (const char* word : kNumberWords)
        numberList += "    <pos name=\"" + std::string(word) + "\"/>\n";
    out.text("res/count/number.xml", numberList + "</numbers>\n");
    std::string nameList = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<items>\n";
    for (const char* file : kCountedItems)
        nameList += "    <item file=\"" + std::string(file) + "\"/>\n";
    out.text("res/count/name.xml", nameList + "</items>\n");
}

// The card game's lists: each card shows its word's frame of the topic atlas
// and says its word.
void writeCardLists(Output& out) {
    for (std::string_view category : kCardCategories) {
        std::string list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<items>\n";
        for (const Item& item : items()) {
            if (item.topic != category)
                continue;
            std::string stem = std::string(item.topic) + "/" + std::string(item.name);
            list += "    <item name=\"" + stem + ".png\" name_vi=\"" + std::string(item.tiles) +
                    "\" snd=\"res/items/" + stem + ".mp3\"/>\n";
        }
        out.text("res/itemss/" + std::string(category) + ".xml", list + "</items>\n");
    }
}

void writeCards(Output& out) {
    Atlas logic("res/logic/game_logic");
    logic.add("logic_back.png", 200, 240, [](Canvas& c) {
        c.roundedRect(6, 6, 188, 228, 26);
        c.shape(kCream, 6);
        c.roundedRect(20, 20, 160, 200, 18);
        c.stroke(kOrange, 4);
    });
    // The slot a card is dropped on: a pale window in the purple frame, so
    // that the dark picture on it reads at a glance.
    logic.add("logic_front.png", 200, 240, [](Canvas& c) {
        c.roundedRect(6, 6, 188, 228, 26);
        c.shape(kPurple, 6);
        c.roundedRect(24, 24, 152, 192, 18);
        c.fill(Color::hex(0xe8dcf5));
    });
    logic.write(out);
    // The mascot: a little pumpkin friend that bobs and waves over 36 frames.
    Atlas mascot("res/logic/logic_halloween");
    for (int i = 0; i < kMascotFrames; ++i) {
        double phase = 2 * 3.14159265358979 * i / kMascotFrames;
        mascot.add("halloween_" + std::to_string(i) + ".png", 180, 200, [phase](Canvas& c) {
            double bob = std::sin(phase) * 8;
            cairo_t* cr = c.cr();
            cairo_save(cr);
            cairo_translate(cr, 150, 120 + bob);
            cairo_rotate(cr, -0.6 + std::sin(phase * 2) * 0.5);
            c.roundedRect(-8, -50, 16, 50, 8);
            c.fill(Color::hex(0xe65100));
            cairo_restore(cr);
            c.emoji(0x1F383, 20, 50 + bob, 130, 130);
        });
    }
    mascot.write(out);
}

}  // namespace

void writeTests(Output& out) {
    writeCounting(out);
    writeCardLists(out);
    writeCards(out);
}

}  // namespace sample
