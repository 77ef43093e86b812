/*
 * Turns a property list into a ParticleDefinition, or builds the flower emitter in code. parse
 * checks the outer plist and dict, then walks the dictionary's children as key and value pairs and
 * gives each pair to readEntry, which finds the field to fill through the tables of member
 * pointers. One value of the wrong kind ends the whole parse, so a half-filled definition never
 * leaves it. clampToLimits runs last, on the complete definition, and speaks through warnOnce,
 * whose record of what was said is shared by the whole process under a mutex.
 */
#include "engine/assets/ParticleDefinition.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>
#include <set>
#include <string>

#include "engine/base/NumberText.h"

namespace engine {
namespace {

using tinyxml2::XMLElement;

struct NumberKey {
    const char* key;
    float ParticleDefinition::*field;
};

// A new numeric field needs its row here to be read from files: readEntry takes a key found in no
// table for a note and skips it without a word.
constexpr NumberKey kNumberKeys[] = {
    {"duration", &ParticleDefinition::duration},
    {"emissionRate", &ParticleDefinition::emissionRate},
    {"life", &ParticleDefinition::life},
    {"lifeVariance", &ParticleDefinition::lifeVariance},
    {"speed", &ParticleDefinition::speed},
    {"speedVariance", &ParticleDefinition::speedVariance},
    {"angle", &ParticleDefinition::angle},
    {"angleVariance", &ParticleDefinition::angleVariance},
    {"radialAcceleration", &ParticleDefinition::radialAcceleration},
    {"radialAccelerationVariance", &ParticleDefinition::radialAccelerationVariance},
    {"tangentialAcceleration", &ParticleDefinition::tangentialAcceleration},
    {"tangentialAccelerationVariance", &ParticleDefinition::tangentialAccelerationVariance},
    {"startSize", &ParticleDefinition::startSize},
    {"startSizeVariance", &ParticleDefinition::startSizeVariance},
    {"endSize", &ParticleDefinition::endSize},
    {"endSizeVariance", &ParticleDefinition::endSizeVariance},
};

struct PointKey {
    const char* key;
    Vec2 ParticleDefinition::*field;
};

constexpr PointKey kPointKeys[] = {
    {"gravity", &ParticleDefinition::gravity},
    {"sourcePositionVariance", &ParticleDefinition::sourcePositionVariance},
};

struct ColorKey {
    const char* key;
    Color4F ParticleDefinition::*field;
};

constexpr ColorKey kColorKeys[] = {
    {"startColor", &ParticleDefinition::startColor},
    {"startColorVariance", &ParticleDefinition::startColorVariance},
    {"endColor", &ParticleDefinition::endColor},
    {"endColorVariance", &ParticleDefinition::endColorVariance},
};

struct BlendName {
    const char* name;
    ParticleBlend blend;
};

constexpr BlendName kBlendNames[] = {
    {"normal", ParticleBlend::Normal},
    {"additive", ParticleBlend::Additive},
    {"premultipliedAlpha", ParticleBlend::PremultipliedAlpha},
};

// The string_view on the right makes this compare the characters; two bare char pointers would
// compare addresses.
bool isNamed(const XMLElement& element, std::string_view name) {
    return element.Name() == name;
}

// A <real> or <integer> whose whole text is a finite number a float can hold.
std::optional<double> readNumber(const XMLElement& element) {
    bool isInteger = isNamed(element, "integer");
    if (!isInteger && !isNamed(element, "real"))
        return std::nullopt;
    const char* raw = element.GetText();
    if (!raw)
        return std::nullopt;
    // Property lists are often indented inside their elements.
    constexpr std::string_view kSpace = " \t\r\n";
    std::string_view text = raw;
    size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return std::nullopt;
    double value = 0;
    // The number must be all there is but for white space around it: " 0.5\n" reads as 0.5, while
    // "0.5x" stops after three characters, finds the x and is refused.
    const size_t length = readLeadingNumber(text.substr(first), value);
    if (length == 0 || text.find_first_not_of(kSpace, first + length) != text.npos)
        return std::nullopt;
    // The range is checked while the value is still a double, because converting a double beyond a
    // float's range is undefined. readFloat relies on this check when it narrows.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    // An <integer> with a fraction, such as 2.5, is refused; a <real> may hold a whole number.
    if (isInteger && value != std::trunc(value))
        return std::nullopt;
    return value;
}

std::optional<float> readFloat(const XMLElement& element) {
    std::optional<double> value = readNumber(element);
    if (!value)
        return std::nullopt;
    return static_cast<float>(*value);
}

// An <array> of exactly count numbers.
bool readNumbers(const XMLElement& element, float* out, int count) {
    if (!isNamed(element, "array"))
        return false;
    const XMLElement* item = element.FirstChildElement();
    // The null check inside the loop comes before the step to the next sibling, so an array that
    // is too short returns false and never steps from a null item.
    for (int i = 0; i < count; ++i, item = item->NextSiblingElement()) {
        if (!item)
            return false;
        std::optional<float> value = readFloat(*item);
        if (!value)
            return false;
        out[i] = *value;
    }
    // After count numbers nothing may be left: a third element in a point makes the entry invalid
    // instead of being ignored.
    return item == nullptr;
}

// An element without text, such as <string/>, is a valid empty string. On a wrong kind of element
// `out` keeps what it had.
bool readString(const XMLElement& element, std::string& out) {
    if (!isNamed(element, "string"))
        return false;
    const char* text = element.GetText();
    out = text ? text : "";
    return true;
}

// Stores one entry of the dictionary; false when a known key holds the wrong
// kind of value. Unknown keys are skipped so that files may carry notes.
bool readEntry(std::string_view key, const XMLElement& value, ParticleDefinition& definition) {
    for (const NumberKey& row : kNumberKeys) {
        if (key != row.key)
            continue;
        std::optional<float> number = readFloat(value);
        if (!number)
            return false;
        definition.*row.field = *number;
        return true;
    }
    for (const PointKey& row : kPointKeys) {
        if (key != row.key)
            continue;
        // Read into a local array first, so the field changes only once both numbers have proved
        // good.
        float xy[2];
        if (!readNumbers(value, xy, 2))
            return false;
        definition.*row.field = {xy[0], xy[1]};
        return true;
    }
    for (const ColorKey& row : kColorKeys) {
        if (key != row.key)
            continue;
        float rgba[4];
        if (!readNumbers(value, rgba, 4))
            return false;
        definition.*row.field = {rgba[0], rgba[1], rgba[2], rgba[3]};
        return true;
    }
    // Not in kNumberKeys because its field is an int. A <real> is accepted as long as it is whole:
    // 200.0 gives 200, 200.5 is refused. The range check must precede the cast, which is undefined
    // for a double no int can hold.
    if (key == "totalParticles") {
        std::optional<double> count = readNumber(value);
        if (!count || *count < 0 || *count > std::numeric_limits<int>::max() ||
            *count != std::trunc(*count)) {
            return false;
        }
        definition.totalParticles = static_cast<int>(*count);
        return true;
    }
    if (key == "textureFileName")
        return readString(value, definition.textureFileName);
    if (key == "blend") {
        std::string name;
        if (!readString(value, name))
            return false;
        // Names must match exactly, case included. Unlike an unknown key, an unknown blend name is
        // an error and the file gives no definition.
        for (const BlendName& row : kBlendNames) {
            if (name == row.name) {
                definition.blend = row.blend;
                return true;
            }
        }
        return false;
    }
    return true;
}

// Says a warning on standard error the first time it comes up: a bad file is
// read again for every sparkle it makes. Past this many different ones the
// rest go unsaid.
constexpr size_t kMostWarnings = 100;

// Identical text counts as the same warning, so the name and the value within it decide what is
// repeated. The lock covers both the set and the printing, since definitions may be read on
// several threads.
void warnOnce(const std::string& warning) {
    static std::mutex mutex;
    static std::set<std::string> said;
    std::lock_guard lock(mutex);
    // The size is tested first, so a full set stops growing and memory stays bounded however many
    // bad names arrive.
    if (said.size() >= kMostWarnings || !said.insert(warning).second)
        return;
    std::fprintf(stderr, "particles: %s\n", warning.c_str());
    // Reached only by the call that inserted the last permitted warning, so this closing line is
    // printed once.
    if (said.size() == kMostWarnings)
        std::fprintf(stderr, "particles: further warnings go unsaid\n");
}

std::string describe(std::string_view name) {
    return name.empty() ? std::string("a particle system") : std::string(name);
}

}  // namespace

void ParticleDefinition::clampToLimits(std::string_view name) {
    // The warning is built before the assignment because it quotes the count that was asked for.
    if (totalParticles > kMostParticles) {
        warnOnce(describe(name) + " asks for " + std::to_string(totalParticles) +
                 " particles; it holds " + std::to_string(kMostParticles));
        totalParticles = kMostParticles;
    }
    // A negative count becomes 0 without a warning; only going over the limit is reported.
    totalParticles = std::max(0, totalParticles);
    if (emissionRate > kFastestEmissionRate) {
        // "%g" keeps six significant digits, so the text of any float fits the buffer: a rate of
        // 1000000 is written 1e+06. Rates that round to the same text share one warning for a
        // name.
        char rate[32];
        std::snprintf(rate, sizeof rate, "%g", emissionRate);
        warnOnce(describe(name) + " asks for " + rate + " particles a second; it gives birth to " +
                 std::to_string(kMostBornPerFrame) + " a frame at most");
        emissionRate = kFastestEmissionRate;
    }
}

std::optional<ParticleDefinition> ParticleDefinition::parse(std::string_view bytes,
                                                            std::string_view name) {
    if (bytes.empty())
        return std::nullopt;
    tinyxml2::XMLDocument document;
    // The size is passed along because a string_view need not end in a zero byte.
    if (document.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS)
        return std::nullopt;
    const XMLElement* plist = document.RootElement();
    if (!plist || !isNamed(*plist, "plist"))
        return std::nullopt;
    const XMLElement* dict = plist->FirstChildElement();
    // Exactly one element may stand inside the plist, and it must be a dict.
    if (!dict || !isNamed(*dict, "dict") || dict->NextSiblingElement())
        return std::nullopt;

    ParticleDefinition definition;
    const XMLElement* key = dict->FirstChildElement();
    // Each round takes two siblings and moves on past the value, so whatever is nested inside the
    // value of an unknown key is never looked at. A key with no value after it, or an element that
    // is not a key where one is due, makes the file invalid. When a key occurs twice, the later
    // value wins.
    while (key) {
        const XMLElement* value = key->NextSiblingElement();
        if (!isNamed(*key, "key") || !value)
            return std::nullopt;
        const char* keyName = key->GetText();
        // A key element without text is passed as the empty name, which no table holds, so its
        // value is skipped like a note.
        if (!readEntry(keyName ? keyName : "", *value, definition))
            return std::nullopt;
        key = value->NextSiblingElement();
    }
    definition.clampToLimits(name);
    return definition;
}

// Fields not set here keep the defaults of the struct, so there is no gravity, no spread of the
// source position and no texture name. With 100 particles and a life of 4 seconds the rate is 25 a
// second. The start size varies from 20 to 40 points and ends at 30.
ParticleDefinition ParticleDefinition::flower(int totalParticles) {
    ParticleDefinition flower;
    flower.totalParticles = std::max(0, totalParticles);
    flower.duration = kForever;
    flower.life = 4;
    flower.lifeVariance = 1;
    // Born as fast as they die, so that a running emitter stays full.
    flower.emissionRate = static_cast<float>(flower.totalParticles) / flower.life;
    flower.speed = 80;
    flower.speedVariance = 10;
    flower.angle = 90;
    flower.angleVariance = 360;
    flower.radialAcceleration = -60;
    flower.tangentialAcceleration = 15;
    flower.startSize = 30;
    flower.startSizeVariance = 10;
    flower.endSize = 30;
    flower.startColor = {0.5f, 0.5f, 0.5f, 1};
    flower.startColorVariance = {0.5f, 0.5f, 0.5f, 0.5f};
    flower.endColor = {0, 0, 0, 1};
    flower.endColorVariance = {0, 0, 0, 0};
    flower.blend = ParticleBlend::Additive;
    return flower;
}

}  // namespace engine
