// The shell's pictures: the splash, the start menu and its buttons, the
// menus' carousels, the settings page's game icons, the quit dialog, the
// parents' menu and the house-advertising panel, the game frame's buttons.
#include <array>
#include <string>

#include "Art.h"
#include "Writers.h"
#include "app/GameCatalogue.h"

namespace sample {
namespace {

using namespace palette;

// The learn menu's pages, by page number: the word topic and its picture.
struct Page {
    const char* title;
    char32_t emoji;
    uint32_t color;
};
// The index is the page number and goes into the picture's name, "page_<index>.png". There are 18
// entries, 0 to 17; inserting one in the middle shifts the later pages, and also what testPage
// replaces at 7 and 8.
constexpr Page kLearnPages[] = {
    {"Động Vật", 0x1F981, 0xffa630},      {"Trái Cây", 0x1F34E, 0xf0524f},
    {"Xe Cộ", 0x1F697, 0x3d8ff0},         {"Nghề Nghiệp", 0x1F477, 0x9a5bd8},
    {"Biển Cả", 0x1F41F, 0x1fa2d8},       {"Cơ Thể", 0x270B, 0xff79b0},
    {"Đồ Dùng", 0x2602, 0x56c23a},        {"Con Số", 0x1F522, 0xffa630},
    {"Chữ Cái", 0x1F524, 0xf0524f},       {"Màu Sắc", 0x1F3A8, 0x9a5bd8},
    {"Hình Khối", 0x1F537, 0x3d8ff0},     {"Các Loài Hoa", 0x1F33B, 0xff79b0},
    {"Các Loài Chim", 0x1F99C, 0x56c23a}, {"Đồ Ăn", 0x1F382, 0xffa630},
    {"Âm Nhạc", 0x1F3B8, 0x9a5bd8},       {"Hoạt Động", 0x1F3C3, 0x3d8ff0},
    {"Trường Học", 0x1F392, 0xf0524f},    {"Địa Điểm", 0x1F3E0, 0x56c23a},
};
// The test menu's pages: the learn menu's topics as quiz categories, with
// counting on page 7, the letter test on page 8 and a surprise on page 18.
constexpr Page kCountingPage{"Đếm Số", 0x1F9EE, 0xffa630};
constexpr Page kLetterTestPage{"Tìm Chữ", 0x1F524, 0xf0524f};
constexpr Page kSurprisePage{"Ngẫu Nhiên", 0x1F381, 0xffd23f};
// One more than the learn table holds; the extra page 18 exists only through testPage.
constexpr int kTestPageCount = 19;
// Accepts 0 to 18. Page 18 has to be caught before the table is read, since the table ends at 17.
// Pages 7 and 8 take the place of the learn menu's numbers and letters.
constexpr Page testPage(int page) {
    return page == 7    ? kCountingPage
           : page == 8  ? kLetterTestPage
           : page == 18 ? kSurprisePage
                        : kLearnPages[page];
}
// Narrower than the spacing of 640 below, which leaves 120 between neighbouring pages at their own
// size.
constexpr int kPageWidth = 520, kPageHeight = 560;
// The carousel of the node file: laid out for a screen 1200 units high.
constexpr int kPageSpacing = 640;
constexpr int kPageY = 380;

struct PromoIcon {
    const char* frame;
    char32_t emoji;
    uint32_t color;
};
// Each frame name is a stem: writeParentsAndAds adds ".png" for the normal frame and "s.png" for
// the pressed one.
constexpr PromoIcon kPromoIcons[] = {
    {"more_mirelune", 0x1F58D, 0xff79b0}, {"more_pavoret", 0x1F522, 0xffa630},
    {"more_quillan", 0x270F, 0x3d8ff0},   {"more_sorvella", 0x1F524, 0xf0524f},
    {"more_tibrook", 0x1F3B5, 0x9a5bd8},  {"more_oriscan", 0x1F418, 0x56c23a},
    {"more_lumerik", 0x1F4D6, 0x1fa2d8},  {"more_wendaro", 0x1F9C1, 0xffa630},
};

// The stem names the picture file; the title is only painted on it.
struct HouseAd {
    const char* stem;
    const char* title;
    char32_t emoji;
    uint32_t color;
};
constexpr HouseAd kHouseAds[] = {
    {"letterbee", "Ong Học Chữ", 0x1F41D, 0xffd23f},
    {"numberhill", "Đồi Con Số", 0x1F522, 0x56c23a},
    {"paintpuddle", "Bé Tô Màu", 0x1F3A8, 0xff79b0},
    {"soundsprout", "Mầm Âm Thanh", 0x1F331, 0x7cc95a},
    {"shapeharbor", "Bến Hình Khối", 0x26F5, 0x3d8ff0},
    {"storylantern", "Đèn Kể Chuyện", 0x1F3EE, 0xf0524f},
    {"puzzlemeadow", "Đồng Cỏ Ghép Hình", 0x1F9E9, 0x9a5bd8},
};

// Writes one node file and the pictures it refers to in a single pass, so that the names in both
// agree. pageOf is a plain function pointer, asked once for each index from 0 to count - 1. The
// file's content is JSON text, whatever its ending.
void writeCarousel(Output& out, const std::string& file, const std::string& folder, int count,
                   Page (*pageOf)(int)) {
    // The root is as wide as all pages together: 18 pages give 18 * 640 = 11520.
    std::string json = "{\n  \"root\": {\"name\": \"carousel\", \"size\": [" +
                       std::to_string(count * kPageSpacing) + ", 1200], \"children\": [\n";
    // Gathered beside the children in the same loop, because the timeline follows the closed list
    // of children in the file.
    std::string tracks;
    for (int i = 0; i < count; ++i) {
        std::string name = "bg_scene_" + std::to_string(i);
        std::string picture = "res/" + folder + "/page_" + std::to_string(i) + ".png";
        // Each page is centred in its own slot: 320, 960, 1600 and so on.
        int x = kPageSpacing / 2 + i * kPageSpacing;
        // The comma follows every child but the last, as JSON allows none at the end. Strings go
        // in unescaped, so folder and names must not contain quotes or backslashes; the titles are
        // only painted and never get here.
        json += "    {\"type\": \"Sprite\", \"name\": \"" + name + "\", \"file\": \"" + picture +
                "\", \"position\": [" + std::to_string(x) + ", " + std::to_string(kPageY) + "]}" +
                (i + 1 < count ? ",\n" : "\n");
        // Each page nods a little, one after another.
        int lean = i % 2 == 0 ? 2 : -2;
        // Here the comma leads every track but the first. All tracks share the key frames 0, 60
        // and 120, and even and odd pages lean opposite ways. The value is back at 0 on the last
        // frame, so the movement can repeat without a jump.
        tracks += std::string(i ? ",\n" : "") + "    {\"node\": \"" + name +
                  "\", \"property\": \"rotation\", \"keyframes\": [{\"frame\": 0, \"value\": 0}, "
                  "{\"frame\": 60, \"value\": " +
                  std::to_string(lean) + "}, {\"frame\": 120, \"value\": 0}]}";
        const Page page = pageOf(i);
        picture = "res/" + folder + "/page_" + std::to_string(i) + ".png";
        // Qualified because the local string named picture hides the function.
        sample::picture(out, picture, kPageWidth, kPageHeight, [page](Canvas& c) {
            double w = c.width(), h = c.height();
            Color face = Color::hex(page.color);
            // A dark, translucent copy of the board, 2 to the right and 8 down, drawn first so
            // that only its edge shows as a shadow.
            c.roundedRect(10, 16, w - 20, h - 26, 48);
            c.fill(face.darker(0.5).withAlpha(0.35));
            c.roundedRect(8, 8, w - 20, h - 26, 48);
            c.shape(face, 8);
            c.roundedRect(40, 40, w - 84, h * 0.64, 32);
            c.fill(kCream);
            // The two fractions give a square box here, since 520 * 0.56 and 560 * 0.52 are both
            // 291.2.
            c.emoji(page.emoji, w * 0.2, 62, w * 0.56, h * 0.52);
            double size = 58;
            // Cuts the size by 7 percent at a time until the title fits in 436.8 pixels. A title
            // 500 wide at size 58 takes two steps, to about 50. The floor of 10 ends the loop even
            // for a title that never fits.
            while (size > 10 && c.textWidth(page.title, size) > w * 0.84)
                size *= 0.93;
            c.text(page.title, w / 2 - 6, h * 0.83, size, kWhite, face.darker(0.55), 5);
        });
    }
    // Closes the list of children and the root before the timeline opens. The duration of 120 must
    // match the last key frame of the tracks.
    json += "  ]},\n  \"timeline\": {\"frameRate\": 60, \"duration\": 120, \"tracks\": [\n" +
            tracks + "\n  ]}\n}\n";
    out.text(file, json);
}

void writeStartMenu(Output& out) {
    picture(out, "res/lumabloom/splash.png", 1280, 720, [](Canvas& c) {
        meadow(c);
        // Centred on the picture, from 290 to 990 of 1280, like both lines of text at x 640.
        c.roundedRect(290, 180, 700, 250, 60);
        c.shape(kOrange, 10);
        c.text("Tandorel", 640, 270, 110, kWhite, kOrange.darker(0.5), 8);
        c.text("Bé Vui Học", 640, 380, 60, kWhite, kOrange.darker(0.5), 5);
        const char32_t friends[] = {0x1F43B, 0x1F34E, 0x270F, 0x1F697, 0x1F98B};
        for (int i = 0; i < 5; ++i)
            c.emoji(friends[i], 250 + i * 170, 500, 120, 120);
    });
    picture(out, "res/bg_game.png", 1280, 720, [](Canvas& c) { meadow(c); });
    // The start menu's own scenery over the meadow: the hill the figure
    // stands on (its top near pixel 1020, 478 from the bottom), a path and trees.
    picture(out, "res/bg_menu.png", 1280, 720, [](Canvas& c) {
        // The lighter hill is drawn first and tops out at y 230, 40 above the darker one in front
        // of it, so it stays visible as a bright crest.
        c.ellipse(1060, 330, 300, 100);
        c.shape(kGrass.lighter(0.1), 0, false);
        c.ellipse(1060, 420, 330, 150);
        c.fill(kGrass);
        for (double x : {180.0, 330.0}) {
            c.roundedRect(x - 12, 240, 24, 110, 8);
            c.fill(kWood.darker(0.2));
            // The crown reaches down to y 280 and hides the trunk's upper end, which starts at
            // 240; it has to be drawn after the trunk.
            c.circle(x, 220, 60);
            c.shape(kGrassDark, 4);
        }
        c.text("Tandorel", 640, 110, 96, kWhite, kOrange.darker(0.4), 8);
    });
    // The log the gear rests on, on a tuft of grass.
    picture(out, "res/menu/btn_bg.png", 360, 200, [](Canvas& c) {
        c.ellipse(180, 150, 170, 50);
        c.fill(kGrassDark);
        // The radius is half the height, so the log's ends are round. The lighter ellipse drawn
        // over the right end is its cut face.
        c.roundedRect(40, 30, 280, 80, 40);
        c.shape(kWood, 6);
        c.ellipse(300, 70, 22, 36);
        c.shape(kWood.lighter(0.3), 4, false);
    });
    picture(out, "res/menu/bg_setting.png", 120, 120, [](Canvas& c) {
        c.circle(60, 60, 56);
        c.shape(kCream, 5);
    });
    button(out, "res/menu/btn_setting.png", 100, 100, [](Canvas& c) {
        // A star with eight points and shallow notches, 46 against 36, reads as a gear. Its hole
        // is a cream disc painted on top, not a real opening.
        c.star(50, 50, 46, 36, 8);
        c.shape(Color::hex(0x8d99ae), 4);
        c.circle(50, 50, 16);
        c.fill(kCream);
    });
    // The three page buttons: signboards with the page's picture.
    struct Sign {
        const char* name;
        const char* text;
        char32_t emoji;
        Color color;
    };
    const Sign signs[] = {{"res/btn_learn.png", "Học", 0x1F4DA, kBlue},
                          {"res/btn_test.png", "Kiểm Tra", 0x270F, kPurple},
                          {"res/btn_game.png", "Trò Chơi", 0x1F3AE, kOrange}};
    // button also makes the pressed picture, "res/btn_learns.png" for the first sign. The painter
    // refers to the entry in signs, so it must have run before this function returns.
    for (const Sign& sign : signs) {
        button(out, sign.name, 300, 190,
               [&sign](Canvas& c) { signboard(c, sign.color, sign.text, sign.emoji); });
    }
}

void writeMenus(Output& out) {
    // The lambda captures nothing, which is what lets it turn into the function pointer
    // writeCarousel takes. The count comes from the table itself, so a new learn page needs no
    // change here.
    writeCarousel(out, "res/learn_scene.csb", "learn", std::size(kLearnPages),
                  [](int page) { return kLearnPages[page]; });
    writeCarousel(out, "res/test_scene.csb", "test", kTestPageCount, testPage);
    picture(out, "res/cat_title.png", 560, 140, [](Canvas& c) {
        c.polygon({{10, 40}, {80, 40}, {60, 80}, {80, 120}, {10, 120}, {30, 80}});
        c.polygon({{550, 40}, {480, 40}, {500, 80}, {480, 120}, {550, 120}, {530, 80}});
        c.shape(kRed.darker(0.15), 4, false);
        // The board comes after the two ribbon tails and covers 20 pixels of each, so they seem to
        // come from behind it.
        c.roundedRect(60, 14, 440, 100, 30);
        c.shape(kRed, 6);
        c.text("Bé Chọn Nhé!", 280, 64, 50, kWhite, kRed.darker(0.5), 4);
    });
}

void writeFrameButtons(Output& out) {
    button(out, "res/btn_home.png", 120, 120, [](Canvas& c) { roundButton(c, kOrange, 0x1F3E0); });
    button(out, "res/btn_previous.png", 120, 120, [](Canvas& c) { arrowButton(c, kGreen); });
    button(out, "res/btn_soundon.png", 120, 120, [](Canvas& c) { roundButton(c, kBlue, 0x1F3B5); });
    // The sound button in grey, with a red bar across its middle. The bar is drawn last, since it
    // must lie over the icon. The voice button below uses the same grey and the same bar, so the
    // two off states look alike.
    button(out, "res/btn_soundoff.png", 120, 120, [](Canvas& c) {
        roundButton(c, Color::hex(0x9aa5b1), 0x1F3B5);
        c.roundedRect(22, 54, 76, 12, 6);
        c.fill(kRed);
    });
    button(out, "res/menu/btn_voice_on.png", 120, 120,
           [](Canvas& c) { roundButton(c, kPink, 0x1F5E3); });
    button(out, "res/menu/btn_voice_off.png", 120, 120, [](Canvas& c) {
        roundButton(c, Color::hex(0x9aa5b1), 0x1F5E3);
        c.roundedRect(22, 54, 76, 12, 6);
        c.fill(kRed);
    });
    // The end dialog's three buttons.
    picture(out, "res/menu/btn_menu.png", 150, 150,
            [](Canvas& c) { roundButton(c, kOrange, 0x1F3E0); });
    // Made with picture and not button, so these three have no pressed picture beside them.
    picture(out, "res/menu/btn_replay.png", 150, 150,
            [](Canvas& c) { roundButton(c, kBlue, 0x1F501); });
    picture(out, "res/menu/btn_next.png", 150, 150,
            [](Canvas& c) { roundButton(c, kGreen, 0x25B6); });
}

void writeSettingsPage(Output& out) {
    // The icons follow the app's own catalogue: a game added there gets its picture here without a
    // change, and a renamed game gets a renamed file.
    for (const tandorel::GameEntry& game : tandorel::kGameCatalogue) {
        const tandorel::SampleIcon& icon = game.icon;
        button(out, "res/btngame/" + std::string(game.name) + ".png", 160, 160, [&icon](Canvas& c) {
            Color face = Color::hex(icon.color);
            // Frame, panel and emoji share the centre (80, 80), at 148, 116 and 96 wide, which
            // leaves a coloured border of 16 around the panel.
            c.roundedRect(6, 6, 148, 148, 34);
            c.shape(face, 6);
            c.roundedRect(22, 22, 116, 116, 24);
            c.fill(kCream);
            c.emoji(icon.emoji, 32, 32, 96, 96);
        });
    }
    // Has the size and outer outline of the game icons, so it covers one exactly when laid over
    // it. The dark fill is translucent and lets the icon show through, dimmed, under the red badge
    // in its upper right.
    picture(out, "res/btngame/btn_remove.png", 160, 160, [](Canvas& c) {
        c.roundedRect(6, 6, 148, 148, 34);
        c.fill(Color::hex(0x333333, 0.55));
        c.circle(118, 42, 30);
        c.shape(kRed, 4);
        c.roundedRect(100, 37, 36, 10, 5);
        c.fill(kWhite);
    });
}

void writeQuitDialog(Output& out) {
    picture(out, "res/lumabloom/bg_review.png", 560, 400, [](Canvas& c) {
        c.roundedRect(10, 10, 540, 380, 50);
        c.shape(kCream, 10);
        // Stroked only, 20 pixels inside the dialog's edge, so the cream shows on both sides of
        // the line.
        c.roundedRect(30, 30, 500, 340, 36);
        c.stroke(kOrange, 6);
        c.emoji(0x1F43B, 40, 40, 90, 90);
    });
    button(out, "res/lumabloom/btn_review.png", 180, 90,
           [](Canvas& c) { textButton(c, kGreen, "Đánh Giá"); });
    button(out, "res/lumabloom/btn_exit.png", 180, 90,
           [](Canvas& c) { textButton(c, kRed, "Thoát"); });
    button(out, "res/lumabloom/btn_cancel.png", 80, 80, [](Canvas& c) {
        c.circle(40, 40, 36);
        c.shape(kRed, 4);
        c.roundedRect(18, 35, 44, 10, 5);
        c.fill(kWhite);
        // The origin moves to the disc's centre before the turn, so the bars rotate in place;
        // turning first would swing them round the canvas corner. The angle 0.785 is about 45
        // degrees in radians. The bars reach 24 from the centre, inside the disc's 36, and the
        // restore puts the coordinates back.
        cairo_save(c.cr());
        cairo_translate(c.cr(), 40, 40);
        cairo_rotate(c.cr(), 0.785);
        c.roundedRect(-24, -5, 48, 10, 5);
        c.roundedRect(-5, -24, 10, 48, 5);
        c.fill(kWhite);
        cairo_restore(c.cr());
    });
}

void writeParentsAndAds(Output& out) {
    Atlas more("res/lumabloom/parent/more");
    // The pressed names are given in full because they do not all follow one rule: here the "s"
    // goes before "_vi", in the next button after it.
    more.addButton("btn_parent_vi.png", "btn_parents_vi.png", 200, 110,
                   [](Canvas& c) { textButton(c, kPurple, "Ba Mẹ"); });
    more.addButton("btn_review_vi.png", "btn_review_vis.png", 200, 110,
                   [](Canvas& c) { textButton(c, kGreen, "Đánh Giá"); });
    more.addButton("btn_quit.png", "btn_quits.png", 110, 110,
                   [](Canvas& c) { roundButton(c, kRed, 0x1F6AA); });
    more.write(out);
    Atlas promos("res/lumabloom/parent/more2");
    for (const PromoIcon& icon : kPromoIcons) {
        // One normal and one pressed frame per icon, so this atlas holds twice as many frames as
        // kPromoIcons has entries.
        promos.addButton(std::string(icon.frame) + ".png", std::string(icon.frame) + "s.png", 180,
                         180, [&icon](Canvas& c) {
                             c.roundedRect(6, 6, 168, 168, 40);
                             c.shape(Color::hex(icon.color), 6);
                             c.emoji(icon.emoji, 30, 30, 120, 120);
                         });
    }
    promos.write(out);
    // As large as a promo icon but empty outside the badge, so laid over an icon it marks only the
    // upper right corner.
    picture(out, "res/menu/more_new.png", 180, 180, [](Canvas& c) {
        c.star(140, 40, 38, 26, 12);
        c.shape(kRed, 3, false);
        c.text("NEW", 140, 40, 20, kWhite);
    });

    for (const HouseAd& ad : kHouseAds) {
        picture(out, std::string("res/lumabloom/full/") + ad.stem + ".png", 1280, 720,
                [&ad](Canvas& c) {
                    Color face = Color::hex(ad.color);
                    // The background is derived from the ad's one colour, lighter at the top, and
                    // the title's outline is the same colour darkened.
                    c.verticalGradient(face.lighter(0.5), face);
                    c.emoji(ad.emoji, 440, 140, 400, 400);
                    // The size is fixed, unlike on the carousel's pages, so a longer title has to
                    // be checked against the width of 1280.
                    c.text(ad.title, 640, 620, 80, kWhite, face.darker(0.5), 6);
                });
    }
    picture(out, "res/lumabloom/full/ads_vi.png", 200, 80, [](Canvas& c) {
        c.roundedRect(4, 4, 192, 72, 20);
        c.shape(kYellow, 4);
        c.text("Quảng Cáo", 100, 40, 30, kInk);
    });
    picture(out, "res/lumabloom/full/btn_down_vi.png", 320, 110,
            [](Canvas& c) { textButton(c, kGreen, "Tải Về"); });
    picture(out, "res/lumabloom/full/btn_close.png", 90, 90, [](Canvas& c) {
        c.circle(45, 45, 40);
        c.shape(Color::hex(0x666666), 4);
        // Here the cross is a letter in the bold font, while the quit dialog's cancel button
        // builds it from turned bars.
        c.text("X", 45, 45, 44, kWhite);
    });
}

}  // namespace

// Each step writes its own files and keeps its atlases to itself, so nothing depends on the order.
// The calls report nothing back; whoever runs them asks Output whether a write failed.
void writeShell(Output& out) {
    writeStartMenu(out);
    writeMenus(out);
    writeFrameButtons(out);
    writeSettingsPage(out);
    writeQuitDialog(out);
    writeParentsAndAds(out);
}

}  // namespace sample
