#include "engine/testing/CommaDecimalLocale.h"

#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/testing/RunProgram.h"
#include "engine/testing/TemporaryFolder.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLocaleName = "comma_decimal";

// Numbers as much of Europe writes them: 2,5 and 1.000.
constexpr const char* kDefinition = R"(comment_char %
escape_char /
LC_CTYPE
copy "POSIX"
END LC_CTYPE
LC_NUMERIC
decimal_point "<U002C>"
thousands_sep "<U002E>"
grouping 3;3
END LC_NUMERIC
)";

class CommaPunctuation : public std::numpunct<char> {
  protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// The locale, built once for the process in a folder of its own that goes
// with the process; its folder is empty when the build failed.
class BuiltLocale {
  public:
    BuiltLocale() {
        if (made_.path().empty())
            return;
        const fs::path definition = made_.path() / "definition";
        const fs::path built = made_.path() / kLocaleName;
        std::ofstream(definition) << kDefinition;
        // The definition leaves the categories the numbers do not need
        // undefined, which localedef warns of and is told to accept.
        runProgram({"localedef", "--no-archive", "-c", "-i", definition.string(), built.string()},
                   "/dev/null", "/dev/null");
        if (fs::exists(built / "LC_NUMERIC"))
            folder = made_.path().string();
    }

    std::string folder;

  private:
    TemporaryFolder made_{"tandorel-locale"};
};

const std::string& localeFolder() {
    static const BuiltLocale built;
    return built.folder;
}

bool setNumericFrom(const std::string& folder) {
    const char* former = std::getenv("LOCPATH");
    const std::string formerPath = former ? former : "";
    setenv("LOCPATH", folder.c_str(), 1);
    const bool set = std::setlocale(LC_NUMERIC, kLocaleName) != nullptr;
    if (former)
        setenv("LOCPATH", formerPath.c_str(), 1);
    else
        unsetenv("LOCPATH");
    return set;
}

}  // namespace

CommaDecimalLocale::CommaDecimalLocale() : formerGlobal_(std::locale()) {
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    formerNumeric_ = numeric ? numeric : "C";
    // The C++ global locale first: installing one that has a name also sets
    // the C locale, and this one has none.
    std::locale::global(std::locale(std::locale::classic(), new CommaPunctuation));
    const std::string& folder = localeFolder();
    if (folder.empty()) {
        problem_ = "localedef could not build a locale with a decimal comma";
    } else if (!setNumericFrom(folder)) {
        problem_ = "the C library did not take the locale built in " + folder;
    } else if (std::localeconv()->decimal_point != std::string(",")) {
        problem_ = "the C library's decimal point is still '" +
                   std::string(std::localeconv()->decimal_point) + "'";
    }
}

CommaDecimalLocale::~CommaDecimalLocale() {
    std::locale::global(formerGlobal_);
    std::setlocale(LC_NUMERIC, formerNumeric_.c_str());
}

}  // namespace engine::testing
