/*
 * Turns the command line into a set of options or the first error met. One pass over the arguments
 * fills the options, each value going through a small reader that refuses malformed text. Rules
 * that involve two options wait until the pass is over, so the order in which they are given does
 * not matter to them.
 */
#include "engine/desktop/DesktopOptions.h"

#include <algorithm>
#include <charconv>

#include "engine/assets/FileUtils.h"
#include "engine/base/NumberText.h"

namespace engine::desktop {
namespace {

// The shape of a current phone held sideways.
constexpr Size kPhoneScreen{2340, 1080};
// The cut-out of --cutout given without its width.
constexpr float kDefaultCutOut = 80;
// The largest side of a screen, and of a cut-out, in points.
constexpr float kLargestSide = 100000;

// The range also refuses the "inf" and "nan" that the number reader accepts. `out` may already be
// overwritten when this answers false, so callers drop it then.
bool readNumber(const std::string& text, float& out) {
    return readWholeNumber(text, out) && out >= 0 && out <= kLargestSide;
}

// "1280x720": an error when the text is no size; sides under a point are
// refused with their own words.
std::string readSize(const std::string& text, Size& out) {
    // Splits at the first 'x': "1280x720" gives "1280" and "720", while "1x2x3" leaves "2x3",
    // which is no whole number and fails.
    size_t x = text.find('x');
    Size size;
    if (x == std::string::npos || !readNumber(text.substr(0, x), size.width) ||
        !readNumber(text.substr(x + 1), size.height))
        return "--size needs WIDTHxHEIGHT in points, such as 1280x720: " + text;
    // Zero and fractions such as 0.5 pass readNumber and are caught here.
    if (size.width < 1 || size.height < 1)
        return "--size needs each side 1 point or more: " + text;
    out = size;
    return "";
}

// A number of points as few digits as say it: "640", "12.5".
std::string pointsText(float points) {
    char text[32];
    // Without a precision, to_chars writes the shortest digits that read back as the same float.
    auto [end, error] = std::to_chars(text, text + sizeof text, points);
    return error == std::errc() ? std::string(text, end) : "?";
}

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    // Empty items are dropped: "a,,b" gives "a" and "b". At the last item find answers npos, which
    // min turns into the text's size, so start ends one past it and the loop stops.
    while (start <= text.size()) {
        size_t comma = std::min(text.find(',', start), text.size());
        if (comma > start)
            items.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

}  // namespace

Rect DesktopOptions::safeArea() const {
    // Options filled in without parse may hold a wider cut-out; the limit keeps the width from
    // going below half the screen's. A 1280 wide screen with a cut-out of 80 gives a left edge at
    // 80 and a width of 1200.
    float inset = std::min(cutOut, screen.width / 2);
    return {inset, 0, screen.width - inset, screen.height};
}

DesktopOptions::Parsed DesktopOptions::parse(const std::vector<std::string>& arguments) {
    DesktopOptions options;
    auto fail = [](std::string message) { return Parsed{std::nullopt, std::move(message)}; };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        bool hasValue = i + 1 < arguments.size();
        // Moves i on to the value, so call it once per option and only when hasValue is true; from
        // then on arguments[i] is the value, no longer the name.
        auto value = [&]() -> const std::string& { return arguments[++i]; };
        if (name == "--help" || name == "-h") {
            // Parsing goes on, so a mistake in a later argument still answers with an error.
            options.help = true;
        } else if (name == "--offscreen") {
            options.offscreen = true;
        } else if (name == "--window") {
            options.window = true;
        } else if (name == "--phone") {
            options.screen = kPhoneScreen;
        } else if (name == "--cutout") {
            options.cutOut = kDefaultCutOut;
            // The width is optional: a following argument that starts with "--" is the next option
            // and stays unread. "-5" does not, so it is taken as the width and refused.
            if (hasValue && arguments[i + 1].rfind("--", 0) != 0 &&
                !readNumber(value(), options.cutOut))
                return fail("--cutout needs a width in points, such as 80: " + arguments[i]);
        } else if (name == "--size" || name == "--res" || name == "--installed" ||
                   name == "--script" || name == "--screenshots" || name == "--seed") {
            if (!hasValue)
                return fail(name + " needs a value");
            const std::string& text = value();
            if (name == "--size") {
                std::string error = readSize(text, options.screen);
                if (!error.empty())
                    return fail(error);
            }
            // The root found is only tested for; the path is stored as it was typed.
            if (name == "--res" && FileUtils::assetRootOf(text).empty())
                return fail("--res needs a folder that holds \"res\", or \"res\" itself: " + text);
            if (name == "--res")
                options.assets = text;
            if (name == "--installed")
                options.installed = splitList(text);
            if (name == "--script")
                options.script = text;
            if (name == "--screenshots")
                options.screenshots = text;
            uint32_t seed = 0;
            // Reading into an unsigned 32-bit number refuses "-1" as well as 4294967296.
            if (name == "--seed" && !readWholeNumber(text, seed))
                return fail("--seed needs a whole number from 0 to 4294967295: " + text);
            if (name == "--seed")
                options.seed = seed;
        } else {
            return fail("unknown option: " + name);
        }
    }
    if (options.window && options.offscreen)
        return fail("--window and --offscreen cannot go together");
    // A wider cut-out would leave the app no safe area to lay itself out in.
    float widestCutOut = options.screen.width / 2;
    // Checked against the final screen, whichever of --size and --phone came last: 1280 wide
    // allows up to 640, the phone up to 1170, each limit included.
    if (options.cutOut > widestCutOut)
        return fail("--cutout needs a width of at most half the screen's, " +
                    pointsText(widestCutOut) + " points: " + pointsText(options.cutOut));
    return {options, ""};
}

// Written by hand apart from parse, so a new option or a changed default must be entered in both.
std::string DesktopOptions::usage() {
    return "Options:\n"
           "  --size WxH          screen size in points (default 1280x720)\n"
           "  --phone             a phone held sideways, 2340x1080, scaled to fit the window\n"
           "  --cutout [POINTS]   a cut-out on the left edge that narrows the safe area (80)\n"
           "  --res DIR           a real asset folder \"res\" instead of the built sample\n"
           "  --installed IDS     package ids, comma-separated, that count as installed\n"
           "  --offscreen         draw into memory, without a window (the default without a "
           "display)\n"
           "  --script FILE       play a session of waits, taps, drags, keys and screenshots,\n"
           "                      offscreen (see docs/tour-script.md)\n"
           "  --window            play the script in the window, to watch it\n"
           "  --screenshots DIR   where the session's screenshots go\n"
           "  --seed N            seed the app's random numbers: the same script and seed\n"
           "                      give the same screenshots\n"
           "  --help              this list\n";
}

}  // namespace engine::desktop
