/*
 * Serves the constant data of the 29-letter alphabet from compile-time tables: node files, example
 * words, glyph numbers and the written forms that count as each letter. One letter index selects
 * the same letter's row in the code, picture, word and variant-group tables, so these must all
 * keep the same row order. Two shared instances are handed out by reference, and they differ only
 * in the picture table they refer to; all their other answers are the same. The picture and word
 * lookups go straight to a row, while the glyph and letter-form lookups scan UTF-8 strings byte
 * for byte. Nothing changes after construction, so calls can come in any order.
 */
#include "learning/AlphabetTables.h"

#include <cstdint>

namespace tandorel {
namespace {

// Each letter's file-name code names its node file and its sounds.
struct Letter {
    std::string_view letter;
    // Plain ASCII, so file names carry no accented letters. The codes follow no single formula (d
    // has "d" and đ has "d2", but a has "a1"), so they must be looked up here. Each must stay
    // distinct, or two letters would share one node file.
    std::string_view letterCode;
};
// The row position is the letter index; the trailing numbers only repeat it. The array size is
// fixed by kLetterCount: an extra row fails to compile, but a missing one would compile and leave
// empty strings in the last row.
constexpr std::array<Letter, kLetterCount> kLetters{{
    {"a", "a1"},  // 0
    {"ă", "a2"},  // 1
    {"â", "a3"},  // 2
    {"b", "b"},   // 3
    {"c", "c"},   // 4
    {"d", "d"},   // 5
    {"đ", "d2"},  // 6
    {"e", "e1"},  // 7
    {"ê", "e2"},  // 8
    {"g", "g"},   // 9
    {"h", "h"},   // 10
    {"i", "i"},   // 11
    {"k", "k"},   // 12
    {"l", "l"},   // 13
    {"m", "m"},   // 14
    {"n", "n"},   // 15
    {"o", "o1"},  // 16
    {"ô", "o2"},  // 17
    {"ơ", "o3"},  // 18
    {"p", "p"},   // 19
    {"q", "q"},   // 20
    {"r", "r"},   // 21
    {"s", "s"},   // 22
    {"t", "t"},   // 23
    {"u", "u1"},  // 24
    {"ư", "u2"},  // 25
    {"v", "v"},   // 26
    {"x", "x"},   // 27
    {"y", "y"},   // 28
}};

// Joined with a letter's code and the extension: for đ (index 6) the result is
// "res/items/Alphabet/char_d2.csb".
constexpr std::string_view kLetterFilePrefix = "res/items/Alphabet/char_";
constexpr std::string_view kLetterFileExtension = ".csb";
// The same "char_" also ends kLetterFilePrefix, so getCharNameVi(6, 0) gives "char_d2", which is
// the name of that letter's node file without folder and extension.
constexpr std::string_view kLetterWordPrefix = "char_";

// Row and column pair each picture with the word at the same place in kLetterWords, so a picture
// moved here needs its word moved too. File names are no guide to the pairing:
// "res/items/fruit/alligator.csb" at [18][0] belongs to "T r á i - B ơ".
constexpr ExamplePictureTable kLetterCardPictures{{
    {"res/items/ocean/fish.csb", "res/items/life/knife.csb", "res/items/life/pan.csb",
     "res/items/life/tshirt2.csb"},
    {"res/items/animal/zebra.csb", "res/items/fruit/cabbage.csb", "res/items/animal/snake.csb",
     "res/items/animal/lizard.csb"},
    {"res/items/bird/dove.csb", "res/items/fruit/strawberry.csb",
     "res/items/animal/grasshopper.csb", "res/items/animal/buffalo.csb"},
    {"res/items/animal/cow.csb", "res/items/life/ball.csb", "res/items/flower/antigone2.csb",
     "res/items/animal/butterfly.csb"},
    {"res/items/animal/fox.csb", "res/items/bird/owl.csb", "res/items/ocean/crab.csb",
     "res/items/bird/peacock.csb"},
    {"res/items/fruit/coconut.csb", "res/items/life/umbrella.csb", "res/items/life/sandal.csb",
     "res/items/fruit/watermelon.csb"},
    {"res/items/fruit/papaya.csb", "res/items/life/swing.csb", "res/items/traffic/bicycle.csb",
     "res/items/bird/ostrich.csb"},
    {"res/items/traffic/train.csb", "res/items/bird/parrot.csb", "res/items/bird/sparrow.csb",
     "res/items/fruit/cucumber.csb"},
    {"res/items/animal/frog.csb", "res/items/animal/rhinoceros.csb", "res/items/animal/snail.csb",
     "res/items/life/kite.csb"},
    {"res/items/animal/chicken.csb", "res/items/animal/bear.csb", "res/items/life/balloon.csb",
     "res/items/life/mirror.csb"},
    {"res/items/animal/reindeer.csb", "res/items/animal/pig.csb", "res/items/flower/rose.csb",
     "res/items/animal/giraffe.csb"},
    {"res/items/school/pencil.csb", "res/items/animal/monkey.csb", "res/items/food/break.csb",
     "res/items/fruit/pumpkin.csb"},
    {"res/items/food/cake.csb", "res/items/food/lollipop.csb", "res/items/school/scissor.csb",
     "res/items/fruit/starfruit.csb"},
    {"res/items/school/school_bag.csb", "res/items/fruit/pear.csb", "res/items/flower/orchid.csb",
     "res/items/animal/donkey.csb"},
    {"res/items/animal/hippo.csb", "res/items/flower/apricot.csb", "res/items/animal/mosquito.csb",
     "res/items/animal/cat.csb"},
    {"res/items/place/factory.csb", "res/items/animal/deer.csb", "res/items/life/cap.csb",
     "res/items/animal/hedgehog.csb"},
    {"res/items/fruit/grape.csb", "res/items/bird/crane.csb", "res/items/animal/dog.csb",
     "res/items/animal/bunny.csb"},
    {"res/items/bird/rooster.csb", "res/items/life/clock.csb", "res/items/fruit/rambutan.csb",
     "res/items/animal/tiger.csb"},
    {"res/items/fruit/alligator.csb", "res/items/food/rice.csb", "res/items/fruit/apricot.csb",
     "res/items/life/pump.csb"},
    {"res/items/life/life_jacket.csb", "res/items/school/compa.csb", "res/items/school/chalk.csb",
     "res/items/music/piano.csb"},
    {"res/items/fruit/tangerines.csb", "res/items/life/fan.csb", "res/items/school/book.csb",
     "res/items/bird/raven.csb"},
    {"res/items/ocean/turtle.csb", "res/items/fruit/carrot.csb", "res/items/animal/fly.csb",
     "res/items/life/basket.csb"},
    {"res/items/animal/lion.csb", "res/items/flower/lotus.csb", "res/items/animal/caterpillar.csb",
     "res/items/animal/squirrel.csb"},
    {"res/items/fruit/apple.csb", "res/items/traffic/tank.csb", "res/items/animal/kangaroo.csb",
     "res/items/life/gloves.csb"},
    {"res/items/animal/panda.csb", "res/items/life/doll.csb", "res/items/life/chopstick.csb",
     "res/items/life/cupboard.csb"},
    {"res/items/flower/flamboyant.csb", "res/items/food/water.csb", "res/items/animal/sheep.csb",
     "res/items/traffic/helicopter.csb"},
    {"res/items/bird/duck.csb", "res/items/animal/elephant.csb", "res/items/fruit/traivai.csb",
     "res/items/school/pen.csb"},
    {"res/items/school/correction_pen.csb", "res/items/life/bucket.csb",
     "res/items/fruit/mango.csb", "res/items/traffic/xyclo.csb"},
    {"res/items/life/glass.csb", "res/items/traffic/airplane.csb", "res/items/occupation/nurse.csb",
     "res/items/traffic/ship.csb"},
}};

// Builds the test's table at compile time from a copy of the card table, so a change to a card
// picture reaches the test as well, except at the one place replaced here. The copy holds string
// views of literals, not copies of the text.
constexpr ExamplePictureTable letterTestPictures() {
    ExamplePictureTable pictures = kLetterCardPictures;
    // Stored pictures count from 0, so callers reach this one as getCharName(16, 4). The word
    // table is shared, so its word stays "C o n - T h ỏ" in both instances.
    pictures[16][3] = "res/items/animal/rabbit.csb";  // o, picture 4
    return pictures;
}
// A named constant with static lifetime is needed because AlphabetTables keeps only a reference to
// its table. Passing the function's result directly to the constructor would leave that reference
// dangling once the temporary was gone.
constexpr ExamplePictureTable kLetterTestPictures = letterTestPictures();

// Indexed like kLetterCardPictures, by letter and then by picture from 0. Splitting an entry at
// its spaces gives single written letters and the "-" tokens, and getCharIndex answers -1 for "-".
// The row's letter need not begin a word: in "C o n - C ừ u", the third entry of ư, it stands in
// the middle.
constexpr std::array<std::array<std::string_view, kExamplesPerLetter>, kLetterCount> kLetterWords{{
    {"C o n - C á", "C o n - D a o", "C á i - C h ả o", "C á i - Á o"},
    {"C o n - N g ự a - V ằ n", "B ắ p - C ả i", "C o n - R ắ n", "C o n - T h ằ n - L ằ n"},
    {"C h i m - B ồ - C â u", "T r á i - D â u - T â y", "C o n - C h â u - C h ấ u",
     "C o n - T r â u"},
    {"C o n - B ò", "Q u ả - B ó n g", "B ô n g - H o a", "C o n - B ư ớ m"},
    {"C o n - C á o", "C h i m - C ú - M è o", "C o n - C u a", "C o n - C ô n g"},
    {"T r á i - D ừ a", "C â y - D ù", "Đ ô i - D é p", "T r á i - D ư a - H ấ u"},
    {"T r á i - Đ u - Đ ủ", "X í c h - Đ u", "X e - Đ ạ p", "C o n - Đ à - Đ i ể u"},
    {"X e - L ử a", "C o n - V ẹ t", "C h i m - S ẻ", "T r á i - D ư a - L e o"},
    {"C o n - Ế c h", "C o n - T ê - G i á c", "C o n - Ố c - S ê n", "C o n - D i ề u"},
    {"C o n - G à", "C o n - G ấ u", "B o n g - B ó n g", "C á i - G ư ơ n g"},
    {"C o n - H ư ơ u", "C o n - H e o", "H o a - H ồ n g", "H ư ơ u - C a o - C ổ"},
    {"V i ế t - C h ì", "C o n - K h ỉ", "B á n h - M ì", "T r á i - B í - Đ ỏ"},
    {"B á n h - K e m", "C â y - K ẹ o", "C â y - K é o", "T r á i - K h ế"},
    {"B a - L ô", "T r á i - L ê", "H o a - L a n", "C o n - L ừ a"},
    {"H à - M ã", "H o a - M a i", "C o n - M u ỗ i", "C o n - M è o"},
    {"N h à - M á y", "C o n - N a i", "C á i - N ó n", "C o n - N h í m"},
    {"C h ù m - N h o", "C o n - C ò", "C o n - C h ó", "C o n - T h ỏ"},
    {"C o n - G à - T r ố n g", "Đ ồ n g - H ồ", "C h ô m - C h ô m", "C o n - H ổ"},
    {"T r á i - B ơ", "C h é n - C ơ m", "T r á i - M ơ", "M á y - B ơ m"},
    {"Á o - P h a o", "C â y - C o m - P a", "V i ê n - P h ấ n", "Đ à n - P i a n o"},
    {"T r á i - Q u ý t", "C á i - Q u ạ t", "Q u y ể n - S á c h", "C o n - Q u ạ"},
    {"C o n - R ù a", "C ủ - C à - R ố t", "C o n - R u ồ i", "C á i - R ổ"},
    {"C o n - S ư - T ử", "H o a - S e n", "C o n - S â u", "C o n - S ó c"},
    {"T r á i - T á o", "X e - T ă n g", "C h u ộ t - T ú i", "G ă n g - T a y"},
    {"C o n - G ấ u - T r ú c", "B ú p - B ê", "Đ ô i - Đ ũ a", "T ủ - Á o"},
    {"H o a - P h ư ợ n g", "C h a i - N ư ớ c", "C o n - C ừ u", "T r ự c - T h ă n g"},
    {"C o n - V ị t", "C o n - V o i", "T r á i - V ả i", "C â y - V i ế t"},
    {"B ú t - X o á", "C á i - X ô", "T r á i - X o à i", "X í c h - L ô"},
    {"C á i - L y", "M á y - B a y", "Y - T á", "T à u - T h u y ề n"},
}};

// The forms that have glyph frames, by glyph number: the small letters in
// alphabet order, each vowel followed by its sắc, huyền, hỏi, ngã and nặng
// forms; the capitals, with "Ế" after "Ê" and "Ố" after "Ô"; five more toned
// capitals; and w and z, which the alphabet lacks.
constexpr std::array<std::string_view, 127> kGlyphForms{
    "a", "á", "à", "ả", "ã", "ạ",  // 0-5
    "ă", "ắ", "ằ", "ẳ", "ẵ", "ặ",  // 6-11
    "â", "ấ", "ầ", "ẩ", "ẫ", "ậ",  // 12-17
    "b", "c", "d", "đ",            // 18-21
    "e", "é", "è", "ẻ", "ẽ", "ẹ",  // 22-27
    "ê", "ế", "ề", "ể", "ễ", "ệ",  // 28-33
    "g", "h",                      // 34-35
    "i", "í", "ì", "ỉ", "ĩ", "ị",  // 36-41
    "k", "l", "m", "n",            // 42-45
    "o", "ó", "ò", "ỏ", "õ", "ọ",  // 46-51
    "ô", "ố", "ồ", "ổ", "ỗ", "ộ",  // 52-57
    "ơ", "ớ", "ờ", "ở", "ỡ", "ợ",  // 58-63
    "p", "q", "r", "s", "t",       // 64-68
    "u", "ú", "ù", "ủ", "ũ", "ụ",  // 69-74
    "ư", "ứ", "ừ", "ử", "ữ", "ự",  // 75-80
    "v", "x",                      // 81-82
    "y", "ý", "ỳ", "ỷ", "ỹ", "ỵ",  // 83-88
    "A", "Ă", "Â", "B", "C", "D", "Đ", "E", "Ê", "Ế", "G", "H", "I", "K", "L", "M",
    "N", "O", "Ô", "Ố", "Ơ", "P", "Q", "R", "S", "T", "U", "Ư", "V", "X", "Y",  // 89-119
    "Á", "Ớ", "Ổ", "É", "Ẵ",                                                    // 120-124
    "w", "z",                                                                   // 125-126
};

// The forms that count as each letter, letter after letter; a letter's group
// is the run that its row of kVariantGroups gives. A consonant has its small
// and capital form; a vowel its small form, its five toned forms and its
// capital; a, ê and ô also their capital with the sắc mark.
constexpr std::array<std::string_view, 121> kLetterVariants{
    "a", "á", "à", "ả", "ã", "ạ", "A", "Á",  // a
    "ă", "ắ", "ằ", "ẳ", "ẵ", "ặ", "Ă",       // ă
    "â", "ấ", "ầ", "ẩ", "ẫ", "ậ", "Â",       // â
    "b", "B",                                // b
    "c", "C",                                // c
    "d", "D",                                // d
    "đ", "Đ",                                // đ
    "e", "é", "è", "ẻ", "ẽ", "ẹ", "E",       // e
    "ê", "ế", "ề", "ể", "ễ", "ệ", "Ê", "Ế",  // ê
    "g", "G",                                // g
    "h", "H",                                // h
    "i", "í", "ì", "ỉ", "ĩ", "ị", "I",       // i
    "k", "K",                                // k
    "l", "L",                                // l
    "m", "M",                                // m
    "n", "N",                                // n
    "o", "ó", "ò", "ỏ", "õ", "ọ", "O",       // o
    "ô", "ố", "ồ", "ổ", "ỗ", "ộ", "Ô", "Ố",  // ô
    "ơ", "ớ", "ờ", "ở", "ỡ", "ợ", "Ơ",       // ơ
    "p", "P",                                // p
    "q", "Q",                                // q
    "r", "R",                                // r
    "s", "S",                                // s
    "t", "T",                                // t
    "u", "ú", "ù", "ủ", "ũ", "ụ", "U",       // u
    "ư", "ứ", "ừ", "ử", "ữ", "ự", "Ư",       // ư
    "v", "V",                                // v
    "x", "X",                                // x
    "y", "ý", "ỳ", "ỷ", "ỹ", "ỵ", "Y",       // y
};

// A run of neighbouring entries in kLetterVariants, from start up to but not including start +
// count.
struct VariantGroup {
    int32_t start;
    int32_t count;
};
// The runs follow one another without gaps, each start being the previous start plus the previous
// count: a is {0, 8}, so ă starts at 8, and y's {114, 7} ends at 121, the size of kLetterVariants.
// Adding a form to one letter therefore means raising its count, every later start and that array
// size by one.
constexpr std::array<VariantGroup, kLetterCount> kVariantGroups{{
    {0, 8},    // a
    {8, 7},    // ă
    {15, 7},   // â
    {22, 2},   // b
    {24, 2},   // c
    {26, 2},   // d
    {28, 2},   // đ
    {30, 7},   // e
    {37, 8},   // ê
    {45, 2},   // g
    {47, 2},   // h
    {49, 7},   // i
    {56, 2},   // k
    {58, 2},   // l
    {60, 2},   // m
    {62, 2},   // n
    {64, 7},   // o
    {71, 8},   // ô
    {79, 7},   // ơ
    {86, 2},   // p
    {88, 2},   // q
    {90, 2},   // r
    {92, 2},   // s
    {94, 2},   // t
    {96, 7},   // u
    {103, 7},  // ư
    {110, 2},  // v
    {112, 2},  // x
    {114, 7},  // y
}};

}  // namespace

const AlphabetTables& AlphabetTables::letterCards() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference. The language makes this first initialisation happen once even when
    // several threads call together.
    static const AlphabetTables tables(kLetterCardPictures);
    return tables;
}

