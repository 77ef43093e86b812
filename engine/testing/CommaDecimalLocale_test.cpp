#include "engine/testing/CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace engine::testing {
namespace {

TEST(CommaDecimalLocale, ReadsAndWritesDecimalsWithAComma) {
    CommaDecimalLocale comma;
    ASSERT_TRUE(comma.active()) << comma.problem();
    // What the C library's readers and printers make of a point under it.
    EXPECT_EQ(std::stof("2.5"), 2.0f);
    EXPECT_EQ(std::to_string(2.5), "2,500000");
    std::ostringstream stream;
    stream << 2.5;
    EXPECT_EQ(stream.str(), "2,5");
}

}  // namespace
}  // namespace engine::testing
