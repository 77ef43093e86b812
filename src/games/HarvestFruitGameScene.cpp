#include "games/HarvestFruitGameScene.h"

#include <algorithm>
#include <string>

#include "app/GameApp.h"
#include "app/SceneFactory.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Random.h"
#include "engine/input/Listeners.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "games/FishSprite.h"

namespace tandorel {
namespace {

using engine::Vec2;

// Tree positions of the fruits, in pixels of the tree picture, y up.
constexpr std::array<Vec2, HarvestFruitGameScene::kFruitCount> kFruitPositions{{
    {420, 365}, {525, 395},  {475, 455},  {550, 510},  {615, 525},  {615, 415}, {695, 485},
    {700, 380}, {770, 410},  {75, 275},   {65, 355},   {125, 410},  {160, 480}, {245, 500},
    {295, 410}, {300, 300},  {210, 395},  {925, 280},  {950, 355},  {895, 410}, {950, 485},
    {990, 425}, {1030, 510}, {1065, 395}, {1125, 455}, {1115, 320},
}};

// Places in a bucket, in pixels of the bucket picture from its bottom-left
// corner: four at the bottom, then three, two and one.
constexpr std::array<Vec2, HarvestFruitGameScene::kSlotsPerBucket> kBucketSlots{{
    {27, 145},
    {67, 144},
    {107, 143},
    {146, 141},
    {49, 170},
    {90, 170},
    {130, 170},
    {69, 190},
    {112, 190},
    {92, 205},
}};

// The buckets' places, in pixels of the tree picture.
constexpr std::array<Vec2, HarvestFruitGameScene::kBucketCount> kBucketPositions{
    {{220, 90}, {615, 90}, {1000, 90}}};

constexpr const char* kSkyFrame = "bg_giveme.png";
constexpr const char* kTreeFrame = "bg_tree.png";
constexpr const char* kBucketBackFrame = "bucket_1.png";
constexpr const char* kBucketFrontFrame = "bucket_2.png";

constexpr const char* kRightSound = "res/snd/right.mp3";
constexpr const char* kWrongSound = "res/snd/wrongs.mp3";

constexpr int kSkyZ = 0;
constexpr int kTreeZ = 1;
constexpr int kGameNodeZ = 10;
constexpr int kBucketBackZ = 9;
// A placed fruit lies at this z minus its place number: later ones behind.
constexpr int kPlacedFruitZ = 20;
// Placed fruits have z 19 down to 10, between the back at 9 and this front, so they look as if
// they lay inside the bucket.
constexpr int kBucketFrontZ = 111;
constexpr int kBurstZ = 119;
constexpr int kSampleFruitZ = 151;
constexpr int kFruitZ = 152;
// Butterflies are children of the layer, not of the game node, so this is compared with the game
// node's 10: they fly in front of fruit and buckets alike.
constexpr int kButterflyZ = 150;

// Tags of a bucket's back and front: 10 + 2k and 11 + 2k.
constexpr int kBucketTagBase = 10;
// The front of the third bucket: 11 + 2 * 2 = 15. It must grow with the number of buckets, or
// clearing a round would remove the new ones.
constexpr int kLastBucketTag = 15;
constexpr int kPieceTagBase = 100;
// Hung fruits have tags 100 to 125, so placed ones get 150 to 175 and the two ranges do not meet.
constexpr int kPlacedTagOffset = 50;

constexpr double kIntroductionDelay = 0.3;
constexpr double kFirstBuildDelay = 0.01;
constexpr double kClearSeconds = 0.5;
constexpr float kClearedScale = 0.01f;
constexpr double kGrowSeconds = 0.5;
// As long as the growth, so touch opens when the fruit has reached its full size.
constexpr double kTouchAfterBuild = 0.5;
constexpr double kRightSoundDelay = 0.2;
constexpr double kGameoverDelay = 0.5;
constexpr double kAfterGameover = 2.0;

constexpr float kPlacedShrink = 0.8f;
constexpr double kHopSeconds = 0.1;
constexpr float kHopHeightOfScreen = 0.01f;
// The drop area reaches this part of the bucket's height above its rim.
constexpr float kDropAreaAboveRim = 0.25f;
// A sample fruit hangs this part of its bucket's height below the bucket's centre.
constexpr float kSampleDrop = 0.1f;

// The small flower burst of a fruit landing in its bucket.
constexpr int kBurstParticles = 230;
constexpr float kBurstSeconds = 0.5f;
constexpr float kBurstLife = 1.5f;
constexpr float kBurstSpeed = 120;
constexpr Vec2 kBurstGravity{0, 150};
// The burst gives off particles for 0.5 seconds and they live for 1.5, so the last have faded
// after 2.
constexpr double kBurstRemoveAfter = 2.0;

// The home button is a tenth of the screen's height wide, nearer the corner.
constexpr HomeButtonStyle kHomeButton{.nineSlice = false, .fitWidth = true, .cornerInset = 0.55f};

// Butterflies: the number of flap frames of each kind; frame i of kind c is
// "butterfly_" + (c + 1) + i + ".png".
constexpr std::array<int, 8> kButterflyFrames{6, 5, 8, 4, 6, 9, 6, 6};
constexpr double kFlapSeconds = 0.1;
// A butterfly's scale is the screen's height over one of these sizes.
constexpr uint32_t kButterflySizeSteps = 40;
constexpr uint32_t kButterflySizeStep = 15;
// The sizes run from 1600 to 1600 + 39 * 15 = 2185. On a screen 720 high the scale is therefore
// between 0.45 and about 0.33.
constexpr uint32_t kSmallestButterflySize = 1600;

std::string fruitFrame(int kind) {
    return "fruit_" + std::to_string(kind) + ".png";
}

// The fruits, on the tree and over the buckets, grow in without overshooting,
// to the tree's scale on each axis.
void ripenTo(engine::Node& node, Vec2 scale) {
    node.setScale(0);
    node.runAction(engine::ScaleTo::create(kGrowSeconds, scale.x, scale.y));
}

}  // namespace

// Fits the tree to the screen's width and uses that scale for both axes. A tree picture half as
// wide as the screen gives scale 2, and the first fruit at (420, 365) lands on (840, 730). Fruit
// and bucket positions are screen positions, since the tree starts at the left and bottom edges;
// bucketSlots stay offsets from a bucket's corner.
HarvestFruitGameScene::RoundLayout HarvestFruitGameScene::roundLayout(engine::Size visibleSize,
                                                                      engine::Size treePicture) {
    RoundLayout layout;
    const float scale = visibleSize.width / treePicture.width;
    layout.treeScale = {scale, scale};
    auto onScreen = [&](Vec2 p) {
        return Vec2(p.x * layout.treeScale.x, p.y * layout.treeScale.y);
    };
    std::transform(kFruitPositions.begin(), kFruitPositions.end(), layout.fruitPositions.begin(),
                   onScreen);
    std::transform(kBucketPositions.begin(), kBucketPositions.end(), layout.bucketPositions.begin(),
                   onScreen);
    // The buckets are drawn at the tree's scale.
    std::transform(kBucketSlots.begin(), kBucketSlots.end(), layout.bucketSlots.begin(), onScreen);
    return layout;
}

engine::RefPtr<engine::Scene> HarvestFruitGameScene::createScene() {
    return sceneWithLayer<HarvestFruitGameScene>();
}

HarvestFruitGameScene::HarvestFruitGameScene()
    : frame(*this, {
                       .gameName = kEntry.name,
                       .createScene = &HarvestFruitGameScene::createScene,
                       // The introduction is spoken once per scene, not per round,
                       // and there is no instruction line.
                       .roundVoice = {},
                       .instructionTexts = {},
                       .gameNodeZ = kGameNodeZ,
                       .pieceTagBase = kPieceTagBase,
                       .targetTagBase = kBucketTagBase,
                       .startDelay = kTouchAfterBuild,
                       .pickZ = ZRule::keep(),
                       .returnZ = ZRule::keep(),
                       .placedTagOffset = kPlacedTagOffset,
                       .pieceCounts = {kFruitCount, kFruitCount},
                       .homeButton = kHomeButton,
                       .voiceButton = VoiceButtonPlace::LeftOfMusic,
                       // Fruit is dragged by the game's own touch rules.
                       .drag = {},
                   }) {}

bool HarvestFruitGameScene::init() {
    if (!Layer::init())
        return false;
    frame.readScreen();
    frame.requestInterstitial();
    buildBackground();
    frame.buildButtons();
    frame.addGameNode();
    createNewGame();
    for (int i = 0; i < kButterflyCount; ++i)
        addFish();

    auto touch = engine::TouchListener::create();
    touch->onBegan = [this](engine::Touch& t) { return touchBegan(t); };
    touch->onMoved = [this](engine::Touch& t) { touchMoved(t); };
    touch->onEnded = [this](engine::Touch& t) { touchEnded(t); };
    // The system taking a drag away lets go of the fruit where it is.
    touch->onCancelled = [this](engine::Touch& t) { touchEnded(t); };
    addTouchListener(touch);
    frame.attachKeyListener();

    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kIntroductionDelay),
         engine::CallFunc::create([] { GameApp::playVoice(std::string(kEntry.voice)); })}));
    return true;
}

