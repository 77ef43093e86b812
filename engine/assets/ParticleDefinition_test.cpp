/*
 * Checks what parse accepts, refuses and clamps, and what flower builds. Most cases wrap a few
 * pairs with plistWith, while the sparkle and truncation cases read a fixture file. Refusals are
 * tables of inputs run through one loop, with the input printed on failure. The clamping case also
 * captures standard error, and it depends on warnings being remembered for the whole process, so
 * its rows must not share a name and value.
 */
#include "engine/assets/ParticleDefinition.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/FormatFixture.h"

namespace engine {
namespace {

// The entries go in as raw XML without escaping, so a caller can also write broken or mistyped
// values.
std::string plistWith(const std::string& entries) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + entries + "</dict></plist>";
}

TEST(ParticleDefinition, ReadsTheShippedSparkle) {
    // Starts from the defaults and sets what the file is expected to give. The comparison at the
    // end covers every member, so a value that lands in the wrong one fails as well.
    ParticleDefinition expected;
    expected.totalParticles = 120;
    expected.duration = ParticleDefinition::kForever;
    expected.emissionRate = 240;
    expected.life = 0.5f;
    expected.lifeVariance = 0.2f;
    expected.speed = 160;
    expected.speedVariance = 40;
    expected.angle = 90;
    expected.angleVariance = 180;
    expected.gravity = {0, -120};
    expected.radialAcceleration = -20;
    expected.tangentialAccelerationVariance = 12.5f;
    expected.startSize = 48;
    expected.startSizeVariance = 16;
    expected.endSize = 8;
    expected.startColor = {1, 0.9f, 0.4f, 1};
    expected.startColorVariance = {0, 0.1f, 0.3f, 0};
    expected.endColor = {1, 1, 1, 0};
    expected.sourcePositionVariance = {10, 10};
    expected.textureFileName = "effect/sign1.png";
    expected.blend = ParticleBlend::Additive;

    std::optional<ParticleDefinition> parsed =
        ParticleDefinition::parse(formatFixture("particle.plist"));
    // ASSERT leaves the test here when there is no definition, before the optional is
    // dereferenced.
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, expected);
}

TEST(ParticleDefinition, KeepsColourComponentsOnTheScaleTheyAreWritten) {
    std::optional<ParticleDefinition> parsed = ParticleDefinition::parse(
        plistWith("<key>startColor</key><array><real>50</real><real>50</real><real>50</real>"
                  "<real>250</real></array>"
                  "<key>endColorVariance</key><array><integer>255</integer><integer>255</integer>"
                  "<integer>255</integer><integer>100</integer></array>"));
    ASSERT_TRUE(parsed.has_value());
    // The parentheses keep the preprocessor from splitting the braced list at its commas into
    // extra macro arguments.
    EXPECT_EQ(parsed->startColor, (Color4F{50, 50, 50, 250}));
    EXPECT_EQ(parsed->endColorVariance, (Color4F{255, 255, 255, 100}));
}

TEST(ParticleDefinition, AnEmptyDictionaryKeepsEveryDefault) {
    std::optional<ParticleDefinition> parsed = ParticleDefinition::parse(plistWith(""));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, ParticleDefinition{});
    EXPECT_EQ(parsed->duration, ParticleDefinition::kForever);
}

TEST(ParticleDefinition, SkipsKeysItDoesNotKnow) {
    // The unknown value holds a <key> of its own. Reading life afterwards shows that the walk
    // steps over the nested dictionary and stays in step with the pairs.
    std::optional<ParticleDefinition> parsed =
        ParticleDefinition::parse(plistWith("<key>designer</key><dict><key>x</key><true/></dict>"
                                            "<key>life</key><real>2</real>"));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->life, 2);
}

TEST(ParticleDefinition, ReadsNumbersIndentedInsideTheirElements) {
    std::optional<ParticleDefinition> parsed =
        ParticleDefinition::parse(plistWith("<key>life</key><real>\n\t  2.5\n</real>"));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->life, 2.5f);
}

TEST(ParticleDefinition, RejectsAKnownKeyWithAValueOfTheWrongKind) {
    // The rows fail at different steps. "two" has no digits, "2 seconds" has text left over, nan
    // isn't finite and 1e39 is too big for a float. 3000000000 fits a float but exceeds the
    // largest int, 2147483647. The <real> 1.5 is refused by the count's own check, the <integer>
    // 1.5 already by readNumber. The arrays are too short, too long or hold a string.
    const char* rows[] = {
        "<key>life</key><string>2</string>",
        "<key>life</key><real>two</real>",
        "<key>life</key><real>2 seconds</real>",
        "<key>life</key><real></real>",
        "<key>life</key><real>nan</real>",
        "<key>life</key><real>1e39</real>",
        "<key>life</key><array><real>2</real></array>",
        "<key>totalParticles</key><real>1.5</real>",
        "<key>totalParticles</key><integer>-1</integer>",
        "<key>totalParticles</key><integer>3000000000</integer>",
        "<key>totalParticles</key><integer>1.5</integer>",
        "<key>gravity</key><real>-300</real>",
        "<key>gravity</key><array><real>0</real></array>",
        "<key>gravity</key><array><real>0</real><real>1</real><real>2</real></array>",
        ("<key>startColor</key><array><real>1</real><real>1</real><real>1</real>"
         "<string>1</string></array>"),
        "<key>textureFileName</key><real>1</real>",
        "<key>blend</key><string>multiply</string>",
        "<key>blend</key><integer>1</integer>",
    };
    // EXPECT carries on after a failure, so one run reports each bad row.
    for (const char* row : rows) {
        EXPECT_FALSE(ParticleDefinition::parse(plistWith(row)).has_value()) << row;
    }
}

