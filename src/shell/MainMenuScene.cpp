#include "shell/MainMenuScene.h"

#include "app/SceneFactory.h"

namespace tandorel {
namespace {

constexpr int kLetterCardsPage = 8;

// Page 8 leads to the letter cards, every other page to the word puzzles of
// its topic.
const char* learnSceneName(int page) {
    return page == kLetterCardsPage ? "AlphabetLearningScene" : "LearningGame";
}

// Neither learning scene is part of this build yet: a tapped page clicks and
// is stored, and opens nothing.
engine::RefPtr<engine::Scene> createLearnScene(const char*) {
    return nullptr;
}

constexpr PageMenuSettings kLearnMenu{
    .nodeFile = "learn_scene.csb",
    .pageCount = 18,
    .pageKey = settings::kLearnPage,
    .fallbackFarLeft = 17,
    .fallbackOtherwise = 0,
    .resetLastDeltaOnTouch = true,
    .sceneNameForPage = learnSceneName,
    .createPageScene = createLearnScene,
};

}  // namespace

MainMenuScene::MainMenuScene() : PageMenu(kLearnMenu) {}

engine::RefPtr<engine::Scene> MainMenuScene::createScene() {
    return sceneWithLayer<MainMenuScene>();
}

}  // namespace tandorel
