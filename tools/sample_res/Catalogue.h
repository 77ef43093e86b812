#pragma once

// What the sample's word lists, item pictures and item voices are made of:
// the words of every topic, each with its picture, and the letters of the
// alphabet with their names.

#include <span>
#include <string>
#include <string_view>

namespace sample {

// One word of a topic. Its picture is "res/items/<topic>/<name>.csb" (an
// editor node file showing the frame "<topic>/<name>.png" of the topic's
// atlas), its voice the same path ending in ".mp3".
struct Item {
    std::string_view topic;
    std::string_view name;
    // The Vietnamese word as its letter tiles, "-" between two words.
    std::string_view tiles;
    // The emoji it is drawn from; 0 for one drawn by hand (see ItemArt).
    char32_t emoji;
};

std::span<const Item> items();

// The topics in the order of the learn menu's pages, and the atlas each
// topic's pictures are kept in (a second atlas takes a long topic's rest).
struct Topic {
    std::string_view name;
    std::string_view atlas;
    std::string_view secondAtlas;  // empty when the topic fits one
};
std::span<const Topic> topics();

// The word spoken for a tile string: "C o n - C á" reads "Con Cá".
std::string spokenWord(std::string_view tiles);

// The letters of the alphabet: the code their files are named by, the
// letter, and how the letter's name is said.
struct Letter {
    std::string_view code;
    std::string_view letter;
    std::string_view capital;
    std::string_view spoken;
};
std::span<const Letter> letters();

// The picture side of an item, in pixels.
inline constexpr int kItemSide = 200;

}  // namespace sample
