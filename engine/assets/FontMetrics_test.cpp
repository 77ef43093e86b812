/*
 * Checks text measurement against numbers worked out by hand, first with the fixed fallback
 * factors and then with the units of the DejaVu fonts. The tests go through measure() to the one
 * FontMetrics instance of the process, whose loaded faces outlast a single test, so the fixture
 * purges them after each. Fonts that a test makes or changes live in a temporary folder of its
 * own. The later tests cover font collections, fonts held in memory and how long a loaded face is
 * kept.
 */
#include "engine/assets/FontMetrics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const std::string kNotAFont = ENGINE_TEST_FIXTURES "/text/not_a_font.ttf";
// 25 code points but more bytes in UTF-8, so a measure that counted bytes would not give the
// widths expected below.
const std::string kHint = "Nhấn và giữ trong 3 giây.";

// DejaVu Sans: 2048 units to the em, ascender 1901, descender -483. At size
// 2048 a font unit is a point, so advances read as the font gives them.
constexpr int kUnitsPerEm = 2048;
// 2384 / 2048, about 1.164 of the font size, which is distinct from the fallback's 1.2.
constexpr float kSansLineHeightPerSize = (1901.0f + 483.0f) / 2048.0f;

Size measure(const std::string& font, std::string_view text, int size, float outline = 0) {
    return FontMetrics::instance().measureText(font, text, size, outline);
}

std::vector<char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream closes on return, so the bytes are flushed before a test opens the file by its path.
void writeFile(const fs::path& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class FontMetricsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a missing font gives this
        // one message and not a row of wrong widths.
        ASSERT_TRUE(fs::exists(kSans)) << "the font tests need fonts-dejavu-core";
        // Process id and test name keep tests that run side by side out of each other's files.
        folder_ = fs::temp_directory_path() /
                  ("font-metrics-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    void TearDown() override {
        FontMetrics::instance().purge();
        fs::remove_all(folder_);
    }
    fs::path folder_;
};

struct FallbackCase {
    const char* name;
    std::string font;
    std::string text;
    int size;
    float outline;
    Size expected;
};

TEST_F(FontMetricsTest, WithoutAUsableFontEachCodePointIsAFixedShareOfTheSize) {
    const std::string missing = (folder_ / "missing.ttf").string();
    // Width is code points x size x 0.55 and height is lines x size x 1.2, plus twice the outline
    // on both. For "ab\nxyz" at 10 the wider line has 3 letters, so 3 x 10 x 0.55 = 16.5, and two
    // lines make 24.
    const std::vector<FallbackCase> rows = {
        {"one letter", missing, "A", 20, 0, {11, 24}},
        {"Vietnamese hint, one width per letter", missing, kHint, 20, 0, {275, 24}},
        {"hint at a size computed from the screen", missing, kHint, 46, 0, {632.5f, 55.2f}},
        {"no font path at all", "", "00", 100, 0, {110, 120}},
        {"file that is not a font", kNotAFont, "00", 100, 0, {110, 120}},
        {"outline adds twice its width", missing, "00", 100, 8, {126, 136}},
        {"widest of two lines", missing, "ab\nxyz", 10, 0, {16.5f, 24}},
        {"line break at the end starts an empty line", missing, "ab\n", 10, 0, {11, 24}},
        {"ill-formed byte counts as one code point", missing, "a\xFF", 10, 0, {11, 12}},
        {"only a line break is still one code point wide", missing, "\n", 10, 0, {5.5f, 24}},
        {"font size below one counts as one", missing, "A", 0, 0, {0.55f, 1.2f}},
        {"negative outline counts as none", missing, "A", 10, -3, {5.5f, 12}},
        {"empty text, even with an outline", missing, "", 20, 8, {0, 0}},
    };
    for (const FallbackCase& row : rows) {
        const Size size = measure(row.font, row.text, row.size, row.outline);
        EXPECT_FLOAT_EQ(size.width, row.expected.width) << row.name;
        EXPECT_FLOAT_EQ(size.height, row.expected.height) << row.name;
    }
}

TEST_F(FontMetricsTest, WidthIsTheSumOfTheFontsAdvances) {
    // A 1401, V 1401 (no kerning between them), H 1540, i 569, space 651, 0 1303.
    EXPECT_FLOAT_EQ(measure(kSans, "AVHi 0", kUnitsPerEm).width, 6865);
    // The sum is scaled once as a whole: 6865 x 20 / 2048 is about 67.04. Rounding each glyph to
    // whole pixels would miss it.
    EXPECT_FLOAT_EQ(measure(kSans, "AVHi 0", 20).width, 6865.0f * 20 / kUnitsPerEm);
}

TEST_F(FontMetricsTest, WidthGrowsWithTheText) {
    // Starting from zero makes the first round check that a single letter has a width at all.
    float previous = 0;
    for (const char* text : {"N", "Nh", "Nhấ", "Nhấn", "Nhấn v", "Nhấn và giữ"}) {
        const float width = measure(kSans, text, 40).width;
        EXPECT_GT(width, previous) << text;
        previous = width;
    }
}

TEST_F(FontMetricsTest, PrecomposedVietnameseLettersAreMeasuredAsOneGlyphEach) {
    // One glyph of 1255 units, not three replacement boxes of 2100.
    EXPECT_FLOAT_EQ(measure(kSans, "ấ", kUnitsPerEm).width, 1255);
    const Size hint = measure(kSans, kHint, 20);
    // 275 is 25 code points x 20 x 0.55, the width the hint has when no font is loaded.
    EXPECT_NE(hint.width, 275) << "measured by the fallback, not the font";
    EXPECT_FLOAT_EQ(hint.height, 20 * kSansLineHeightPerSize);
}

