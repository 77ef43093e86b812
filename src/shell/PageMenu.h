#pragma once

#include <string>
#include <string_view>

#include "app/StoredSettings.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace tandorel {

// What sets the learn menu and the test menu apart; everything else of the
// two is one carousel menu.
struct PageMenuSettings {
    const char* nodeFile;
    int pageCount;
    // The stored page key, with the page shown first when it is unset.
    IntSetting pageKey;
    // A snap that finds no page near the middle glides to one of these.
    int fallbackFarLeft;
    int fallbackOtherwise;
    bool resetLastDeltaOnTouch;
    // The class of the scene a tapped page opens.
    std::string_view (*sceneNameForPage)(int page);
    // A new scene of that class; none for a name it does not know.
    engine::RefPtr<engine::Scene> (*createPageScene)(std::string_view name);
};

// Where the carousel's pieces stand, from the visible size and safe area.
struct PageMenuLayout {
    float carouselScale;
    engine::Vec2 homeButton;   // centre, for a button of the given scaled size
    engine::Vec2 musicToggle;  // centre
    engine::Vec2 title;        // centre
    static PageMenuLayout compute(engine::Size visible, engine::Rect safeArea,
                                  engine::Size homeSize);
};

// A horizontal carousel of picture pages from an editor node file: drag it
// sideways, let go to glide a page into the middle (a quick flick goes
// further), tap a page to open what lies behind it. Home button, back key
// and music toggle lead back or switch the music.
class PageMenu : public engine::Layer {
  public:
    static constexpr float kTapDistance = 10;
    static constexpr float kFlickProjection = 10;
    // A glide across a whole screen width lasts this long.
    static constexpr float kGlideSecondsPerWidth = 0.5f;
    static constexpr float kFarLeft = -1000;
    static constexpr float kFadeSeconds = 0.5f;

    explicit PageMenu(const PageMenuSettings& settings) : settings_(settings) {}
    bool init() override;

    // The page node of that number, or none.
    engine::Node* page(int number) const;
    const PageMenuSettings& settings() const { return settings_; }
    engine::Node* getCarousel() const { return carousel; }

  protected:
    void createMenu();
    void onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);
    void onKeyReleased(engine::KeyCode key);

    engine::Size visibleSize;
    engine::Rect safeArea;
    engine::Node* carousel = nullptr;
    float lastDelta = 0;

  private:
    // The existing page nearest to the number asked for (the lower on a tie).
    engine::Node* nearestPage(int number) const;
    bool tapPage(engine::Vec2 point);
    void snap();
    void glideTo(engine::Vec2 target);
    void goHome();

    const PageMenuSettings& settings_;
    float scale_ = 1;
};

}  // namespace tandorel
