/*
 * Checks the lookups of the alphabet tables: whether a spelled text holds a form of a given
 * letter, which glyph number a letter has, and which picture and word stand in a cell. The first
 * three tests compare chosen inputs with fixed answers, while the rest walk whole tables, so that
 * an edited cell breaking a shared rule shows up even without a case of its own. Letters are
 * counted from 0; column 0 is the letter itself and the columns after it are its example words.
 */
#include "learning/AlphabetTables.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace tandorel {
namespace {

const AlphabetTables& cards() {
    return AlphabetTables::letterCards();
}

TEST(AlphabetTables, IsRedFindsOnlyTheFormsOfTheLettersOwnGroup) {
    struct Case {
        int letter;
        const char* text;
        bool red;
    };
    // The plain rows tie numbers to letters: 0 is a, 2 is â, 16 is o, 17 is ô. The spelled words
    // are searched for n (15), h (10), c (4) and g (9), and an empty text holds no letter.
    const Case cases[] = {
        {0, "Á", true},
        {0, "ạ", true},
        {0, "a", true},
        {0, "â", false},
        {0, "Ấ", false},  // "Á" is not a form of a inside "Ấ"
        {2, "a", false},
        {2, "Ấ", false},  // no toned capital but the three with sắc belongs to a group
        {8, "Ế", true},
        {8, "Ề", false},
        {17, "Ố", true},
        {17, "Ổ", false},
        {17, "Ồ", false},
        {16, "ố", false},  // "o" is not found inside "ố"
        {5, "Đ", false},
        {6, "D", false},
        {6, "Đ", true},
        {24, "ư", false},
        {25, "ừ", true},
        {28, "ỵ", true},
        // Whole spelled words.
        {15, "C o n - C á", true},
        {10, "C o n - C á", false},
        {4, "C o n - C á", true},
        {9, "C á i - G ư ơ n g", true},
        {1, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cards().isRed(c.letter, c.text), c.red) << c.letter << " in \"" << c.text << "\"";
}

TEST(AlphabetTables, GetCharIndexNumbersExactlyTheFormsThatHaveGlyphs) {
    struct Case {
        const char* text;
        int glyph;
    };
    // The value -1 means that a text has no glyph: the gap sign, an empty text, two letters at
    // once, or a letter with a space after it. Since a is 0 and ă is 6, the six numbers 0 to 5 go
    // to a and its toned forms.
    const Case cases[] = {
        {"-", -1},         {"", -1},   {"f", -1},  {"Ú", -1},  {"ng", -1}, {"a ", -1},
        {"o\xCC\x81", -1},  // "o" with a combining acute is not the precomposed "ó"
        {"a", 0},          {"ă", 6},   {"â", 12},  {"b", 18},  {"đ", 21},  {"ê", 28},
        {"g", 34},         {"ị", 41},  {"n", 45},  {"ô", 52},  {"ơ", 58},  {"ợ", 63},
        {"t", 68},         {"ư", 75},  {"x", 82},  {"y", 83},  {"ỵ", 88},  {"A", 89},
        {"Ê", 97},         {"Ế", 98},  {"O", 106}, {"Ô", 107}, {"Ố", 108}, {"Y", 119},
        {"Á", 120},        {"Ẵ", 124}, {"w", 125}, {"z", 126},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cards().getCharIndex(c.text), c.glyph) << "\"" << c.text << "\"";
}

TEST(AlphabetTables, CellsOfTheLetterCardsTables) {
    struct Case {
        int letter;
        int column;
        const char* picture;
        const char* word;
    };
    // Column 0 answers the bare stem of the picture's file name instead of a spelled word.
    const Case cases[] = {
        {0, 0, "res/items/Alphabet/char_a1.csb", "char_a1"},
        {6, 0, "res/items/Alphabet/char_d2.csb", "char_d2"},
        {28, 0, "res/items/Alphabet/char_y.csb", "char_y"},
        {0, 1, "res/items/ocean/fish.csb", "C o n - C á"},
        {0, 4, "res/items/life/tshirt2.csb", "C á i - Á o"},
        // The letter cards show the bunny here.
        {16, 4, "res/items/animal/bunny.csb", "C o n - T h ỏ"},
        {17, 2, "res/items/life/clock.csb", "Đ ồ n g - H ồ"},
        {28, 4, "res/items/traffic/ship.csb", "T à u - T h u y ề n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cards().getCharName(c.letter, c.column), c.picture)
            << c.letter << "," << c.column;
        EXPECT_EQ(cards().getCharNameVi(c.letter, c.column), c.word) << c.letter << "," << c.column;
    }
}

TEST(AlphabetTables, EveryExampleWordIsDrawableAndHoldsItsOwnLetter) {
    for (int letter = 0; letter < kLetterCount; ++letter) {
        // Starts at 1 because the text in column 0 is a file stem such as "char_a1", which is not
        // spelled in separate letters.
        for (int j = 1; j <= kExamplesPerLetter; ++j) {
            std::string word = cards().getCharNameVi(letter, j);
            SCOPED_TRACE(std::to_string(letter) + "," + std::to_string(j) + " \"" + word + "\"");
            EXPECT_TRUE(cards().isRed(letter, word));
            std::istringstream tokens(word);
            // Splits at single spaces. Two spaces in a row would give an empty token, whose index
            // is -1, and so fail the check.
            for (std::string token; std::getline(tokens, token, ' ');)
                EXPECT_TRUE(token == "-" || cards().getCharIndex(token) != -1) << token;
            std::string picture = cards().getCharName(letter, j);
            EXPECT_EQ(picture.substr(0, 10), "res/items/");
            EXPECT_EQ(picture.substr(picture.size() - 4), ".csb");
        }
    }
}

TEST(AlphabetTables, TheLetterTestShowsARabbitWhereTheCardsShowABunnyAndElseTheSame) {
    const AlphabetTables& test = AlphabetTables::letterTest();
    EXPECT_EQ(test.getCharName(16, 4), "res/items/animal/rabbit.csb");
    for (int letter = 0; letter < kLetterCount; ++letter) {
        for (int j = 0; j < kLetterColumns; ++j) {
            // The one picture meant to differ has been compared above.
            if (letter == 16 && j == 4)
                continue;
            EXPECT_EQ(test.getCharName(letter, j), cards().getCharName(letter, j))
                << letter << "," << j;
            EXPECT_EQ(test.getCharNameVi(letter, j), cards().getCharNameVi(letter, j))
                << letter << "," << j;
        }
    }
}

// The letter test draws its wrong pictures at random until it has five whose
// words hold the tested letter, or five whose words lack it, and never gives
// up: every letter must keep at least five of each among the 116 words, or
// that test would never finish building.
TEST(AlphabetTables, EveryLetterIsInFiveTestWordsAndMissingFromFive) {
    const AlphabetTables& test = AlphabetTables::letterTest();
    constexpr int kWords = kLetterCount * kExamplesPerLetter;
    constexpr int kWrongChoices = 5;
    for (int letter = 0; letter < kLetterCount; ++letter) {
        int with = 0;
        for (int p = 0; p < kWords; ++p) {
            // Word number p counts through the cells row by row: 67 is letter 16, column 4, as 67
            // / 4 = 16 and 67 % 4 + 1 = 4. The literal 4 has to equal `kExamplesPerLetter`.
            if (test.isRed(letter, test.getCharNameVi(p / 4, p % 4 + 1)))
                ++with;
        }
        EXPECT_GE(with, kWrongChoices) << "letter " << letter;
        // The words without the letter are the remainder, so of 116 words between 5 and 111 may
        // hold it.
        EXPECT_GE(kWords - with, kWrongChoices) << "letter " << letter;
    }
}

}  // namespace
}  // namespace tandorel
