/*
 * Shows the splash picture and loads the shared art in two stages: the textures first, then the
 * atlases that refer to them. The end of the atlas stage and a 3.2 second timer both call openApp,
 * and the second of these calls opens the start menu, whichever comes last.
 */
#include "shell/SplashScreen.h"

#include <algorithm>

#include "app/SceneFactory.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "shell/StartMenuScene.h"

namespace tandorel {

engine::RefPtr<engine::Scene> SplashScreen::createScene() {
    return sceneWithLayer<SplashScreen>();
}

bool SplashScreen::init() {
    if (!Layer::init())
        return false;
    visibleSize = engine::Director::instance().getVisibleSize();
    ready = false;

    auto splash = engine::Sprite::create("res/lumabloom/splash.png");
    engine::Size picture = splash->getContentSize();
    float scaleX = visibleSize.width / picture.width;
    float scaleY = visibleSize.height / picture.height;
    // The larger scale covers the screen and lets the rest hang over: a 100 x 50 picture on 1280 x
    // 720 takes 14.4, not 12.8, and is 1440 wide.
    splash->setScale(scaleX > scaleY ? scaleX : scaleY);
    splash->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    addChild(splash, 1);

    std::vector<std::string> texturePaths;
    std::vector<std::string> atlasPaths;
    for (std::string_view stem : kPreloadStems) {
        texturePaths.push_back(std::string(stem) + ".png");
        atlasPaths.push_back(std::string(stem) + ".plist");
    }
    imageLoader = engine::make<AsyncImageLoader>(
        std::move(texturePaths), [this](int index) { onImageLoaded(index); },
        [this](bool allLoaded) { onImageLoadingFinished(allLoaded); });
    // Has to exist before the image loader starts, because the end of the images uses it.
    atlasLoader = engine::make<AsyncAtlasLoader>(
        std::move(atlasPaths), [this] { onAtlasLoaded(); }, [this] { onAtlasLoadingFinished(); });
    if (!imageLoader->isStarted())
        imageLoader->start();
    scheduleOnce([this](float) { openApp(); }, kMinimumShowSeconds, "openApp");
    return true;
}

// Either pointer is still null if init returned early.
SplashScreen::~SplashScreen() {
    // The loaders call back into this layer: cut them off, and end the worker.
    if (imageLoader)
        imageLoader->detach();
    if (atlasLoader)
        atlasLoader->stop();
}

void SplashScreen::onImageLoaded(int) {}

void SplashScreen::onImageLoadingFinished(bool) {
    // A failed texture ends the chain; the atlases load all the same.
    if (atlasLoader->isRunning())
        return;
    atlasLoader->start();
}

void SplashScreen::onAtlasLoaded() {}

void SplashScreen::onAtlasLoadingFinished() {
    openApp();
}

// The first call only sets the flag; the next one changes the scene.
void SplashScreen::openApp() {
    if (!ready) {
        ready = true;
        return;
    }
    engine::Director::instance().replaceScene(StartMenuScene::createScene(), kFadeSeconds);
}

}  // namespace tandorel