// A second instance, independent of the one from letterCards(). Only getCharName reads the picture
// table, so it is the only method whose answer can depend on which instance is asked.
const AlphabetTables& AlphabetTables::letterTest() {
    static const AlphabetTables tables(kLetterTestPictures);
    return tables;
}

// Column 0 is assembled from the letter's code, while columns 1 to 4 are read from this instance's
// picture table. Both indexes are used directly, so callers must keep letterIndex within 0 to 28
// and j within 0 to 4.
std::string AlphabetTables::getCharName(int letterIndex, int j) const {
    // Has to be settled before the table lookup, where j - 1 would fall before the first picture.
    if (j == 0) {
        std::string name(kLetterFilePrefix);
        name += kLetters[letterIndex].letterCode;
        name += kLetterFileExtension;
        return name;
    }
    // Picture numbers start at 1 but are stored from 0: for letter 16 and j = 4 this reads
    // [16][3], which is the bunny file for the cards and the rabbit file for the test.
    return std::string(examplePictures_[letterIndex][j - 1]);
}

// Uses the same index ranges as getCharName, so one pair (letterIndex, j) gives a picture and its
// matching word.
std::string AlphabetTables::getCharNameVi(int letterIndex, int j) const {
    // Both views are turned into strings first because std::string's + does not accept a
    // string_view here, although += does.
    if (j == 0)
        return std::string(kLetterWordPrefix) + std::string(kLetters[letterIndex].letterCode);
    return std::string(kLetterWords[letterIndex][j - 1]);
}

