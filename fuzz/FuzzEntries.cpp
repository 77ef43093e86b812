/*
 * Feeds raw bytes to the engine's readers of outside data and checks what they give back. Each
 * function in the table takes one input, passes it to a parser directly or through a memory file,
 * and where there is something to run, plays a few frames of it. A refused input simply returns,
 * while a broken promise aborts through require. prepare must run before the first reader, and
 * again after anything that resets FileUtils, as a new Harness does.
 */
#include "fuzz/FuzzEntries.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/assets/FontMetrics.h"
#include "engine/assets/Image.h"
#include "engine/assets/SkeletonData.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/MainThread.h"
#include "engine/base/Utf8.h"
#include "engine/nodes/NodeFile.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/platform/KeyValueStore.h"
#include "learning/ItemList.h"

namespace tandorel::fuzz {
namespace {

// Where each reader finds its input among the memory files.
constexpr const char* kAtlasFile = "res/fuzz/atlas.plist";
constexpr const char* kAtlasPicture = "res/fuzz/atlas.png";
constexpr const char* kNodeFile = "res/fuzz/node.csb";
constexpr const char* kItemList = "res/items/fuzz/fuzz.xml";
constexpr const char* kSkeletonAtlas = "res/fuzz/skeleton.atlas";
constexpr const char* kParticleFile = "res/fuzz/particle.plist";

// The frames each animated reader plays, one sixtieth of a second each.
constexpr int kFrames = 3;
constexpr float kFrameSeconds = 1.0f / 60;

// The font measured beside the fallback; a font the build machine has.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A two-by-two PNG (red, and half-clear blue), written out so that no
// encoder is needed.
constexpr unsigned char kSmallPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72,
    0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8,
    0xcf, 0xc0, 0x00, 0x42, 0x0d, 0x0c, 0x30, 0x06, 0x00, 0x3e, 0x59, 0x06, 0xfb, 0xbd, 0x0b,
    0x61, 0x65, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

// Stops at once, naming the promise the input broke.
void require(bool holds, const char* promise) {
    // Unlike assert, this check stays in builds that define NDEBUG.
    if (holds)
        return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

void png(std::string_view input) {
    const engine::Image image = engine::Image::decodePng(input);
    // An empty image is how a refusal shows, and is a valid outcome for arbitrary bytes.
    if (image.empty())
        return;
    // Widened before multiplying, since two large sides can overflow an int: 65536 by 65536 is
    // 4294967296.
    require(int64_t{image.width()} * image.height() <= engine::Image::kMaxPixels,
            "a picture holds at most the most pixels");
    require(image.pixels().size() == size_t(image.width()) * size_t(image.height()) * 4,
            "a picture holds four bytes a pixel");
}

void atlas(std::string_view input) {
    engine::FileUtils::instance().addMemoryFile(kAtlasFile, std::string(input));
    auto& frames = engine::SpriteFrameCache::instance();
    frames.addSpriteFramesWithFile(kAtlasFile);
    // Empties the shared cache, so that frames from one input cannot affect the next.
    frames.removeAll();
}

void particle(std::string_view input) {
    // The bytes go straight to the parser; the path is passed along, but no memory file is added
    // under it.
    auto definition = engine::ParticleDefinition::parse(input, kParticleFile);
    if (!definition)
        return;
    auto system = engine::createNode<engine::ParticleSystem>(*definition);
    for (int frame = 0; frame < kFrames; ++frame) {
        system->update(kFrameSeconds);
        // Checked after every update, as the count can change with each frame.
        require(system->getParticleCount() <= engine::ParticleDefinition::kMostParticles,
                "a system holds at most the most particles");
    }
}

void nodeFile(std::string_view input) {
    engine::FileUtils::instance().addMemoryFile(kNodeFile, std::string(input));
    auto root = engine::NodeFile::load(kNodeFile);
    // Unlike the readers that may refuse, this one must give a node and a timeline even for
    // malformed bytes.
    require(root != nullptr, "a node file always gives a node");
    auto timeline = engine::NodeFile::createTimeline(kNodeFile);
    require(timeline != nullptr, "a node file always gives a timeline");
    timeline->gotoFrameAndPlay(0, true);
    // The timeline gets a bare pointer. root is declared first and so destroyed last, which keeps
    // the node alive for as long as the timeline.
    timeline->start(root.get());
    for (int frame = 0; frame < kFrames && !timeline->isDone(); ++frame)
        timeline->advance(kFrameSeconds);
    timeline->stop();
}

// A skeleton is two files: its JSON, then, after a zero byte, its atlas.
void skeleton(std::string_view input) {
    // Only the first zero byte splits; later ones belong to the atlas. For a two-character JSON, a
    // zero byte and then abc, split is 2 and the atlas is abc.
    const size_t split = input.find('\0');
    const std::string_view json = input.substr(0, split);
    // Without a zero byte the whole input is JSON. The case needs its own branch, because npos + 1
    // wraps to 0 and would hand the whole input over as the atlas as well.
    const std::string_view atlas = split == std::string_view::npos ? "" : input.substr(split + 1);
    auto data = engine::SkeletonData::parse(json, atlas, kSkeletonAtlas);
    if (!data)
        return;
    auto node = engine::createNode<engine::SkeletonNode>(*data);
    // Every animation is requested before the first update. A skeleton with none still gets its
    // updates.
    for (const auto& animation : data->animations) {
        node->setAnimation(0, animation.name, true);
        node->addAnimation(1, animation.name, false, animation.duration);
    }
    for (int frame = 0; frame < kFrames; ++frame)
        node->update(kFrameSeconds);
}

void itemList(std::string_view input) {
    engine::FileUtils::instance().addMemoryFile(kItemList, std::string(input));
    // The values are dropped, as the point is only to make each entry look its attributes up.
    readItemList(kItemList, "item", [](const ItemEntry& entry) {
        (void)entry.attribute("name");
        (void)entry.attribute("sound");
    });
}

void storeFile(std::string_view input) {
    (void)engine::KeyValueStore::parse(input);
}

void utf8(std::string_view input) {
    const std::u32string codePoints = engine::decodeUtf8(input);
    // Two separate walks over the same bytes must agree, on malformed input too.
    require(engine::countCodePoints(input) == codePoints.size(),
            "the count of code points is the number decoded");
    // A code point takes one to four bytes in UTF-8, so the decoded text can be no longer than the
    // input.
    require(codePoints.size() <= input.size(), "no byte makes more than one code point");
    for (char32_t c : codePoints) {
        // Rules out the surrogates, D800 to DFFF, and values past 10FFFF, neither of which is a
        // character UTF-8 may carry.
        require(c <= U'\U0010FFFF' && (c < 0xD800 || c > 0xDFFF), "only scalar values are decoded");
    }
}

// The first byte gives the font size, the second the outline, the rest is
// the text.
void fontMeasure(std::string_view input) {
    if (input.size() < 2)
        return;
    constexpr int kSmallestSize = -16;
    constexpr float kOutlineStep = 0.25f;
    // Read as unsigned, the byte covers sizes from -16 to 239, so zero and negative sizes are
    // tried as well: a byte of 12 gives -4.
    const int size = static_cast<unsigned char>(input[0]) + kSmallestSize;
    // Read as signed, the byte covers outlines from -32 to 31.75 in quarter steps: 0xFC is -4 and
    // gives -1.
    const float outline = static_cast<signed char>(input[1]) * kOutlineStep;
    const std::string_view text = input.substr(2);
    for (const char* font : {kFont, ""}) {
        const engine::Size measured =
            engine::FontMetrics::instance().measureText(font, text, size, outline);
        require(std::isfinite(measured.width) && std::isfinite(measured.height),
                "a measure is finite");
        if (text.empty()) {
            require(measured.width == 0 && measured.height == 0, "empty text measures nothing");
        } else {
            // Must hold for every size and outline the two bytes can make, negative ones included.
            require(measured.width > 0 && measured.height > 0, "text never measures zero");
        }
    }
}

// entries and findEntry both read this table, so a new reader needs only a line here. The test
// suite uses the names as parameter names, where GoogleTest accepts only letters, digits and
// underscores.
constexpr Entry kEntries[] = {
    {"png", &png},
    {"atlas", &atlas},
    {"particle", &particle},
    {"node_file", &nodeFile},
    {"skeleton", &skeleton},
    {"item_list", &itemList},
    {"store_file", &storeFile},
    {"utf8", &utf8},
    {"font_measure", &fontMeasure},
};

}  // namespace

// The span looks into a constant table that lasts as long as the program, so it may be kept.
std::span<const Entry> entries() {
    return kEntries;
}

const Entry* findEntry(std::string_view name) {
    // The name must match exactly, case included. The answer points into the table, so the caller
    // does not free it.
    for (const Entry& entry : kEntries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

void prepare() {
    engine::markMainThread();
    // The length is given because the picture contains zero bytes, and a string built from the
    // pointer alone would end at the first.
    engine::FileUtils::instance().addMemoryFile(
        kAtlasPicture, std::string(reinterpret_cast<const char*>(kSmallPng), sizeof kSmallPng));
}

}  // namespace tandorel::fuzz
