/*
 * Drives the one SpriteFrameCache through real atlas files from the fixture folder and checks
 * which frames it holds afterwards. The pictures behind the atlases are made in memory, and the
 * texture cache and file finder it draws on are shared instances too, so the fixture empties all
 * three before and after each test. An atlas either adds its frames or reports Unreadable or
 * TextureMissing and leaves the count at zero. Worker threads are used in several tests, because a
 * texture can be made only on the main thread while an atlas may be added from another one.
 */
#include "engine/assets/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/MainThread.h"
#include "engine/testing/TestPng.h"

namespace engine {
namespace {
using testing::solidPng;

// Textures are keyed by full path, so a test that compares a key needs the fixture folder in front
// of the file name.
const std::string kAtlasFolder = std::string(ENGINE_TEST_FIXTURES) + "/files/atlas";

class SpriteFrameCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The three caches live as long as the process, so whatever an earlier test left in them
        // must go before this one counts frames.
        clear();
        // The atlases come from the fixture folder, their pictures from memory.
        files.setAssetRoot(ENGINE_TEST_FIXTURES);
        // With this search path "atlas/sheet.plist" and "files/atlas/sheet.plist" name the same
        // file; the tests use both spellings.
        files.addSearchPath("files");
        files.addMemoryFile("files/atlas/sheet.png", solidPng(64, 64));
        files.addMemoryFile("files/atlas/legacy.png", solidPng(32, 32));
    }
    void TearDown() override { clear(); }

    void clear() {
        frames.removeAll();
        // Joins the loading thread, which reads files, so it comes before the file finder is
        // reset.
        textures.reset();
        files.reset();
    }

    // Adds an atlas from a thread that is not the main one.
    AtlasResult addFromWorker(const std::string& path) {
        AtlasResult result = AtlasResult::Unreadable;
        // The lambda writes a local through a reference, which is sound only because the thread is
        // joined before the function returns; the join also makes the result visible here.
        std::thread([&] { result = frames.addSpriteFramesWithFile(path); }).join();
        return result;
    }

    FileUtils& files = FileUtils::instance();
    TextureCache& textures = TextureCache::instance();
    SpriteFrameCache& frames = SpriteFrameCache::instance();
};

TEST_F(SpriteFrameCacheTest, ReadsEveryFrameOfAnAtlas) {
    ASSERT_EQ(frames.addSpriteFramesWithFile("atlas/sheet.plist"), AtlasResult::Added);
    EXPECT_EQ(frames.frameCount(), 3u);
    // Only looks the texture up, so finding it shows that adding the atlas loaded the picture as
    // well.
    RefPtr<Texture> texture = textures.getTextureForKey("files/atlas/sheet.png");
    ASSERT_TRUE(texture);

    struct Row {
        const char* name;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size originalSize;
    };
    // The locomotive is trimmed, 40 by 24 cut from 44 by 28, so its rectangle, offset and original
    // size all differ. The wagon is stored rotated, yet its rectangle is expected as 30 by 16, the
    // same way round as its original size.
    const Row rows[] = {
        {"train_locomotive.png", {2, 2, 40, 24}, false, {-1.5f, 2}, {44, 28}},
        {"train_wagon.png", {44, 2, 30, 16}, true, {0, 0}, {30, 16}},
        {"train_smoke.png", {2, 30, 8, 8}, false, {0, 0}, {8, 8}},  // only its rectangle given
    };
    for (const Row& row : rows) {
        RefPtr<SpriteFrame> frame = frames.getSpriteFrameByName(row.name);
        // Asserted rather than expected, since the lines below read through the pointer.
        ASSERT_TRUE(frame) << row.name;
        EXPECT_EQ(frame->getName(), row.name);
        EXPECT_EQ(frame->getTexture(), texture) << row.name;
        EXPECT_EQ(frame->getRect(), row.rect) << row.name;
        EXPECT_EQ(frame->isRotated(), row.rotated) << row.name;
        EXPECT_EQ(frame->getOffset(), row.offset) << row.name;
        EXPECT_EQ(frame->getOriginalSize(), row.originalSize) << row.name;
        // The content size follows the untrimmed picture: 44 by 28 for the locomotive, not the 40
        // by 24 of its rectangle.
        EXPECT_EQ(frame->getContentSize(), row.originalSize) << row.name;
    }
    EXPECT_FALSE(frames.getSpriteFrameByName("train_caboose.png"));
}

