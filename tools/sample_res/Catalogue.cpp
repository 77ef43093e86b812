/*
 * Holds the sample's words, topics and letters as constant tables and hands them out as read-only
 * views, so callers loop over them and nothing is loaded or built at run time. The tables are tied
 * together by text alone: an item belongs to a topic when its topic string equals that topic's
 * name, and the compiler does not check the match. Items lie in blocks that follow the order of
 * the topic table. The one piece of logic turns a word stored as separate letter tiles into
 * ordinary text, so each word is written once and serves both forms. No state changes here, and
 * the functions can be called in any order.
 */
#include "Catalogue.h"

namespace sample {
namespace {

// Topic by topic; the words of the letter cards come first in their topics.
constexpr Item kItems[] = {
    // animal
    {"animal", "zebra", "C o n - N g ự a - V ằ n", 0x1F993},
    {"animal", "snake", "C o n - R ắ n", 0x1F40D},
    {"animal", "lizard", "C o n - T h ằ n - L ằ n", 0x1F98E},
    {"animal", "grasshopper", "C o n - C h â u - C h ấ u", 0x1F997},
    {"animal", "buffalo", "C o n - T r â u", 0x1F403},
    {"animal", "cow", "C o n - B ò", 0x1F404},
    {"animal", "butterfly", "C o n - B ư ớ m", 0x1F98B},
    {"animal", "fox", "C o n - C á o", 0x1F98A},
    {"animal", "frog", "C o n - Ế c h", 0x1F438},
    {"animal", "rhinoceros", "C o n - T ê - G i á c", 0x1F98F},
    {"animal", "snail", "C o n - Ố c - S ê n", 0x1F40C},
    {"animal", "chicken", "C o n - G à", 0x1F414},
    {"animal", "bear", "C o n - G ấ u", 0x1F43B},
    {"animal", "reindeer", "C o n - H ư ơ u", 0x1F98C},
    {"animal", "pig", "C o n - H e o", 0x1F416},
    {"animal", "giraffe", "H ư ơ u - C a o - C ổ", 0x1F992},
    {"animal", "monkey", "C o n - K h ỉ", 0x1F412},
    {"animal", "donkey", "C o n - L ừ a", 0x1FACF},
    {"animal", "hippo", "H à - M ã", 0x1F99B},
    {"animal", "mosquito", "C o n - M u ỗ i", 0x1F99F},
    {"animal", "cat", "C o n - M è o", 0x1F408},
    {"animal", "deer", "C o n - N a i", 0x1F98C},
    {"animal", "hedgehog", "C o n - N h í m", 0x1F994},
    {"animal", "dog", "C o n - C h ó", 0x1F415},
    {"animal", "bunny", "C o n - T h ỏ", 0x1F407},
    {"animal", "rabbit", "C o n - T h ỏ", 0x1F430},
    {"animal", "tiger", "C o n - H ổ", 0x1F405},
    {"animal", "fly", "C o n - R u ồ i", 0x1FAB0},
    {"animal", "lion", "C o n - S ư - T ử", 0x1F981},
    {"animal", "caterpillar", "C o n - S â u", 0x1F41B},
    {"animal", "squirrel", "C o n - S ó c", 0x1F43F},
    {"animal", "kangaroo", "C h u ộ t - T ú i", 0x1F998},
    {"animal", "panda", "C o n - G ấ u - T r ú c", 0x1F43C},
    {"animal", "sheep", "C o n - C ừ u", 0x1F411},
    {"animal", "elephant", "C o n - V o i", 0x1F418},
    // fruit
    {"fruit", "cabbage", "B ắ p - C ả i", 0x1F96C},
    {"fruit", "strawberry", "T r á i - D â u - T â y", 0x1F353},
    {"fruit", "coconut", "T r á i - D ừ a", 0x1F965},
    {"fruit", "watermelon", "T r á i - D ư a - H ấ u", 0x1F349},
    {"fruit", "papaya", "T r á i - Đ u - Đ ủ", 0x1F348},
    {"fruit", "cucumber", "T r á i - D ư a - L e o", 0x1F952},
    {"fruit", "pumpkin", "T r á i - B í - Đ ỏ", 0x1F383},
    {"fruit", "starfruit", "T r á i - K h ế", 0},
    {"fruit", "pear", "T r á i - L ê", 0x1F350},
    {"fruit", "grape", "C h ù m - N h o", 0x1F347},
    {"fruit", "rambutan", "C h ô m - C h ô m", 0},
    {"fruit", "alligator", "T r á i - B ơ", 0x1F951},
    {"fruit", "apricot", "T r á i - M ơ", 0x1F351},
    {"fruit", "tangerines", "T r á i - Q u ý t", 0x1F34A},
    {"fruit", "carrot", "C ủ - C à - R ố t", 0x1F955},
    {"fruit", "apple", "T r á i - T á o", 0x1F34E},
    {"fruit", "traivai", "T r á i - V ả i", 0x1F352},
    {"fruit", "mango", "T r á i - X o à i", 0x1F96D},
    {"fruit", "banana", "T r á i - C h u ố i", 0x1F34C},
    {"fruit", "pineapple", "T r á i - T h ơ m", 0x1F34D},
    {"fruit", "lemon", "T r á i - C h a n h", 0x1F34B},
    // traffic
    {"traffic", "bicycle", "X e - Đ ạ p", 0x1F6B2},
    {"traffic", "train", "X e - L ử a", 0x1F682},
    {"traffic", "tank", "X e - T ă n g", 0},
    {"traffic", "helicopter", "T r ự c - T h ă n g", 0x1F681},
    {"traffic", "xyclo", "X í c h - L ô", 0x1F6FA},
    {"traffic", "airplane", "M á y - B a y", 0x2708},
    {"traffic", "ship", "T à u - T h u y ề n", 0x1F6A2},
    {"traffic", "car", "X e - H ơ i", 0x1F697},
    {"traffic", "bus", "X e - B u ý t", 0x1F68C},
    {"traffic", "motorbike", "X e - M á y", 0x1F6F5},
    {"traffic", "truck", "X e - T ả i", 0x1F69A},
    {"traffic", "boat", "T h u y ề n - B u ồ m", 0x26F5},
    {"traffic", "rocket", "T ê n - L ử a", 0x1F680},
    // occupation
    {"occupation", "nurse", "Y - T á", 0x1FA7A},
    {"occupation", "police", "C ô n g - A n", 0x1F46E},
    {"occupation", "builder", "C ô n g - N h â n", 0x1F477},
    {"occupation", "doctor", "B á c - S ĩ", 0x1F97C},
    {"occupation", "farmer", "N ô n g - D â n", 0x1F33E},
    {"occupation", "singer", "C a - S ĩ", 0x1F3A4},
    {"occupation", "guard", "B ả o - V ệ", 0x1F482},
    {"occupation", "detective", "T h á m - T ử", 0x1F575},
    {"occupation", "chef", "Đ ầ u - B ế p", 0x1F373},
    // ocean
    {"ocean", "fish", "C o n - C á", 0x1F41F},
    {"ocean", "crab", "C o n - C u a", 0x1F980},
    {"ocean", "turtle", "C o n - R ù a", 0x1F422},
    {"ocean", "octopus", "B ạ c h - T u ộ c", 0x1F419},
    {"ocean", "whale", "C á - V o i", 0x1F433},
    {"ocean", "shark", "C á - M ậ p", 0x1F988},
    {"ocean", "dolphin", "C á - H e o", 0x1F42C},
    {"ocean", "shrimp", "C o n - T ô m", 0x1F990},
    {"ocean", "shell", "V ỏ - Ố c", 0x1F41A},
    // body
    {"body", "ear", "C á i - T a i", 0x1F442},
    {"body", "nose", "C á i - M ũ i", 0x1F443},
    {"body", "mouth", "C á i - M i ệ n g", 0x1F444},
    {"body", "eye", "C o n - M ắ t", 0x1F441},
    {"body", "tooth", "C á i - R ă n g", 0x1F9B7},
    {"body", "hand", "B à n - T a y", 0x270B},
    {"body", "foot", "B à n - C h â n", 0x1F9B6},
    {"body", "tongue", "C á i - L ư ỡ i", 0x1F445},
    {"body", "leg", "C á i - C h â n", 0x1F9B5},
    // life
    {"life", "knife", "C o n - D a o", 0x1F52A},
    {"life", "pan", "C á i - C h ả o", 0x1F373},
    {"life", "tshirt2", "C á i - Á o", 0x1F455},
    {"life", "ball", "Q u ả - B ó n g", 0x26BD},
    {"life", "umbrella", "C â y - D ù", 0x2602},
    {"life", "sandal", "Đ ô i - D é p", 0x1FA74},
    {"life", "swing", "X í c h - Đ u", 0},
    {"life", "kite", "C o n - D i ề u", 0x1FA81},
    {"life", "balloon", "B o n g - B ó n g", 0x1F388},
    {"life", "mirror", "C á i - G ư ơ n g", 0x1FA9E},
    {"life", "cap", "C á i - N ó n", 0x1F452},
    {"life", "clock", "Đ ồ n g - H ồ", 0x23F0},
    {"life", "pump", "M á y - B ơ m", 0x26FD},
    {"life", "life_jacket", "Á o - P h a o", 0x1F9BA},
    {"life", "fan", "C á i - Q u ạ t", 0x1FAAD},
    {"life", "basket", "C á i - R ổ", 0x1F9FA},
    {"life", "gloves", "G ă n g - T a y", 0x1F9E4},
    {"life", "doll", "B ú p - B ê", 0x1FA86},
    {"life", "chopstick", "Đ ô i - Đ ũ a", 0x1F962},
    {"life", "cupboard", "T ủ - Á o", 0},
    {"life", "bucket", "C á i - X ô", 0x1FAA3},
    {"life", "glass", "C á i - L y", 0x1F95B},
    // number
    {"number", "one", "M ộ t", 0},
    {"number", "two", "H a i", 0},
    {"number", "three", "B a", 0},
    {"number", "four", "B ố n", 0},
    {"number", "five", "N ă m", 0},
    {"number", "six", "S á u", 0},
    {"number", "seven", "B ả y", 0},
    {"number", "eight", "T á m", 0},
    {"number", "nine", "C h í n", 0},
    {"number", "ten", "M ư ờ i", 0},
    // color
    {"color", "purple", "M à u - T í m", 0},
    {"color", "blue", "M à u - X a n h - D ư ơ n g", 0},
    {"color", "green", "M à u - X a n h - L á", 0},
    {"color", "yellow", "M à u - V à n g", 0},
    {"color", "orange", "M à u - C a m", 0},
    {"color", "red", "M à u - Đ ỏ", 0},
    {"color", "pink", "M à u - H ồ n g", 0},
    {"color", "gray", "M à u - X á m", 0},
    {"color", "black", "M à u - Đ e n", 0},
    // shape
    {"shape", "circle", "H ì n h - T r ò n", 0},
    {"shape", "square", "H ì n h - V u ô n g", 0},
    {"shape", "triangle", "H ì n h - T a m - G i á c", 0},
    {"shape", "rectangle", "H ì n h - C h ữ - N h ậ t", 0},
    {"shape", "star", "N g ô i - S a o", 0},
    {"shape", "heart", "T r á i - T i m", 0},
    {"shape", "oval", "H ì n h - B ầ u - D ụ c", 0},
    {"shape", "diamond", "H ì n h - T h o i", 0},
    {"shape", "pentagon", "H ì n h - N g ũ - G i á c", 0},
    {"shape", "hexagon", "H ì n h - L ụ c - G i á c", 0},
    {"shape", "parallelogram", "H ì n h - B ì n h - H à n h", 0},
    // flower
    {"flower", "antigone2", "B ô n g - H o a", 0x1F338},
    {"flower", "rose", "H o a - H ồ n g", 0x1F339},
    {"flower", "orchid", "H o a - L a n", 0x1F33A},
    {"flower", "apricot", "H o a - M a i", 0x1F33C},
    {"flower", "lotus", "H o a - S e n", 0x1FAB7},
    {"flower", "flamboyant", "H o a - P h ư ợ n g", 0x1F337},
    {"flower", "sunflower", "H o a - H ư ớ n g - D ư ơ n g", 0x1F33B},
    {"flower", "bouquet", "B ó - H o a", 0x1F490},
    {"flower", "hyacinth", "H o a - D ạ - L a n - H ư ơ n g", 0x1FABB},
    // bird
    {"bird", "dove", "C h i m - B ồ - C â u", 0x1F54A},
    {"bird", "owl", "C h i m - C ú - M è o", 0x1F989},
    {"bird", "peacock", "C o n - C ô n g", 0x1F99A},
    {"bird", "ostrich", "C o n - Đ à - Đ i ể u", 0x1F9A4},
    {"bird", "parrot", "C o n - V ẹ t", 0x1F99C},
    {"bird", "sparrow", "C h i m - S ẻ", 0x1F426},
    {"bird", "crane", "C o n - C ò", 0x1F9A2},
    {"bird", "rooster", "C o n - G à - T r ố n g", 0x1F413},
    {"bird", "raven", "C o n - Q u ạ", 0x1F985},
    {"bird", "duck", "C o n - V ị t", 0x1F986},
    {"bird", "penguin", "C h i m - C á n h - C ụ t", 0x1F427},
    {"bird", "flamingo", "C h i m - H ồ n g - H ạ c", 0x1F9A9},
    // food
    {"food", "break", "B á n h - M ì", 0x1F956},
    {"food", "cake", "B á n h - K e m", 0x1F382},
    {"food", "lollipop", "C â y - K ẹ o", 0x1F36D},
    {"food", "rice", "C h é n - C ơ m", 0x1F35A},
    {"food", "water", "C h a i - N ư ớ c", 0x1F9C3},
    {"food", "noodle", "T ô - P h ở", 0x1F35C},
    {"food", "egg", "Q u ả - T r ứ n g", 0x1F95A},
    {"food", "icecream", "K e m - Ố c - Q u ế", 0x1F366},
    {"food", "milk", "S ữ a", 0x1F95B},
    // music
    {"music", "piano", "Đ à n - P i a n o", 0x1F3B9},
    {"music", "guitar", "Đ à n - G h i - T a", 0x1F3B8},
    {"music", "drum", "C á i - T r ố n g", 0x1F941},
    {"music", "trumpet", "K è n - T r u m - P é t", 0x1F3BA},
    {"music", "violin", "Đ à n - V i - Ô - L ô n g", 0x1F3BB},
    {"music", "microphone", "M i - C r ô", 0x1F3A4},
    {"music", "bell", "C á i - C h u ô n g", 0x1F514},
    {"music", "saxophone", "K è n - S á c h - S ô", 0x1F3B7},
    {"music", "flute", "C â y - S á o", 0x1FA88},
    // activity
    {"activity", "run", "C h ạ y", 0x1F3C3},
    {"activity", "swim", "B ơ i", 0x1F3CA},
    {"activity", "dance", "N h ả y - M ú a", 0x1F483},
    {"activity", "sleep", "N g ủ", 0x1F634},
    {"activity", "cycle", "Đ ạ p - X e", 0x1F6B4},
    {"activity", "climb", "L e o - N ú i", 0x1F9D7},
    {"activity", "surf", "L ư ớ t - S ó n g", 0x1F3C4},
    {"activity", "ski", "T r ư ợ t - T u y ế t", 0x26F7},
    // school
    {"school", "pencil", "V i ế t - C h ì", 0x270F},
    {"school", "scissor", "C â y - K é o", 0x2702},
    {"school", "school_bag", "B a - L ô", 0x1F392},
    {"school", "compa", "C â y - C o m - P a", 0x1F4D0},
    {"school", "chalk", "V i ê n - P h ấ n", 0x1F58D},
    {"school", "book", "Q u y ể n - S á c h", 0x1F4D6},
    {"school", "pen", "C â y - V i ế t", 0x1F58A},
    {"school", "correction_pen", "B ú t - X o á", 0x2712},
    {"school", "ruler", "T h ư ớ c - K ẻ", 0x1F4CF},
    {"school", "brush", "C â y - C ọ", 0x1F58C},
    // place
    {"place", "factory", "N h à - M á y", 0x1F3ED},
    {"place", "school", "T r ư ờ n g - H ọ c", 0x1F3EB},
    {"place", "hospital", "B ệ n h - V i ệ n", 0x1F3E5},
    {"place", "house", "N g ô i - N h à", 0x1F3E0},
    {"place", "shop", "C ử a - H à n g", 0x1F3EA},
    {"place", "park", "C ô n g - V i ê n", 0x1F3DE},
    {"place", "castle", "L â u - Đ à i", 0x1F3F0},
    {"place", "bank", "N g â n - H à n g", 0x1F3E6},
};

// Row order is page order in the learn menu, so moving a row moves its page. Each name must be
// spelled exactly like the topic string in the item rows; a topic renamed here alone would match
// no items. The atlas paths carry no file extension. Second atlases are written out in full
// because their names follow no single pattern: animal adds "1", while traffic and life add "_1".
// An empty third string means there is no second atlas, so test for that before using it as a
// path. Which items go into the second atlas is not recorded in this table.
constexpr Topic kTopics[] = {
    {"animal", "res/items/animal", "res/items/animal1"},
    {"fruit", "res/items/fruit", ""},
    {"traffic", "res/items/traffic", "res/items/traffic_1"},
    {"occupation", "res/items/occupation", ""},
    {"ocean", "res/items/ocean", ""},
    {"body", "res/items/body", ""},
    {"life", "res/items/life", "res/items/life_1"},
    {"number", "res/items/number", ""},
    {"color", "res/items/color", ""},
    {"shape", "res/items/shape", ""},
    {"flower", "res/items/flower", ""},
    {"bird", "res/items/bird", ""},
    {"food", "res/items/food", ""},
    {"music", "res/items/music", ""},
    {"activity", "res/items/activity", ""},
    {"school", "res/items/school", ""},
    {"place", "res/items/place", ""},
};

// The codes are plain ASCII, so file names stay free of accented characters: "ă" is filed as "a2"
// and "đ" as "d2". Letters with accented relatives are mostly numbered from 1, but plain "d" has
// no digit, so a code cannot be worked out from its letter. The spoken names need their own column
// too: "b" is said "bờ", but "k" is "ca", "â" is "ớ" and "y" is "i dài". These names are already
// ordinary text. Passing one through spokenWord would lose its space and turn "i dài" into "idài".
constexpr Letter kLetters[] = {
    {"a1", "a", "A", "a"},    {"a2", "ă", "Ă", "á"}, {"a3", "â", "Â", "ớ"},  {"b", "b", "B", "bờ"},
    {"c", "c", "C", "cờ"},    {"d", "d", "D", "dờ"}, {"d2", "đ", "Đ", "đờ"}, {"e1", "e", "E", "e"},
    {"e2", "ê", "Ê", "ê"},    {"g", "g", "G", "gờ"}, {"h", "h", "H", "hờ"},  {"i", "i", "I", "i"},
    {"k", "k", "K", "ca"},    {"l", "l", "L", "lờ"}, {"m", "m", "M", "mờ"},  {"n", "n", "N", "nờ"},
    {"o1", "o", "O", "o"},    {"o2", "ô", "Ô", "ô"}, {"o3", "ơ", "Ơ", "ơ"},  {"p", "p", "P", "pờ"},
    {"q", "q", "Q", "quờ"},   {"r", "r", "R", "rờ"}, {"s", "s", "S", "sờ"},  {"t", "t", "T", "tờ"},
    {"u1", "u", "U", "u"},    {"u2", "ư", "Ư", "ư"}, {"v", "v", "V", "vờ"},  {"x", "x", "X", "xờ"},
    {"y", "y", "Y", "i dài"},
};

}  // namespace

// The view points straight at the constant table, so it stays valid for the whole run and costs
// nothing to copy. Its length comes from the array, and a new row needs no count changed anywhere.
// Look an item up by topic and name together: "apricot" is both a fruit and a flower, with a
// different word and picture for each. The emoji is no key either, since "reindeer" and "deer"
// share one. Expect an emoji of 0 throughout number, color and shape, and on single rows
// elsewhere, such as "tank".
std::span<const Item> items() {
    return kItems;
}

// The position in this view is the page number counted from 0: animal is 0, fruit is 1 and place,
// the last, is 16. To collect a topic's words, compare its name with the topic field of each item;
// a topic row stores neither a count nor a starting index.
std::span<const Topic> topics() {
    return kTopics;
}

// Gives the 29 letters in alphabet order, with each accented letter right after its plain one: a,
// ă, â, then b. Code that shows or steps through the alphabet can rely on this order and needs no
// sorting, which by byte value would push the accented letters to the end.
std::span<const Letter> letters() {
    return kLetters;
}

// Cuts the text at single spaces and joins the tiles again, turning a lone "-" into a space and
// copying the rest byte for byte. Searching bytes for ' ' is sound in UTF-8 because no byte of a
// multi-byte letter equals an ASCII character, so "ằ" is never split. A hyphen counts as a word
// break only when it is a whole tile; "a-b" without spaces passes through unchanged. Empty input
// gives an empty string. The result owns its text and does not depend on the argument staying
// alive.
std::string spokenWord(std::string_view tiles) {
    std::string spoken;
    size_t start = 0;
    // The test is <= and not <, so a start equal to the size still gets one pass with an empty
    // tile, which adds nothing. That happens for empty input and after a trailing space. substr
    // accepts a position equal to the size but throws beyond it, and this condition keeps start
    // within that limit.
    while (start <= tiles.size()) {
        size_t space = tiles.find(' ', start);
        // The last tile has no space after it, so the end of the text stands in for one. This also
        // ends the loop: with npos left in place, adding 1 below would wrap start round to 0 and
        // the scan would begin again for ever. For "H à - M ã", 11 bytes long, the last tile
        // starts at 9, space becomes 11 and start becomes 12, which stops the loop.
        if (space == std::string_view::npos)
            space = tiles.size();
        // A view into the caller's text, so cutting out a tile copies nothing. Two spaces in a row
        // give an empty tile here, which is harmless because it adds nothing to the result.
        std::string_view tile = tiles.substr(start, space - start);
        if (tile == "-")
            spoken += ' ';
        else
            spoken += tile;
        // Steps over the space itself, which is why the gaps between tiles vanish and only "-"
        // leaves a space in the result.
        start = space + 1;
    }
    return spoken;
}

}  // namespace sample
