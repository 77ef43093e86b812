/*
 * Turns the text of a script into steps and plays such steps through the callbacks of a run.
 * Reading goes line by line: the words of a line are matched against the known steps, and the
 * first line that does not fit ends it with an error built from the tables at the top. Playing
 * knows nothing of text; it resolves coordinates against the run's screen and calls the callbacks
 * in a fixed order. The key table serves reading, error texts and the public list of names alike.
 */
#include "engine/desktop/TourScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string_view>

#include "engine/base/NumberText.h"

namespace engine::desktop {
namespace {

// A session longer than a day is a mistake in the script.
constexpr double kLongestWait = 24 * 60 * 60;

struct KeyName {
    const char* name;
    KeyCode key;
};
// Two names may give one key, as "back" and "escape" do. The order here is the order in error
// messages and in keyNames.
constexpr KeyName kKeys[] = {
    {"back", KeyCode::Escape}, {"escape", KeyCode::Escape}, {"backspace", KeyCode::Backspace},
    {"enter", KeyCode::Enter}, {"space", KeyCode::Space},   {"left", KeyCode::Left},
    {"right", KeyCode::Right}, {"up", KeyCode::Up},         {"down", KeyCode::Down},
};

// Both ends count: 0 and 86400 read. After a false answer `out` may hold a refused number, so the
// step must be dropped.
bool readSeconds(const std::string& text, double& out) {
    return readWholeNumber(text, out) && std::isfinite(out) && out >= 0 && out <= kLongestWait;
}

// "15.5%" gives the value 0.155 with `fraction` set, which is 77.5 points on a side of 500. There
// is no range check: "150%" reads and lies beyond the screen.
bool readCoordinate(const std::string& text, TourStep::Coordinate& out) {
    bool fraction = !text.empty() && text.back() == '%';
    std::string_view number(text);
    if (fraction)
        number.remove_suffix(1);
    float value = 0;
    if (!readWholeNumber(number, value) || !std::isfinite(value))
        return false;
    out = {fraction ? value / 100 : value, fraction};
    return true;
}

constexpr const char* kCoordinates =
    "each coordinate in points from the lower-left corner or a percentage of the screen (50%)";

// The steps there are, for the error of a line that does not read.
struct StepForm {
    const char* command;
    const char* form;
    const char* detail;  // none for the key step: its detail is the list of names
};
// readStep does not use this table, so a new step needs a row here and a branch there.
constexpr StepForm kSteps[] = {
    {"wait", "wait SECONDS", "SECONDS from 0 to 86400"},     {"tap", "tap X Y", kCoordinates},
    {"drag", "drag X1 Y1 X2 Y2 [SECONDS]", kCoordinates},    {"key", "key NAME", nullptr},
    {"shot", "shot NAME", "NAME a file name without \"/\""},
};

std::string keyList() {
    std::string list;
    for (const KeyName& k : kKeys)
        list += std::string(list.empty() ? "" : ", ") + k.name;
    return list;
}

// What a line starting with `command` must look like: that step's form, or,
// when no step starts so, every step's.
std::string formOf(const std::string& command) {
    // Collects the forms passed on the way; used only when no row matches.
    std::string all;
    for (const StepForm& step : kSteps) {
        if (command == step.command)
            return std::string(step.form) + ", " +
                   (step.detail ? step.detail : "NAME one of " + keyList());
        all += std::string(all.empty() ? "" : "; ") + step.form;
    }
    return "the steps are " + all + " (key NAME one of " + keyList() + ")";
}

// `words` must hold at least the command. A known command with the wrong number of words ends in
// the same false as an unknown one, and formOf then tells them apart.
bool readStep(const std::vector<std::string>& words, TourStep& step) {
    const std::string& command = words[0];
    size_t count = words.size() - 1;
    if (command == "wait" && count == 1) {
        step.kind = TourStep::Kind::Wait;
        return readSeconds(words[1], step.seconds);
    }
    if (command == "tap" && count == 2) {
        step.kind = TourStep::Kind::Tap;
        return readCoordinate(words[1], step.x) && readCoordinate(words[2], step.y);
    }
    if (command == "drag" && (count == 4 || count == 5)) {
        step.kind = TourStep::Kind::Drag;
        // Set first, so that a fifth argument can replace it.
        step.seconds = TourScript::kDefaultDragSeconds;
        // The test for 4 must come before words[5], which exists only when a time was given.
        return readCoordinate(words[1], step.x) && readCoordinate(words[2], step.y) &&
               readCoordinate(words[3], step.toX) && readCoordinate(words[4], step.toY) &&
               (count == 4 || readSeconds(words[5], step.seconds));
    }
    if (command == "key" && count == 1) {
        step.kind = TourStep::Kind::Key;
        for (const KeyName& k : kKeys) {
            if (words[1] == k.name) {
                step.key = k.key;
                return true;
            }
        }
        return false;
    }
    if (command == "shot" && count == 1) {
        step.kind = TourStep::Kind::Shot;
        step.name = words[1];
        // A name, not a path: screenshots stay in their folder.
        return step.name.find('/') == std::string::npos && step.name != "." && step.name != "..";
    }
    return false;
}

}  // namespace

TourScript::Parsed TourScript::parse(const std::string& text) {
    std::vector<TourStep> steps;
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines count too, so the number matches what an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a "#", find gives npos and the whole line stays. A "#" inside a word cuts it as
        // well: "shot a#b" takes the name "a".
        line = line.substr(0, line.find('#'));
        std::istringstream wordStream(line);
        std::vector<std::string> words;
        for (std::string word; wordStream >> word;)
            words.push_back(word);
        // Also keeps words[0] valid below.
        if (words.empty())
            continue;
        TourStep step;
        if (!readStep(words, step)) {
            std::string text;
            for (const std::string& word : words)
                text += (text.empty() ? "" : " ") + word;
            return {std::nullopt, "line " + std::to_string(number) + ": cannot read \"" + text +
                                      "\": " + formOf(words[0])};
        }
        steps.push_back(step);
    }
    return {std::move(steps), ""};
}