TEST_F(SpriteFrameCacheTest, ReadsOlderKeysWithTheTextureNamedAfterTheAtlas) {
    ASSERT_EQ(frames.addSpriteFramesWithFile("files/atlas/legacy.plist"), AtlasResult::Added);
    RefPtr<SpriteFrame> frame = frames.getSpriteFrameByName("halloween_35.png");
    ASSERT_TRUE(frame);
    // The picture is found beside the atlas under the same base name, legacy.plist giving
    // legacy.png.
    EXPECT_EQ(frame->getTexture()->getKey(), kAtlasFolder + "/legacy.png");
    EXPECT_EQ(frame->getRect(), Rect(4, 6, 20, 10));
    EXPECT_FALSE(frame->isRotated());
    EXPECT_EQ(frame->getOffset(), Vec2(0.5f, -1));
    EXPECT_EQ(frame->getOriginalSize(), Size(22, 12));
}

TEST_F(SpriteFrameCacheTest, WorkerAddsOnlyAtlasesWhoseTextureIsLoaded) {
    // The picture exists, but off the main thread addImage only looks textures up, and nothing has
    // loaded this one yet.
    EXPECT_EQ(addFromWorker("atlas/sheet.plist"), AtlasResult::TextureMissing);
    EXPECT_EQ(frames.frameCount(), 0u);
    EXPECT_FALSE(textures.getTextureForKey("atlas/sheet.png"))
        << "no texture made off the main thread";

    // Once the main thread has made the texture, the same call from a worker succeeds, and its
    // frames share that very texture.
    RefPtr<Texture> texture = textures.addImage("atlas/sheet.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(addFromWorker("atlas/sheet.plist"), AtlasResult::Added);
    EXPECT_EQ(frames.frameCount(), 3u);
    EXPECT_EQ(frames.getSpriteFrameByName("train_wagon.png")->getTexture(), texture);
}

TEST_F(SpriteFrameCacheTest, AtlasWithoutItsPictureAddsNothing) {
    // SetUp registers no picture for this atlas, so even the main thread, which may load textures,
    // cannot supply one. The result is the same as on a worker.
    EXPECT_EQ(frames.addSpriteFramesWithFile("atlas/ghost.plist"), AtlasResult::TextureMissing);
    EXPECT_EQ(addFromWorker("atlas/ghost.plist"), AtlasResult::TextureMissing);
    EXPECT_EQ(frames.frameCount(), 0u);
    EXPECT_FALSE(frames.getSpriteFrameByName("ghost_01.png"));
}

TEST_F(SpriteFrameCacheTest, RemoveAllForgetsEveryFrame) {
    ASSERT_EQ(frames.addSpriteFramesWithFile("atlas/sheet.plist"), AtlasResult::Added);
    // This reference is taken before the cache is emptied, so the frame has an owner besides the
    // cache.
    RefPtr<SpriteFrame> kept = frames.getSpriteFrameByName("train_wagon.png");
    frames.removeAll();
    EXPECT_EQ(frames.frameCount(), 0u);
    EXPECT_FALSE(frames.getSpriteFrameByName("train_wagon.png"));
    EXPECT_EQ(kept->getRect(), Rect(44, 2, 30, 16));  // still alive for its holder
}

// A frame dict with the given body, in a complete atlas whose texture exists.
std::string atlasWithFrame(const std::string& frameBody) {
    // The texture name is that of the picture SetUp puts in files/atlas, the folder where the
    // malformed atlases are written too, so the frame body alone decides the result.
    return "<plist><dict><key>frames</key><dict><key>f.png</key><dict>" + frameBody +
           "</dict></dict><key>metadata</key><dict><key>textureFileName</key>"
           "<string>sheet.png</string></dict></dict></plist>";
}

TEST_F(SpriteFrameCacheTest, MalformedAtlasesAddNothing) {
    struct Row {
        const char* what;
        std::string bytes;
    };
    // A rectangle alone makes a valid frame. Rows that spoil another key start from it, so that
    // the failure can come only from the key they add.
    const std::string good = "<key>frame</key><string>{{0,0},{4,4}}</string>";
    const Row rows[] = {
        {"an empty file", ""},
        {"text", "frames: none"},
        {"another root", "<dict><key>frames</key><dict/></dict>"},
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
        {"frames not a dict", "<plist><dict><key>frames</key><string>x</string></dict></plist>"},
        {"a frame without its dict",
         "<plist><dict><key>frames</key><dict><key>f.png</key></dict></dict></plist>"},
        {"no rectangle", atlasWithFrame("<key>rotated</key><true/>")},
        {"a short rectangle", atlasWithFrame("<key>frame</key><string>{{0,0},{4}}</string>")},
        {"words in the rectangle",
         atlasWithFrame("<key>frame</key><string>{{0,a},{4,4}}</string>")},
        {"a rectangle with more after it",
         atlasWithFrame("<key>frame</key><string>{{0,0},{4,4}}}</string>")},
        {"a negative size", atlasWithFrame("<key>frame</key><string>{{0,0},{-4,4}}</string>")},
        {"an endless number", atlasWithFrame("<key>frame</key><string>{{0,0},{inf,4}}</string>")},
        {"rotated not a bool", atlasWithFrame(good + "<key>rotated</key><string>yes</string>")},
        {"a bad offset", atlasWithFrame(good + "<key>offset</key><string>{1}</string>")},
        {"a bad source size", atlasWithFrame(good + "<key>sourceSize</key><string>{}</string>")},
        {"older keys incomplete",
         atlasWithFrame("<key>x</key><integer>1</integer><key>y</key><integer>1</integer>"
                        "<key>width</key><integer>4</integer>")},
        {"an older key not a number",
         atlasWithFrame("<key>x</key><integer>1</integer><key>y</key><integer>1</integer>"
                        "<key>width</key><integer>4</integer><key>height</key><true/>")},
        {"a texture name not a string",
         "<plist><dict><key>frames</key><dict/><key>metadata</key><dict>"
         "<key>textureFileName</key><integer>3</integer></dict></dict></plist>"},
    };
    for (const Row& row : rows) {
        // Each round replaces the contents under the same name, so the cache must read the file
        // again on every call.
        files.addMemoryFile("files/atlas/bad.plist", row.bytes);
        EXPECT_EQ(frames.addSpriteFramesWithFile("files/atlas/bad.plist"), AtlasResult::Unreadable)
            << row.what;
        // Checked after each row, so a frame stored before the fault was found would show up
        // beside the row that caused it.
        EXPECT_EQ(frames.frameCount(), 0u) << row.what;
    }
    files.addMemoryFile("files/atlas/bad.plist", atlasWithFrame(good));
    EXPECT_EQ(frames.addSpriteFramesWithFile("files/atlas/bad.plist"), AtlasResult::Added)
        << "the rows differ from a good atlas only where they say";
    // A missing atlas counts as Unreadable; TextureMissing is kept for an atlas whose picture is
    // not there.
    EXPECT_EQ(frames.addSpriteFramesWithFile("atlas/missing.plist"), AtlasResult::Unreadable);
}

TEST_F(SpriteFrameCacheTest, TruncatedAtlasAddsNothing) {
    const std::string whole = files.getDataFromFile("atlas/sheet.plist");
    // Searched from the back to find the closing tag of the root, whatever whitespace follows it.
    const size_t end = whole.rfind("</plist>");
    ASSERT_NE(end, std::string::npos);
    // The tag is 8 characters long, so the longest cut has end + 7 bytes and lacks just the final
    // ">". Longer cuts would hold the complete document and load.
    for (size_t length = 0; length < end + 8; ++length) {
        files.addMemoryFile("files/atlas/cut.plist", whole.substr(0, length));
        // Asserted, so the loop stops at the first bad length instead of reporting every later
        // one.
        ASSERT_EQ(frames.addSpriteFramesWithFile("files/atlas/cut.plist"), AtlasResult::Unreadable)
            << "cut after " << length << " bytes";
        ASSERT_EQ(frames.frameCount(), 0u) << "cut after " << length << " bytes";
    }
}

// Meaningful under ThreadSanitizer: the worker fills the cache while the main
// thread asks it, as during the splash.
TEST_F(SpriteFrameCacheTest, WorkerAddsWhileTheMainThreadAsks) {
    // Both textures must exist before the worker starts; without them its calls would return
    // TextureMissing.
    ASSERT_TRUE(textures.addImage("atlas/sheet.png"));
    ASSERT_TRUE(textures.addImage("atlas/legacy.png"));
    std::thread worker([&] {
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(frames.addSpriteFramesWithFile("atlas/sheet.plist"), AtlasResult::Added);
            EXPECT_EQ(frames.addSpriteFramesWithFile("atlas/legacy.plist"), AtlasResult::Added);
        }
    });
    for (int i = 0; i < 200; ++i) {
        frames.frameCount();
        // No atlas has this name, so the loop exercises the lookup without taking a reference to a
        // frame the worker is adding.
        frames.getSpriteFrameByName("no_such_frame.png");
    }
    worker.join();
    // Three frames from the sheet and one from the legacy atlas: adding the same names twenty
    // times does not raise the count.
    EXPECT_EQ(frames.frameCount(), 4u);
}

}  // namespace
}  // namespace engine
