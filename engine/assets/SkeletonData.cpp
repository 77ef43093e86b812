/*
 * Builds a SkeletonData from a JSON description and a text atlas, and works out where its parts
 * stand at a moment of an animation. parse reads the atlas first, then the parts, then the
 * animations, because parts refer to regions by index and animation tracks refer to parts by
 * index. Each reader fills its own list and reports failure, upon which parse drops everything
 * read so far. loadScale is applied once, during reading, to lengths of the skeleton; pose then
 * works on scaled values and changes nothing in the data.
 */
#include "engine/assets/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/base/NumberText.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// A number of the JSON that a float holds; none for anything else.
std::optional<float> readFloat(const Json& object, const char* key) {
    // A missing key and a value of the wrong kind both give none here. Callers that must tell them
    // apart ask contains first.
    auto it = object.find(key);
    if (it == object.end() || !it->is_number())
        return std::nullopt;
    double number = it->get<double>();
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
    // Width and height are required and may be 0 but not negative. The corner below is optional
    // and may be negative, as in x -96.5 with width 1.5.
    if (!width || !height || *width < 0 || *height < 0)
        return std::nullopt;
    float x = 0;
    float y = 0;
    for (auto [key, out] : {std::pair{"x", &x}, std::pair{"y", &y}}) {
        // An absent corner stays 0, but one that is present and not a number fails the bounds.
        if (!skeleton.contains(key))
            continue;
        std::optional<float> corner = readFloat(skeleton, key);
        if (!corner)
            return std::nullopt;
        *out = *corner;
    }
    return Rect{x, y, *width, *height};
}

// A number that may be absent, then `fallback`; false for a value of the wrong kind.
bool readOptionalFloat(const Json& object, const char* key, float fallback, float& out) {
    // A key holding a JSON null is present, so it does not get the fallback and is refused as the
    // wrong kind.
    if (!object.contains(key)) {
        out = fallback;
        return true;
    }
    std::optional<float> value = readFloat(object, key);
    if (!value)
        return false;
    out = *value;
    return true;
}

