/*
 * Plays the harvest game headlessly and checks its layout, rules, sounds and timing. Memory-made
 * pictures go in first, then a seeded scene runs on a simulated screen, and readRound recovers the
 * buckets, their kinds and the fruits from tags, z-orders and picture names, since the scene keeps
 * those private. The tests then drag fruits by screen position and look at the same nodes, the
 * audio log and the host calls. Order matters: pictures, seed and settings must be in place before
 * the scene is created, and the round can be read only once it has been built.
 */
#include "games/HarvestFruitGameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/AdmobHelper.h"
#include "app/StoredSettings.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Button.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"
#include "games/FishSprite.h"
#include "shell/GameRegistry.h"
#include "testing/AtlasTesting.h"
#include "testing/MenuTesting.h"

namespace tandorel {
namespace {

using engine::Vec2;
using testing::FrameSize;
using testing::registerAtlas;

// The safe area is inset 40 at the left and right and 20 at the top of a 1280 x 720 screen. Its
// edges at x = 40, x = 1240 and y = 700 are what the expected button places are measured from.
const engine::Rect kSafeArea{40, 0, 1200, 700};

// The tree picture is 1600 wide, so on a 1280-wide screen its scale is 0.8;
// a bucket is then 160 x 200 and a fruit 0.8 of `fruitSide`. Butterflies of
// the first kind have only two of their six frames.
void registerPictures(int fruitSide = 80) {
    // The sizes are picked for round scales: a 400 x 300 sky must stretch by 3.2 and 2.4 to fill
    // 1280 x 720. Changing a size here shifts the expected numbers in many tests.
    std::vector<FrameSize> frames{
        {"bg_giveme.png", 400, 300}, {"bg_tree.png", 1600, 800},   {"bucket_1.png", 200, 250},
        {"bucket_2.png", 200, 250},  {"butterfly_10.png", 40, 30}, {"butterfly_11.png", 40, 30},
    };
    // All ten kinds need a picture, because a round may draw any of them and the tests tell kinds
    // apart by the picture name alone.
    for (int k = 0; k < HarvestFruitGameScene::kFruitKinds; ++k)
        frames.push_back({"fruit_" + std::to_string(k) + ".png", fruitSide, fruitSide});
    // This kind has four frames and the one above has two; the remaining butterfly kinds get none,
    // so the butterfly test also covers kinds without pictures.
    for (int i = 0; i < 4; ++i)
        frames.push_back({"butterfly_4" + std::to_string(i) + ".png", 50, 40});
    registerAtlas("res/harvest/fruits", frames);
    auto& files = engine::FileUtils::instance();
    files.addMemoryFile("res/btn_home.png", engine::testing::solidPng(80, 100));
    files.addMemoryFile("res/btn_soundon.png", engine::testing::solidPng(100, 80));
    files.addMemoryFile("res/menu/btn_voice_on.png", engine::testing::solidPng(60, 60));
}

// A null node or one that is not a sprite gives an empty name, since the cast then yields null.
// Searches over the whole scene can therefore call this on any node.
std::string frameName(const engine::Node* node) {
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite ? sprite->getPictureName() : "";
}

// The fruit kind a sprite shows, or -1.
int kindOf(const engine::Node* node) {
    // Only a name that starts with "fruit_" counts. The number begins at character 6 and stoi
    // stops at the dot, so "fruit_7.png" gives 7.
    const std::string name = frameName(node);
    if (name.rfind("fruit_", 0) != 0)
        return -1;
    return std::stoi(name.substr(6));
}

// A snapshot of raw pointers into the running scene, which owns the nodes. The pointers in
// `fruits` still lead to a fruit after it has been placed and its tag has changed, so a test can
// follow it through a drop.
struct Round {
    engine::Node* gameNode = nullptr;
    std::vector<engine::Node*> fruits;               // by tree position, on the tree
    std::array<engine::Node*, 3> backs{}, fronts{};  // by bucket
    std::array<engine::Node*, 3> samples{};          // by bucket
    std::array<int, 3> bucketKinds{-1, -1, -1};
};

// Reads the round as it stands before any drop: a placed fruit has lost its 100 + j tag and would
// come back as null. When no fruit hangs yet, the result has a null gameNode and an empty fruit
// list, which callers must check for.
Round readRound(const engine::testing::Harness& harness) {
    Round round;
    // The tag test keeps the sample fruits on the buckets out: they show fruit pictures too but
    // carry tag -1. Any hanging fruit will do, because its parent also holds the buckets and
    // samples.
    engine::Node* someFruit =
        harness.find([](const engine::Node& n) { return kindOf(&n) >= 0 && n.getTag() >= 100; });
    if (someFruit == nullptr)
        return round;
    round.gameNode = someFruit->getParent();
    for (int j = 0; j < HarvestFruitGameScene::kFruitCount; ++j)
        round.fruits.push_back(round.gameNode->getChildByTag(100 + j));
    for (int k = 0; k < 3; ++k) {
        // Back and front of a bucket have neighbouring tags: 10 and 11 for the first, 12 and 13
        // for the second, 14 and 15 for the third.
        round.backs[k] = round.gameNode->getChildByTag(10 + 2 * k);
        round.fronts[k] = round.gameNode->getChildByTag(11 + 2 * k);
    }
    for (const auto& child : round.gameNode->getChildren()) {
        // Samples have no tag to look up, so they are known by z-order 151, between the
        // butterflies at 150 and the hanging fruits at 152.
        if (child->getLocalZOrder() != 151)
            continue;
        for (int k = 0; k < 3; ++k) {
            // A sample belongs to the bucket with exactly the same x. The comparison has no
            // tolerance, so it relies on both nodes being given the same value.
            if (round.backs[k] && child->getPositionX() == round.backs[k]->getPositionX()) {
                round.samples[k] = child.get();
                round.bucketKinds[k] = kindOf(child.get());
            }
        }
    }
    return round;
}

// The bucket a fruit belongs in, or -1 for a decoy.
int bucketOf(const Round& round, const engine::Node* fruit) {
    // The position of the kind in bucketKinds is the bucket's index: with kinds {4, 7, 2}, a fruit
    // of kind 7 gives 1 and one of kind 5 gives -1. The three kinds must differ for the answer to
    // be unambiguous.
    auto at = std::find(round.bucketKinds.begin(), round.bucketKinds.end(), kindOf(fruit));
    return at == round.bucketKinds.end() ? -1 : static_cast<int>(at - round.bucketKinds.begin());
}

// The audio engine is shared by the whole process. Tests that loop over several harnesses expect
// counts for the current run only, so they rely on a new Harness starting with an empty record.
int countEffects(const std::string& path) {
    auto played = engine::AudioEngine::instance().effectsPlayed();
    return static_cast<int>(std::count(played.begin(), played.end(), path));
}

// Goes through the log rather than effectsPlayed because the log entries carry the time, which the
// tests compare with the moment of a drop.
std::vector<double> timesOfEffect(const std::string& path) {
    std::vector<double> times;
    for (const auto& e : engine::AudioEngine::instance().log()) {
        if (e.kind == engine::AudioLogEntry::Kind::PlayEffect && e.path == path)
            times.push_back(e.time);
    }
    return times;
}

// A started game on a 1280 x 720 screen, its round built and touch open.
class Harvest : public ::testing::Test {
  protected:
    // The 0.6 seconds take the game past both building the round and opening touch. The seed comes
    // before the scene so that the same round is drawn on each run. A failed ASSERT here leaves
    // only this function; the calling test goes on.
    void start(uint32_t seed, int fruitSide = 80) {
        host = harness.registerHost(HostActivityClassName, testing::kHostMethods);
        registerPictures(fruitSide);
        harness.setRandomSeed(seed);
        harness.runScene(HarvestFruitGameScene::createScene());
        harness.advanceSeconds(0.6);
        round = readRound(harness);
        ASSERT_NE(round.gameNode, nullptr);
    }

