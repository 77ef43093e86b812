#include "app/HouseAdsPanel.h"

#include <string>
#include <vector>

#include "app/AdmobHelper.h"
#include "app/GameApp.h"
#include "app/StoredSettings.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/nodes/Button.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"

namespace tandorel {
namespace {

constexpr const char* kPictureFolder = "res/lumabloom/full/";
// The panel speaks Vietnamese.
constexpr const char* kLabelPicture = "res/lumabloom/full/ads_vi.png";
constexpr const char* kDownloadPicture = "res/lumabloom/full/btn_down_vi.png";
constexpr const char* kClosePicture = "res/lumabloom/full/btn_close.png";

constexpr const char* kHintText = "Bấm một lần nữa để xem!";
constexpr const char* kHintFont = "fonts/aachenb.ttf";
// The hint's font size is this part of the visible height, truncated.
constexpr double kHintFontHeightShare = 0.77 / 12;
constexpr engine::Color4 kHintColor{200, 0, 0, 255};

constexpr int kBackgroundZ = 10;
constexpr int kLabelZ = 20;
constexpr int kButtonZ = 30;
constexpr int kHintZ = 51;
constexpr int kPanelZ = 1200;
constexpr int kDownloadTag = 10;
constexpr int kCloseTag = 11;

// The buttons keep this part of their own size from the screen's edges,
// and the hint this part of its height above the download button.
constexpr float kEdgeMargin = 0.55f;
// The close button slides the panel this many screen heights down.
constexpr float kSlideOutHeights = 1.2f;

constexpr float kSlideSeconds = 0.3f;
// A second tap of the download button within this time confirms the first.
constexpr float kConfirmSeconds = 1.5f;
constexpr float kHintFadeInSeconds = 0.5f;
constexpr float kHintShownSeconds = 1.0f;
constexpr float kHintFadeOutSeconds = 0.5f;

constexpr int kPercent = 100;

struct Candidate {
    const HouseAdApp* app;
    float weight;
};

// A random app that is not installed, by weight; none when no app qualifies.
const HouseAdApp* chooseHouseAd() {
    std::vector<Candidate> candidates;
    for (size_t i = 0; i < houseAdApps.size(); ++i)
        candidates.push_back({&houseAdApps[i], houseAdWeights[i]});
    for (size_t i = candidates.size(); i-- > 0;) {
        if (AdmobHelper::isAppInstalled(candidates[i].app->packageId))
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (candidates.empty())
        return nullptr;

    float sum = 0;
    for (const Candidate& c : candidates)
        sum += c.weight;
    for (Candidate& c : candidates) {
        c.weight = sum > 0 ? static_cast<float>(static_cast<double>(c.weight) * kPercent / sum)
                           : static_cast<float>(kPercent) / static_cast<float>(candidates.size());
    }
    for (size_t i = candidates.size(); i-- > 0;) {
        if (candidates[i].weight <= 0)
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (candidates.empty())
        return nullptr;

    const uint32_t drawn = engine::random32();
    // The walk compares with the exact weight but steps down by the whole
    // part only, so a number past every row falls back to the first.
    int r = static_cast<int>(drawn % kPercent);
    for (const Candidate& c : candidates) {
        if (c.weight > static_cast<float>(r))
            return c.app;
        r -= static_cast<int>(c.weight);
    }
    return candidates.front().app;
}

// The first tap asks for a second one within kConfirmSeconds; the second
// opens the app's store page and closes the panel.
void onDownloadTapped(engine::Button* button, engine::Size visibleSize) {
    // Removing the panel would otherwise free the button under its own handler.
    engine::RefPtr<engine::Node> panel(button->getParent());
    if (readSetting(settings::kAdsTouched)) {
        AdmobHelper::clickAds();
        AdmobHelper::showMoreApp(panel->getName());
        panel->removeFromParent();
        return;
    }
    writeSetting(settings::kAdsTouched, true);
    auto hint = engine::Label::createWithTTF(
        kHintText, kHintFont, static_cast<int>(visibleSize.height * kHintFontHeightShare));
    hint->setTextColor(kHintColor);
    hint->setPosition(button->getPositionX(), button->getBoundingBox().maxY() +
                                                  kEdgeMargin * hint->getBoundingBox().size.height);
    hint->setOpacity(0);
    panel->addChild(hint, kHintZ);
    hint->runAction(engine::Sequence::create({
        engine::FadeIn::create(kHintFadeInSeconds),
        engine::DelayTime::create(kHintShownSeconds),
        engine::FadeOut::create(kHintFadeOutSeconds),
    }));
    panel->runAction(engine::Sequence::create({
        engine::DelayTime::create(kConfirmSeconds),
        engine::CallFunc::create([] { writeSetting(settings::kAdsTouched, false); }),
    }));
}

void onCloseTapped(engine::Button* button, engine::Size visibleSize) {
    button->getParent()->runAction(engine::Sequence::create({
        engine::MoveTo::create(kSlideSeconds, {0, -kSlideOutHeights * visibleSize.height}),
        engine::RemoveSelf::create(),
    }));
}

}  // namespace

engine::Node* GameApp::createAdsNode(engine::Node* parent) {
    const HouseAdApp* app = chooseHouseAd();
    if (!app)
        return nullptr;
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    auto panel = engine::Node::create();

    auto background =
        engine::Sprite::create(std::string(kPictureFolder) + app->pictureStem + ".png");
    const engine::Size picture = background->getContentSize();
    if (H / picture.height > W / picture.width)
        background->setScale(H / picture.height);
    else
        background->setScale(W / picture.width, H / picture.height);
    background->setPosition(W / 2, H / 2);
    panel->addChild(background, kBackgroundZ);
    const float s = background->getScaleY();

    auto label = engine::Sprite::create(kLabelPicture);
    label->setScale(s);
    const engine::Size labelBox = label->getBoundingBox().size;
    label->setPosition(labelBox.width / 2, labelBox.height / 2);
    panel->addChild(label, kLabelZ);

    auto downloadButton = engine::Button::create(kDownloadPicture);
    downloadButton->setScale(s);
    downloadButton->setPosition(W / 2, kEdgeMargin * downloadButton->getBoundingBox().size.height);
    panel->addChild(downloadButton, kButtonZ, kDownloadTag);

    auto closeButton = engine::Button::create(kClosePicture);
    closeButton->setScale(s);
    const engine::Size closeBox = closeButton->getBoundingBox().size;
    closeButton->setPosition(W - kEdgeMargin * closeBox.width, H - kEdgeMargin * closeBox.height);
    panel->addChild(closeButton, kButtonZ, kCloseTag);

    panel->setName(app->packageId);
    writeSetting(settings::kAdsTouched, false);

    downloadButton->addTouchEventListener(
        [visible](engine::Button* button, engine::Button::TouchEvent event) {
            if (event == engine::Button::TouchEvent::Ended)
                onDownloadTapped(button, visible);
        });
    closeButton->addTouchEventListener(
        [visible](engine::Button* button, engine::Button::TouchEvent event) {
            if (event == engine::Button::TouchEvent::Ended)
                onCloseTapped(button, visible);
        });

    panel->setPosition(0, -H);
    parent->addChild(panel, kPanelZ, adsPanelTag);
    panel->runAction(engine::MoveTo::create(kSlideSeconds, {0, 0}));
    return panel.get();
}

}  // namespace tandorel