void HarvestFruitGameScene::buildBackground() {
    const engine::Size screen = frame.getVisibleSize();
    auto sky = engine::Sprite::createWithSpriteFrameName(kSkyFrame);
    engine::Size skyPicture = sky->getContentSize();
    // The sky is stretched on each axis by itself to fill the screen, while the tree below keeps
    // its proportions.
    sky->setScale(screen.width / skyPicture.width, screen.height / skyPicture.height);
    sky->setPosition(0.5f * screen.width, 0.5f * screen.height);
    addChild(sky, kSkyZ);

    auto tree = engine::Sprite::createWithSpriteFrameName(kTreeFrame);
    RoundLayout layout = roundLayout(screen, tree->getContentSize());
    // Kept because the buckets and the fruits of later rounds are drawn at the same scale.
    treeScale = layout.treeScale;
    tree->setScale(treeScale.x, treeScale.y);
    // Standing on the bottom edge.
    tree->setPosition(0.5f * screen.width, 0.5f * tree->getBoundingBox().size.height);
    addChild(tree, kTreeZ);

    fruitPositions = layout.fruitPositions;
    bucketPositions = layout.bucketPositions;
    bucketSlots = layout.bucketSlots;
}

void HarvestFruitGameScene::createNewGame() {
    // Drops a drag that was still going on, since its fruit is about to disappear.
    selectedIndex = -1;
    bucketCounts = {};
    frame.setTouchable(false);
    engine::Node& gameNode = frame.getGameNode();
    double buildDelay = kFirstBuildDelay;
    if (!gameNode.getChildren().empty()) {
        // Everything but the buckets shrinks away before the new fruit grows.
        for (const auto& child : gameNode.getChildren()) {
            // Buckets stay from round to round, and buildBuckets then finds them by these tags.
            // Sample fruits were added without a tag and are cleared with the rest.
            if (child->getTag() >= kBucketTagBase && child->getTag() <= kLastBucketTag)
                continue;
            // The removal is an action that runs later, so the list of children does not change
            // while the loop walks over it.
            child->runAction(
                engine::Sequence::create({engine::ScaleTo::create(kClearSeconds, kClearedScale),
                                          engine::RemoveSelf::create()}));
        }
        buildDelay = kClearSeconds;
    }
    gameNode.runAction(engine::Sequence::create({
        engine::DelayTime::create(buildDelay),
        engine::CallFunc::create([this] { buildRound(); }),
        engine::DelayTime::create(kTouchAfterBuild),
        engine::CallFunc::create([this] { frame.enableTouch(); }),
    }));
}