    // A fruit on the tree whose kind has a bucket, and its bucket.
    std::pair<engine::Node*, int> someBucketFruit() const {
        // Takes the first match in tree order, so a given seed leads to the same fruit each time.
        // If there is none, the result is a null fruit with bucket -1.
        for (engine::Node* fruit : round.fruits) {
            if (fruit && bucketOf(round, fruit) >= 0)
                return {fruit, bucketOf(round, fruit)};
        }
        return {nullptr, -1};
    }

    double now() const { return engine::Director::instance().getTotalTime(); }

    // Needs `host` to be set, which start() does. Each matching call adds 1, as the comparison is
    // a bool.
    int interstitialsShown() const {
        int n = 0;
        for (const auto& call : host->calls())
            n += call.method == "showInterstitial";
        return n;
    }

    // Declared before `round` and therefore destroyed after it, so the scene outlives the pointers
    // into it.
    engine::testing::Harness harness{{1280, 720}, kSafeArea};
    std::shared_ptr<engine::RecordingHost> host;
    Round round;
};

TEST(HarvestLayout, FollowsTheTreeScale) {
    struct Case {
        const char* name;
        engine::Size screen, tree;
        float scale;
        Vec2 firstFruit, lastFruit, middleBucket, topSlot;
    };
    // Each expected place is one picture pixel times the scale: (336, 292) / 0.8 and (840, 730) /
    // 2 are both (420, 365). The scale comes from the widths, 1280 / 1600 and 2000 / 1000; the
    // heights of the second case would give 1.8 instead of 2.
    const Case cases[] = {
        {"smaller",
         {1280, 720},
         {1600, 800},
         0.8f,
         {336, 292},
         {892, 256},
         {492, 72},
         {73.6f, 164}},
        {"larger", {2000, 900}, {1000, 500}, 2, {840, 730}, {2230, 640}, {1230, 180}, {184, 410}},
    };
    for (const Case& c : cases) {
        auto layout = HarvestFruitGameScene::roundLayout(c.screen, c.tree);
        EXPECT_EQ(layout.treeScale, Vec2(c.scale, c.scale)) << c.name;
        EXPECT_EQ(layout.fruitPositions.front(), c.firstFruit) << c.name;
        EXPECT_EQ(layout.fruitPositions.back(), c.lastFruit) << c.name;
        EXPECT_EQ(layout.bucketPositions[1], c.middleBucket) << c.name;
        EXPECT_NEAR(layout.bucketSlots.back().x, c.topSlot.x, 1e-3) << c.name;
        EXPECT_NEAR(layout.bucketSlots.back().y, c.topSlot.y, 1e-3) << c.name;
    }
}

TEST_F(Harvest, SetsUpItsOwnSkyTreeAndButtonsWithoutAnInstruction) {
    start(1);
    auto* sky =
        harness.find([](const engine::Node& n) { return frameName(&n) == "bg_giveme.png"; });
    ASSERT_NE(sky, nullptr);
    // The sky is stretched separately on each axis to fill the screen, while the tree below keeps
    // its proportions.
    EXPECT_EQ(sky->getScaleX(), 3.2f);
    EXPECT_EQ(sky->getScaleY(), 2.4f);
    EXPECT_EQ(sky->getPosition(), Vec2(640, 360));
    EXPECT_EQ(sky->getLocalZOrder(), 0);
    auto* tree = harness.find([](const engine::Node& n) { return frameName(&n) == "bg_tree.png"; });
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->getScaleX(), 0.8f);
    EXPECT_EQ(tree->getScaleY(), 0.8f);
    // The scaled tree is 800 x 0.8 = 640 high, so a centre at y = 320 puts its foot on the bottom
    // edge of the screen.
    EXPECT_EQ(tree->getPosition(), Vec2(640, 320));
    EXPECT_EQ(tree->getLocalZOrder(), 1);

