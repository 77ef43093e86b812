/*
 * Supplies the carousel menu with what is special to learning: which scene a page number opens and
 * how to create that scene.
 */
#include "shell/MainMenuScene.h"

#include "app/SceneFactory.h"
#include "learning/AlphabetLearningScene.h"
#include "learning/LearningGame.h"

namespace tandorel {
namespace {

constexpr int kLetterCardsPage = 8;

// Page 8 leads to the letter cards, every other page to the word puzzles of
// its topic.
std::string_view learnSceneName(int page) {
    return page == kLetterCardsPage ? "AlphabetLearningScene" : "LearningGame";
}

struct LearnScene {
    std::string_view name;
    engine::RefPtr<engine::Scene> (*create)();
};

// Must hold each name learnSceneName() can answer; createLearnScene() gives null for one it lacks.
constexpr LearnScene kLearnScenes[] = {
    {"AlphabetLearningScene", &AlphabetLearningScene::createScene},
    {"LearningGame", &LearningGame::createScene},
};

engine::RefPtr<engine::Scene> createLearnScene(std::string_view name) {
    for (const LearnScene& scene : kLearnScenes) {
        if (scene.name == name)
            return scene.create();
    }
    return nullptr;
}

// PageMenu keeps only a reference to these settings, so they must outlive the menus; a constant at
// namespace scope does. Pages count from 0, so fallbackFarLeft is the last one.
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
