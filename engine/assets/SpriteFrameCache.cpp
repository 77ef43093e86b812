/*
 * Turns a property-list atlas into sprite frames and keeps them in one map by name.
 * addSpriteFramesWithFile resolves the path, parses the whole file into an AtlasDefinition, finds
 * the texture through TextureCache, makes the frames and only then locks the map to put them in.
 * The parsing helpers pass failure upwards as an empty optional, so one malformed value refuses
 * the whole atlas before the map is touched. The mutex guards only the map, and references
 * displaced from it are released after unlocking.
 */
#include "engine/assets/SpriteFrameCache.h"

#include <tinyxml2.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/MissingAssets.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/MainThread.h"
#include "engine/base/NumberText.h"

namespace engine {
namespace {
using tinyxml2::XMLElement;

// One frame as read from the file, before its texture is known. The parse functions leave the name
// empty; parseAtlas fills it from the key.
struct FrameDefinition {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

struct AtlasDefinition {
    std::string textureFileName;  // empty: named after the atlas
    std::vector<FrameDefinition> frames;
};

// Reads the numbers, braces and commas of the brace layout, "{{1,2},{3,4}}".
class NumberReader {
  public:
    explicit NumberReader(std::string_view text) : text_(text) {}

    // Consumes c if it comes next after blanks. On a mismatch the position stays before the other
    // character.
    bool symbol(char c) {
        skipSpaces();
        if (position_ >= text_.size() || text_[position_] != c)
            return false;
        ++position_;
        return true;
    }

    std::optional<float> number() {
        skipSpaces();
        float value = 0;
        const size_t length = readLeadingNumber(text_.substr(position_), value);
        // An infinity or NaN is refused like missing digits, so every number that reaches a frame
        // is finite.
        if (length == 0 || !std::isfinite(value))
            return std::nullopt;
        position_ += length;
        return value;
    }

    // "{a,b}"
    std::optional<Vec2> pair() {
        if (!symbol('{'))
            return std::nullopt;
        std::optional<float> a = number();
        if (!a || !symbol(','))
            return std::nullopt;
        std::optional<float> b = number();
        if (!b || !symbol('}'))
            return std::nullopt;
        return Vec2{*a, *b};
    }

    bool atEnd() {
        skipSpaces();
        return position_ == text_.size();
    }

  private:
    // Only spaces and tabs count as blanks; a line break before a brace or comma makes the value
    // malformed.
    void skipSpaces() {
        while (position_ < text_.size() && (text_[position_] == ' ' || text_[position_] == '\t')) {
            ++position_;
        }
    }

