/*
 * Checks ScreenFit's scale, centred viewport and conversions between points and pixels against
 * worked values.
 */
#include "engine/desktop/ScreenFit.h"

#include <gtest/gtest.h>

namespace engine::desktop {
namespace {

TEST(ScreenFitTest, ScalesTheScreenToFitAndCentresIt) {
    struct Row {
        const char* name;
        Size visible;
        Size output;
        float scale;
        Rect viewport;
    };
    // Each bar takes half of what the fitted picture leaves over. In the second row 1080 * 1280 /
    // 2340 is about 590.8 pixels, so the viewport starts at y 64.6; in the last row 800 of 1600
    // pixels are left, 400 a side.
    const Row rows[] = {
        {"same size", {1280, 720}, {1280, 720}, 1, {0, 0, 1280, 720}},
        {"phone in a smaller window, bars above and below",
         {2340, 1080},
         {1280, 720},
         1280.0f / 2340,
         {0, (720 - 1080 * 1280.0f / 2340) / 2, 1280, 1080 * 1280.0f / 2340}},
        {"square window, bars above and below", {1280, 720}, {640, 640}, 0.5f, {0, 140, 640, 360}},
        {"tall output, bars at the sides", {1000, 1000}, {1600, 800}, 0.8f, {400, 0, 800, 800}},
    };
    for (const Row& row : rows) {
        ScreenFit fit(row.visible, row.output);
        // The loop goes on after a failed EXPECT, so the name tells which row it was.
        EXPECT_FLOAT_EQ(fit.scale(), row.scale) << row.name;
        EXPECT_NEAR(fit.viewport().minX(), row.viewport.minX(), 1e-3) << row.name;
        EXPECT_NEAR(fit.viewport().minY(), row.viewport.minY(), 1e-3) << row.name;
        EXPECT_NEAR(fit.viewport().size.width, row.viewport.size.width, 1e-3) << row.name;
        EXPECT_NEAR(fit.viewport().size.height, row.viewport.size.height, 1e-3) << row.name;
    }
}

TEST(ScreenFitTest, PointsAndPixelsMapBothWays) {
    // Scale 0.5 puts the viewport at y 140 to 500: point y 0 lands on 500, and pixel (320, 140) is
    // point (640, 720).
    ScreenFit fit({1280, 720}, {640, 640});
    Vec2 pixel = fit.pointsToOutput().apply({0, 0});
    EXPECT_NEAR(pixel.x, 0, 1e-3) << "the lower-left corner is the viewport's bottom-left pixel";
    EXPECT_NEAR(pixel.y, 500, 1e-3);
    Vec2 back = fit.toPoints({320, 140});
    EXPECT_NEAR(back.x, 640, 1e-3) << "the top of the viewport is the top of the screen";
    EXPECT_NEAR(back.y, 720, 1e-3);
}

}  // namespace
}  // namespace engine::desktop