TEST_F(FontMetricsTest, LineHeightIsAscenderMinusDescenderAtTheSize) {
    EXPECT_FLOAT_EQ(measure(kSans, "A", 100).height, 100 * kSansLineHeightPerSize);
    EXPECT_FLOAT_EQ(measure(kSans, "A\nB\nC", 100).height, 3 * 100 * kSansLineHeightPerSize);
    // Only the widest line sets the width, so the shorter first line must leave no trace in it.
    EXPECT_FLOAT_EQ(measure(kSans, "ab\nabcd", 30).width, measure(kSans, "abcd", 30).width);
}

TEST_F(FontMetricsTest, OutlineAddsTwiceItsWidthToAFontMeasure) {
    const Size plain = measure(kSans, kHint, 100);
    const Size outlined = measure(kSans, kHint, 100, 8);
    // 8 on either side makes 16. The outline is in the same unit as the result and is not scaled
    // by the font size.
    EXPECT_FLOAT_EQ(outlined.width, plain.width + 16);
    EXPECT_FLOAT_EQ(outlined.height, plain.height + 16);
}

// Builds a font collection of the given fonts, in order. Each font's table
// offsets count from the start of the file, so they move by where it lands.
std::vector<char> fontCollection(const std::vector<std::vector<char>>& fonts) {
    // Font files store numbers with the highest byte first; shifting writes them so whatever the
    // byte order of the machine.
    const auto put32 = [](std::vector<char>& out, size_t at, uint32_t value) {
        for (int k = 0; k < 4; ++k)
            out[at + k] = static_cast<char>(value >> (24 - 8 * k));
    };
    const auto get32 = [](const std::vector<char>& in, size_t at) {
        uint32_t value = 0;
        for (int k = 0; k < 4; ++k)
            value = value << 8 | static_cast<uint8_t>(in[at + k]);
        return value;
    };
    // 12 bytes of header and one 4-byte offset per font, so two fonts start with 20 bytes.
    std::vector<char> out(12 + 4 * fonts.size());
    out[0] = 't', out[1] = 't', out[2] = 'c', out[3] = 'f';
    put32(out, 4, 0x00010000);
    put32(out, 8, static_cast<uint32_t>(fonts.size()));
    for (size_t f = 0; f < fonts.size(); ++f) {
        // Rounds up to a multiple of 4, so that each font starts aligned: 20 stays 20, 21 becomes
        // 24.
        out.resize((out.size() + 3) / 4 * 4);
        const size_t start = out.size();
        put32(out, 12 + 4 * f, static_cast<uint32_t>(start));
        out.insert(out.end(), fonts[f].begin(), fonts[f].end());
        // The number of tables is the 16-bit value at byte 4 of a font.
        const uint32_t tables =
            static_cast<uint8_t>(fonts[f][4]) << 8 | static_cast<uint8_t>(fonts[f][5]);
        for (uint32_t t = 0; t < tables; ++t) {
            // Table records of 16 bytes follow the font's 12-byte header, and a record holds its
            // offset at byte 8.
            const size_t offsetField = start + 12 + 16 * t + 8;
            // A table at 300 in a font that lands at 1000 is found at 1300 in the collection.
            put32(out, offsetField, get32(out, offsetField) + static_cast<uint32_t>(start));
        }
    }
    return out;
}

TEST_F(FontMetricsTest, CollectionIsMeasuredWithItsFirstFace) {
    const fs::path collection = folder_ / "sans-and-mono.ttc";
    writeFile(collection, fontCollection({readFile(kSans), readFile(kMono)}));
    const float sans = measure(kSans, "AVHi", 50).width;
    // Were both fonts equally wide here, the check below could not tell which face was used.
    ASSERT_NE(sans, measure(kMono, "AVHi", 50).width);
    EXPECT_FLOAT_EQ(measure(collection.string(), "AVHi", 50).width, sans);
}

TEST_F(FontMetricsTest, AFontIsReadWhereFileUtilsFindsIt) {
    // A font only in memory: the search for content has one place.
    const std::string path = (folder_ / "memory.ttf").string();
    const auto bytes = readFile(kSans);
    FileUtils::instance().addMemoryFile(path, std::string(bytes.begin(), bytes.end()));
    const Size size = measure(path, "A", 100);
    // The size is already taken, and clearing before the checks leaves no memory file behind for
    // other tests.
    FileUtils::instance().clearMemoryFiles();
    EXPECT_EQ(size, measure(kSans, "A", 100));
    EXPECT_FLOAT_EQ(size.height, 100 * kSansLineHeightPerSize);
}

TEST_F(FontMetricsTest, FaceIsKeptByPathUntilPurgedAndAMissingFileIsLookedForAgain) {
    const fs::path font = folder_ / "font.ttf";
    // Nothing is there yet, so the fallback answers with 110. The failed load must not be
    // remembered, or the copy made next would go unseen.
    EXPECT_FLOAT_EQ(measure(font.string(), "AVHi", 50).width, 4 * 50 * 0.55f);

    fs::copy_file(kSans, font);
    const float sans = measure(kSans, "AVHi", 50).width;
    EXPECT_FLOAT_EQ(measure(font.string(), "AVHi", 50).width, sans);

    // Same path, other content: the old width shows that the face works from its own copy of the
    // bytes, and only the purge makes the new file count.
    fs::copy_file(kMono, font, fs::copy_options::overwrite_existing);
    EXPECT_FLOAT_EQ(measure(font.string(), "AVHi", 50).width, sans) << "the loaded face is kept";
    FontMetrics::instance().purge();
    EXPECT_FLOAT_EQ(measure(font.string(), "AVHi", 50).width, measure(kMono, "AVHi", 50).width);
}

}  // namespace
}  // namespace engine
