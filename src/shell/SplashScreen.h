#pragma once

#include <array>
#include <string_view>

#include "engine/scene/Node.h"
#include "shell/AsyncAtlasLoader.h"
#include "shell/AsyncImageLoader.h"

namespace tandorel {

// The first scene: shows the splash picture while the shared art of the
// whole app loads, then hands over to the start menu once both 3.2 seconds
// have passed and every atlas is in the sprite-frame cache.
class SplashScreen : public engine::Layer {
  public:
    // Each stem names a texture (stem + ".png") and its atlas (stem + ".plist").
    static constexpr std::array<std::string_view, 34> kPreloadStems{
        "res/bg_letter",
        "res/items/alphabet",
        "res/char_text",
        "res/char_text2",
        "res/char_text_extra",
        "res/char_text_extra2",
        "res/items/activity",
        "res/items/animal",
        "res/items/animal1",
        "res/items/bird",
        "res/items/body",
        "res/items/color",
        "res/items/flower",
        "res/items/food",
        "res/count/number",
        "res/count/train",
        "res/items/fruit",
        "res/items/life",
        "res/items/life_1",
        "res/items/music",
        "res/items/number",
        "res/items/occupation",
        "res/items/ocean",
        "res/items/place",
        "res/items/school",
        "res/items/shape",
        "res/items/traffic",
        "res/items/traffic_1",
        "res/logic/game_logic",
        "res/logic/logic_halloween",
        "res/lumabloom/parent/more",
        "res/lumabloom/parent/more2",
        "res/harvest/giveme",
        "res/harvest/fruits",
    };
    static constexpr float kMinimumShowSeconds = 3.2f;
    static constexpr float kFadeSeconds = 0.5f;

    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    void onImageLoaded(int index);
    void onImageLoadingFinished(bool allLoaded);
    void onAtlasLoaded();
    void onAtlasLoadingFinished();
    void openApp();

  protected:
    ~SplashScreen() override;

  private:
    engine::Size visibleSize;
    bool ready = false;
    engine::RefPtr<AsyncAtlasLoader> atlasLoader;
    engine::RefPtr<AsyncImageLoader> imageLoader;
};

}  // namespace tandorel
