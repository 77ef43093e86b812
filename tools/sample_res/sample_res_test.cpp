// The sample asset folder the build writes is read whole by the engine's readers.
#include <gtest/gtest.h>

#include "engine/assets/FileUtils.h"
#include "engine/assets/NodeFileData.h"
#include "engine/assets/ParticleDefinition.h"
#include "engine/assets/SkeletonData.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/testing/Harness.h"

namespace {

using engine::FileUtils;

// Points the engine's shared FileUtils at the sample folder for a test, then clears the
// process-wide frames, textures and file settings. Googletest builds a fresh fixture for each
// test, so without the destructor's clearing, one test's loaded assets could satisfy the next.
class SampleResTest : public ::testing::Test {
  protected:
    SampleResTest() {
        FileUtils::instance().setAssetRoot(SAMPLE_ASSETS_DIR);
        // The menu node files are asked for by bare name and rely on this path; the other tests
        // spell out "res/" themselves.
        FileUtils::instance().addSearchPath("res");
    }
    ~SampleResTest() override {
        engine::SpriteFrameCache::instance().removeAll();
        engine::TextureCache::instance().reset();
        FileUtils::instance().reset();
    }
    static std::string read(const std::string& name) {
        return FileUtils::instance().getDataFromFile(name);
    }
    // Destroyed after the destructor's body, so the caches are emptied while the harness still
    // exists.
    engine::testing::Harness harness_;
};

TEST_F(SampleResTest, MenusNodeFilesHoldTheirPages) {
    struct Row {
        const char* file;
        int pages;
    };
    for (const Row& row : {Row{"learn_scene.csb", 18}, Row{"test_scene.csb", 19}}) {
        auto data = engine::NodeFileData::parse(read(row.file));
        ASSERT_TRUE(data) << row.file;
        // Must stop the test on a mismatch, since back() below needs at least one child.
        ASSERT_EQ(data->root.children.size(), static_cast<size_t>(row.pages)) << row.file;
        // Page names count from zero: 18 pages end in "bg_scene_17".
        EXPECT_EQ(data->root.children.back().name, "bg_scene_" + std::to_string(row.pages - 1))
            << row.file;
    }
}

TEST_F(SampleResTest, ParticlesAndSkeletonsRead) {
    EXPECT_TRUE(engine::ParticleDefinition::parse(read("res/effect/particle.plist")));
    auto cat = engine::SkeletonData::parse(
        read("res/menu/ConCu.json"), read("res/menu/ConCu.atlas"), "res/menu/ConCu.atlas", 0.6f);
    // Fatal because cat is dereferenced next.
    ASSERT_TRUE(cat);
    EXPECT_EQ(cat->animations.size(), 2u);
    EXPECT_TRUE(engine::SkeletonData::parse(read("res/menu/ConTho.json"),
                                            read("res/menu/ConTho.atlas"), "res/menu/ConTho.atlas",
                                            0.6f));
}

TEST_F(SampleResTest, MenuButtonFramesComeFromTheirAtlas) {
    auto& frames = engine::SpriteFrameCache::instance();
    // Any other result ends the test here, before each frame lookup fails in turn.
    ASSERT_EQ(frames.addSpriteFramesWithFile("res/lumabloom/parent/more.plist"),
              engine::AtlasResult::Added);
    for (const char* name : {"btn_parent_vi.png", "btn_parents_vi.png", "btn_review_vi.png",
                             "btn_review_vis.png", "btn_quit.png", "btn_quits.png"})
        EXPECT_TRUE(frames.getSpriteFrameByName(name)) << name;
}

}  // namespace