// bucketCounts has two uses here. hangFruits counts in it how many fruits of a bucket's kind hang
// on the tree, and after the reset rightDrop uses it to number the places in the bucket. Without
// the reset the first fruit dropped would get a place far up the list, or one past its end.
void HarvestFruitGameScene::buildRound() {
    buildBuckets();
    drawKinds();
    hangFruits();
    // From here on they count the fruits placed.
    bucketCounts = {};
    showSampleFruits();
}

void HarvestFruitGameScene::buildBuckets() {
    engine::Node& gameNode = frame.getGameNode();
    for (int k = 0; k < kBucketCount; ++k) {
        const int backTag = kBucketTagBase + 2 * k;
        // Back and front are looked up separately and created when missing, so later rounds leave
        // the standing buckets alone.
        if (gameNode.getChildByTag(backTag) == nullptr) {
            auto back = engine::Sprite::createWithSpriteFrameName(kBucketBackFrame);
            back->setScale(treeScale.x, treeScale.y);
            back->setPosition(bucketPositions[k]);
            gameNode.addChild(back, kBucketBackZ, backTag);
        }
        if (gameNode.getChildByTag(backTag + 1) == nullptr) {
            // Present by now, either found or just added. Copying its scale and position keeps the
            // two halves together.
            engine::Node* back = gameNode.getChildByTag(backTag);
            auto front = engine::Sprite::createWithSpriteFrameName(kBucketFrontFrame);
            front->setScale(back->getScaleX(), back->getScaleY());
            front->setPosition(back->getPosition());
            gameNode.addChild(front, kBucketFrontZ, backTag + 1);
        }
    }
}

