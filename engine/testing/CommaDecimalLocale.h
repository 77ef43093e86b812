#pragma once

#include <locale>
#include <string>

namespace engine::testing {

// Switches the process to a numeric locale that writes decimals with a comma,
// as a host process or a desktop library may: the C library's (which its
// number readers and printf follow) and the C++ one (which the streams
// follow). The C locale is built for the test in a folder of its own, from a
// definition of the numbers alone, so that no system locale needs to be
// generated. Restores both when it goes.
class CommaDecimalLocale {
  public:
    CommaDecimalLocale();
    ~CommaDecimalLocale();
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    // Whether both locales now write a comma for the decimals; the reason
    // when they do not.
    bool active() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }

  private:
    std::string formerNumeric_;
    std::locale formerGlobal_;
    std::string problem_;
};

}  // namespace engine::testing
