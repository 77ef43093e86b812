/*
 * Checks both outcomes of sceneWithLayer with a layer whose init() result is fixed at compile
 * time.
 */
#include "app/SceneFactory.h"

#include <gtest/gtest.h>

#include "engine/testing/Harness.h"

namespace tandorel {
namespace {

template <bool kSucceeds>
class LayerThatMayFail : public engine::Layer {
  public:
    // The base init() runs first, so the failing kind fails only after the base has been set up.
    bool init() override { return Layer::init() && kSucceeds; }
};

TEST(SceneWithLayer, HoldsTheInitialisedLayerOrNothingWhenItsInitialisationFails) {
    engine::testing::Harness harness;
    auto good = sceneWithLayer<LayerThatMayFail<true>>();
    ASSERT_EQ(good->getChildren().size(), 1u);
    EXPECT_NE(dynamic_cast<LayerThatMayFail<true>*>(good->getChildren().front().get()), nullptr);

    // The caller fades to the empty scene all the same.
    auto empty = sceneWithLayer<LayerThatMayFail<false>>();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->getChildren().empty());
    // Running the scene for two frames shows that a scene without a layer can still become the
    // current one.
    harness.runScene(empty);
    harness.advanceFrames(2);
    EXPECT_EQ(harness.scene(), empty.get());
}

}  // namespace
}  // namespace tandorel