TEST(ParticleDefinition, RejectsBytesThatAreNoDictionaryOfPairs) {
    // In order: no bytes, no XML, no child, the wrong child, no plist around the dictionary, two
    // dictionaries, a key without a value, a value before its key, and a plist never closed.
    const char* rows[] = {
        "",
        "not a property list",
        "<plist/>",
        "<plist><array/></plist>",
        "<dict><key>life</key><real>1</real></dict>",
        "<plist><dict/><dict/></plist>",
        "<plist><dict><key>life</key></dict></plist>",
        "<plist><dict><real>1</real><key>life</key></dict></plist>",
        "<plist><dict><key>life</key><real>1</real></dict>",
    };
    for (const char* row : rows) {
        EXPECT_FALSE(ParticleDefinition::parse(row).has_value()) << row;
    }
}

TEST(ParticleDefinition, ATruncatedFileGivesNoDefinition) {
    std::string file = formatFixture("particle.plist");
    // Blank characters after the closing tag are left out of the count, since a file cut among
    // them is still complete. Each length tried below therefore lacks at least the final
    // character.
    size_t complete = file.find_last_not_of(" \r\n") + 1;
    for (size_t length = 0; length < complete; ++length) {
        EXPECT_FALSE(ParticleDefinition::parse(file.substr(0, length)).has_value())
            << "cut after " << length << " bytes";
    }
}

// The warnings said while `action` runs.
template <class Action>
std::vector<std::string> particleWarnings(Action action) {
    ::testing::internal::CaptureStderr();
    // The action must run between the start of the capture and GetCapturedStderr, which ends it
    // and hands back the text.
    action();
    std::istringstream lines(::testing::internal::GetCapturedStderr());
    std::vector<std::string> warnings;
    for (std::string line; std::getline(lines, line);) {
        // Other output on standard error is passed over, so it can't upset the counts.
        if (line.starts_with("particles: "))
            warnings.push_back(line);
    }
    return warnings;
}

TEST(ParticleDefinition, ACountOrARateBeyondWhatAPhoneDrawsIsClampedWithOneWarning) {
    // The last field is how many warnings three reads of the same file should give together.
    struct Case {
        const char* name;
        const char* count;
        const char* rate;
        int expectedCount;
        float expectedRate;
        size_t warnings;
    };
    constexpr int kMost = ParticleDefinition::kMostParticles;
    constexpr float kFastest = ParticleDefinition::kFastestEmissionRate;
    // 2147483647 is the largest count the reader takes; anything above is refused rather than
    // clamped. 10001 and 300001 lie just past the limits, and a float holds 300001 exactly. The
    // row at the limits warns of nothing because the comparisons are strict. The six warnings
    // expected in total stay far below kMostWarnings, past which warnings would stop.
    const Case cases[] = {
        {"huge.plist", "2147483647", "1e30", kMost, kFastest, 2},
        {"five-million.plist", "5000000", "5000000", kMost, kFastest, 2},
        {"many.plist", "10001", "100", kMost, 100, 1},
        {"fast.plist", "3000", "300001", 3000, kFastest, 1},
        {"at-the-limits.plist", "10000", "300000", kMost, kFastest, 0},
        {"the-app-burst.plist", "3000", "750", 3000, 750, 0},
    };
    for (const Case& c : cases) {
        const std::string file =
            plistWith(std::string("<key>totalParticles</key><integer>") + c.count +
                      "</integer><key>emissionRate</key><real>" + c.rate + "</real>");
        // Declared outside the lambda so that the result of the last read can be checked: it must
        // be clamped even though its warning was already said.
        std::optional<ParticleDefinition> parsed;
        auto warnings = particleWarnings([&] {
            for (int again = 0; again < 3; ++again)
                parsed = ParticleDefinition::parse(file, c.name);
        });
        ASSERT_TRUE(parsed.has_value()) << c.name;
        EXPECT_EQ(parsed->totalParticles, c.expectedCount) << c.name;
        EXPECT_EQ(parsed->emissionRate, c.expectedRate) << c.name;
        EXPECT_EQ(warnings.size(), c.warnings) << c.name << ": read three times, said once";
        for (const auto& warning : warnings)
            EXPECT_NE(warning.find(c.name), std::string::npos) << warning;
    }
}

TEST(ParticleDefinition, FlowerIsARadialBurstHoldingTheGivenCount) {
    ParticleDefinition flower = ParticleDefinition::flower(3000);
    EXPECT_EQ(flower.totalParticles, 3000);
    EXPECT_EQ(flower.duration, ParticleDefinition::kForever);
    // A variance of 180 on either side reaches the whole circle.
    EXPECT_GE(flower.angleVariance, 180) << "particles leave in every direction";
    EXPECT_EQ(flower.sourcePositionVariance, Vec2{}) << "all from one point";
    // Rate times life is the number alive once births and deaths balance: 750 a second for 4
    // seconds is 3000.
    EXPECT_FLOAT_EQ(flower.emissionRate * flower.life, 3000);
    EXPECT_EQ(ParticleDefinition::flower(-5).totalParticles, 0);
}

}  // namespace
}  // namespace engine
