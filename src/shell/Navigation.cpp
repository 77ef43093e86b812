/*
 * Forwards each request for the splash or a menu to its scene class, so callers can include
 * app/Navigation.h alone and stay independent of the shell's own headers.
 */
#include "app/Navigation.h"

#include "shell/MainMenuScene.h"
#include "shell/SplashScreen.h"
#include "shell/StartMenuScene.h"
#include "shell/TestMenuScene.h"

namespace tandorel {

engine::RefPtr<engine::Scene> createSplashScene() {
    return SplashScreen::createScene();
}

engine::RefPtr<engine::Scene> createStartMenuScene() {
    return StartMenuScene::createScene();
}

engine::RefPtr<engine::Scene> createLearnMenuScene() {
    return MainMenuScene::createScene();
}

engine::RefPtr<engine::Scene> createTestMenuScene() {
    return TestMenuScene::createScene();
}

}  // namespace tandorel
