// The letter and word learning: the topic atlases with one picture per
// word, each word's node file and the topic's item list, the letters'
// cards, the letter tiles, the glyph frames and the letter board.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Art.h"
#include "Catalogue.h"
#include "Writers.h"

namespace sample {
namespace {

using namespace palette;

// The glyph frames by glyph number: the small letters with their toned
// forms, the capitals, five toned capitals, and w and z.
constexpr std::string_view kGlyphForms[] = {
    "a", "á", "à", "ả", "ã", "ạ", "ă", "ắ", "ằ", "ẳ", "ẵ", "ặ", "â", "ấ", "ầ", "ẩ", "ẫ", "ậ", "b",
    "c", "d", "đ", "e", "é", "è", "ẻ", "ẽ", "ẹ", "ê", "ế", "ề", "ể", "ễ", "ệ", "g", "h", "i", "í",
    "ì", "ỉ", "ĩ", "ị", "k", "l", "m", "n", "o", "ó", "ò", "ỏ", "õ", "ọ", "ô", "ố", "ồ", "ổ", "ỗ",
    "ộ", "ơ", "ớ", "ờ", "ở", "ỡ", "ợ", "p", "q", "r", "s", "t", "u", "ú", "ù", "ủ", "ũ", "ụ", "ư",
    "ứ", "ừ", "ử", "ữ", "ự", "v", "x", "y", "ý", "ỳ", "ỷ", "ỹ", "ỵ", "A", "Ă", "Â", "B", "C", "D",
    "Đ", "E", "Ê", "Ế", "G", "H", "I", "K", "L", "M", "N", "O", "Ô", "Ố", "Ơ", "P", "Q", "R", "S",
    "T", "U", "Ư", "V", "X", "Y", "Á", "Ớ", "Ổ", "É", "Ẵ", "w", "z",
};
// The index of "A" in kGlyphForms, which splits the glyphs between atlases. It has to move if a
// form is added before that letter. The closing w and z lie beyond it, so they go with the
// capitals.
constexpr int kFirstCapital = 89;
// The lettering is drawn at 0.8 of this, 57.6, in a frame 24 taller, 96.
constexpr int kGlyphHeight = 72;

// The tiles the word's letters lie on, in twenty colours.
constexpr uint32_t kTileColors[] = {0xffa630, 0x3d8ff0, 0x56c23a, 0xf0524f, 0x9a5bd8,
                                    0xff79b0, 0x1fa2d8, 0xffd23f, 0x26a69a, 0xef6c00,
                                    0x7e57c2, 0x43a047, 0xe53935, 0x1e88e5, 0xf06292,
                                    0x8d6e63, 0x00acc1, 0xc0ca33, 0x5c6bc0, 0xffb300};

// A drawn picture for the words no emoji shows.
void drawnItem(Canvas& c, const Item& item) {
    // Nearly all measures are shares of the width and height, so the drawings scale with the
    // canvas.
    double w = c.width(), h = c.height();
    static const std::map<std::string_view, uint32_t> kColorNames = {
        {"purple", 0x96288c}, {"blue", 0x285af5},   {"green", 0x78ff00},
        {"yellow", 0xfaf01e}, {"orange", 0xf7931e}, {"red", 0xed1c24},
        {"pink", 0xf523aa},   {"gray", 0x878787},   {"black", 0x141414}};
    static const std::vector<std::string_view> kNumbers = {"one", "two",   "three", "four", "five",
                                                           "six", "seven", "eight", "nine", "ten"};
    // Topics are tested before names, so a word of these three topics does not reach the named
    // drawings below. Any other word without a branch of its own falls through to the cupboard, so
    // a new word that no emoji shows needs a branch here.
    if (item.topic == "color") {
        // A colour word missing from the map makes at() throw std::out_of_range, which stops the
        // run rather than drawing a wrong colour.
        Color color = Color::hex(kColorNames.at(item.name));
        // A paint splash.
        c.circle(w / 2, h / 2, w * 0.36);
        // Seven drops sit on the rim 0.9 radians apart, from 0 to 5.4. The gap back to the first
        // is about 0.88, so they look evenly spread. They join the middle circle and are painted
        // with it in one call.
        for (int i = 0; i < 7; ++i) {
            double a = i * 0.9;
            c.circle(w / 2 + std::cos(a) * w * 0.36, h / 2 + std::sin(a) * h * 0.36, w * 0.09);
        }
        c.shape(color, w * 0.02);
    } else if (item.topic == "shape") {
        namedShape(c, item.name, kOrange, w * 0.08, h * 0.08, w * 0.84, h * 0.84, w * 0.03);
    } else if (item.topic == "number") {
        auto at = std::find(kNumbers.begin(), kNumbers.end(), item.name);
        // The place in the list gives the number: "three" is at index 2 and becomes 3. The tile
        // colour is then taken at index n, so the numbers use entries 1 to 10.
        int n = static_cast<int>(at - kNumbers.begin()) + 1;
        c.circle(w / 2, h / 2, w * 0.46);
        c.shape(Color::hex(kTileColors[n]), w * 0.03);
        c.text(std::to_string(n), w / 2, h / 2, h * 0.6, kWhite, kInk, w * 0.02);
    } else if (item.name == "starfruit") {
        c.star(w / 2, h / 2, w * 0.44, w * 0.24);
        c.shape(Color::hex(0xd4e157), w * 0.025);
    } else if (item.name == "rambutan") {
        // The fruit stand at 0.35, 0.5 and 0.65 of the width, the middle one lower. Each is
        // painted before the next, so later ones overlap earlier ones.
        for (int i = 0; i < 3; ++i) {
            double cx = w * (0.35 + 0.15 * i), cy = h * (0.45 + 0.12 * (i % 2));
            c.circle(cx, cy, w * 0.2);
            c.shape(Color::hex(0xe53935), w * 0.02);
        }
        c.roundedRect(w * 0.46, h * 0.12, w * 0.06, h * 0.2, 4);
        c.fill(kGrassDark);
    } else if (item.name == "tank") {
        c.roundedRect(w * 0.1, h * 0.55, w * 0.8, h * 0.22, h * 0.1);
        c.shape(Color::hex(0x6d7d3c), w * 0.02);
        // The turret reaches slightly below the hull's top edge, 0.58 against 0.55, and the barrel
        // starts inside the turret, so no gaps show between the parts.
        c.roundedRect(w * 0.3, h * 0.38, w * 0.4, h * 0.2, h * 0.08);
        c.shape(Color::hex(0x7f8f4a), w * 0.02);
        c.roundedRect(w * 0.62, h * 0.43, w * 0.3, h * 0.06, 3);
        c.fill(Color::hex(0x4a5628));
    } else if (item.name == "swing") {
        c.roundedRect(w * 0.1, h * 0.1, w * 0.8, h * 0.06, 4);
        c.fill(kWood);
        c.roundedRect(w * 0.3, h * 0.16, w * 0.03, h * 0.5, 2);
        c.roundedRect(w * 0.67, h * 0.16, w * 0.03, h * 0.5, 2);
        c.fill(kInk);
        // The seat comes after the ropes and covers their ends, which reach 0.66 while it starts
        // at 0.64.
        c.roundedRect(w * 0.25, h * 0.64, w * 0.5, h * 0.08, 5);
        c.shape(kRed, w * 0.015);
    } else {  // a cupboard
        c.roundedRect(w * 0.2, h * 0.08, w * 0.6, h * 0.84, 10);
        c.shape(kWood, w * 0.025);
        c.roundedRect(w * 0.49, h * 0.12, w * 0.02, h * 0.76, 1);
        c.fill(kWood.darker(0.4));
    }
}

void itemPicture(Canvas& c, const Item& item) {
    double s = c.width();
    // The drawing also stands in when hasEmoji turns the code point down, so a word that has an
    // emoji can still end up in drawnItem.
    if (item.emoji != 0 && hasEmoji(item.emoji))
        c.emoji(item.emoji, s * 0.04, s * 0.04, s * 0.92, s * 0.92);
    else
        drawnItem(c, item);
}

// A word's picture node: a node of the picture's size, anchored at its
// centre, holding the picture, which sways gently on the timeline.
std::string itemNodeFile(const std::string& frame, int side) {
    // Whole-number halving: a side of 260 puts the picture at 130, the node's centre. Use an even
    // side, since an odd one would lose half a pixel.
    std::string half = std::to_string(side / 2);
    // The frame name goes into the JSON as it is, so it must hold no quote or backslash, and it
    // must equal the name given to the atlas. The sway lasts 120 frames at 60 a second, two
    // seconds, and ends at the angle it began with, so it can repeat without a jump.
    return "{\n  \"root\": {\"type\": \"Node\", \"name\": \"item\", \"size\": [" +
           std::to_string(side) + ", " + std::to_string(side) +
           "], \"anchor\": [0.5, 0.5], \"children\": [\n"
           "    {\"type\": \"Sprite\", \"name\": \"picture\", \"spriteFrame\": \"" +
           frame + "\", \"position\": [" + half + ", " + half +
           "]}\n  ]},\n"
           "  \"timeline\": {\"frameRate\": 60, \"duration\": 120, \"tracks\": [\n"
           "    {\"node\": \"picture\", \"property\": \"rotation\", \"keyframes\": [\n"
           "      {\"frame\": 0, \"value\": -4}, {\"frame\": 60, \"value\": 4}, "
           "{\"frame\": 120, \"value\": -4}]}\n  ]}\n}\n";
}

std::string xmlEscaped(std::string_view text) {
    std::string escaped;
    // One pass over the input, so an ampersand written as part of an escape is not escaped again.
    // These three characters are enough for attributes in double quotes. The test is by byte, and
    // the bytes of accented UTF-8 letters match none of them and pass unchanged.
    for (char ch : text) {
        if (ch == '&')
            escaped += "&amp;";
        else if (ch == '"')
            escaped += "&quot;";
        else if (ch == '<')
            escaped += "&lt;";
        else
            escaped += ch;
    }
    return escaped;
}

void writeTopics(Output& out) {
    for (const Topic& topic : topics()) {
        // These point into the list items() returns, so they rely on that list staying in place
        // while the topic is written.
        std::vector<const Item*> words;
        for (const Item& item : items()) {
            if (item.topic == topic.name)
                words.push_back(&item);
        }
        Atlas first{std::string(topic.atlas)};
        Atlas second{std::string(topic.secondAtlas)};
        // Without a second atlas all words go to the first. Otherwise the first takes the larger
        // half: seven words split into four and three.
        const size_t split = topic.secondAtlas.empty() ? words.size() : (words.size() + 1) / 2;
        std::string list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<items>\n";
        for (size_t i = 0; i < words.size(); ++i) {
            const Item& item = *words[i];
            std::string frame = std::string(item.topic) + "/" + std::string(item.name) + ".png";
            std::string file =
                "res/items/" + std::string(item.topic) + "/" + std::string(item.name) + ".csb";
            (i < split ? first : second).add(frame, kItemSide, kItemSide, [&item](Canvas& c) {
                itemPicture(c, item);
            });
            // The node names only the frame, not its atlas, so moving the split leaves the node
            // files as they are.
            out.text(file, itemNodeFile(frame, kItemSide));
            // The list keeps the order of items() across both atlases. The name and the tiles are
            // escaped, but the file path is not.
            list += "    <item name=\"" + xmlEscaped(item.name) + "\" name_vi=\"" +
                    xmlEscaped(item.tiles) + "\" file=\"" + file + "\"/>\n";
        }
        list += "</items>\n";
        out.text("res/items/" + std::string(topic.name) + "/" + std::string(topic.name) + ".xml",
                 list);
        first.write(out);
        // A topic without a second atlas still builds one above, but it receives no frames and is
        // skipped here.
        if (!topic.secondAtlas.empty())
            second.write(out);
    }
}

void writeLetters(Output& out) {
    // Each letter's card: its capital and small letter on a round badge.
    Atlas cards("res/items/alphabet");
    std::string list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<items>\n";
    constexpr int kCardSide = 260;
    int n = 0;
    for (const Letter& letter : letters()) {
        std::string frame = "Alphabet/char_" + std::string(letter.code) + ".png";
        // Colours repeat once the list is used up: with twenty of them, the 21st letter takes the
        // first again.
        Color color = Color::hex(kTileColors[n++ % std::size(kTileColors)]);
        cards.add(frame, kCardSide, kCardSide, [&letter, color](Canvas& c) {
            // The badge and the text position are in fixed pixels for a card of 260, 8 + 244 + 8,
            // so they need changing along with kCardSide.
            c.roundedRect(8, 8, 244, 244, 50);
            c.shape(color, 8);
            std::string both = std::string(letter.capital) + std::string(letter.letter);
            c.text(both, 130, 132, 130, kWhite, color.darker(0.5), 8);
        });
        std::string file = "res/items/Alphabet/char_" + std::string(letter.code) + ".csb";
        out.text(file, itemNodeFile(frame, kCardSide));
        list += "    <item name=\"char_" + std::string(letter.code) + "\" name_vi=\"" +
                std::string(letter.capital) + "\" file=\"" + file + "\"/>\n";
    }
    list += "</items>\n";
    cards.write(out);
    out.text("res/items/Alphabet/Alphabet.xml", list);
}

// The glyph frames: dark letters ("char_N"), the letter of the card in red
// ("char_N_red"), and white ones ("wchar_N"), in four atlases.
void writeGlyphs(Output& out) {
    // The order matters to the index worked out below: small letters and capitals for the plain
    // dark look, then the same pair for the other looks.
    const char* stems[] = {"res/char_text", "res/char_text2", "res/char_text_extra",
                           "res/char_text_extra2"};
    std::vector<Atlas> atlases;
    for (const char* stem : stems)
        atlases.emplace_back(stem);
    const int count = static_cast<int>(std::size(kGlyphForms));
    for (int i = 0; i < count; ++i) {
        std::string_view form = kGlyphForms[i];
        // Measured once, so that the three looks of a glyph have one size.
        Canvas measure(8, 8);
        // The width is cut to a whole number and 12 is added, leaving about 6 on each side for the
        // outline: 30.7 gives 42. The type size here must stay the one used for drawing, or the
        // letters no longer fit their frames.
        int width = static_cast<int>(measure.textWidth(form, kGlyphHeight * 0.8)) + 12;
        struct Look {
            const char* family;
            const char* suffix;
            Color fill;
            Color outline;
        };
        // The plain dark look has to stay first, because the position in this list decides the
        // atlas.
        const Look looks[] = {{"char_", "", Color::hex(0x1d3f8f), kWhite},
                              {"char_", "_red", kRed, kWhite},
                              {"wchar_", "", kWhite, Color::hex(0x1d3f8f)},
                              {"wchar_", "_red", kRed, Color::hex(0xffffff)}};
        int look = 0;
        for (const Look& l : looks) {
            // Add 1 from the first capital on and 2 for any look after the first. Glyph 89, "A",
            // puts char_89 in char_text2 and its other three looks in char_text_extra2.
            Atlas& atlas = atlases[(i >= kFirstCapital ? 1 : 0) + (look > 0 ? 2 : 0)];
            // The glyph's index is part of the frame name, so a form inserted in the middle of
            // kGlyphForms renumbers all that follow.
            atlas.add(std::string(l.family) + std::to_string(i) + l.suffix + ".png", width,
                      kGlyphHeight + 24, [form, l, width](Canvas& c) {
                          c.text(form, width / 2.0, (kGlyphHeight + 24) * 0.55, kGlyphHeight * 0.8,
                                 l.fill, l.outline, 2);
                      });
            ++look;
        }
    }
    for (Atlas& atlas : atlases)
        atlas.write(out);
}

void writeBoards(Output& out) {
    picture(out, "res/bg_sea.png", 1280, 720, [](Canvas& c) { seaBed(c); });
    picture(out, "res/board_letter.png", 1000, 360, [](Canvas& c) {
        c.roundedRect(10, 10, 980, 340, 60);
        c.shape(kWood, 10);
        c.roundedRect(40, 40, 920, 280, 40);
        c.fill(kCream);
    });
    Atlas tiles("res/bg_letter");
    // The bound equals the number of entries in kTileColors, and the frame's number is the
    // colour's index.
    for (int i = 0; i < 20; ++i) {
        Color color = Color::hex(kTileColors[i]);
        tiles.add("bg_letter_" + std::to_string(i) + ".png", 120, 130, [color](Canvas& c) {
            c.roundedRect(6, 6, 108, 118, 24);
            // The colour is lightened first, so a tile is paler than the card or number badge that
            // uses the same entry.
            c.shape(color.lighter(0.55), 5);
        });
    }
    tiles.write(out);
}

}  // namespace

void writeLearning(Output& out) {
    writeTopics(out);
    writeLetters(out);
    writeGlyphs(out);
    writeBoards(out);
}

}  // namespace sample