    // The home button is a tenth of the height wide: 72 x 90, 0.55 of that in.
    auto* home = testing::buttonShowing(harness, "res/btn_home.png");
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(home->isScale9Enabled());
    EXPECT_FLOAT_EQ(home->getScale(), 0.9f);
    // Counted from the safe area's top-left corner: 40 + 0.55 x 72 = 79.6 and 700 - 0.55 x 90 =
    // 650.5.
    EXPECT_NEAR(home->getPositionX(), 79.6f, 1e-3);
    EXPECT_NEAR(home->getPositionY(), 650.5f, 1e-3);
    EXPECT_EQ(home->getLocalZOrder(), 10);
    auto* music = testing::buttonShowing(harness, "res/btn_soundon.png");
    ASSERT_NE(music, nullptr);
    // The 100-wide picture is drawn at 0.9, so 90 wide, and its centre lies 0.6 of that from the
    // safe area's right edge: 1240 - 54 = 1186.
    EXPECT_NEAR(music->getPositionX(), 1240 - 0.6f * 90, 1e-3);
    EXPECT_NEAR(music->getPositionY(), 650.5f, 1e-3);
    EXPECT_EQ(music->getLocalZOrder(), 100);
    auto* voice = testing::buttonShowing(harness, "res/menu/btn_voice_on.png");
    ASSERT_NE(voice, nullptr);
    // Drawn 72 wide, with its centre 1.6 widths from the right edge: 1240 - 115.2 = 1124.8, to the
    // left of the music button.
    EXPECT_NEAR(voice->getPositionX(), 1240 - 1.6f * 72, 1e-3);
    EXPECT_NEAR(voice->getPositionY(), 650.5f, 1e-3);
    EXPECT_EQ(voice->getLocalZOrder(), 100);

