/*
 * Runs a sorting game with three different workers drawn at random from six. Chance decides only
 * the workers and the order of the pieces, since a chosen worker brings all seven tools. The scene
 * fills the lists of worker indexes and piece codes that its constructor passes to the round, and
 * the round lays them out inside the frame. init() builds the frame first, then starts a game in
 * it, then attaches the listeners.
 */
#include "sorting_games/ProfessionGameScene.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/SceneFactory.h"
#include "engine/base/Random.h"
#include "sorting_games/frame/SecondFrameSettings.h"

namespace tandorel {
namespace {

constexpr std::array<std::string_view, 2> kInstructionTexts{
    "Trang bị dụng cụ cho mỗi người theo nghề nghiệp của họ.",
    "Drag each object in the matching color basket.",
};

// Where each tool sits on its worker's picture, by tool.
using ToolSpots = std::array<engine::Vec2, ProfessionGameScene::kToolsPerWorker>;
// The place in the array is the tool number used in the piece code: tool 2 of the chef belongs at
// {24, 78}. Reordering the entries would give tools the spots of others.
constexpr ToolSpots kChefSpots{
    {{127, 322}, {355, 339}, {24, 78}, {309, 164}, {242, 78}, {352, 51}, {309, 152}}};
constexpr ToolSpots kDoctorSpots{
    {{354, 329}, {113, 333}, {54, 257}, {364, 156}, {92, 65}, {138, 186}, {346, 39}}};
constexpr ToolSpots kFiremanSpots{
    {{76, 293}, {360, 323}, {206, 261}, {283, 80}, {153, 311}, {324, 205}, {249, 352}}};
constexpr ToolSpots kPolicemanSpots{
    {{79, 271}, {279, 91}, {213, 196}, {96, 350}, {314, 326}, {356, 239}, {202, 296}}};
constexpr ToolSpots kTeacherSpots{
    {{217, 279}, {332, 342}, {304, 181}, {239, 166}, {208, 71}, {338, 57}, {359, 198}}};
constexpr ToolSpots kWorkerSpots{
    {{201, 351}, {347, 305}, {42, 321}, {340, 57}, {328, 204}, {57, 94}, {97, 203}}};

// The workers by worker index.
constexpr std::array<SortingTarget, ProfessionGameScene::kWorkerCount> kWorkers{{
    {"chef", kChefSpots},
    {"doctor", kDoctorSpots},
    {"fireman", kFiremanSpots},
    {"policeman", kPolicemanSpots},
    {"teacher", kTeacherSpots},
    {"worker", kWorkerSpots},
}};

// The longer instruction voice comes first; the workers are named after it.
constexpr double kFirstAnnouncementWait = 4.2;

}  // namespace

engine::RefPtr<engine::Scene> ProfessionGameScene::createScene() {
    return sceneWithLayer<ProfessionGameScene>();
}

// The round must be declared before the frame, because the frame's settings take their drag rules
// from it while the frame is being constructed.
ProfessionGameScene::ProfessionGameScene()
    : round(frame, {"res/profession/", kWorkers, kFirstAnnouncementWait}, pieceCodes,
            chosenWorkers),
      frame(*this, [this] {
          FrameSettings settings = secondFrameSettings(SecondFrameVersion::ButtonsInARow);
          settings.gameName = kEntry.name;
          settings.createScene = &ProfessionGameScene::createScene;
          settings.roundVoice = kEntry.voice;
          settings.instructionTexts = kInstructionTexts;
          settings.drag = round.dragRules();
          return settings;
      }()) {}

bool ProfessionGameScene::init() {
    if (!Layer::init())
        return false;
    frame.buildFrame();
    createNewGame();
    frame.attachListeners();
    return true;
}

void ProfessionGameScene::createNewGame() {
    frame.beginRound();
    round.startAnnouncements();
    // The codes have to be in place before the shuffle and the build. Both lists are cleared
    // first, so a repeated call does not add to the last game's choice.
    chooseWorkers();
    round.shufflePieces();
    round.build();
    frame.finishRound();
}

void ProfessionGameScene::chooseWorkers() {
    chosenWorkers.clear();
    pieceCodes.clear();
    for (int k = 0; k < SortingRound::kTargetCount; ++k) {
        int w = static_cast<int>(engine::random32() % kWorkers.size());
        while (std::find(chosenWorkers.begin(), chosenWorkers.end(), w) != chosenWorkers.end())
            w = static_cast<int>(engine::random32() % kWorkers.size());
        chosenWorkers.push_back(w);
        // No check for duplicates is needed here: the workers differ and each tool number comes up
        // once per worker.
        for (int tool = 0; tool < kToolsPerWorker; ++tool)
            pieceCodes.push_back(SortingRound::kCodeBase * w + tool);
    }
}

}  // namespace tandorel