// Picks distinct kinds by drawing again on a repeat, so there must be at least kKindsPerRound
// kinds to choose from. The order counts: kind k of the first three belongs to bucket k, and the
// others are decoys.
void HarvestFruitGameScene::drawKinds() {
    roundKinds.clear();
    pieces.clear();
    while (static_cast<int>(roundKinds.size()) < kKindsPerRound) {
        const int k = static_cast<int>(engine::random32() % kFruitKinds);
        if (std::find(roundKinds.begin(), roundKinds.end(), k) == roundKinds.end())
            roundKinds.push_back(k);
    }
}

void HarvestFruitGameScene::hangFruits() {
    engine::Node& gameNode = frame.getGameNode();
    const uint32_t kinds = static_cast<uint32_t>(roundKinds.size());
    for (int j = 0; j < kFruitCount; ++j) {
        int i = static_cast<int>(engine::random32() % kinds);
        // A bucket holds ten fruits, so its kind hangs at most ten times.
        while (i < kBucketCount && bucketCounts[i] >= kSlotsPerBucket)
            i = static_cast<int>(engine::random32() % kinds);
        if (i < kBucketCount)
            ++bucketCounts[i];
        pieces.push_back(i);
        auto fruit = engine::Sprite::createWithSpriteFrameName(fruitFrame(roundKinds[i]));
        fruit->setPosition(fruitPositions[j]);
        gameNode.addChild(fruit, kFruitZ, kPieceTagBase + j);
        ripenTo(*fruit, treeScale);
    }
}

void HarvestFruitGameScene::showSampleFruits() {
    engine::Node& gameNode = frame.getGameNode();
    for (int k = 0; k < kBucketCount; ++k) {
        const engine::Node* back = frame.target(2 * k);
        auto sample = engine::Sprite::createWithSpriteFrameName(fruitFrame(roundKinds[k]));
        sample->setPosition(
            back->getPositionX(),
            back->getPositionY() - kSampleDrop * back->getBoundingBox().size.height);
        gameNode.addChild(sample, kSampleFruitZ);
        ripenTo(*sample, treeScale);
    }
}

// Returns true whether or not a fruit was hit; selectedIndex tells the later handlers if there is
// something to drag.
bool HarvestFruitGameScene::touchBegan(engine::Touch& touch) {
    if (!frame.isTouchable())
        return true;
    selectedIndex = -1;
    // The first fruit under the finger, in tree order.
    for (int j = 0; j < kFruitCount; ++j) {
        engine::Node* fruit = frame.piece(j);
        // Tests the whole box of the sprite, including its transparent corners. Where boxes
        // overlap, the lower number wins.
        if (fruit != nullptr && fruit->getBoundingBox().containsPoint(touch.getLocation())) {
            selectedIndex = j;
            // Remembered for touchEnded, which puts the fruit back here after a wrong drop.
            pickUpPosition = fruit->getPosition();
            break;
        }
    }
    return true;
}

void HarvestFruitGameScene::touchMoved(engine::Touch& touch) {
    if (!frame.isTouchable() || selectedIndex < 0)
        return;
    // Moves by the finger's step instead of jumping to the finger, so the fruit keeps the offset
    // at which it was grabbed.
    if (engine::Node* fruit = frame.piece(selectedIndex))
        fruit->setPosition(fruit->getPosition() + touch.getDelta());
}

// Judges the drop by the fruit's position, not the finger's. A wrong drop, also of a decoy, costs
// a sound and sends the fruit back.
void HarvestFruitGameScene::touchEnded(engine::Touch&) {
    if (!frame.isTouchable() || selectedIndex < 0)
        return;
    const int index = selectedIndex;
    if (engine::Node* fruit = frame.piece(index)) {
        const int kind = pieces[index];
        // Decoys and placed fruit have no bucket: tags 16 to 20 are nobody's.
        const engine::Node* bucket = frame.target(2 * kind);
        bool right = false;
        if (bucket != nullptr) {
            engine::Rect area = bucket->getBoundingBox();
            // The origin stays at the bottom, so the added height lies above the rim: a bucket 200
            // high accepts fruit up to 250 above its lower edge.
            area.size.height *= 1 + kDropAreaAboveRim;
            right = area.containsPoint(fruit->getPosition());
        }
        if (right) {
            rightDrop(kind, *fruit, *bucket);
            // Marks the fruit as done for fruitsLeft, which counts the kinds below kBucketCount;
            // kPlaced must therefore not be one of those.
            pieces[index] = kPlaced;
            if (!fruitsLeft()) {
                // Touch closes at once, while the end waits 0.5 seconds so that the hop of 0.1 and
                // the sound at 0.2 come first.
                frame.setTouchable(false);
                frame.getGameNode().runAction(engine::Sequence::create({
                    engine::DelayTime::create(kGameoverDelay),
                    engine::CallFunc::create([this] { frame.gameover(); }),
                    engine::DelayTime::create(kAfterGameover),
                }));
            }
        } else {
            GameApp::playSound(kWrongSound, true);
            // The fruit followed only the moves: it goes back to where it
            // was picked up, wherever the finger lifted or was cancelled.
            fruit->setPosition(pickUpPosition);
        }
    }
    selectedIndex = -1;
}