    EXPECT_EQ(round.gameNode->getLocalZOrder(), 10);
    // An instruction would be a Label, so finding none in the whole scene shows that no text was
    // added.
    EXPECT_EQ(harness.find([](const engine::Node& n) {
        return dynamic_cast<const engine::Label*>(&n) != nullptr;
    }),
              nullptr);
    // Tag 10 also marks the back of the first bucket, at z 9. Asking for z 0 as well singles out
    // the sky, so the bucket cannot make this check fail.
    EXPECT_EQ(harness.find([](const engine::Node& n) {
        return n.getTag() == 10 && n.getLocalZOrder() == 0;
    }),
              nullptr)
        << "the sky carries no tag";
}

TEST_F(Harvest, RoundsKeepTheirRulesOverManySeeds) {
    // The same screen and tree sizes as the harness and registerPictures use; the two must change
    // together.
    const auto layout = HarvestFruitGameScene::roundLayout({1280, 720}, {1600, 800});
    for (uint32_t seed = 1; seed <= 120; ++seed) {
        SCOPED_TRACE(seed);
        engine::testing::Harness seeded({1280, 720}, kSafeArea);
        registerPictures();
        seeded.setRandomSeed(seed);
        seeded.runScene(HarvestFruitGameScene::createScene());
        seeded.advanceSeconds(0.6);
        Round r = readRound(seeded);
        ASSERT_NE(r.gameNode, nullptr);

        std::set<int> kinds;
        std::map<int, int> perBucket;
        for (int j = 0; j < HarvestFruitGameScene::kFruitCount; ++j) {
            engine::Node* fruit = r.fruits[j];
            ASSERT_NE(fruit, nullptr) << j;
            EXPECT_EQ(fruit->getPosition(), layout.fruitPositions[j]) << j;
            EXPECT_EQ(fruit->getLocalZOrder(), 152);
            EXPECT_FLOAT_EQ(fruit->getScaleX(), 0.8f);
            kinds.insert(kindOf(fruit));
            // Decoys are counted under key -1. The limit further down is checked for keys 0 to 2
            // only, since decoys need no place in a bucket.
            ++perBucket[bucketOf(r, fruit)];
        }
        for (int k = 0; k < 3; ++k) {
            ASSERT_NE(r.backs[k], nullptr) << k;
            ASSERT_NE(r.fronts[k], nullptr) << k;
            ASSERT_NE(r.samples[k], nullptr) << k;
            EXPECT_EQ(r.backs[k]->getPosition(), layout.bucketPositions[k]);
            EXPECT_EQ(r.fronts[k]->getPosition(), layout.bucketPositions[k]);
            // Back at 9 and front at 111 leave room between them for the placed fruits, at 19 and
            // 18 for the first two, so these look as if they lie inside.
            EXPECT_EQ(r.backs[k]->getLocalZOrder(), 9);
            EXPECT_EQ(r.fronts[k]->getLocalZOrder(), 111);
            EXPECT_EQ(frameName(r.backs[k]), "bucket_1.png");
            EXPECT_EQ(frameName(r.fronts[k]), "bucket_2.png");
            EXPECT_NEAR(r.samples[k]->getPositionY(), layout.bucketPositions[k].y - 20, 1e-3);
            EXPECT_FLOAT_EQ(r.samples[k]->getScaleX(), 0.8f);
            EXPECT_EQ(r.samples[k]->getTag(), -1);
            // A bucket has ten places, so an eleventh fruit of its kind could not be given one.
            EXPECT_LE(perBucket[k], 10) << "bucket " << k;
            // The bucket's kind is added from its sample because no fruit of that kind may hang on
            // the tree.
            kinds.insert(r.bucketKinds[k]);
        }
        // Five distinct kinds: three with buckets and two decoys (a kind of
        // either sort may hang nowhere).
        std::set<int> bucketKinds(r.bucketKinds.begin(), r.bucketKinds.end());
        EXPECT_EQ(bucketKinds.size(), 3u);
        EXPECT_LE(kinds.size(), 5u);
        // A -1 would mean that a fruit or a sample shows something other than a fruit picture.
        EXPECT_EQ(kinds.count(-1), 0u);
    }
}

TEST_F(Harvest, TouchesBeforeTheRoundIsReadyAreIgnoredForTheirWholeLife) {
    // Does the work of start() by hand, because start() waits until touch is open. After 0.3
    // seconds the fruits hang but touch is still closed.
    host = harness.registerHost(HostActivityClassName, testing::kHostMethods);
    registerPictures();
    harness.setRandomSeed(4);
    harness.runScene(HarvestFruitGameScene::createScene());
    harness.advanceSeconds(0.3);
    round = readRound(harness);
    auto [fruit, bucket] = someBucketFruit();
    ASSERT_NE(fruit, nullptr);
    const Vec2 start = fruit->getPosition();
    harness.drag(start, round.backs[bucket]->getPosition(), 3);
    EXPECT_EQ(fruit->getPosition(), start);
    // Begun while closed, let go after touch has opened.
    harness.press(start);
    // This wait crosses the moment touch opens, so the move and release reach an open game without
    // a began touch that it accepted.
    harness.advanceSeconds(0.3);
    harness.move(round.backs[bucket]->getPosition());
    harness.release(round.backs[bucket]->getPosition());
    EXPECT_EQ(fruit->getPosition(), start);
    // The spoken introduction is the one sound; a right or wrong drop would have added another.
    EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed(),
              std::vector<std::string>{"res/snd/harvest.mp3"});
}

