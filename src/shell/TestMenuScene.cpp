#include "shell/TestMenuScene.h"

#include "app/SceneFactory.h"
#include "shell/GameRegistry.h"

namespace tandorel {
namespace {

constexpr int kCountingPage = 7;
constexpr int kLetterTestPage = 8;

std::string_view testSceneName(int page) {
    if (page == kCountingPage)
        return gameEntry(GameId::CountingGameScene).name;
    if (page == kLetterTestPage)
        return gameEntry(GameId::AlphabetTestScene).name;
    return gameEntry(GameId::QuizGameScene).name;
}

constexpr PageMenuSettings kTestMenu{
    .nodeFile = "test_scene.csb",
    .pageCount = 19,
    .pageKey = settings::kTestPage,
    .fallbackFarLeft = 17,
    .fallbackOtherwise = 18,
    .resetLastDeltaOnTouch = false,
    .sceneNameForPage = testSceneName,
    // The three tests are games of the registry; the menu opens them whatever
    // their on/off flags say.
    .createPageScene = createGameScene,
};

}  // namespace

TestMenuScene::TestMenuScene() : PageMenu(kTestMenu) {}

engine::RefPtr<engine::Scene> TestMenuScene::createScene() {
    return sceneWithLayer<TestMenuScene>();
}

}  // namespace tandorel
