#pragma once

// Every game the app chooses from, declared once. This header needs nothing
// but the standard library, so that the sample generator reads the same
// table as the app.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tandorel {

// The games, one line each, in the order of the registry: the settings page
// lays its icons out in it and the random choice counts its candidates in it.
// A line holds the game's class, its instruction voice (none for a game that
// asks with voices of its own), what that voice says and the emoji and colour
// of its icon in the sample content. The class names the game's files (in
// games/, sorting_games/ or quizzes/); its name is the key of the game's
// on/off flag and the stem of its icons on the settings page. The registry
// expands the list into the games' factories.
// clang-format off
#define TANDOREL_GAMES(GAME) \
    GAME(ColorPairGame,         "res/snd/ColorPairGame.mp3",       "Di chuyển đồ vật vào thùng có màu sắc thích hợp.",           0x1F9FA, 0xffa630) \
    GAME(ColorPatternGame,      "res/snd/ColorPatternGame.mp3",    "Sắp xếp màu sắc theo thứ tự bên trái.",                      0x1F3A8, 0x9a5bd8) \
    GAME(DirtyClothGame,        "res/snd/DirtyClothGame.mp3",      "Bỏ tất cả áo bẩn vào giỏ.",                                  0x1F9FC, 0x3d8ff0) \
    GAME(FlipFlopsGame,         "res/snd/FlipFlopsGame.mp3",       "Chọn 2 chiếc dép thích hợp để tạo thành một đôi.",           0x1FA74, 0xff79b0) \
    GAME(HangClothGame,         "res/snd/HangClothGame.mp3",       "Treo những chiếc áo lên móc có màu sắc giống nhau.",         0x1F455, 0x56c23a) \
    GAME(HarvestFruitGameScene, "res/snd/harvest.mp3",             "Hái trái cây và bỏ vào giỏ cùng loại.",                      0x1F34E, 0xf0524f) \
    GAME(MatchClothGame,        "res/snd/MatchClothGame.mp3",      "Chọn áo và quần có màu sắc giống nhau.",                     0x1F456, 0x1fa2d8) \
    GAME(MatchNumberGame,       "res/snd/MatchNumberGame.mp3",     "Di chuyển số thích hợp vào chỗ trống.",                      0x1F522, 0xffa630) \
    GAME(ShapeGameScene,        "res/snd/shape.mp3",               "Chạm vào những đồ vật có cùng hình dạng với hình trên hộp.", 0x1F430, 0x9a5bd8) \
    GAME(ShapePuzzleGame,       "res/snd/logic.mp3",               "Di chuyển các hình vào đúng vị trí.",                        0x1F9E9, 0x3d8ff0) \
    GAME(WhatTimeGame,          "res/snd/WhatTimeGame.mp3",        "Đồng hồ chỉ mấy giờ?",                                        0x23F0, 0xf0524f) \
    GAME(AlphabetTestScene,     "",                                "",                                                           0x1F524, 0x56c23a) \
    GAME(CountingGameScene,     "",                                "",                                                           0x1F682, 0xffa630) \
    GAME(LogicGameScene,        "res/snd/logic.mp3",               "Di chuyển các hình vào đúng vị trí.",                        0x1F0CF, 0x9a5bd8) \
    GAME(QuizGameScene,         "res/snd/quiz.mp3",                "Bé hãy chạm vào hình được gọi tên nhé!",                      0x2753, 0xff79b0) \
    GAME(HouseGameScene,        "res/snd/HouseGameScene.mp3",      "Di chuyển đồ vật vào phòng thích hợp.",                      0x1F3E0, 0x56c23a) \
    GAME(ProfessionGameScene,   "res/snd/ProfessionGameScene.mp3", "Trang bị dụng cụ cho mỗi người theo nghề nghiệp của họ.",    0x1F477, 0x3d8ff0) \
    GAME(SeasonGameScene,       "res/snd/WeatherGameScene.mp3",    "Di chuyển mỗi hình vào đúng khung cảnh.",                     0x2744, 0x1fa2d8) \
    GAME(Shape2GameScene,       "res/snd/Shape2GameScene.mp3",     "Di chuyển đồ vật vào thùng chứa hình dạng thích hợp.",       0x1F4E6, 0xffa630) \
    GAME(Shape3GameScene,       "res/snd/ShapeGameScene.mp3",      "Bỏ mỗi hình vào đúng cửa của tàu vũ trụ.",                   0x1F680, 0x9a5bd8) \
    GAME(WeatherGameScene,      "res/snd/WeatherGameScene.mp3",    "Di chuyển mỗi hình vào đúng khung cảnh.",                    0x1F319, 0x3b4a9a)
// clang-format on

// A game's place in the list, by its class's name.
enum class GameId : size_t {
#define TANDOREL_GAME_ID(Class, ...) Class,
    TANDOREL_GAMES(TANDOREL_GAME_ID)
#undef TANDOREL_GAME_ID
};

// How the sample content draws a game's icon: an emoji on a square of a colour.
struct SampleIcon {
    char32_t emoji;
    uint32_t color;
};

// What the app and its sample content know of one game.
struct GameEntry {
    std::string_view name;
    std::string_view voice;       // empty for none
    std::string_view voiceWords;  // spoken by the sample content's voice
    SampleIcon icon;
};

inline constexpr std::array kGameCatalogue{
#define TANDOREL_GAME_ENTRY(Class, voice, words, emoji, color) \
    GameEntry{#Class, voice, words, SampleIcon{emoji, color}},
    TANDOREL_GAMES(TANDOREL_GAME_ENTRY)
#undef TANDOREL_GAME_ENTRY
};

// Games that share an instruction voice give it the same words, so that the
// sample, which writes each voice once, cannot quietly keep one of two.
constexpr bool sharedVoicesSayTheSame() {
    for (const GameEntry& game : kGameCatalogue) {
        for (const GameEntry& other : kGameCatalogue) {
            if (game.voice == other.voice && game.voiceWords != other.voiceWords)
                return false;
        }
    }
    return true;
}
static_assert(sharedVoicesSayTheSame());

// The catalogue's line of a game.
constexpr const GameEntry& gameEntry(GameId game) {
    return kGameCatalogue[static_cast<size_t>(game)];
}

}  // namespace tandorel