std::vector<std::string> TourScript::keyNames() {
    std::vector<std::string> names;
    for (const KeyName& k : kKeys)
        names.push_back(k.name);
    return names;
}

// `finished` is asked between steps only, so a touch or key once begun gets its release. Stopping
// that way still answers true.
bool playTour(const std::vector<TourStep>& steps, const TourPlayback& playback) {
    const Size screen = playback.screen;
    for (const TourStep& step : steps) {
        if (playback.finished())
            break;
        switch (step.kind) {
            case TourStep::Kind::Wait:
                playback.runFrames(playback.framesFor(step.seconds));
                break;
            case TourStep::Kind::Tap:
                playback.touchBegan(step.from(screen));
                playback.runFrames(1);
                playback.touchEnded(step.from(screen));
                playback.runFrames(1);
                break;
            case TourStep::Kind::Drag: {
                Vec2 from = step.from(screen), to = step.to(screen);
                const int frames = playback.framesFor(step.seconds);
                // At least one move, so a drag of no frames still reaches its end and the division
                // below is never by zero. 3 frames give 3 moves of one frame; 25 give 10 moves of
                // 2.
                const int moves = std::max(1, std::min(TourPlayback::kDragSteps, frames));
                playback.touchBegan(from);
                playback.runFrames(1);
                for (int i = 1; i <= moves; ++i) {
                    // The cast keeps the division from being a whole-number one, which would give
                    // 0 for all moves but the last.
                    playback.touchMoved(from + (to - from) * (static_cast<float>(i) / moves));
                    playback.runFrames(std::max(1, frames / moves));
                }
                playback.touchEnded(to);
                playback.runFrames(1);
                break;
            }
            case TourStep::Kind::Key:
                playback.keyPressed(step.key);
                playback.runFrames(1);
                playback.keyReleased(step.key);
                playback.runFrames(1);
                break;
            case TourStep::Kind::Shot:
                if (!playback.shot(step.name))
                    return false;
                break;
        }
    }
    return true;
}

}  // namespace engine::desktop