// The index is a part's place in drawing order, and it is what tracks and poses store. Gives -1
// for a name not in the list, which readParts uses to detect duplicates and readAnimations to
// reject unknown parts.
int indexOfPart(const std::vector<SkeletonPart>& parts, std::string_view name) {
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// A part's keys: objects with a "time" (0 or more, never earlier than the key
// before) and any of "x", "y", "rotation", "scaleX", "scaleY".
bool readKeys(const Json& keys, float loadScale, std::vector<PartKey>& out) {
    if (!keys.is_array() || keys.empty())
        return false;
    for (const Json& key : keys) {
        if (!key.is_object())
            return false;
        std::optional<float> time = readFloat(key, "time");
        // Equal times are allowed and make a jump: with keys at 0, 1 and 1, the value runs to the
        // second key and goes on from the third. The order is a rule that pose depends on for its
        // binary search.
        if (!time || *time < 0 || (!out.empty() && *time < out.back().time))
            return false;
        PartKey k;
        k.time = *time;
        // What a key leaves out falls back to no change, offset 0, rotation 0 and scale 1, not to
        // the value of the key before it.
        if (!readOptionalFloat(key, "x", 0, k.offset.x) ||
            !readOptionalFloat(key, "y", 0, k.offset.y) ||
            !readOptionalFloat(key, "rotation", 0, k.rotation) ||
            !readOptionalFloat(key, "scaleX", 1, k.scale.x) ||
            !readOptionalFloat(key, "scaleY", 1, k.scale.y))
            return false;
        // Only the offset is a length; time, rotation and scale do not depend on the load scale.
        k.offset = k.offset * loadScale;
        out.push_back(k);
    }
    return true;
}

// nlohmann's objects iterate in key order, which gives the sorted list.
bool readAnimations(const Json& animations, const std::vector<SkeletonPart>& parts, float loadScale,
                    std::vector<SkeletonAnimation>& out) {
    if (!animations.is_object())
        return false;
    for (const auto& [name, animation] : animations.items()) {
        if (name.empty() || !animation.is_object())
            return false;
        // The duration is required and taken as written; it is not compared with the times of the
        // keys.
        std::optional<float> duration = readFloat(animation, "duration");
        if (!duration || *duration < 0)
            return false;
        SkeletonAnimation read{name, *duration, {}};
        // An animation without "parts" is valid and has no tracks, so pose leaves its parts at
        // rest.
        if (auto tracks = animation.find("parts"); tracks != animation.end()) {
            if (!tracks->is_object())
                return false;
            for (const auto& [partName, keys] : tracks->items()) {
                // One track naming a part the skeleton lacks fails the whole file, so the indices
                // stored here fit the parts list.
                int part = indexOfPart(parts, partName);
                if (part < 0)
                    return false;
                PartTrack track{part, {}};
                if (!readKeys(keys, loadScale, track.keys))
                    return false;
                read.tracks.push_back(std::move(track));
            }
        }
        out.push_back(std::move(read));
    }
    return true;
}

// The parts in drawing order: each names a region of the atlas (its own name
// unless "region" says another) and may give its place, size, anchor and turn.
bool readParts(const Json& parts, const std::vector<AtlasRegion>& regions, float loadScale,
               std::vector<SkeletonPart>& out) {
    if (!parts.is_array())
        return false;
    for (const Json& part : parts) {
        if (!part.is_object() || !part.contains("name") || !part["name"].is_string())
            return false;
        SkeletonPart read;
        read.name = part["name"].get<std::string>();
        // `out` holds just the parts before this one, so a match means a repeated name. Names must
        // be unique because tracks find their part by name.
        if (read.name.empty() || indexOfPart(out, read.name) >= 0)
            return false;
        std::string regionName = read.name;
        if (part.contains("region")) {
            if (!part["region"].is_string())
                return false;
            regionName = part["region"].get<std::string>();
        }
        // With several regions of one name, the first in the atlas is used.
        auto region = std::find_if(regions.begin(), regions.end(),
                                   [&](const AtlasRegion& r) { return r.name == regionName; });
        if (region == regions.end())
            return false;
        // An index rather than a pointer, so it stays valid when the list of regions is moved with
        // the skeleton.
        read.region = static_cast<int>(region - regions.begin());
        // Without a width or height the part takes its region's size. That default is in atlas
        // units and is scaled below like a written one: a region 3.5 wide at load scale 2 gives a
        // part 7 wide, while the region's own bounds stay 3.5 to match the picture.
        if (!readOptionalFloat(part, "x", 0, read.position.x) ||
            !readOptionalFloat(part, "y", 0, read.position.y) ||
            !readOptionalFloat(part, "width", region->bounds.size.width, read.size.width) ||
            !readOptionalFloat(part, "height", region->bounds.size.height, read.size.height) ||
            !readOptionalFloat(part, "rotation", 0, read.rotation) || read.size.width < 0 ||
            read.size.height < 0)
            return false;
        // The anchor is not scaled, and without this key it keeps the default of SkeletonPart.
        if (part.contains("anchor")) {
            const Json& anchor = part["anchor"];
            if (!anchor.is_array() || anchor.size() != 2 || !anchor[0].is_number() ||
                !anchor[1].is_number())
                return false;
            read.anchor = {anchor[0].get<float>(), anchor[1].get<float>()};
            if (!std::isfinite(read.anchor.x) || !std::isfinite(read.anchor.y))
                return false;
        }
        read.position = read.position * loadScale;
        read.size = {read.size.width * loadScale, read.size.height * loadScale};
        out.push_back(std::move(read));
    }
    return true;
}

// The result is a view into the same text and lives no longer than it. Stripping "\r" lets atlases
// with Windows line ends read the same.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r";
    size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// Page names are relative to the atlas: "hero.png" named in "atlas/hero.atlas" becomes
// "atlas/hero.png". A name starting with "/" is kept, as is any name when the atlas path has no
// folder.
std::string besideFile(std::string_view filePath, std::string_view name) {
    size_t slash = filePath.rfind('/');
    if (slash == std::string_view::npos || name.starts_with('/'))
        return std::string(name);
    return std::string(filePath.substr(0, slash + 1)) + std::string(name);
}

// The text atlas: pages separated by blank lines; a page starts with its
// picture's name, and every later line without a colon names a region.
// Lines with a colon are properties of the page or the region; none of them
// is needed here, but every region has some. Those two rules and a line
// break after the last line let a file cut short read as malformed.
// "a, b, ..." read as numbers; none when a part is not a number.
std::optional<std::vector<float>> numbers(std::string_view text) {
    std::vector<float> values;
    std::string copy(text);
    // The stream only splits at commas; each number goes through readWholeNumber, so the stream's
    // own number formatting plays no part. Empty text gives an empty list, not none.
    std::stringstream in(copy);
    std::string item;
    while (std::getline(in, item, ',')) {
        float value = 0;
        if (!readWholeNumber(trimmed(item), value))
            return std::nullopt;
        values.push_back(value);
    }
    return values;
}

// A region's rectangle from its "xy" and "size" lines, or its "bounds" line.
void readRegionProperty(std::string_view line, AtlasRegion& region) {
    size_t colon = line.find(':');
    std::string_view key = trimmed(line.substr(0, colon));
    // A property whose value is not a list of numbers, such as "rotate: false", is passed over and
    // the atlas stays valid. So is a known key with the wrong count of numbers.
    std::optional<std::vector<float>> values = numbers(line.substr(colon + 1));
    if (!values)
        return;
    if (key == "xy" && values->size() == 2) {
        region.bounds.origin = {(*values)[0], (*values)[1]};
    } else if (key == "size" && values->size() == 2) {
        region.bounds.size = {(*values)[0], (*values)[1]};
    } else if (key == "bounds" && values->size() == 4) {
        region.bounds = {(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
    }
}

// Regions of all pages go into one list, each with the index of its page, while the page keeps
// their names. A property line belongs to the region named last.
std::optional<std::vector<AtlasPage>> readAtlas(std::string_view atlas, std::string_view atlasPath,
                                                std::vector<AtlasRegion>& regions) {
    // Beyond catching a cut file, this ensures that the search for a line break in the loop always
    // finds one: what remains is either empty or still ends in a line break.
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
        // Tested before the kinds of line are told apart, so a blank line straight after a
        // region's name is refused as well as another name.
        if (regionWithoutProperty && !isProperty)
            return std::nullopt;
        if (line.empty()) {
            pageStarts = true;
        } else if (isProperty) {
            if (pages.empty())
                return std::nullopt;
            regionWithoutProperty = false;
            // Until the page has a region of its own, its properties are skipped. Without this
            // test the "size" line of a second page would overwrite the bounds of the last region
            // of the first.
            if (!pages.back().regions.empty())
                readRegionProperty(line, regions.back());
        } else if (pageStarts) {
            pages.push_back({besideFile(atlasPath, line), {}});
            pageStarts = false;
        } else {
            pages.back().regions.emplace_back(line);
            regions.push_back({std::string(line), static_cast<int>(pages.size()) - 1, {}});
            regionWithoutProperty = true;
        }
    }
    // A file that ends right after a region's name is refused here, since no later line comes to
    // reveal it in the loop.
    if (pages.empty() || regionWithoutProperty)
        return std::nullopt;
    return pages;
}

}  // namespace

std::optional<float> SkeletonData::animationDuration(std::string_view name) const {
    for (const SkeletonAnimation& animation : animations) {
        if (animation.name == name)
            return animation.duration;
    }
    return std::nullopt;
}

// The result has one pose for each part, in the order of parts, so poses[i] belongs to parts[i].
// An unknown animation gives the rest pose. Time is not wrapped or limited to the duration; a
// caller that loops must do so before calling.
std::vector<PartPose> SkeletonData::pose(std::string_view animation, float time) const {
    std::vector<PartPose> poses;
    poses.reserve(parts.size());
    for (size_t i = 0; i < parts.size(); ++i)
        poses.push_back({static_cast<int>(i), parts[i].position, parts[i].rotation, {1, 1}});
    auto found = std::find_if(animations.begin(), animations.end(),
                              [&](const SkeletonAnimation& a) { return a.name == animation; });
    if (found == animations.end())
        return poses;
    for (const PartTrack& track : found->tracks) {
        const std::vector<PartKey>& keys = track.keys;
        // parse makes no such tracks, but the lists can be filled by other means, and front() on
        // an empty list or an index out of range would be undefined.
        if (keys.empty() || track.part < 0 || track.part >= static_cast<int>(poses.size()))
            continue;
        // The keys either side of the time; one key alone before the first or after the last.
        PartKey key = keys.front();
        if (time >= keys.back().time) {
            key = keys.back();
        } else if (time > keys.front().time) {
            // Here the time lies after the first key and before the last, so the search ends
            // neither at begin nor at end and both neighbours exist. Among keys at one time it
            // steps past them all, so the last of them is the start of the next stretch.
            auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                          [](float t, const PartKey& k) { return t < k.time; });
            const PartKey& a = *(after - 1);
            const PartKey& b = *after;
            float span = b.time - a.time;
            // With keys at 1 and 3 and time 1.5, f is 0.25, so offsets 0 and 8 mix to 2. The test
            // on span guards the division.
            float f = span > 0 ? (time - a.time) / span : 1;
            auto mix = [f](float x, float y) { return x + (y - x) * f; };
            key.offset = {mix(a.offset.x, b.offset.x), mix(a.offset.y, b.offset.y)};
            // Rotation is mixed as a plain number, without taking the shorter way round: from 350
            // to 10 it turns back through 180.
            key.rotation = mix(a.rotation, b.rotation);
            key.scale = {mix(a.scale.x, b.scale.x), mix(a.scale.y, b.scale.y)};
        }
        PartPose& pose = poses[static_cast<size_t>(track.part)];
        // Offset and rotation add to the part's rest pose, whereas scale replaces it, the rest
        // scale being 1.
        pose.position = pose.position + key.offset;
        pose.rotation += key.rotation;
        pose.scale = key.scale;
    }
    return poses;
}

std::optional<SkeletonData> SkeletonData::parse(std::string_view json, std::string_view atlas,
                                                std::string_view atlasPath, float loadScale) {
    // The last argument turns exceptions off: malformed JSON comes back as a discarded value,
    // tested on the next line.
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
    // Region bounds are left unscaled, since they address the pages' pictures.
    std::optional<std::vector<AtlasPage>> pages = readAtlas(atlas, atlasPath, data.regions);
    if (!pages)
        return std::nullopt;
    data.pages = std::move(*pages);
    auto parts = document.find("parts");
    // "parts" and "animations" may be absent, which leaves their lists empty, but when present
    // they must be valid. Animations that name parts in a file without "parts" therefore fail.
    if (parts != document.end() && !readParts(*parts, data.regions, loadScale, data.parts))
        return std::nullopt;
    auto animations = document.find("animations");
    if (animations != document.end() &&
        !readAnimations(*animations, data.parts, loadScale, data.animations)) {
        return std::nullopt;
    }
    return data;
}

}  // namespace engine