// The position in kGlyphForms is itself the glyph number, so reordering that table would renumber
// the glyphs. For example, "ế" gives 29 and "Ế" gives 98.
int AlphabetTables::getCharIndex(std::string text) const {
    for (size_t glyph = 0; glyph < kGlyphForms.size(); ++glyph) {
        // Compares the whole text, so a longer word, an empty string or an accented letter written
        // as a base letter plus combining marks matches nothing and ends in -1.
        if (kGlyphForms[glyph] == text)
            return static_cast<int>(glyph);
    }
    // Callers must test for this value before using the result as an index.
    return -1;
}

// For "C o n - Ế c h", letter 8 (ê) is found at entry 44 of its run 37 to 44, while letter 7 (e)
// gives false because ê and its toned forms are not in e's run. The text must use precomposed
// letters: a decomposed "ế" begins with a plain "e" and would count as e instead.
bool AlphabetTables::isRed(int letterIndex, std::string text) const {
    // No form of one letter lies inside the bytes of another letter's code
    // point, so a plain byte search finds only whole forms.
    const VariantGroup& group = kVariantGroups[letterIndex];
    // The end is exclusive: b's group {22, 2} checks entries 22 and 23, its small and capital
    // forms.
    for (int32_t i = group.start; i < group.start + group.count; ++i) {
        if (text.find(kLetterVariants[i]) != std::string::npos)
            return true;
    }
    // An empty text also ends here, since no entry in the runs is empty.
    return false;
}

}  // namespace tandorel
