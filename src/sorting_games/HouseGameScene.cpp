/*
 * Sets up a sorting game with three different rooms drawn at random from five and five loose
 * objects for each. A room index and a slot number are packed into one piece code, and the lists
 * of rooms and codes filled here are the ones the constructor hands to the round. The round
 * supplies the drag rules that the frame is built with. Every new game refills both lists before
 * the round shuffles and builds.
 */
#include "sorting_games/HouseGameScene.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/SceneFactory.h"
#include "engine/base/Random.h"
#include "sorting_games/frame/SecondFrameSettings.h"

namespace tandorel {
namespace {

constexpr std::array<std::string_view, 2> kInstructionTexts{
    "Di chuyển đồ vật vào phòng thích hợp",
    "Drag each object in the matching color basket.",
};

// Where each object of a room sits on its picture, by slot.
constexpr engine::Vec2 kKitchenSlots[] = {{209, 200}, {153, 191}, {145, 238}, {122, 238},
                                          {298, 196}, {68, 210},  {347, 279}, {337, 344}};
// Five slots are just enough for kObjectsPerRoom, so this room gives up all its objects as loose
// pieces whenever it is chosen; with fewer, the search for an unused slot would never end.
constexpr engine::Vec2 kLivingSlots[] = {{53, 248}, {52, 145}, {85, 84}, {128, 167}, {219, 105}};
constexpr engine::Vec2 kBathroomSlots[] = {{53, 87},  {247, 135}, {297, 80}, {167, 302},
                                           {75, 140}, {147, 235}, {199, 226}};
constexpr engine::Vec2 kBedroomSlots[] = {{27, 209}, {325, 259}, {63, 218}, {173, 171}, {223, 145}};
constexpr engine::Vec2 kStoreSlots[] = {{135, 232}, {217, 214}, {181, 291}, {244, 298},
                                        {296, 220}, {103, 289}, {303, 298}, {102, 79},
                                        {35, 203},  {364, 201}, {325, 128}, {264, 102}};

// The rooms by room index.
constexpr std::array<SortingTarget, HouseGameScene::kRoomCount> kRooms{{
    {"kitchen", kKitchenSlots},
    {"living", kLivingSlots},
    {"bathroom", kBathroomSlots},
    {"bedroom", kBedroomSlots},
    {"store", kStoreSlots},
}};

// The instruction voice comes first; the rooms are named after it.
constexpr double kFirstAnnouncementWait = 2.5;

}  // namespace

engine::RefPtr<engine::Scene> HouseGameScene::createScene() {
    return sceneWithLayer<HouseGameScene>();
}

// Members are built in the order the class declares them: the two lists, the round, then the
// frame, whose settings call round.dragRules() and so need a finished round.
HouseGameScene::HouseGameScene()
    : round(frame, {"res/house/", kRooms, kFirstAnnouncementWait}, pieceCodes, chosenRooms),
      frame(*this, [this] {
          FrameSettings settings = secondFrameSettings(SecondFrameVersion::ButtonsInARow);
          settings.gameName = kEntry.name;
          settings.createScene = &HouseGameScene::createScene;
          settings.roundVoice = kEntry.voice;
          settings.instructionTexts = kInstructionTexts;
          settings.drag = round.dragRules();
          return settings;
      }()) {}

bool HouseGameScene::init() {
    if (!Layer::init())
        return false;
    frame.buildFrame();
    createNewGame();
    frame.attachListeners();
    return true;
}

void HouseGameScene::createNewGame() {
    frame.beginRound();
    round.startAnnouncements();
    chooseRoomsAndObjects();
    round.shufflePieces();
    round.build();
    frame.finishRound();
}

void HouseGameScene::chooseRoomsAndObjects() {
    chosenRooms.clear();
    pieceCodes.clear();
    for (int k = 0; k < SortingRound::kTargetCount; ++k) {
        int r = static_cast<int>(engine::random32() % kRooms.size());
        // Draws again until the room is new, which ends because fewer rooms are chosen than exist.
        while (std::find(chosenRooms.begin(), chosenRooms.end(), r) != chosenRooms.end())
            r = static_cast<int>(engine::random32() % kRooms.size());
        chosenRooms.push_back(r);
        const uint32_t slots = static_cast<uint32_t>(kRooms[r].spots.size());
        for (int i = 0; i < kObjectsPerRoom; ++i) {
            // Room 2 with slot 3 becomes twice the base plus 3. The base must exceed 11, the
            // store's highest slot, or codes of two rooms could coincide.
            int code = SortingRound::kCodeBase * r + static_cast<int>(engine::random32() % slots);
            while (std::find(pieceCodes.begin(), pieceCodes.end(), code) != pieceCodes.end())
                code = SortingRound::kCodeBase * r + static_cast<int>(engine::random32() % slots);
            pieceCodes.push_back(code);
        }
    }
}

}  // namespace tandorel