TEST_F(Harvest, ARightDropHopsIntoTheBucketsNextPlace) {
    start(5);
    auto [fruit, bucket] = someBucketFruit();
    ASSERT_NE(fruit, nullptr);
    // Kept now because the drop changes the tag.
    const int tag = fruit->getTag();
    engine::Node* back = round.backs[bucket];
    harness.drag(fruit->getPosition(), back->getPosition());
    // The drop is taken to lie one frame before drag returns. The sound below is compared with it
    // to within 1e-9, so a change in how drag steps its frames would upset this test.
    const double drop = now() - harness.frameInterval();
    // Adding 50 moves the tag from 100..125 to 150..175, so lookups of hanging fruits no longer
    // find it.
    EXPECT_EQ(fruit->getTag(), tag + 50);
    EXPECT_EQ(fruit->getLocalZOrder(), 19);
    // A placed fruit shrinks to 0.8 of its size on the tree: 0.8 x 0.8 = 0.64.
    EXPECT_FLOAT_EQ(fruit->getScaleX(), 0.64f);
    EXPECT_FLOAT_EQ(fruit->getScaleY(), 0.64f);

    // The box of a 160 x 200 bucket at its place; the first place is (27, 145) of the picture.
    const Vec2 corner = back->getBoundingBox().origin;
    harness.advanceSeconds(0.15);
    // The place scaled by the tree's 0.8: 27 x 0.8 = 21.6 and 145 x 0.8 = 116. The hop must be
    // over within the 0.15 seconds waited.
    EXPECT_NEAR(fruit->getPositionX(), corner.x + 21.6f, 1e-3);
    EXPECT_NEAR(fruit->getPositionY(), corner.y + 116, 1e-3);
    auto* burst = dynamic_cast<engine::ParticleSystem*>(harness.find(
        [](const engine::Node& n) { return dynamic_cast<const engine::ParticleSystem*>(&n); }));
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getParent(), round.gameNode);
    EXPECT_EQ(burst->getLocalZOrder(), 119);
    EXPECT_EQ(burst->getPosition(), fruit->getPosition());

    harness.advanceSeconds(0.1);
    ASSERT_EQ(timesOfEffect("res/snd/right.mp3").size(), 1u);
    EXPECT_NEAR(timesOfEffect("res/snd/right.mp3")[0], drop + 0.2, 1e-9);
    // Together with the waits above this is 2.15 seconds after the drag, by which time the burst
    // must have removed itself.
    harness.advanceSeconds(1.9);
    EXPECT_EQ(harness.find([](const engine::Node& n) {
        return dynamic_cast<const engine::ParticleSystem*>(&n);
    }),
              nullptr);

    // The next fruit of that bucket lands in the second place, behind the first.
    for (engine::Node* other : round.fruits) {
        // The placed fruit is still in the list, so it has to be skipped by its pointer.
        if (other && other != fruit && bucketOf(round, other) == bucket) {
            harness.drag(other->getPosition(), back->getPosition());
            harness.advanceSeconds(0.15);
            EXPECT_EQ(other->getLocalZOrder(), 18);
            // The second place is (67, 144) in the picture, times 0.8. Its z of 18 is one lower
            // than the first fruit's, which draws it behind.
            EXPECT_NEAR(other->getPositionX(), corner.x + 53.6f, 1e-3);
            EXPECT_NEAR(other->getPositionY(), corner.y + 115.2f, 1e-3);
            break;
        }
    }
    EXPECT_EQ(countEffects("res/snd/wrongs.mp3"), 0);
    for (const std::string& played : engine::AudioEngine::instance().effectsPlayed())
        EXPECT_EQ(played.find("right_"), std::string::npos) << played;
}