// Gives the fruit the next free place in its bucket and lets it hop there. The kind must be a
// bucket's, since it indexes bucketCounts.
void HarvestFruitGameScene::rightDrop(int kind, engine::Node& fruit, const engine::Node& bucket) {
    // Places count from 1. hangFruits hung at most ten of a kind, so place - 1 stays within the
    // ten slots.
    const int place = ++bucketCounts[kind];
    // Shrinks from the present scale, so both axes keep their ratio to the tree.
    fruit.setScale(fruit.getScaleX() * kPlacedShrink, fruit.getScaleY() * kPlacedShrink);
    fruit.setLocalZOrder(kPlacedFruitZ - place);
    // Tag 107 becomes 157, which takes the fruit out of the range of pieces that can be picked up.
    fruit.setTag(fruit.getTag() + frame.getSettings().placedTagOffset);
    // The slots are already scaled, so they can be added straight to the box's bottom-left corner.
    const Vec2 target = bucket.getBoundingBox().origin + bucketSlots[place - 1];
    // A hundredth of the screen's height, 7.2 on a screen 720 high.
    const float hop = kHopHeightOfScreen * frame.getVisibleSize().height;
    // The hop runs on the fruit itself and the burst follows it, so the burst appears where the
    // fruit has landed.
    fruit.runAction(engine::Sequence::create({
        engine::JumpTo::create(kHopSeconds, target, hop, 1),
        engine::CallFunc::create([this, &fruit] { fruitBurst(fruit); }),
    }));
    frame.getGameNode().runAction(engine::Sequence::create(
        {engine::DelayTime::create(kRightSoundDelay),
         engine::CallFunc::create([] { GameApp::playSound(kRightSound, true); })}));
}

// Adds the burst to the game node, not to the fruit, so it keeps its own size beside the shrunken
// fruit.
void HarvestFruitGameScene::fruitBurst(const engine::Node& fruit) {
    auto burst = engine::ParticleSystem::createFlower(kBurstParticles);
    burst->setDuration(kBurstSeconds);
    burst->setLife(kBurstLife);
    burst->setSpeed(kBurstSpeed);
    burst->setGravity(kBurstGravity);
    burst->setPosition(fruit.getPosition());
    frame.getGameNode().addChild(burst, kBurstZ);
    burst->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kBurstRemoveAfter), engine::RemoveSelf::create()}));
}

// Decoys have kinds from kBucketCount up and are ignored, so the round ends while they still hang
// on the tree.
bool HarvestFruitGameScene::fruitsLeft() const {
    return std::any_of(pieces.begin(), pieces.end(), [](int kind) { return kind < kBucketCount; });
}

// Adds a butterfly of random kind and size to the layer. It belongs to no round, so createNewGame
// leaves it flying.
void HarvestFruitGameScene::addFish() {
    // The mask gives 0 to 7, matching the eight entries of kButterflyFrames; a longer table would
    // need another draw.
    const uint32_t kind = engine::random32() & 7;
    std::vector<engine::RefPtr<engine::SpriteFrame>> flaps;
    for (int i = 0; i < kButterflyFrames[kind]; ++i) {
        // File names count kinds from 1 and frames from 0: kind 2, frame 0 is "butterfly_30.png".
        const std::string name =
            "butterfly_" + std::to_string(kind + 1) + std::to_string(i) + ".png";
        // A kind whose frames are partly missing flaps with those it has.
        if (auto flap = engine::SpriteFrameCache::instance().getSpriteFrameByName(name))
            flaps.push_back(std::move(flap));
    }
    // The frames are moved into the animation, so flaps must not be used after this.
    auto flapping =
        engine::RepeatForever::create(engine::Animate::create(std::move(flaps), kFlapSeconds));

    auto butterfly = FishSprite::createFish();
    const uint32_t size =
        (engine::random32() % kButterflySizeSteps) * kButterflySizeStep + kSmallestButterflySize;
    butterfly->setScale(frame.getVisibleSize().height / static_cast<float>(size));
    butterfly->runAction(flapping);
    butterfly->addPath();
    addChild(butterfly, kButterflyZ);
}

}  // namespace tandorel
