/*
 * Exercises the texture cache with small pictures held in memory while its real loading thread
 * runs. A test asks for textures and then lets a frame pass, which first waits for the loading
 * thread and then runs the main thread's queued tasks, so results arrive at a known point. Holding
 * the loading thread gives the opposite situation, a request that surely has not begun. The cache
 * and the file table are single instances shared by the tests, so the fixture resets both before
 * and after each one and throws away tasks left in the queue.
 */
#include "engine/assets/TextureCache.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/base/MainThread.h"
#include "engine/testing/TestPng.h"

namespace engine {
namespace {
using testing::solidPixels;
using testing::solidPng;

// A whole PNG whose compressed pixels are damaged: its header reads, its
// pixels do not decode.
std::string damagedPng() {
    std::string bytes = solidPng(3, 2);
    // Skips the chunk's four-letter type, so data is the first byte of the compressed stream.
    size_t data = bytes.find("IDAT") + 4;
    // The first two bytes are the zlib header; the flip hits the byte after them. An exclusive or
    // with a nonzero value is certain to change it, and the file keeps its length and its header
    // chunk.
    bytes[data + 2] = static_cast<char>(bytes[data + 2] ^ 0x5a);
    return bytes;
}

// What one async callback delivered.
struct Delivery {
    // The path as the test asked for it, not the resolved one, so "a.png" and "res/a.png" stay
    // distinct.
    std::string request;
    // Only whether a texture came: holding the texture itself would keep it in use and change what
    // the cache may forget.
    bool texture = false;
    bool onMainThread = false;
    bool operator==(const Delivery&) const = default;
};

class TextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        files.reset();
        // Must come before the queue is emptied: the reset joins the loading thread, so nothing
        // can be posted after the discard.
        cache.reset();
        discardMainThreadTasks();
        // With this root and search path, "a.png" and "res/a.png" both resolve to
        // "/assets/res/a.png". The three good pictures differ in size, so a mix-up shows in the
        // sizes.
        files.setAssetRoot("/assets");
        files.addSearchPath("res");
        files.addMemoryFile("res/a.png", solidPng(4, 3));
        files.addMemoryFile("res/b.png", solidPng(2, 5));
        files.addMemoryFile("res/c.png", solidPng(1, 1));
        // Fails at the header, so it never becomes a texture; damaged.png does become one, with
        // sizes, and fails only when its pixels are decoded.
        files.addMemoryFile("res/broken.png", "not a picture");
        files.addMemoryFile("res/damaged.png", damagedPng());
    }
    void TearDown() override {
        // The cache goes first, so that the loading thread has stopped before the files it reads
        // are taken away.
        cache.reset();
        files.reset();
        discardMainThreadTasks();
    }

    // Asks for a texture, recording what its callback delivers.
    void request(const std::string& path) {
        // The path is captured by copy because the callback runs after this call has returned. It
        // also uses the fixture, which is why requests must be dropped before the fixture goes.
        cache.addImageAsync(path, [this, path](RefPtr<Texture> texture) {
            deliveries.push_back({path, texture != nullptr, isMainThread()});
        });
    }

    // One frame of the director, once the loading thread is done.
    void runFrame() {
        // Waiting first means that the results are already in the queue when it is run. While
        // loading is held the wait covers only a decode in progress, so this returns with requests
        // still pending.
        cache.waitUntilIdle();
        runMainThreadTasks();
    }

    FileUtils& files = FileUtils::instance();
    TextureCache& cache = TextureCache::instance();
    std::vector<Delivery> deliveries;
};

TEST_F(TextureCacheTest, LoadsOnceUnderTheResolvedPath) {
    RefPtr<Texture> bare = cache.addImage("a.png");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->getKey(), "/assets/res/a.png");
    EXPECT_EQ(bare->getContentSize(), Size(4, 3));
    EXPECT_EQ(bare->getPixelWidth(), 4);
    EXPECT_EQ(bare->getPixelHeight(), 3);
    EXPECT_EQ(cache.addImage("res/a.png"), bare);
    EXPECT_EQ(cache.getTextureForKey("res/a.png"), bare);
    EXPECT_EQ(cache.getTextureForKey("/assets/res/a.png"), bare);
    EXPECT_FALSE(bare->hasPixels());
}