TEST_F(Harvest, ThePlacedFruitIsNeverPickedAgain) {
    start(6);
    auto [fruit, bucket] = someBucketFruit();
    harness.drag(fruit->getPosition(), round.backs[bucket]->getPosition());
    harness.advanceSeconds(0.2);
    // Read after the hop has ended; otherwise the fruit's own motion would look like a drag.
    const Vec2 placed = fruit->getPosition();
    harness.drag(placed, placed + Vec2(300, 300));
    EXPECT_EQ(fruit->getPosition(), placed);
}

TEST_F(Harvest, TheDropAreaReachesAQuarterOfTheBucketAboveItsRim) {
    struct Row {
        const char* name;
        Vec2 fromCorner;  // where the fruit's centre is let go, from the bucket box's corner
        bool right;
    };
    // The bucket's box is 160 x 200; its drop area 160 x 250.
    const Row rows[] = {
        {"the corner", {0, 0}, true},
        {"the rim", {80, 200}, true},
        {"a quarter above the rim", {160, 250}, true},
        {"just above that", {80, 251}, false},
        {"just beside the bucket", {161, 100}, false},
        {"just below the bucket", {80, -1}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::testing::Harness fresh({1280, 720}, kSafeArea);
        registerPictures();
        fresh.setRandomSeed(8);
        fresh.runScene(HarvestFruitGameScene::createScene());
        fresh.advanceSeconds(0.6);
        Round r = readRound(fresh);
        engine::Node* fruit = nullptr;
        int bucket = -1;
        for (engine::Node* f : r.fruits) {
            if (bucketOf(r, f) >= 0) {
                fruit = f;
                bucket = bucketOf(r, f);
                break;
            }
        }
        ASSERT_NE(fruit, nullptr);
        const Vec2 start = fruit->getPosition();
        // The drag starts at the fruit's centre, and a fruit moves by as much as the finger does,
        // so its centre ends exactly at the row's point.
        fresh.drag(start, r.backs[bucket]->getBoundingBox().origin + row.fromCorner);
        // Tags from 150 up belong to placed fruits, as hanging ones end at 125.
        EXPECT_EQ(fruit->getTag() >= 150, row.right);
        EXPECT_EQ(countEffects("res/snd/wrongs.mp3"), row.right ? 0 : 1);
        if (!row.right) {
            EXPECT_EQ(fruit->getPosition(), start);
        }
    }
}

TEST_F(Harvest, ADecoyGoesBackFromEveryBucket) {
    start(9);
    engine::Node* decoy = nullptr;
    for (engine::Node* fruit : round.fruits) {
        // There is no break, so this ends with the last decoy on the tree.
        if (bucketOf(round, fruit) < 0)
            decoy = fruit;
    }
    ASSERT_NE(decoy, nullptr);
    const Vec2 start = decoy->getPosition();
    const int z = decoy->getLocalZOrder();
    for (int k = 0; k < 3; ++k) {
        // Each drag can begin at `start` again because the wrong drop before it has put the decoy
        // back there.
        harness.drag(start, round.backs[k]->getPosition());
        EXPECT_EQ(decoy->getPosition(), start) << k;
        EXPECT_EQ(decoy->getLocalZOrder(), z) << k;
    }
    EXPECT_EQ(countEffects("res/snd/wrongs.mp3"), 3);
    EXPECT_EQ(decoy->getTag(), 100 + (std::find(round.fruits.begin(), round.fruits.end(), decoy) -
                                      round.fruits.begin()));
}

TEST_F(Harvest, TheFirstFruitUnderTheFingerIsDraggedAtItsOwnZ) {
    // Fruits 128 wide: the first two overlap around (380, 300).
    start(10, 160);
    // The first fruit is centred at (336, 292) and reaches 64 each way, so x = 380 lies within its
    // 272 to 400.
    engine::Node* first = round.fruits[0];
    engine::Node* second = round.fruits[1];
    const Vec2 firstStart = first->getPosition(), secondStart = second->getPosition();
    harness.press({380, 300});
    harness.move({380, 500});
    // The finger is 44 right of the fruit's centre and the fruit still moves by exactly (0, 200):
    // it keeps its offset instead of jumping to the finger.
    EXPECT_EQ(first->getPosition(), firstStart + Vec2(0, 200));
    EXPECT_EQ(second->getPosition(), secondStart);
    EXPECT_EQ(first->getLocalZOrder(), 152);
    harness.release({380, 500});
}

TEST_F(Harvest, PlacingEveryBucketFruitWinsWithTheDecoysStillOnTheTree) {
    start(12);
    int decoys = 0;
    engine::Node* lastDecoy = nullptr;
    for (engine::Node* fruit : round.fruits) {
        const int bucket = bucketOf(round, fruit);
        if (bucket < 0) {
            ++decoys;
            lastDecoy = fruit;
            continue;
        }
        // The drags follow one another without a wait, so a new fruit can be picked up while the
        // one before is still hopping.
        harness.drag(fruit->getPosition(), round.backs[bucket]->getPosition());
    }
    // Holds the last drop only if the last fruit in the list is a bucket fruit or a decoy skipped
    // without a drag, as no time passes for decoys.
    const double lastDrop = now() - harness.frameInterval();
    EXPECT_EQ(interstitialsShown(), 0);

    // Touch is off from the last drop on.
    if (lastDecoy != nullptr) {
        const Vec2 at = lastDecoy->getPosition();
        harness.drag(at, at + Vec2(50, 0));
        EXPECT_EQ(lastDecoy->getPosition(), at);
    }
    harness.advanceSeconds(0.5);
    EXPECT_EQ(interstitialsShown(), 1);
    harness.advanceSeconds(3.0);
    ASSERT_EQ(timesOfEffect("res/snd/win.wav").size(), 1u);
    // The ad call comes half a second after the last drop and the win sound 0.3 seconds later, 0.8
    // in all.
    EXPECT_NEAR(timesOfEffect("res/snd/win.wav")[0], lastDrop + 0.5 + 0.3, 1e-9);
    EXPECT_NE(harness.find([](const engine::Node& n) {
        return dynamic_cast<const engine::ColorLayer*>(&n) && n.getLocalZOrder() == 1000;
    }),
              nullptr);
    int onTree = 0;
    // Placed fruits have tags from 150 up, so this counts only what still hangs, which must be the
    // decoys.
    for (int j = 0; j < HarvestFruitGameScene::kFruitCount; ++j)
        onTree += round.gameNode->getChildByTag(100 + j) != nullptr;
    EXPECT_EQ(onTree, decoys);
}

TEST_F(Harvest, SpeaksItsIntroductionOnceAfterAThirdOfASecond) {
    for (bool voiceOn : {true, false}) {
        engine::testing::Harness fresh({1280, 720}, kSafeArea);
        registerPictures();
        // Written before the scene exists, so the game finds the setting whenever it reads it.
        writeSetting(settings::kVoiceEnabled, voiceOn);
        fresh.runScene(HarvestFruitGameScene::createScene());
        // 0.25 seconds is just short of the third of a second after which the introduction is
        // spoken.
        fresh.advanceSeconds(0.25);
        EXPECT_EQ(countEffects("res/snd/harvest.mp3"), 0) << voiceOn;
        fresh.advanceSeconds(5);
        EXPECT_EQ(countEffects("res/snd/harvest.mp3"), voiceOn ? 1 : 0) << voiceOn;
        EXPECT_EQ(countEffects("res/snd/HarvestFruitGameScene.mp3"), 0) << voiceOn;
    }
}

TEST_F(Harvest, FifteenButterfliesFlapWithTheFramesTheirKindHas) {
    std::set<std::string> seen;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        engine::testing::Harness fresh({1280, 720}, kSafeArea);
        registerPictures();
        fresh.setRandomSeed(seed);
        fresh.runScene(HarvestFruitGameScene::createScene());
        // Searched before any time has passed: the butterflies are there from the start and do not
        // wait for the round.
        std::vector<engine::Node*> butterflies = fresh.findAll(
            [](const engine::Node& n) { return dynamic_cast<const FishSprite*>(&n) != nullptr; });
        ASSERT_EQ(butterflies.size(), 15u) << seed;
        std::map<engine::Node*, std::set<std::string>> shown;
        // Sixty frames give the flapping time to go through its pictures, so the set for each
        // butterfly gathers what it showed.
        for (int f = 0; f < 60; ++f) {
            fresh.advanceFrames(1);
            for (engine::Node* b : butterflies)
                shown[b].insert(frameName(b));
        }
        for (engine::Node* b : butterflies) {
            EXPECT_EQ(b->getLocalZOrder(), 150);
            EXPECT_NE(dynamic_cast<HarvestFruitGameScene*>(b->getParent()), nullptr);
            // The scale depends on the screen height and lies between 720 / 2185, about 0.33, and
            // 720 / 1600 = 0.45.
            EXPECT_GE(b->getScale(), 720.0f / 2185) << seed;
            EXPECT_LE(b->getScale(), 720.0f / 1600) << seed;
            // One kind's frames, or none at all for a kind the atlas lacks.
            const std::set<std::string>& frames = shown[b];
            const std::set<std::string> first{"butterfly_10.png", "butterfly_11.png"};
            const std::set<std::string> fourth{"butterfly_40.png", "butterfly_41.png",
                                               "butterfly_42.png", "butterfly_43.png"};
            // The frames seen must be a subset of one kind's, so mixing two kinds fails.
            // std::includes needs sorted ranges, which std::set provides.
            const bool ofOneKind =
                std::includes(first.begin(), first.end(), frames.begin(), frames.end()) ||
                std::includes(fourth.begin(), fourth.end(), frames.begin(), frames.end()) ||
                frames == std::set<std::string>{""};
            EXPECT_TRUE(ofOneKind) << seed;
            seen.insert(frames.begin(), frames.end());
        }
    }
    // Taken over all 20 seeds, since one run may lack a kind. Seeing butterfly_43 shows that the
    // flapping gets as far as the fourth frame.
    EXPECT_TRUE(seen.count("butterfly_10.png") && seen.count("butterfly_11.png"));
    EXPECT_TRUE(seen.count("butterfly_43.png"));
}

TEST(HarvestFruitGameScene, TheRegistryOpensIt) {
    engine::testing::Harness harness;
    auto scene = createGameScene("HarvestFruitGameScene");
    ASSERT_NE(scene, nullptr);
    // Stops the test here if the scene is empty, because front() on an empty list is undefined.
    ASSERT_FALSE(scene->getChildren().empty());
    EXPECT_NE(dynamic_cast<HarvestFruitGameScene*>(scene->getChildren().front().get()), nullptr);
}

}  // namespace
}  // namespace tandorel
