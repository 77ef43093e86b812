/*
 * Turns a skeleton's JSON and its text atlas into one SkeletonData value, or into an empty
 * optional when either input breaks a rule. The steps run in a fixed order: JSON syntax, the box,
 * the animations, then the atlas, and the first failure ends the read, so a caller never receives
 * a half-filled result. The helpers share no state and report failure through their return values.
 * The JSON library is told not to throw on bad syntax, so malformed text ends the same way as a
 * missing field.
 */
#include "engine/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::json;

// A number of the JSON that a float holds; none for anything else.
std::optional<float> readFloat(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number())
        return std::nullopt;
    double number = it->get<double>();
    // The range is tested while the value is still a double: 1e39 is finite there but above a
    // float's limit of about 3.4e38, and converting such a value to float is undefined behaviour.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(number);
}

std::optional<Rect> readBounds(const Json& skeleton) {
    if (!skeleton.is_object())
        return std::nullopt;
    std::optional<float> width = readFloat(skeleton, "width");
    std::optional<float> height = readFloat(skeleton, "height");
    // A width or height of zero passes; only negative sizes are refused.
    if (!width || !height || *width < 0 || *height < 0)
        return std::nullopt;
    float x = 0;
    float y = 0;
    // The corner is optional, unlike the size: an absent x or y stays 0, but one that is present
    // and not a usable number rejects the whole box.
    for (auto [key, out] : {std::pair{"x", &x}, std::pair{"y", &y}}) {
        if (!skeleton.contains(key))
            continue;
        std::optional<float> corner = readFloat(skeleton, key);
        if (!corner)
            return std::nullopt;
        *out = *corner;
    }
    return Rect{x, y, *width, *height};
}

// nlohmann's objects iterate in key order, which gives the sorted list.
bool readAnimations(const Json& animations, std::vector<SkeletonAnimation>& out) {
    if (!animations.is_object())
        return false;
    for (const auto& [name, animation] : animations.items()) {
        if (name.empty() || !animation.is_object())
            return false;
        std::optional<float> duration = readFloat(animation, "duration");
        if (!duration || *duration < 0)
            return false;
        // Entries read before a bad one stay in the list when the function returns false, so the
        // caller must drop the list, as parse does.
        out.push_back({name, *duration});
    }
    return true;
}

std::string_view trimmed(std::string_view text) {
    // The carriage return counts as space because the atlas is split at '\n' alone, which leaves
    // one at the end of each CRLF line.
    constexpr std::string_view kSpace = " \t\r";
    size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::string besideFile(std::string_view filePath, std::string_view name) {
    size_t slash = filePath.rfind('/');
    // A path without a slash has no folder to add, and a name that starts with a slash is already
    // absolute; both keep the name as it is.
    if (slash == std::string_view::npos || name.starts_with('/'))
        return std::string(name);
    // The slash is kept: in "res/menu/ConCu.atlas" it is at index 8, so the first 9 characters,
    // "res/menu/", go before the name.
    return std::string(filePath.substr(0, slash + 1)) + std::string(name);
}

// The text atlas: pages separated by blank lines; a page starts with its
// picture's name, and every later line without a colon names a region.
// Lines with a colon are properties of the page or the region; none of them
// is needed here, but every region has some. Those two rules and a line
// break after the last line let a file cut short read as malformed.
std::optional<std::vector<AtlasPage>> readAtlas(std::string_view atlas,
                                                std::string_view atlasPath) {
    // This also rejects an empty atlas, and it guarantees that the loop below finds a '\n' in each
    // round, so end is never npos.
    if (!atlas.ends_with('\n'))
        return std::nullopt;
    std::vector<AtlasPage> pages;
    bool pageStarts = true;
    bool regionWithoutProperty = false;
    while (!atlas.empty()) {
        size_t end = atlas.find('\n');
        std::string_view line = trimmed(atlas.substr(0, end));
        atlas = atlas.substr(end + 1);
        bool isProperty = line.find(':') != std::string_view::npos;
        // After a region's name only a property may follow; a blank line or a second name here
        // means that the region has none.
        if (regionWithoutProperty && !isProperty)
            return std::nullopt;
        if (line.empty()) {
            // Several blank lines in a row just set the flag again, so they add no empty pages.
            pageStarts = true;
        } else if (isProperty) {
            if (pages.empty())
                return std::nullopt;
            regionWithoutProperty = false;
        } else if (pageStarts) {
            pages.push_back({besideFile(atlasPath, line), {}});
            pageStarts = false;
        } else {
            pages.back().regions.emplace_back(line);
            regionWithoutProperty = true;
        }
    }
    if (pages.empty() || regionWithoutProperty)
        return std::nullopt;
    return pages;
}

}  // namespace

std::optional<float> SkeletonData::animationDuration(std::string_view name) const {
    // The scan doesn't rely on the list being sorted, so it also works on a SkeletonData filled by
    // hand.
    for (const SkeletonAnimation& animation : animations) {
        if (animation.name == name)
            return animation.duration;
    }
    return std::nullopt;
}

std::optional<SkeletonData> SkeletonData::parse(std::string_view json, std::string_view atlas,
                                                std::string_view atlasPath, float loadScale) {
    Json document = Json::parse(json.begin(), json.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return std::nullopt;
    auto skeleton = document.find("skeleton");
    if (skeleton == document.end())
        return std::nullopt;
    std::optional<Rect> bounds = readBounds(*skeleton);
    if (!bounds)
        return std::nullopt;

    SkeletonData data;
    data.bounds = {bounds->origin * loadScale,
                   {bounds->size.width * loadScale, bounds->size.height * loadScale}};
    auto animations = document.find("animations");
    // A skeleton without this entry is valid and gets an empty list; an entry that is present but
    // malformed rejects the skeleton.
    if (animations != document.end() && !readAnimations(*animations, data.animations)) {
        return std::nullopt;
    }
    std::optional<std::vector<AtlasPage>> pages = readAtlas(atlas, atlasPath);
    if (!pages)
        return std::nullopt;
    data.pages = std::move(*pages);
    return data;
}

}  // namespace engine
