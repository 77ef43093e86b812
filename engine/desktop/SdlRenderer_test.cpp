/*
 * Draws small scenes through the renderer into an offscreen surface and compares the pixels that
 * come out with expected colours. The fixture joins a harness, a 320 x 180 surface and a renderer,
 * and hands the renderer to the shared director; a test builds its scene in show, which runs one
 * frame, and then reads colours back with at. Tests that work through a table call startAgain
 * before each row, so that no scene or director state carries over. The director, the texture
 * cache and the file store are singletons, so the renderer must be registered before frames run
 * and taken away before it is destroyed.
 */
#include "engine/desktop/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/desktop/OffscreenSurface.h"
#include "engine/desktop/PngFile.h"
#include "engine/nodes/Button.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"

namespace engine::desktop {
namespace {

// The fixture's surface is built with the same 320 and 180 as plain numbers. The two must stay
// equal, or a screen point would no longer be one pixel and at would read the wrong places.
constexpr Size kScreen{320, 180};
constexpr Color4 kRed{255, 0, 0, 255};
constexpr Color4 kBlue{0, 0, 255, 255};
constexpr Color4 kWhite4{255, 255, 255, 255};

// A picture of `width` x `height` whose pixel colour is given per pixel
// (x right, y down, as pictures are stored).
RefPtr<Texture> picture(int width, int height, const std::function<Color4(int, int)>& color) {
    // Bytes go in row by row from the top, four to a pixel in the order red, green, blue, alpha,
    // so a 20 x 20 picture takes 1600 bytes.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color4 c = color(x, y);
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    // The texture is made straight from the bytes, so tests using it involve neither a file nor
    // the loading thread.
    return make<Texture>("test-picture", width, height, std::move(pixels));
}

// Alpha is not compared, so a test that cares about it must check it separately. The tolerance is
// inclusive and applies to each channel alone: against 128, a value of 120 passes at the default 8
// and 119 fails. The channels widen to int before the subtraction, so a negative difference does
// not wrap.
bool near(Color4 a, Color4 b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string describe(Color4 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

// Draws the harness's scene into a screen-sized offscreen surface, one point a pixel.
class SdlRendererTest : public ::testing::Test {
  protected:
    // The cache is told to keep pixels before a test can load anything, because the renderer needs
    // them to draw a picture. The director is given the address of a member, which is why the
    // destructor has to take it back.
    SdlRendererTest() : harness_(kScreen), surface_(320, 180), renderer_(surface_) {
        TextureCache::instance().setKeepPixels(true);
        Director::instance().setRenderer(&renderer_);
    }
    // This body runs before the members are destroyed, so the director lets go of the renderer
    // while it still exists, and the cache is reset while the harness still stands.
    ~SdlRendererTest() override {
        Director::instance().setRenderer(nullptr);
        TextureCache::instance().reset();
    }

    // The scene is filled before it is run, and one frame is advanced, so the surface already
    // holds the drawn scene on return. The scene is handed back for tests that add to it later.
    RefPtr<Scene> show(const std::function<void(Scene&)>& build) {
        auto scene = Scene::create();
        build(*scene);
        harness_.runScene(scene);
        harness_.advanceFrames(1);
        return scene;
    }

    // A fresh director on the same screen and renderer, for the next case.
    void startAgain() {
        // The reset comes first; screen and renderer are set after it, so that both are in place
        // when the next scene is shown. The renderer and surface themselves are kept, along with
        // the textures the renderer has made.
        Director::instance().reset();
        harness_.setScreen(kScreen, {0, 0, kScreen.width, kScreen.height});
        Director::instance().setRenderer(&renderer_);
    }

    // The colour drawn at a screen point (y up).
    Color4 at(Vec2 point) const {
        // Surface rows count from the top, so y is turned over: the point (100, 60) reads row 120.
        // The casts cut off fractions, and a whole y reads the row just below that line. Valid
        // points have x from 0 to under 320 and y above 0 up to 180, since y = 0 would ask for row
        // 180.
        return surface_.pixel(static_cast<int>(point.x),
                              static_cast<int>(kScreen.height - point.y));
    }

    // The order of these members matters. The renderer draws into the surface, so it must be built
    // after it and destroyed before it, which declaring it last gives.
    testing::Harness harness_;
    OffscreenSurface surface_;
    SdlRenderer renderer_;
};

TEST_F(SdlRendererTest, TintedSpriteDrawsItsColourWhereItStands) {
    show([](Scene& scene) {
        // A white picture times the tint is the tint itself. Centred on (100, 60) it covers x from
        // 90 to 110 and y from 50 to 70, so (92, 52) is 2 points inside the corner and (115, 60)
        // is 5 points beyond the edge.
        auto sprite = Sprite::createWithTexture(picture(20, 20, [](int, int) { return kWhite4; }));
        sprite->setPosition(100, 60);
        sprite->setColor({255, 128, 0});
        scene.addChild(sprite);
    });
    EXPECT_TRUE(near(at({100, 60}), {255, 128, 0, 255})) << describe(at({100, 60}));
    EXPECT_TRUE(near(at({92, 52}), {255, 128, 0, 255})) << "inside the lower-left corner";
    EXPECT_TRUE(near(at({115, 60}), {0, 0, 0, 255})) << "beside the sprite the screen stays black";
}

// A picture whose left half is red and right half blue: mirroring and
// turning show where each half goes.
TEST_F(SdlRendererTest, SpriteMirrorsTurnsAndFadesItsPicture) {
    struct Row {
        const char* name;
        std::function<void(Sprite&)> setUp;
        Vec2 point;
        Color4 expected;
    };
    // The 40 x 40 picture covers x from 140 to 180 and y from 70 to 110, so each point lies 10
    // points into its half, away from the seam. A clockwise quarter turn carries the left half to
    // the top, which is why red is expected at y = 100. Opacity 128 over black leaves 255 * 128 /
    // 255 = 128 of the red.
    const Row rows[] = {
        {"plain, left half", [](Sprite&) {}, {150, 90}, kRed},
        {"plain, right half", [](Sprite&) {}, {170, 90}, kBlue},
        {"mirrored in x, left half", [](Sprite& s) { s.setFlippedX(true); }, {150, 90}, kBlue},
        {"mirrored in y keeps halves", [](Sprite& s) { s.setFlippedY(true); }, {150, 90}, kRed},
        {"turned 90 clockwise, top half", [](Sprite& s) { s.setRotation(90); }, {160, 100}, kRed},
        {"turned 90 clockwise, bottom half",
         [](Sprite& s) { s.setRotation(90); },
         {160, 80},
         kBlue},
        {"half opacity over black",
         [](Sprite& s) { s.setOpacity(128); },
         {150, 90},
         {128, 0, 0, 255}},
        {"invisible", [](Sprite& s) { s.setVisible(false); }, {150, 90}, {0, 0, 0, 255}},
    };
    // One picture serves all the rows. Its pixels are released once it has been drawn, so later
    // rows depend on the texture the renderer holds, which startAgain leaves alone.
    auto halves = picture(40, 40, [](int x, int) { return x < 20 ? kRed : kBlue; });
    for (const Row& row : rows) {
        startAgain();
        show([&](Scene& scene) {
            auto sprite = Sprite::createWithTexture(halves);
            sprite->setPosition(160, 90);
            row.setUp(*sprite);
            scene.addChild(sprite);
        });
        EXPECT_TRUE(near(at(row.point), row.expected))
            << row.name << ": " << describe(at(row.point));
    }
}

TEST_F(SdlRendererTest, AtlasFrameStoredTurnedIsDrawnUpright) {
    // A 10 x 20 frame (red top, blue bottom) stored turned a quarter turn
    // clockwise at (4, 2): it covers 20 x 10 texture pixels, its top on the right.
    auto atlas = picture(32, 16, [](int x, int y) {
        // Green surrounds the frame, so a wrong cut or a missed turn shows up as a colour that
        // belongs to neither half.
        if (x < 4 || x >= 24 || y < 2 || y >= 12)
            return Color4{0, 255, 0, 255};
        return x >= 14 ? kRed : kBlue;
    });
    // The rectangle gives the frame's upright size, 10 x 20, although it takes up 20 x 10 pixels
    // in the atlas; the flag after it says that it is stored turned.
    auto frame =
        make<SpriteFrame>("frame.png", atlas, Rect{4, 2, 10, 20}, true, Vec2{}, Size{10, 20});
    show([&](Scene& scene) {
        auto sprite = Sprite::createWithSpriteFrame(frame);
        sprite->setPosition(100, 100);
        sprite->setScale(4);
        scene.addChild(sprite);
    });
    // At scale 4 the frame is 40 x 80 and covers y from 60 to 140 around (100, 100). The points at
    // 130 and 70 are 10 points inside its top and bottom, and 150 is 10 points above it.
    EXPECT_TRUE(near(at({100, 130}), kRed)) << "top: " << describe(at({100, 130}));
    EXPECT_TRUE(near(at({100, 70}), kBlue)) << "bottom: " << describe(at({100, 70}));
    EXPECT_TRUE(near(at({100, 150}), {0, 0, 0, 255})) << "nothing of the atlas beside the frame";
}

// The renderer's texture is then the picture's only copy: it keeps drawing,
// also for sprites that take the picture up later.
TEST_F(SdlRendererTest, ADrawnPictureLetsGoOfItsPixelsAndKeepsDrawing) {
    auto shared = picture(20, 20, [](int, int) { return kWhite4; });
    auto scene = show([&](Scene& scene) {
        auto sprite = Sprite::createWithTexture(shared);
        sprite->setPosition(100, 60);
        scene.addChild(sprite);
    });
    // One drawn frame is enough for the pixels to be released. The sizes have to survive that, as
    // a sprite made later still needs them to know how large it is.
    EXPECT_FALSE(shared->hasPixels());
    EXPECT_EQ(shared->getPixelWidth(), 20) << "the sizes stay";

    // This sprite meets the picture when its pixels are already gone, and it is tinted, so the
    // tint too has to be applied from the renderer's copy.
    auto later = Sprite::createWithTexture(shared);
    later->setPosition(200, 60);
    later->setColor({0, 0, 255});
    scene->addChild(later);
    harness_.advanceFrames(2);
    EXPECT_TRUE(near(at({100, 60}), kWhite4)) << describe(at({100, 60}));
    EXPECT_TRUE(near(at({200, 60}), kBlue)) << describe(at({200, 60}));
}

// A picture file read through the cache, decoded on its loading thread.
class SdlRendererLoadingTest : public SdlRendererTest {
  protected:
    // The base constructor has run by now, so pixels are already set to be kept when a test loads
    // this file.
    SdlRendererLoadingTest() {
        FileUtils::instance().setAssetRoot("/assets");
        FileUtils::instance().addMemoryFile("red.png", testing::solidPng(20, 20, 255, 0, 0));
    }
};

TEST_F(SdlRendererLoadingTest, DecodedPixelsBecomeTheRenderersTextureBeforeAnyDrawing) {
    // The decoding is waited for first and a frame is run after it. No scene has been shown yet,
    // so when the pixels are found gone, it was not a draw that used them up.
    RefPtr<Texture> texture = TextureCache::instance().addImage("red.png");
    TextureCache::instance().waitUntilIdle();
    harness_.advanceFrames(1);
    EXPECT_FALSE(texture->isLoading());
    EXPECT_FALSE(texture->hasPixels()) << "never kept beside the renderer's copy";

    show([&](Scene& scene) {
        auto sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(100, 60);
        scene.addChild(sprite);
    });
    EXPECT_TRUE(near(at({100, 60}), kRed)) << describe(at({100, 60}));
}

TEST_F(SdlRendererLoadingTest, APictureStillLoadingIsWaitedForWhenDrawn) {
    // With loading held, the picture is still unfinished when the frame starts. Only one frame is
    // run, so red can appear only if drawing waits for the picture rather than putting a
    // placeholder in its place.
    TextureCache::instance().setLoadingHeld(true);
    show([](Scene& scene) {
        auto sprite = Sprite::create("red.png");
        sprite->setPosition(100, 60);
        scene.addChild(sprite);
    });
    EXPECT_TRUE(near(at({100, 60}), kRed)) << describe(at({100, 60}));
    // The hold is lifted before the fixture's destructor resets the cache.
    TextureCache::instance().setLoadingHeld(false);
}

TEST(SdlRendererLargeTest, ScreenSizedPictureFillsAScreenSizedOutput) {
    // Large enough to overflow the software renderer's triangles if drawn whole.
    testing::Harness harness({1280, 720});
    // This test has its own, larger screen, so it sets up by hand what the fixture does elsewhere,
    // again with the surface before the renderer that draws into it.
    OffscreenSurface surface(1280, 720);
    SdlRenderer renderer(surface);
    Director::instance().setRenderer(&renderer);
    auto scene = Scene::create();
    auto sprite = Sprite::createWithTexture(picture(1280, 720, [](int, int) { return kBlue; }));
    sprite->setPosition(640, 360);
    scene->addChild(sprite);
    harness.runScene(scene);
    harness.advanceFrames(1);
    // These are surface pixels with y running down, not screen points. Three corners and the
    // centre are read, so a piece of the picture left undrawn at an edge is noticed.
    for (Vec2 pixel : {Vec2{0, 0}, Vec2{1279, 719}, Vec2{640, 360}, Vec2{1279, 0}})
        EXPECT_TRUE(
            near(surface.pixel(static_cast<int>(pixel.x), static_cast<int>(pixel.y)), kBlue))
            << pixel.x << ", " << pixel.y;
    // The director must forget the renderer before it goes out of scope here, as no fixture does
    // it for this test.
    Director::instance().setRenderer(nullptr);
}

TEST_F(SdlRendererTest, LabelDrawsInsideItsBox) {
    RefPtr<Label> label;
    show([&](Scene& scene) {
        label = Label::createWithTTF("Hello", SdlRenderer::kFallbackFont, 32);
        label->setPosition(160, 90);
        label->enableOutline({255, 0, 0, 255}, 2);
        scene.addChild(label);
    });
    // The box is in screen points with y up, while the loops below walk surface pixels with y
    // down. The outline is part of what is drawn, so the box has to have room for it as well.
    Rect box = testing::Harness::screenBox(label.get());
    int inside = 0, outside = 0;
    for (int y = 0; y < surface_.height(); ++y) {
        for (int x = 0; x < surface_.width(); ++x) {
            // Pixels within 8 of black count as background, so the faintest edge of a letter is
            // not taken for something drawn.
            if (near(surface_.pixel(x, y), {0, 0, 0, 255}))
                continue;
            // The centre of the pixel is tested, not its corner: row 0 becomes y = 179.5 and row
            // 179 becomes 0.5.
            Vec2 point{x + 0.5f, kScreen.height - y - 0.5f};
            (box.containsPoint(point) ? inside : outside) += 1;
        }
    }
    EXPECT_GT(inside, 100) << "the text is drawn";
    EXPECT_EQ(outside, 0) << "nothing is drawn outside the label's box";
}

TEST_F(SdlRendererTest, LabelWithMissingFontIsDrawnInTheFallbackFont) {
    show([](Scene& scene) {
        auto label = Label::createWithTTF("WWWW", "fonts/none.ttf", 40);
        label->setPosition(160, 90);
        scene.addChild(label);
    });
    int lit = 0;
    // The row through the middle of the label is scanned, where the strokes of the four letters
    // cross it. The wide tolerance of 60 lets smoothed edges count as white.
    for (int x = 100; x < 220; ++x)
        lit += near(at({static_cast<float>(x), 90}), kWhite4, 60) ? 1 : 0;
    EXPECT_GT(lit, 5);
}

TEST_F(SdlRendererTest, PlaceholderBoxDrawsWhereAMissingPictureStands) {
    show([](Scene& scene) {
        // There is no picture to take a size from, so the box is 100 x 100 and covers x from 50 to
        // 150 and y from 40 to 140. The two filled points lie 10 points inside opposite corners,
        // and (160, 90) lies 10 points beyond the right edge.
        auto sprite = Sprite::create("res/nowhere/missing.png");
        sprite->setPosition(100, 90);
        scene.addChild(sprite);
    });
    // A 100 x 100 box around (100, 90): filled inside its border, nothing beyond.
    EXPECT_TRUE(near(at({60, 50}), {200, 200, 214, 255})) << describe(at({60, 50}));
    EXPECT_TRUE(near(at({140, 130}), {200, 200, 214, 255})) << describe(at({140, 130}));
    EXPECT_TRUE(near(at({160, 90}), {0, 0, 0, 255})) << describe(at({160, 90}));
}

TEST_F(SdlRendererTest, FadeIsDarkAtItsMidpoint) {
    // Both scenes are plain white, so any darkness read below comes from the fade's cover and not
    // from either scene.
    auto white = [](Scene& scene) { scene.addChild(ColorLayer::create({255, 255, 255, 255})); };
    show(white);
    auto next = Scene::create();
    white(*next);
    Director::instance().replaceScene(next, 0.5f);
    harness_.advanceFrames(1);  // the fade begins
    EXPECT_GT(at({160, 90}).r, 200) << "the fade starts from the outgoing scene";
    harness_.advanceFrames(14);  // 0.25 s in
    EXPECT_LT(at({160, 90}).r, 20) << "dark at the midpoint: " << describe(at({160, 90}));
    // That makes 31 frames since the change of scene. At 60 a second the half-second fade takes
    // 30, so it is over by now.
    harness_.advanceFrames(16);
    EXPECT_GT(at({160, 90}).r, 240) << "the incoming scene after the fade";
}

TEST_F(SdlRendererTest, GradientRunsFromTopToBottom) {
    show([](Scene& scene) { scene.addChild(GradientLayer::create(kRed, kBlue)); });
    // The sampled pixels are not quite at the ends: the row read for y = 178 has its centre 2.5
    // points below the top, which is 1.4% of the way and leaves about 251 of the red. The default
    // tolerance of 8 covers that.
    EXPECT_TRUE(near(at({160, 178}), kRed)) << describe(at({160, 178}));
    EXPECT_TRUE(near(at({160, 2}), kBlue)) << describe(at({160, 2}));
    EXPECT_TRUE(near(at({160, 90}), {128, 0, 128, 255}, 12)) << describe(at({160, 90}));
}

// Each row of a gradient along an axis is the straight blend of its end
// colours at that row's centre, within a rounding step.
TEST_F(SdlRendererTest, GradientBlendsItsColoursAlongItsDirection) {
    constexpr Color4 kGreen{0, 255, 0, 255};
    struct Row {
        const char* name;
        // The way from the start colour to the end colour, with y up, so {0, -1} runs down the
        // screen.
        Vec2 direction;
        Rect box;  // where the layer stands, in screen points
        Color4 start, end;
        Color4 under;  // what lies below the layer
    };
    const Row rows[] = {
        {"top to bottom", {0, -1}, {0, 0, 320, 180}, kRed, kBlue, {0, 0, 0, 255}},
        {"bottom to top", {0, 1}, {0, 0, 320, 180}, kRed, kGreen, {0, 0, 0, 255}},
        {"left to right", {1, 0}, {0, 0, 320, 180}, kBlue, kRed, {0, 0, 0, 255}},
        {"right to left, a part of the screen", {-1, 0}, {40, 30, 200, 100}, kGreen, kBlue,
         {0, 0, 0, 255}},
        {"half transparent over white", {0, -1}, {0, 0, 320, 180}, {255, 0, 0, 128},
         {0, 0, 255, 128}, kWhite4},
    };
    for (const Row& row : rows) {
        startAgain();
        show([&](Scene& scene) {
            scene.addChild(ColorLayer::create(row.under));
            auto layer = GradientLayer::create(row.start, row.end, row.direction);
            layer->setContentSize(row.box.size);
            layer->setPosition(row.box.origin);
            scene.addChild(layer);
        });
        // The fractions stop short of 0 and 1, so that each sample falls inside the layer.
        for (float fx : {0.02f, 0.3f, 0.5f, 0.77f, 0.98f}) {
            for (float fy : {0.02f, 0.4f, 0.98f}) {
                Vec2 point{row.box.minX() + fx * row.box.size.width,
                           row.box.minY() + fy * row.box.size.height};
                // The centre of the pixel the point falls in, in the box.
                float px = std::floor(point.x) + 0.5f - row.box.minX();
                float py = std::floor(point.y) + 0.5f - row.box.minY();
                // The share of the way from start to end. In the right to left row, fx = 0.5 gives
                // x = 140, whose pixel centre is 100.5 into a box 200 wide, so along is 1 - 0.5025
                // = 0.4975. Green to blue then gives a green of 128 and a blue of 127.
                float along = row.direction.x > 0   ? px / row.box.size.width
                              : row.direction.x < 0 ? 1 - px / row.box.size.width
                              : row.direction.y > 0 ? py / row.box.size.height
                                                    : 1 - py / row.box.size.height;
                auto mix = [along](int a, int b) { return a + (b - a) * along; };
                float alpha = mix(row.start.a, row.end.a) / 255;
                // Alpha is blended along the gradient like the colours, and the result is then
                // laid over what is below. At the red end of the half transparent row, green is 0
                // * 128/255 + 255 * 127/255 = 127, with the white shining through.
                auto over = [&](int a, int b, int below) {
                    return static_cast<uint8_t>(
                        std::lround(mix(a, b) * alpha + below * (1 - alpha)));
                };
                Color4 expected{over(row.start.r, row.end.r, row.under.r),
                                over(row.start.g, row.end.g, row.under.g),
                                over(row.start.b, row.end.b, row.under.b), 255};
                EXPECT_TRUE(near(at(point), expected, 2))
                    << row.name << " at " << point.x << ", " << point.y << ": "
                    << describe(at(point)) << " for " << describe(expected);
            }
        }
        // Only a layer that starts away from the left edge has something beside it to check. The
        // tolerance is 0, because the ground there must not be touched at all.
        if (row.box.minX() > 0) {
            EXPECT_TRUE(near(at({row.box.minX() - 2, row.box.midY()}), row.under, 0))
                << row.name << ": beside the layer";
        }
    }
}

// What an opaque layer or picture over the whole screen covers is not seen;
// anything else lets what lies below show through, blended or beside it.
TEST_F(SdlRendererTest, OnlyAnOpaqueCoverOfTheWholeScreenHidesWhatLiesBelow) {
    struct Row {
        const char* name;
        std::function<void(Scene&)> cover;
        Color4 expected;  // at the small blue square below
    };
    auto opaque = picture(32, 18, [](int, int) { return kRed; });
    // Stretched ten times, the hole covers x from 120 to 200 and y from 60 to 120 on the screen.
    // The blue square, from (150, 80) to (170, 100), lies well within it.
    auto holed = picture(32, 18, [](int x, int y) {
        return x >= 12 && x < 20 && y >= 6 && y < 12 ? Color4{0, 0, 0, 0} : kRed;
    });
    // The returned function holds its own reference to the texture, so the picture lives as long
    // as the row does. Scale 10 turns 32 x 18 into exactly 320 x 180, the whole screen.
    auto stretched = [](RefPtr<Texture> texture) {
        return [texture](Scene& scene) {
            auto sprite = Sprite::createWithTexture(texture);
            sprite->setScale(10);
            sprite->setPosition(160, 90);
            scene.addChild(sprite);
        };
    };
    // Half transparent red over blue gives 128 red and 255 * 127/255 = 127 blue. The partial layer
    // ends at x = 100, left of the square, so the square must stay visible.
    const Row rows[] = {
        {"opaque colour layer", [](Scene& s) { s.addChild(ColorLayer::create(kRed)); }, kRed},
        {"opaque gradient", [](Scene& s) { s.addChild(GradientLayer::create(kRed, kRed)); },
         kRed},
        {"opaque picture stretched over the screen", stretched(opaque), kRed},
        {"half transparent layer",
         [](Scene& s) { s.addChild(ColorLayer::create({255, 0, 0, 128})); },
         {128, 0, 127, 255}},
        {"layer over a part of the screen",
         [](Scene& s) { s.addChild(ColorLayer::create(kRed, {100, 180})); },
         kBlue},
        {"layer made invisible",
         [](Scene& s) {
             auto layer = ColorLayer::create(kRed);
             layer->setVisible(false);
             s.addChild(layer);
         },
         kBlue},
        {"picture with a hole over the square", stretched(holed), kBlue},
        {"opaque picture at lowered opacity",
         [&](Scene& s) {
             // This picture has already been drawn as an opaque one in an earlier row. The
             // sprite's own opacity must still count, or the square below would be skipped and
             // plain red appear.
             stretched(opaque)(s);
             s.getChildren().back()->setOpacity(128);
         },
         {128, 0, 127, 255}},
        {"opaque layer, then the square drawn again above it",
         [](Scene& s) {
             s.addChild(ColorLayer::create(kRed));
             s.addChild(ColorLayer::create(kBlue, {20, 20}));
             s.getChildren().back()->setPosition(150, 80);
         },
         kBlue},
    };
    for (const Row& row : rows) {
        startAgain();
        auto scene = show([&](Scene& scene) {
            // A layer stands on its lower-left corner, unlike a sprite, so this square covers
            // (150, 80) to (170, 100) with the sampled point at its centre. It is added before the
            // cover and so lies under it.
            auto square = ColorLayer::create(kBlue, {20, 20});
            square->setPosition(150, 80);
            scene.addChild(square);
            row.cover(scene);
        });
        // Twice: an opaque picture is known as such once it has been drawn.
        harness_.advanceFrames(1);
        EXPECT_TRUE(near(at({160, 90}), row.expected, 2))
            << row.name << ": " << describe(at({160, 90}));
    }
}

// A picture drawn larger or tinted keeps showing its current size, tint and
// picture from frame to frame.
TEST_F(SdlRendererTest, ScaledAndTintedPictureFollowsItsChanges) {
    // Not opaque (a clear corner), as most pictures of a scene are not.
    auto white = picture(20, 20, [](int x, int y) {
        return x == 0 && y == 0 ? Color4{0, 0, 0, 0} : kWhite4;
    });
    auto halves = picture(20, 20, [](int x, int y) {
        return x == 0 && y == 0 ? Color4{0, 0, 0, 0} : x < 10 ? kRed : kBlue;
    });
    RefPtr<Sprite> sprite;
    show([&](Scene& scene) {
        sprite = Sprite::createWithTexture(white);
        sprite->setPosition(160, 90);
        sprite->setScale(3);
        sprite->setColor({255, 0, 0});
        scene.addChild(sprite);
    });
    struct Step {
        const char* name;
        std::function<void()> change;
        Vec2 point;
        Color4 expected;
    };
    // The steps build on one another, so their order matters: the blue tint lasts until the
    // picture is changed, and scale 2 holds from there to the end. At scales 3, 1 and 2 the
    // sprite's right edge is at 190, 170 and 180, which puts x = 185 inside, then outside, and 178
    // inside.
    const Step steps[] = {
        {"tinted red, three times its size", [] {}, {185, 90}, kRed},
        {"tinted blue", [&] { sprite->setColor({0, 0, 255}); }, {185, 90}, kBlue},
        {"back to its own size", [&] { sprite->setScale(1); }, {185, 90}, {0, 0, 0, 255}},
        {"twice its size", [&] { sprite->setScale(2); }, {178, 90}, kBlue},
        {"another picture at the same size, untinted",
         [&] {
             // The drawn size does not change here. Anything kept from the frame before would show
             // blue at x = 145, where the new picture's left half is red.
             sprite->setTexture(halves);
             sprite->setColor({255, 255, 255});
         },
         {145, 90},
         kRed},
        {"mirrored", [&] { sprite->setFlippedX(true); }, {145, 90}, kBlue},
        {"half faded", [&] { sprite->setOpacity(128); }, {145, 90}, {0, 0, 128, 255}},
    };
    for (const Step& step : steps) {
        step.change();
        // Drawn in several frames running, as a picture at rest is.
        for (int frame = 0; frame < 3; ++frame) {
            harness_.advanceFrames(1);
            EXPECT_TRUE(near(at(step.point), step.expected, 3))
                << step.name << ", frame " << frame << ": " << describe(at(step.point));
        }
    }
}

// A tinted or faded picture, at its own size or another, mirrored or not,
// lands on exactly the pixels SDL's software renderer gives it when it
// blends the picture itself.
TEST_F(SdlRendererTest, TintedAndFadedPicturesBlendAsTheSoftwareRendererDoes) {
    constexpr int kWidth = 37, kHeight = 29;
    constexpr Color4 kGround{90, 140, 200, 255};
    // Clear, opaque and half-clear pixels of every colour, edges included.
    auto colorAt = [](int x, int y) {
        // Sums divisible by 5 are clear, other pixels whose product divides by 3 are opaque, and
        // the rest vary: (0, 0) gives 0, (1, 0) gives 255 and (1, 1) gives 48. Row 0 and column 0
        // thus hold only clear and opaque pixels.
        uint8_t alpha = (x + y) % 5 == 0 ? 0 : (x * y) % 3 == 0 ? 255 : (x * 37 + y * 11) % 256;
        return Color4{static_cast<uint8_t>(x * 7 % 256), static_cast<uint8_t>(y * 9 % 256),
                      static_cast<uint8_t>((x + y) * 5 % 256), alpha};
    };
    struct Case {
        const char* name;
        Color3 tint;
        uint8_t opacity;
        float scale;
        bool flippedX, flippedY;
    };
    const Case cases[] = {
        {"tinted at its own size", {247, 147, 30}, 255, 1, false, false},
        {"tinted, smaller", {237, 28, 36}, 255, 0.8f, false, false},
        {"tinted, larger, mirrored", {40, 90, 245}, 255, 1.7f, true, false},
        {"faded, smaller, upside down", {255, 255, 255}, 128, 0.6f, false, true},
        {"tinted and faded, larger, turned over", {120, 255, 0}, 200, 2.3f, true, true},
    };
    for (const Case& c : cases) {
        startAgain();
        show([&](Scene& scene) {
            scene.addChild(ColorLayer::create(kGround));
            auto sprite = Sprite::createWithTexture(picture(kWidth, kHeight, colorAt));
            // The fractional position puts the edges between pixels, so the rounding of the
            // sprite's place has to agree with SDL's as well as the blending.
            sprite->setPosition(160.3f, 90.6f);
            sprite->setScale(c.scale);
            sprite->setColor(c.tint);
            sprite->setOpacity(c.opacity);
            sprite->setFlippedX(c.flippedX);
            sprite->setFlippedY(c.flippedY);
            scene.addChild(sprite);
        });

        // The same picture blended by SDL alone onto the same ground.
        SDL_Surface* expected =
            SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(expected);
        SDL_Texture* texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STATIC, kWidth, kHeight);
        std::vector<Uint32> words;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                Color4 p = colorAt(x, y);
                // The format packs a pixel into one word with alpha in the highest byte, then red,
                // green and blue. Each channel is widened before its shift, so alpha does not run
                // into an int's sign bit.
                words.push_back((Uint32{p.a} << 24) | (Uint32{p.r} << 16) | (Uint32{p.g} << 8) |
                                p.b);
            }
        }
        // The last argument is the length of a row in bytes, 37 * 4 = 148, not in pixels.
        SDL_UpdateTexture(texture, nullptr, words.data(), kWidth * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_SetTextureColorMod(texture, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetTextureAlphaMod(texture, c.opacity);
        SDL_SetRenderDrawColor(sdl, kGround.r, kGround.g, kGround.b, 255);
        SDL_RenderClear(sdl);
        float w = kWidth * c.scale, h = kHeight * c.scale;
        // SDL places a picture by its top-left corner with y down, so the sprite's centre is
        // turned over and half the size taken off. The name hides the fixture's at for the rest of
        // this block, and pixels are read from the surface directly below.
        SDL_FRect at{160.3f - w / 2, 180 - 90.6f - h / 2, w, h};
        // Joining the two flags gives an int, which C++ does not turn back into the enum by
        // itself; hence the cast in the call.
        int flip = (c.flippedX ? SDL_FLIP_HORIZONTAL : 0) | (c.flippedY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(sdl, texture, nullptr, &at, 0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
        // SDL may queue draw commands. Without the flush, the surface's memory could be read
        // before the picture has been drawn into it.
        SDL_RenderFlush(sdl);

        int differing = 0;
        for (int y = 0; y < 180; ++y) {
            for (int x = 0; x < 320; ++x) {
                // The index counts words, which works because rows of 320 four-byte pixels follow
                // one another without padding.
                Uint32 word = static_cast<const Uint32*>(expected->pixels)[y * 320 + x];
                Color4 want{static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 8),
                            static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 24)};
                Color4 got = surface_.pixel(x, y);
                // The comparison is exact and includes alpha, which near would ignore.
                if (got.r != want.r || got.g != want.g || got.b != want.b || got.a != want.a) {
                    // Only the first differing pixel is reported in detail and the others are
                    // counted, as a wrong blend could otherwise print up to 57600 messages.
                    if (differing++ == 0)
                        ADD_FAILURE() << c.name << ": first at (" << x << ", " << y << ") "
                                      << describe(got) << " against " << describe(want);
                }
            }
        }
        EXPECT_EQ(differing, 0) << c.name;
        // The order is fixed: the texture belongs to the renderer, and the renderer draws into the
        // surface, so the surface goes last.
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(expected);
    }
}

// A picture stretched far past the screen's edges, as a background on an
// extreme screen shape, shows the part of it the screen holds.
TEST_F(SdlRendererTest, PictureStretchedFarPastTheScreenShowsItsMiddle) {
    constexpr Color4 kGreen{0, 255, 0, 255};
    // Quarters: red top-left, blue top-right, green bottom-left, white bottom-right.
    auto quarters = picture(64, 64, [](int x, int y) {
        return y < 32 ? (x < 32 ? kRed : kBlue) : (x < 32 ? kGreen : kWhite4);
    });
    struct Row {
        const char* name;
        bool flippedX, flippedY;
        Vec2 scale;
        Color4 upperLeft, upperRight, lowerLeft, lowerRight;
    };
    // The picture becomes 2560 x 1920 points, of which the screen holds only the middle 8 x 6
    // picture pixels. A negative scale must look the same as mirroring along that axis, so those
    // rows expect the same four colours.
    const Row rows[] = {
        {"as stored", false, false, {40, 30}, kRed, kBlue, kGreen, kWhite4},
        {"mirrored in x", true, false, {40, 30}, kBlue, kRed, kWhite4, kGreen},
        {"mirrored in y", false, true, {40, 30}, kGreen, kWhite4, kRed, kBlue},
        {"scaled by a negative x", false, false, {-40, 30}, kBlue, kRed, kWhite4, kGreen},
        {"scaled by a negative y", false, false, {40, -30}, kGreen, kWhite4, kRed, kBlue},
    };
    for (const Row& row : rows) {
        startAgain();
        show([&](Scene& scene) {
            auto sprite = Sprite::createWithTexture(quarters);
            sprite->setScale(row.scale.x, row.scale.y);
            sprite->setPosition(160, 90);
            sprite->setFlippedX(row.flippedX);
            sprite->setFlippedY(row.flippedY);
            scene.addChild(sprite);
        });
        // Each point is 60 points from the centre both ways, which is 1.5 picture pixels across
        // and 2 up or down, clear of the smoothing where the quarters meet.
        const std::pair<Vec2, Color4> expected[] = {{{100, 150}, row.upperLeft},
                                                    {{220, 150}, row.upperRight},
                                                    {{100, 30}, row.lowerLeft},
                                                    {{220, 30}, row.lowerRight}};
        for (const auto& [point, color] : expected)
            EXPECT_TRUE(near(at(point), color))
                << row.name << " at " << point.x << ", " << point.y << ": " << describe(at(point));
    }
}

TEST_F(SdlRendererTest, ChildrenBelowZeroDrawUnderTheirParent) {
    show([](Scene& scene) {
        // All three layers share the corner (0, 0). At (75, 75) only the parent and the child
        // below it overlap, and at (25, 25) the small child above lies there too, so the two
        // points tell the two orders apart.
        auto parent = ColorLayer::create(kRed, {100, 100});
        auto under = ColorLayer::create(kBlue, {100, 100});
        auto over = ColorLayer::create(kBlue, {50, 50});
        parent->addChild(under, -1);
        parent->addChild(over, 1);
        scene.addChild(parent);
    });
    EXPECT_TRUE(near(at({75, 75}), kRed)) << "the parent covers its child below zero";
    EXPECT_TRUE(near(at({25, 25}), kBlue)) << "a child above zero covers the parent";
}

TEST_F(SdlRendererTest, ButtonShowsItsPressedPictureWhileHeld) {
    namespace fs = std::filesystem;
    // The button is given file paths, so its pictures are written as real PNG files into the
    // harness's data folder.
    std::string folder = harness_.dataFolder();
    auto writeSolid = [&](const std::string& name, Color4 c) {
        std::vector<uint8_t> pixels;
        for (int i = 0; i < 40 * 40; ++i)
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        std::string path = (fs::path(folder) / name).string();
        EXPECT_TRUE(writePng(path, 40, 40, pixels.data(), 40 * 4));
        return path;
    };
    std::string normal = writeSolid("normal.png", kRed);
    std::string pressed = writeSolid("pressed.png", kBlue);
    show([&](Scene& scene) {
        auto button = Button::create(normal, pressed);
        button->setPosition(160, 90);
        scene.addChild(button);
    });
    EXPECT_TRUE(near(at({160, 90}), kRed)) << describe(at({160, 90}));
    // No frame is advanced between the press and the reading, so the test relies on press and
    // release to bring the picture up to date themselves.
    harness_.press({160, 90});
    EXPECT_TRUE(near(at({160, 90}), kBlue)) << describe(at({160, 90}));
    harness_.release({160, 90});
    EXPECT_TRUE(near(at({160, 90}), kRed)) << describe(at({160, 90}));
}

TEST_F(SdlRendererTest, ParticlesDrawTheirColourWhereTheyLive) {
    ParticleDefinition still;
    // A single particle that outlives the test, with equal start and end values, keeps one size
    // and colour, so the moment of reading does not matter. Colour channels here run from 0 to 1,
    // not to 255.
    still.totalParticles = 1;
    still.emissionRate = 60;
    still.life = 10;
    still.startSize = still.endSize = 20;
    still.startColor = still.endColor = {0, 0, 1, 1};
    show([&](Scene& scene) {
        auto particles = createNode<ParticleSystem>(still);
        particles->setPosition(200, 100);
        scene.addChild(particles);
    });
    // These frames give the emitter time to release its particle. It covers x from 190 to 210, so
    // x = 215 must stay black.
    harness_.advanceFrames(2);
    EXPECT_TRUE(near(at({200, 100}), kBlue)) << describe(at({200, 100}));
    EXPECT_TRUE(near(at({215, 100}), {0, 0, 0, 255})) << "the particle is 20 points across";
}

TEST_F(SdlRendererTest, SkeletonDrawsAsABoxNamingItsAnimation) {
    auto data = SkeletonData::parse(
        R"({"skeleton": {"x": -50, "y": 0, "width": 100, "height": 100},
            "animations": {"Normal": {"duration": 2}}})",
        "ConCu.png\nsize: 64, 64\nbody\n  xy: 0, 0\n", "res/menu/ConCu.atlas", 1);
    ASSERT_TRUE(data);
    show([&](Scene& scene) {
        // The data lists no parts, so there is only a box to draw. Its bounds start at x = -50 and
        // y = 0, which puts it at x from 110 to 210 and y from 40 to 140; (115, 45) is 5 points
        // inside the corner, away from the text.
        auto skeleton = createNode<SkeletonNode>(*data);
        skeleton->setPosition(160, 40);
        skeleton->setAnimation(0, "Normal", true);
        scene.addChild(skeleton);
    });
    EXPECT_TRUE(near(at({115, 45}), {150, 215, 200, 255})) << describe(at({115, 45}));
    // The row through the box's middle is searched for the dark text colour. The box's own fill
    // differs from it by 110 or more in each channel, far beyond the tolerance of 40.
    int text = 0;
    for (int x = 120; x < 200; ++x)
        text += near(at({static_cast<float>(x), 90}), {40, 40, 60, 255}, 40) ? 1 : 0;
    EXPECT_GT(text, 0) << "the animation's name is written in the box";
}

// A figure of a red body and a blue arm cut from one page; the arm rises
// and turns on the animation.
TEST_F(SdlRendererTest, SkeletonDrawsItsPartsWhereTheAnimationPutsThem) {
    std::vector<uint8_t> page;
    // The left 4 x 4 pixels are the body and the right 4 x 4 the arm, matching the two regions in
    // the atlas text below.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            Color4 c = x < 4 ? kRed : kBlue;
            page.insert(page.end(), {c.r, c.g, c.b, c.a});
        }
    }
    auto& files = FileUtils::instance();
    files.addMemoryFile("fig.png", testing::encodePng(8, 4, page));
    files.addMemoryFile("fig.atlas",
                        "fig.png\nsize: 8, 4\nbody\n  xy: 0, 0\n  size: 4, 4\n"
                        "arm\n  xy: 4, 0\n  size: 4, 4\n");
    files.addMemoryFile("fig.json", R"({
        "skeleton": {"x": -20, "y": 0, "width": 40, "height": 40},
        "parts": [{"name": "body", "x": 0, "y": 10, "width": 20, "height": 20},
                  {"name": "arm", "x": 20, "y": 10, "width": 10, "height": 4}],
        "animations": {"Lift": {"duration": 1, "parts": {
            "arm": [{"time": 0}, {"time": 1, "y": 20, "rotation": 90}]}}}})");
    RefPtr<SkeletonNode> figure;
    show([&](Scene& scene) {
        // No animation is set yet, so the parts stand in their base places. The body covers x from
        // 150 to 170 and y from 40 to 60; the arm, 10 x 4 around (180, 50), covers x from 175 to
        // 185 and y from 48 to 52.
        figure = SkeletonNode::create("fig.json", "fig.atlas", 1);
        figure->setPosition(160, 40);
        scene.addChild(figure);
    });
    EXPECT_TRUE(near(at({160, 50}), kRed)) << describe(at({160, 50}));
    EXPECT_TRUE(near(at({184, 50}), kBlue)) << "the arm lies across, right of the body";
    EXPECT_FALSE(near(at({180, 57}), kBlue)) << "and is only 4 points high";

    // The animation does not loop, so after 1.1 s it rests on its last key at 1 s; a looping one
    // would have started over. The key's y adds to the arm's own, moving its centre to (180, 70),
    // and the turn makes it 4 wide and 10 high. It then spans y from 65 to 75; unturned it would
    // span 68 to 72 and miss both points checked.
    figure->setAnimation(0, "Lift", false);
    harness_.advanceSeconds(1.1);
    EXPECT_TRUE(near(at({160, 50}), kRed)) << "the body has no keys";
    EXPECT_FALSE(near(at({184, 50}), kBlue)) << "the arm has left its place";
    EXPECT_TRUE(near(at({180, 73}), kBlue)) << "risen 20 points and turned upright";
    EXPECT_TRUE(near(at({180, 67}), kBlue)) << describe(at({180, 67}));
}

}  // namespace
}  // namespace engine::desktop
