#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "engine/base/Geometry.h"
#include "engine/nodes/Button.h"
#include "engine/scene/Node.h"

namespace tandorel {

// A page for parents: rate the app, quit, go home, and a grid of eight of the
// maker's other apps, each opening its store page, with a blinking badge on
// every app that is not installed.
class ParentMenuScene : public engine::Layer {
  public:
    // One of the maker's other apps in the grid.
    struct PromoApp {
        std::string_view icon;         // sprite frame
        std::string_view pressedIcon;  // sprite frame
        std::string_view caption;
        std::string_view storeId;  // asked by the installed check, opened by a tap
    };
    // In grid order: entries 0 to 3 fill the bottom row from the left, 4 to 7 the top row.
    static constexpr std::array<PromoApp, 8> promoApps{{
        {"more_mirelune.png", "more_mirelunes.png", "Bé Tô Màu", "qrb.vesperan.Mirelune"},
        {"more_pavoret.png", "more_pavorets.png", "Bé Học Đếm Số", "qrb.vesperan.Pavoret"},
        {"more_quillan.png", "more_quillans.png", "Bé Tập Viết Chữ", "qrb.vesperan.Quillan"},
        {"more_sorvella.png", "more_sorvellas.png", "Bé Học Tiếng Anh", "qrb.vesperan.Sorvella"},
        {"more_tibrook.png", "more_tibrooks.png", "Nhạc Thiếu Nhi", "qrb.vesperan.Tibrook"},
        {"more_oriscan.png", "more_oriscans.png", "Bé Yêu Động Vật", "qrb.vesperan.Oriscan"},
        {"more_lumerik.png", "more_lumeriks.png", "Truyện Cổ Tích", "qrb.vesperan.Lumerik"},
        {"more_wendaro.png", "more_wendaros.png", "Bé Làm Bánh", "qrb.vesperan.Wendaro"},
    }};

    // Where the page's pieces go on a screen of a visible size and safe area.
    struct Layout {
        float iconSize;  // c
        float gapX;      // gx: half a gap at each side edge, a whole one between icons
        float gapY;      // gy: three equal gaps around the two rows
        std::array<engine::Vec2, promoApps.size()> iconCentres;
        float captionDrop;  // from an icon's centre down to its caption's
        std::array<float, 3> headlineY;
    };
    static Layout layout(engine::Size visibleSize, engine::Rect safeArea);

    // A new scene holding one new, initialised parents' menu.
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;
    // Builds the whole page; called once, by init().
    void createMenu();
    // Opens the quit dialog, or removes it at once when it is open; the page's
    // buttons and the grid ignore taps while it is open.
    void showQuit();

  private:
    // A button that acts on a touch ending on it while no
    // dialog is open.
    engine::RefPtr<engine::Button> pageButton(std::string_view normal, std::string_view pressed,
                                              engine::PictureSource source,
                                              std::function<void()> action);
    void addTopButtons();
    void addGrid(const Layout& geometry);
    void addHeadlines(const Layout& geometry);
    void rate();

    engine::Size visibleSize;
    engine::Rect safeArea;
    engine::RefPtr<engine::Button> rateButton;
    bool buttonsEnabled = false;
};

}  // namespace tandorel
