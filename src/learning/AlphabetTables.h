#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tandorel {

// The letters of the Vietnamese alphabet, numbered 0 to 28 in alphabet order.
inline constexpr int kLetterCount = 29;
// Each letter has its own node file (column 0) and four example pictures
// (columns 1 to 4), each with its word.
inline constexpr int kLetterColumns = 5;
inline constexpr int kExamplesPerLetter = kLetterColumns - 1;

// The node files of the example pictures, by letter and by picture (1 to 4
// stored as 0 to 3).
using ExamplePictureTable =
    std::array<std::array<std::string_view, kExamplesPerLetter>, kLetterCount>;

// The constant data of the alphabet that the letter scenes draw and speak:
// each letter's node files and example words, the written forms that count
// as each letter, and the numbering of the forms that have glyph frames.
// Every text is UTF-8 with one precomposed code point per Vietnamese letter,
// and every comparison is byte for byte.
class AlphabetTables {
  public:
    // The tables of the letter cards.
    static const AlphabetTables& letterCards();
    // The tables of the letter test: the letter cards' own but for the last
    // picture of o, which the test shows as a rabbit.
    static const AlphabetTables& letterTest();

    // The node file of a letter (j = 0) or of its example picture j (1 to 4);
    // letterIndex 0 to 28.
    std::string getCharName(int letterIndex, int j) const;
    // The word of the letter's example picture j (1 to 4), its letters
    // separated by single spaces and its words by the token "-"; for j = 0
    // "char_" and the letter's file-name code.
    std::string getCharNameVi(int letterIndex, int j) const;
    // The glyph number of a written form that is exactly `text`, or -1 when
    // no glyph shows it.
    int getCharIndex(std::string text) const;
    // True when `text` holds, anywhere in it, one of the written forms that
    // count as the letter (its small and capital forms and its toned forms).
    bool isRed(int letterIndex, std::string text) const;

  private:
    explicit AlphabetTables(const ExamplePictureTable& examplePictures)
        : examplePictures_(examplePictures) {}

    const ExamplePictureTable& examplePictures_;
};

}  // namespace tandorel
