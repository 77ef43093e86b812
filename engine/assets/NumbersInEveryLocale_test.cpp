// Content files and the store write decimals with a point. A process whose
// locale writes them with a comma, as a host process or a desktop library
// may set, reads every format as the C locale does.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/NodeFileData.h"
#include "engine/assets/ParticleDefinition.h"
#include "engine/assets/SkeletonData.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/testing/CommaDecimalLocale.h"
#include "engine/testing/FormatFixture.h"
#include "engine/testing/TestPng.h"

namespace engine {
namespace {

// Each reads a file of its format with fractions in it and answers the
// fractions it read, in a fixed order; none read is NaN.
std::vector<float> spriteAtlasFractions() {
    FileUtils& files = FileUtils::instance();
    files.setAssetRoot(ENGINE_TEST_FIXTURES);
    files.addSearchPath("files");
    files.addMemoryFile("files/atlas/sheet.png", testing::solidPng(64, 64));
    SpriteFrameCache& frames = SpriteFrameCache::instance();
    frames.addSpriteFramesWithFile("atlas/sheet.plist");
    RefPtr<SpriteFrame> frame = frames.getSpriteFrameByName("train_locomotive.png");
    std::vector<float> read{frame ? frame->getOffset().x : NAN};
    frames.removeAll();
    TextureCache::instance().reset();
    files.reset();
    return read;
}

std::vector<float> particleFractions() {
    auto definition = ParticleDefinition::parse(formatFixture("particle.plist"), "particle.plist");
    if (!definition)
        return {NAN};
    return {definition->life, definition->lifeVariance, definition->tangentialAccelerationVariance};
}

std::vector<float> nodeFileFractions() {
    auto data = NodeFileData::parse(formatFixture("learn_scene.csb"));
    if (!data || data->root.children.size() < 2)
        return {NAN};
    const NodeData& scaled = data->root.children[1];
    return {scaled.scaleX, scaled.scaleY};
}

std::vector<float> skeletonFractions() {
    constexpr const char* kAtlas = "ConCu.png\nsize: 8, 8\nbody\n  xy: 2.5, 2.5\n  size: 3.5, 4\n";
    auto skeleton = SkeletonData::parse(
        R"({"skeleton": {"x": -96.5, "y": -4, "width": 1.5, "height": 2}})", kAtlas, "ConCu.atlas");
    if (!skeleton || skeleton->regions.empty())
        return {NAN};
    const Rect region = skeleton->regions[0].bounds;
    return {skeleton->bounds.origin.x, skeleton->bounds.size.width, region.origin.x,
            region.origin.y, region.size.width};
}

// Written and read back in the same locale, as the app does.
std::vector<float> storeFractions() {
    testing::TemporaryFolder folder("tandorel-store");
    if (folder.path().empty())
        return {NAN};
    KeyValueStore& store = KeyValueStore::instance();
    store.setDataFolder(folder.path().string());
    store.setDouble("ratio", 2.5);
    store.setDouble("small", -0.125);
    store.flush();
    store.setDataFolder(folder.path().string());
    std::vector<float> read{static_cast<float>(store.getDouble("ratio", NAN)),
                            static_cast<float>(store.getDouble("small", NAN))};
    store.setDataFolder("");
    return read;
}

struct Format {
    const char* name;
    std::function<std::vector<float>()> readFractions;
    std::vector<float> expected;
};

const std::vector<Format>& formats() {
    static const std::vector<Format> all = {
        {"sprite atlas", spriteAtlasFractions, {-1.5f}},
        {"particle definition", particleFractions, {0.5f, 0.2f, 12.5f}},
        {"node file", nodeFileFractions, {0.9f, 0.9f}},
        {"skeleton and its atlas", skeletonFractions, {-96.5f, 1.5f, 2.5f, 2.5f, 3.5f}},
        {"store", storeFractions, {2.5f, -0.125f}},
    };
    return all;
}

TEST(NumbersInEveryLocale, EveryFormatReadsItsFractionsAsInTheCLocale) {
    for (const Format& format : formats())
        EXPECT_EQ(format.readFractions(), format.expected) << format.name << " in the C locale";
    testing::CommaDecimalLocale comma;
    ASSERT_TRUE(comma.active()) << comma.problem();
    for (const Format& format : formats())
        EXPECT_EQ(format.readFractions(), format.expected) << format.name << " with decimal commas";
}

}  // namespace
}  // namespace engine