TEST_F(TextureCacheTest, MissingOrUndecodableFilesGiveNoTexture) {
    EXPECT_FALSE(cache.addImage("missing.png"));
    EXPECT_FALSE(cache.addImage("broken.png"));
    EXPECT_FALSE(cache.getTextureForKey("broken.png"));
    // A good file, but nobody has loaded it: a lookup does not load.
    EXPECT_FALSE(cache.getTextureForKey("b.png"));
}

TEST_F(TextureCacheTest, KeepsPixelsOnlyWhenTold) {
    cache.setKeepPixels(true);
    RefPtr<Texture> kept = cache.addImage("c.png");
    ASSERT_TRUE(kept);
    runFrame();
    // One pixel, so these four bytes are the whole picture.
    EXPECT_EQ(kept->getPixels(), (std::vector<uint8_t>{200, 100, 50, 255}));

    cache.setKeepPixels(false);
    RefPtr<Texture> sizesOnly = cache.addImage("a.png");
    ASSERT_TRUE(sizesOnly);
    EXPECT_FALSE(sizesOnly->isLoading()) << "nothing to wait for";
    EXPECT_FALSE(sizesOnly->hasPixels());
}

// The sizes come from the header at once, so that a layout can read them;
// the pixels follow through the main thread's task queue.
TEST_F(TextureCacheTest, PicturePixelsFollowTheirSizes) {
    cache.setKeepPixels(true);
    RefPtr<Texture> texture = cache.addImage("a.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getContentSize(), Size(4, 3));
    EXPECT_TRUE(texture->isLoading());
    EXPECT_TRUE(cache.isLoadingPictures());
    EXPECT_EQ(cache.addImage("res/a.png"), texture) << "one load for both names";

    cache.waitUntilIdle();
    EXPECT_TRUE(texture->isLoading()) << "decoded, but handed over on the main thread";
    runMainThreadTasks();
    EXPECT_FALSE(texture->isLoading());
    EXPECT_FALSE(cache.isLoadingPictures());
    EXPECT_EQ(texture->getPixels(), solidPixels(4, 3));
}

// A picture about to be drawn cannot wait for the queue: it is decoded on
// the spot if the loading thread has not begun it, or waited for if it has.
TEST_F(TextureCacheTest, WaitingForPixelsEndsWithThemOrWithTheFailure) {
    struct Case {
        const char* name;
        bool held;
        const char* file;
        bool decodes;
    };
    const Case cases[] = {
        {"not begun", true, "a.png", true},
        {"begun or done", false, "b.png", true},
        {"damaged, not begun", true, "damaged.png", false},
        {"damaged, begun or done", false, "damaged.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two cases use damaged.png; without a reset the second would find the texture that had
        // already failed.
        cache.reset();
        cache.setKeepPixels(true);
        // Held, the loading thread cannot have begun, so the wait must decode here. Not held, it
        // may be at any stage, and the outcome must be the same.
        cache.setLoadingHeld(c.held);
        RefPtr<Texture> texture = cache.addImage(c.file);
        ASSERT_TRUE(texture);
        cache.waitForPixels(*texture);
        EXPECT_FALSE(texture->isLoading());
        EXPECT_EQ(texture->hasPixels(), c.decodes);
        EXPECT_FALSE(cache.isLoadingPictures());
        // Lets the thread and the queue run dry, so that anything left of the request would show
        // itself.
        cache.setLoadingHeld(false);
        cache.waitUntilIdle();
        runMainThreadTasks();
        EXPECT_EQ(texture->hasPixels(), c.decodes) << "no second hand-over";
    }
}

TEST_F(TextureCacheTest, DecodedPixelsGoToTheReceiver) {
    std::vector<std::string> received;
    cache.setPixelReceiver([&](Texture& texture) {
        received.push_back(texture.getKey());
        // The receiver takes the pixels away, so hasPixels() is false below even though the decode
        // succeeded.
        texture.releasePixels();
    });
    cache.setKeepPixels(true);
    RefPtr<Texture> drawn = cache.addImage("a.png");
    // Loaded for a callback, it keeps no pixels, so it is missing from the received list.
    request("b.png");
    RefPtr<Texture> damaged = cache.addImage("damaged.png");
    runFrame();
    EXPECT_EQ(received, (std::vector<std::string>{"/assets/res/a.png"}))
        << "a picture that did not decode has nothing to hand over";
    EXPECT_FALSE(drawn->hasPixels());
    EXPECT_EQ(damaged->getContent(), Texture::Content::Failed);

    // Preloaded, its pixels wait for the first picture that shows it.
    RefPtr<Texture> preloaded = cache.getTextureForKey("b.png");
    ASSERT_TRUE(preloaded);
    EXPECT_EQ(preloaded->getContent(), Texture::Content::Unloaded);
    cache.wantPixels(*preloaded);
    runFrame();
    // The receiver refers to a local of this test and must be gone before the test ends.
    cache.setPixelReceiver(nullptr);
    EXPECT_EQ(received.back(), "/assets/res/b.png");
}

TEST_F(TextureCacheTest, LetsGoOfWhatNothingElseHolds) {
    cache.setKeepPixels(true);
    cache.setLoadingHeld(true);
    RefPtr<Texture> inUse = cache.addImage("a.png");
    // The texture is passed as a temporary, leaving the frame as its only holder besides the cache
    // and its load.
    auto frame = make<SpriteFrame>("b-frame", cache.addImage("b.png"), Rect{0, 0, 2, 5}, false,
                                   Vec2{}, Size(2, 5));
    cache.addImage("c.png");  // nothing holds it but its load, held back
    cache.waitUntilIdle();
    // Removes nothing yet: a.png has its user, b.png its frame and c.png its waiting load.
    cache.removeUnusedTextures();
    for (const char* held : {"a.png", "b.png", "c.png"})
        EXPECT_TRUE(cache.getTextureForKey(held)) << held;

    cache.setLoadingHeld(false);
    runFrame();
    cache.removeUnusedTextures();
    EXPECT_TRUE(cache.getTextureForKey("a.png")) << "held by its user";
    EXPECT_TRUE(cache.getTextureForKey("b.png")) << "held by a sprite frame";
    EXPECT_FALSE(cache.getTextureForKey("c.png")) << "its load is over";
    EXPECT_EQ(inUse->getPixels(), solidPixels(4, 3));

    // Only a frame shows the atlas: its pixels go until something draws it.
    const RefPtr<Texture>& atlas = frame->getTexture();
    EXPECT_EQ(atlas->getContent(), Texture::Content::Unloaded);
    EXPECT_FALSE(atlas->hasPixels());
    cache.waitForPixels(*atlas);
    EXPECT_EQ(atlas->getPixels(), solidPixels(2, 5)) << "decoded again, the same";
}

TEST_F(TextureCacheTest, RemovedTexturesAreLoadedAfresh) {
    RefPtr<Texture> first = cache.addImage("a.png");
    cache.removeTexture("res/a.png");
    EXPECT_FALSE(cache.getTextureForKey("a.png"));
    EXPECT_EQ(first->getContentSize(), Size(4, 3));  // still alive for its holder
    RefPtr<Texture> second = cache.addImage("a.png");
    // The first texture is still alive, so the second cannot have been given its address by
    // chance.
    EXPECT_NE(second, first);

    cache.addImage("b.png");
    cache.removeAllTextures();
    EXPECT_FALSE(cache.getTextureForKey("a.png"));
    EXPECT_FALSE(cache.getTextureForKey("b.png"));
}

TEST_F(TextureCacheTest, AsyncLoadCallsBackOnlyWhenTheMainThreadRunsItsTasks) {
    request("res/a.png");
    cache.waitUntilIdle();
    EXPECT_TRUE(deliveries.empty());
    // Decoded, but the texture is made on the main thread.
    EXPECT_FALSE(cache.getTextureForKey("a.png"));

    runMainThreadTasks();
    EXPECT_EQ(deliveries, (std::vector<Delivery>{{"res/a.png", true, true}}));
    RefPtr<Texture> texture = cache.getTextureForKey("a.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getContentSize(), Size(4, 3));
}

TEST_F(TextureCacheTest, AsyncLoadCallsBackOncePerRequestInOrder) {
    RefPtr<Texture> cached = cache.addImage("c.png");
    cache.setLoadingHeld(true);
    // Mixes missing, undecodable, already cached and repeated files under both names: a cached one
    // must not overtake those asked for before it.
    const std::vector<std::string> paths = {"a.png", "missing.png", "c.png",     "broken.png",
                                            "b.png", "res/a.png",   "res/c.png", "a.png"};
    for (const std::string& path : paths)
        request(path);
    runFrame();
    EXPECT_TRUE(deliveries.empty()) << "nothing is delivered while loading is held";

    cache.setLoadingHeld(false);
    runFrame();
    std::vector<Delivery> expected;
    for (const std::string& path : paths) {
        bool loadable = path != "missing.png" && path != "broken.png";
        expected.push_back({path, loadable, true});
    }
    EXPECT_EQ(deliveries, expected);
    EXPECT_EQ(cache.getTextureForKey("c.png"), cached);
    runFrame();
    EXPECT_EQ(deliveries.size(), paths.size()) << "no second callback";
}

TEST_F(TextureCacheTest, CachedTextureIsStillDeliveredThroughTheMainThreadQueue) {
    RefPtr<Texture> cached = cache.addImage("a.png");
    RefPtr<Texture> delivered;
    cache.addImageAsync("res/a.png", [&](RefPtr<Texture> texture) { delivered = texture; });
    EXPECT_FALSE(delivered) << "never inside the call";
    runFrame();
    EXPECT_EQ(delivered, cached);
}

TEST_F(TextureCacheTest, ChainOfRequestsLoadsOneAfterAnother) {
    // Each callback asks for the next picture, as the splash's preloader does.
    const std::vector<std::string> paths = {"res/a.png", "res/b.png", "res/c.png"};
    size_t next = 0;
    std::vector<std::string> loaded;
    std::function<void(RefPtr<Texture>)> onLoaded = [&](RefPtr<Texture> texture) {
        if (texture)
            loaded.push_back(texture->getKey());
        // The first call, with no texture, asks for a.png; the deliveries of a.png and b.png ask
        // for the next one, and that of c.png finds next at 3 and stops.
        if (next < paths.size())
            cache.addImageAsync(paths[next++], onLoaded);
    };
    onLoaded(nullptr);
    // More frames than the three loads need; the callbacks refer to locals, so the chain must end
    // inside the test.
    for (int frame = 0; frame < 10; ++frame)
        runFrame();
    EXPECT_EQ(loaded, (std::vector<std::string>{"/assets/res/a.png", "/assets/res/b.png",
                                                "/assets/res/c.png"}));
}

TEST_F(TextureCacheTest, ResetDropsRequestsWithoutCallingThem) {
    // Decoded and posted, but not yet delivered.
    request("a.png");
    cache.waitUntilIdle();
    // Still waiting for the loading thread.
    cache.setLoadingHeld(true);
    request("b.png");

    cache.reset();
    // Should the task posted for a.png still be queued, it runs here and must deliver nothing.
    runFrame();
    EXPECT_TRUE(deliveries.empty());
    EXPECT_FALSE(cache.getTextureForKey("a.png")) << "no texture made for a dropped request";

    // The reset joined the loading thread while loading was held; a new request must still be
    // served.
    request("c.png");
    runFrame();
    EXPECT_EQ(deliveries, (std::vector<Delivery>{{"c.png", true, true}}));
}

// Meaningful under ThreadSanitizer: a worker looks textures up while the main
// thread loads others. It asks only for textures that the main thread is not
// handing round at the same time.
TEST_F(TextureCacheTest, WorkerLooksUpWhileTheMainThreadLoads) {
    // Loaded before the worker starts, so its lookups must succeed from the first.
    RefPtr<Texture> preloaded = cache.addImage("c.png");
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i) {
            EXPECT_TRUE(cache.getTextureForKey("c.png"));
            EXPECT_FALSE(cache.getTextureForKey("never_loaded.png"));
        }
    });
    for (int i = 0; i < 20; ++i) {
        request("a.png");
        request("b.png");
        runFrame();
    }
    worker.join();
    // 20 rounds of two requests: cached from the second round on, the pictures still give one
    // callback per request.
    EXPECT_EQ(deliveries.size(), 40u);
}

}  // namespace
}  // namespace engine