    std::string_view text_;
    size_t position_ = 0;
};

// Requires the text to end after the pair: "{3,-4} " gives (3, -4), while "{3,-4}5" gives none.
std::optional<Vec2> parsePair(std::string_view text) {
    NumberReader reader(text);
    std::optional<Vec2> pair = reader.pair();
    if (!pair || !reader.atEnd())
        return std::nullopt;
    return pair;
}

// "{{x,y},{w,h}}"
std::optional<Rect> parseRect(std::string_view text) {
    // For "{{2,4},{30,16}}" the outer brace is taken first, then pair() reads (2, 4) as the origin
    // and (30, 16) as the size, and the closing brace and the end must follow.
    NumberReader reader(text);
    if (!reader.symbol('{'))
        return std::nullopt;
    std::optional<Vec2> origin = reader.pair();
    if (!origin || !reader.symbol(','))
        return std::nullopt;
    std::optional<Vec2> size = reader.pair();
    if (!size || !reader.symbol('}') || !reader.atEnd())
        return std::nullopt;
    return Rect{*origin, Size{size->x, size->y}};
}

// Zero is allowed, so an empty picture passes; a negative side does not.
bool isSize(Vec2 size) {
    return size.x >= 0 && size.y >= 0;
}

// The value element that follows <key>name</key> in a <dict>, or none.
const XMLElement* valueFor(const XMLElement* dict, std::string_view name) {
    // Keys and values are siblings in a property list, so a value is found by its position after
    // the key. The first key of a name wins, and a key that comes last in the dict has no value
    // and counts as absent.
    for (const XMLElement* child = dict->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        if (std::string_view(child->Name()) != "key")
            continue;
        const char* text = child->GetText();
        if (text && name == text)
            return child->NextSiblingElement();
    }
    return nullptr;
}

bool isNamed(const XMLElement* element, std::string_view name) {
    return element && name == element->Name();
}

std::optional<std::string_view> stringValue(const XMLElement* value) {
    if (!isNamed(value, "string") || !value->GetText())
        return std::nullopt;
    return std::string_view(value->GetText());
}

// Accepts a number written as real, integer or string, but the whole text must be the number:
// "12px" gives none.
std::optional<float> numberValue(const XMLElement* value) {
    if (!value || !value->GetText())
        return std::nullopt;
    std::string_view kind = value->Name();
    if (kind != "real" && kind != "integer" && kind != "string")
        return std::nullopt;
    NumberReader reader(value->GetText());
    std::optional<float> number = reader.number();
    if (!number || !reader.atEnd())
        return std::nullopt;
    return number;
}

// A key that may be left out: its value when present, the fallback when
// absent, none when present but malformed.
template <class T, class Parse>
std::optional<T> optionalValue(const XMLElement* dict, std::string_view key, T fallback,
                               Parse parse) {
    const XMLElement* value = valueFor(dict, key);
    if (!value)
        return fallback;
    return parse(value);
}

std::optional<Vec2> pairValue(const XMLElement* value) {
    std::optional<std::string_view> text = stringValue(value);
    return text ? parsePair(*text) : std::nullopt;
}

// A property list writes a boolean as an empty element named true or false, so the name is checked
// and not the text; a string element saying "true" is malformed here.
std::optional<bool> boolValue(const XMLElement* value) {
    if (isNamed(value, "true"))
        return true;
    if (isNamed(value, "false"))
        return false;
    return std::nullopt;
}

// frame, offset, rotated, sourceSize.
std::optional<FrameDefinition> parseFrame(const XMLElement* dict) {
    std::optional<std::string_view> rectText = stringValue(valueFor(dict, "frame"));
    std::optional<Rect> rect = rectText ? parseRect(*rectText) : std::nullopt;
    if (!rect || !isSize({rect->size.width, rect->size.height}))
        return std::nullopt;
    std::optional<Vec2> offset = optionalValue(dict, "offset", Vec2{}, pairValue);
    std::optional<bool> rotated = optionalValue(dict, "rotated", false, boolValue);
    // Without sourceSize the picture counts as untrimmed: a frame of 30 by 16 gets the original
    // size 30 by 16.
    std::optional<Vec2> source =
        optionalValue(dict, "sourceSize", Vec2{rect->size.width, rect->size.height}, pairValue);
    if (!offset || !rotated || !source || !isSize(*source))
        return std::nullopt;
    return FrameDefinition{{}, *rect, *rotated, *offset, Size{source->x, source->y}};
}

// x, y, width, height, offsetX, offsetY, originalWidth, originalHeight.
std::optional<FrameDefinition> parseLegacyFrame(const XMLElement* dict) {
    std::optional<float> x = numberValue(valueFor(dict, "x"));
    std::optional<float> y = numberValue(valueFor(dict, "y"));
    std::optional<float> width = numberValue(valueFor(dict, "width"));
    std::optional<float> height = numberValue(valueFor(dict, "height"));
    if (!x || !y || !width || !height || !isSize({*width, *height}))
        return std::nullopt;
    std::optional<float> offsetX = optionalValue(dict, "offsetX", 0.0f, numberValue);
    std::optional<float> offsetY = optionalValue(dict, "offsetY", 0.0f, numberValue);
    std::optional<float> originalWidth = optionalValue(dict, "originalWidth", *width, numberValue);
    std::optional<float> originalHeight =
        optionalValue(dict, "originalHeight", *height, numberValue);
    if (!offsetX || !offsetY || !originalWidth || !originalHeight ||
        !isSize({*originalWidth, *originalHeight})) {
        return std::nullopt;
    }
    // No rotation is read from this layout, so its frames are marked unrotated.
    return FrameDefinition{{},
                           Rect{*x, *y, *width, *height},
                           false,
                           {*offsetX, *offsetY},
                           {*originalWidth, *originalHeight}};
}

// The whole definition, or none when any part of it is malformed: a damaged
// file adds nothing rather than some of its frames.
std::optional<AtlasDefinition> parseAtlas(const std::string& bytes) {
    tinyxml2::XMLDocument document;
    if (document.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS)
        return std::nullopt;
    const XMLElement* plist = document.RootElement();
    if (!isNamed(plist, "plist"))
        return std::nullopt;
    const XMLElement* root = plist->FirstChildElement();
    if (!isNamed(root, "dict"))
        return std::nullopt;

    AtlasDefinition atlas;
    if (const XMLElement* metadata = valueFor(root, "metadata")) {
        if (!isNamed(metadata, "dict"))
            return std::nullopt;
        if (const XMLElement* name = valueFor(metadata, "textureFileName")) {
            std::optional<std::string_view> text = stringValue(name);
            if (!text)
                return std::nullopt;
            // Copied because the view points into document, which dies with this function.
            atlas.textureFileName = *text;
        }
    }

    const XMLElement* frames = valueFor(root, "frames");
    if (!isNamed(frames, "dict"))
        return std::nullopt;
    for (const XMLElement* key = frames->FirstChildElement(); key;
         key = key->NextSiblingElement()) {
        // The walk visits keys and their values alike; the value dicts are passed over here.
        if (!isNamed(key, "key"))
            continue;
        const XMLElement* value = key->NextSiblingElement();
        if (!key->GetText() || !isNamed(value, "dict"))
            return std::nullopt;
        // The presence of a frame key chooses the layout for each entry on its own; a malformed
        // frame is not tried again as the other layout.
        std::optional<FrameDefinition> frame =
            valueFor(value, "frame") ? parseFrame(value) : parseLegacyFrame(value);
        if (!frame)
            return std::nullopt;
        frame->name = key->GetText();
        atlas.frames.push_back(std::move(*frame));
    }
    return atlas;
}

std::string texturePathFor(const std::string& atlasFullPath, const AtlasDefinition& atlas) {
    namespace fs = std::filesystem;
    fs::path atlasFile(atlasFullPath);
    // "res/ui/Menu.plist" becomes "res/ui/Menu.png".
    if (atlas.textureFileName.empty())
        return fs::path(atlasFile).replace_extension(".png").string();
    // The name is taken relative to the atlas's folder and normalised as text: "res/ui/Menu.plist"
    // with "../Pics.png" gives "res/Pics.png". Different spellings of a path thus lead to one
    // cache key.
    return (atlasFile.parent_path() / atlas.textureFileName).lexically_normal().string();
}
}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

AtlasResult SpriteFrameCache::addSpriteFramesWithFile(const std::string& atlasPath) {
    FileUtils& files = FileUtils::instance();
    std::string atlasFullPath = files.fullPathForFilename(atlasPath);
    if (atlasFullPath.empty()) {
        MissingAssets::instance().record(MissingAssets::Kind::File, atlasPath);
        return AtlasResult::Unreadable;
    }
    std::optional<AtlasDefinition> atlas = parseAtlas(files.getDataFromFile(atlasFullPath));
    if (!atlas)
        return AtlasResult::Unreadable;

    std::string texturePath = texturePathFor(atlasFullPath, *atlas);
    TextureCache& textures = TextureCache::instance();
    RefPtr<Texture> texture = textures.getTextureForKey(texturePath);
    // A worker thread gets only what the cache already holds, so the texture must have been added
    // before an atlas is read there.
    if (!texture && isMainThread())
        texture = textures.addImage(texturePath);
    if (!texture)
        return AtlasResult::TextureMissing;

    // Frames are built before locking, so other threads can go on looking up names meanwhile.
    std::vector<RefPtr<SpriteFrame>> made;
    made.reserve(atlas->frames.size());
    for (FrameDefinition& frame : atlas->frames) {
        made.push_back(make<SpriteFrame>(std::move(frame.name), texture, frame.rect, frame.rotated,
                                         frame.offset, frame.originalSize));
    }
    // Frames of the same name from an earlier atlas give way; they are let go
    // after the lock so that nothing is destroyed while it is held.
    std::vector<RefPtr<SpriteFrame>> replaced;
    std::lock_guard lock(mutex_);
    for (RefPtr<SpriteFrame>& frame : made) {
        // The subscript makes an empty slot for a new name. When one atlas holds a name twice, the
        // later frame replaces the earlier one in this same loop.
        RefPtr<SpriteFrame>& slot = frames_[frame->getName()];
        if (slot)
            replaced.push_back(std::move(slot));
        slot = std::move(frame);
    }
    return AtlasResult::Added;
}

RefPtr<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto found = frames_.find(name);
    // The reference is taken under the lock, so the frame outlives a removeAll on another thread.
    return found == frames_.end() ? nullptr : found->second;
}

void SpriteFrameCache::removeAll() {
    // Declared before the lock, so it is destroyed after unlocking and the frames are released
    // without the mutex held.
    std::unordered_map<std::string, RefPtr<SpriteFrame>> removed;
    std::lock_guard lock(mutex_);
    removed.swap(frames_);
}

size_t SpriteFrameCache::frameCount() const {
    std::lock_guard lock(mutex_);
    return frames_.size();
}

}  // namespace engine
