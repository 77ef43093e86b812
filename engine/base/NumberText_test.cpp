#include "engine/base/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/testing/CommaDecimalLocale.h"

namespace engine {
namespace {

struct Case {
    const char* text;
    size_t leadingLength;  // 0: no number at the start
    double value;          // when there is one
    bool whole;            // the number fills the text
};
const Case kCases[] = {
    {"2.5", 3, 2.5, true},        // the point, not the locale's comma
    {"-0.125", 6, -0.125, true},  // below zero
    {"1e3", 3, 1000, true},       // with an exponent
    {"12", 2, 12, true},          // without decimals
    {"2.5}", 3, 2.5, false},      // as in "{2.5}"
    {"2,5", 1, 2, false},         // a comma ends the number in every locale
    {" 2.5", 0, 0, false},        // spaces are the format's to skip
    {"+2.5", 0, 0, false},        // no plus sign
    {"", 0, 0, false},            // nothing
    {"x", 0, 0, false},           // no number
};

void expectCases(const char* where) {
    for (const Case& c : kCases) {
        double read = -7;
        EXPECT_EQ(readLeadingNumber(std::string_view(c.text), read), c.leadingLength)
            << '"' << c.text << "\" " << where;
        if (c.leadingLength > 0)
            EXPECT_EQ(read, c.value) << '"' << c.text << "\" " << where;
        else
            EXPECT_EQ(read, -7) << '"' << c.text << "\" " << where;
        double whole = -7;
        EXPECT_EQ(readWholeNumber(std::string_view(c.text), whole), c.whole)
            << '"' << c.text << "\" " << where;
        EXPECT_EQ(whole, c.whole ? c.value : -7) << '"' << c.text << "\" " << where;
    }
}

TEST(NumberText, ReadsAPointForTheDecimalsInEveryLocale) {
    expectCases("in the C locale");
    testing::CommaDecimalLocale comma;
    ASSERT_TRUE(comma.active()) << comma.problem();
    expectCases("with decimal commas");
}

TEST(NumberText, ReadsWholeNumbersInTheirBaseAndRefusesWhatTheTypeCannotHold) {
    uint32_t checksum = 0;
    EXPECT_TRUE(readWholeNumber(std::string_view("18eb4622"), checksum, 16));
    EXPECT_EQ(checksum, 0x18eb4622u);
    int32_t count = 5;
    EXPECT_FALSE(readWholeNumber(std::string_view("2.5"), count));
    EXPECT_FALSE(readWholeNumber(std::string_view("99999999999"), count));
    EXPECT_EQ(count, 5);
}

}  // namespace
}  // namespace engine
