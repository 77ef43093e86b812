#pragma once

#include <array>
#include <string_view>

namespace tandorel {

// One language a game's instruction can be carried in: its code, the font
// its sentence is drawn in and how many answer sounds it has
// ("res/snd/wrong_0.mp3" onwards, "res/snd/right_0.mp3" onwards).
struct LanguageRow {
    std::string_view code;
    std::string_view fontName;
    int wrongSoundCount;
    int rightSoundCount;
};

// The languages of the games of the first series, by language number; the
// games always use entry 2. Its code reads "en", as the shipped tables have
// it, but the sentence every game puts there is the Vietnamese one, drawn in
// that row's font with that row's answer sounds.
inline constexpr std::array<LanguageRow, 12> kFrameLanguages{{
    {"ar", "Amiri-Bold.ttf", 3, 3},
    {"bp", "Menlo.ttc", 3, 3},
    {"en", "aachenb.ttf", 1, 3},
    {"fa", "NAZANINB.TTF", 3, 3},
    {"fr", "Menlo.ttc", 3, 3},
    {"ge", "Menlo.ttc", 3, 3},
    {"jp", "hgrge.ttc", 3, 3},
    {"ko", "h2gtrm.ttf", 3, 3},
    {"ru", "Menlo.ttc", 3, 3},
    {"sc", "fzytk.ttf", 3, 3},
    {"sp", "Menlo.ttc", 3, 3},
    {"tc", "stxihei.ttf", 3, 3},
}};

// The language number every game of the first series shows.
inline constexpr int kFrameLanguageIndex = 2;

// The languages of the games of the second series, by language number; the
// games always use entry 0, Vietnamese.
inline constexpr std::array<LanguageRow, 2> kSecondFrameLanguages{{
    {"vi", "aachenb.ttf", 1, 3},
    {"en", "aachenb.ttf", 1, 5},
}};

// The language number every game of the second series shows.
inline constexpr int kSecondFrameLanguageIndex = 0;

}  // namespace tandorel
