/*
 * Tests the quit dialog on a bare layer, apart from the menus that use it. Page opens or removes
 * the dialog through the same toggle the menus' back key needs, and logs each choice that the
 * dialog reports at the end of its shrink. The tests compare this log with the recorded host calls
 * and played sounds, so they can tell a choice that was carried out from one that was cut short.
 * Time moves when a test advances the harness, so taps made in a row meet a board that has not
 * begun to shrink.
 */
#include "shell/QuitDialog.h"

#include <gtest/gtest.h>

#include "app/AdmobHelper.h"
#include "engine/assets/FileUtils.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/TestPng.h"
#include "testing/MenuTesting.h"

namespace tandorel {
namespace {

using Choice = QuitDialog::Choice;
using engine::testing::Harness;
using testing::buttonShowing;
using testing::timesPlayed;

constexpr const char* kRate = "res/lumabloom/btn_review.png";
constexpr const char* kCancel = "res/lumabloom/btn_cancel.png";
constexpr const char* kExit = "res/lumabloom/btn_exit.png";

// A plain page to show the dialog on, with its host activity.
struct Page {
    // The members are initialised in declaration order: harness comes first because host is
    // registered with it.
    explicit Page(engine::Size screen = {1280, 720})
        : harness(screen),
          size(screen),
          host(harness.registerHost(HostActivityClassName, testing::kHostMethods)) {
        // Gives the buttons a known size of 40 x 40 units. Their centres lie further apart than
        // that, so a tap on one cannot hit another.
        for (const char* picture : {kRate, kCancel, kExit}) {
            engine::FileUtils::instance().addMemoryFile(picture, engine::testing::solidPng(40, 40));
        }
        // The layer has to be in the running scene before a dialog is shown, or taps and actions
        // would not reach it.
        auto scene = engine::Scene::create();
        layer = engine::Layer::create();
        scene->addChild(layer);
        harness.runScene(scene);
    }
    // Answers as showOrRemove() does: true after opening, false after removing.
    bool toggle() {
        return QuitDialog::showOrRemove(layer.get(), size,
                                        [this](Choice c) { shrinkEnds.push_back(c); });
    }
    engine::Node* dialog() const { return layer->getChildByTag(QuitDialog::quitDialogTag); }

    Harness harness;
    engine::Size size;
    std::shared_ptr<engine::RecordingHost> host;
    engine::RefPtr<engine::Layer> layer;
    std::vector<Choice> shrinkEnds;
};

TEST(QuitDialog, CoversTheScreenInUnitsOfItsHeightOverFourHundredEighty) {
    struct Case {
        engine::Size screen;
        float scale;
    };
    // The scales are 720 / 480 = 1.5 and 768 / 480 = 1.6.
    for (const Case& c : {Case{{1280, 720}, 1.5f}, Case{{1024, 768}, 1.6f}}) {
        Page page(c.screen);
        ASSERT_TRUE(page.toggle());
        engine::Node* dialog = page.dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getLocalZOrder(), 100);
        EXPECT_FLOAT_EQ(dialog->getScale(), c.scale) << c.screen.width;
        EXPECT_EQ(dialog->getPosition(), engine::Vec2(c.screen.width / 2, c.screen.height / 2));

        // Taken in screen coordinates, after the dialog's own scale and position: on 1024 x 768 a
        // cover of 640 x 480 units from (-320, -240) has to span the screen exactly.
        engine::Rect cover = Harness::screenBox(dialog->getChildByTag(1000));
        EXPECT_NEAR(cover.minX(), 0, 1e-3);
        EXPECT_NEAR(cover.minY(), 0, 1e-3);
        EXPECT_NEAR(cover.maxX(), c.screen.width, 1e-3);
        EXPECT_NEAR(cover.maxY(), c.screen.height, 1e-3);

        auto titles = testing::labelsReading(page.harness, "Thoát Game?");
        ASSERT_EQ(titles.size(), 1u);
        // The scaled width is checked, not the scale, since the latter depends on how wide the
        // font sets the text.
        EXPECT_NEAR(titles[0]->getContentSize().width * titles[0]->getScale(), 300, 1e-3);
        EXPECT_EQ(titles[0]->getPosition(), engine::Vec2(0, 50));
        EXPECT_EQ(titles[0]->getTextColor(), (engine::Color4{138, 11, 80, 240}));

        struct Place {
            const char* picture;
            engine::Vec2 position;
        };
        // These places are in board units, so the same numbers hold on both screens.
        for (const Place& p :
             {Place{kRate, {80, -75}}, Place{kCancel, {170, 115}}, Place{kExit, {-95, -75}}}) {
            engine::Button* button = buttonShowing(page.harness, p.picture);
            ASSERT_NE(button, nullptr) << p.picture;
            EXPECT_EQ(button->getPosition(), p.position) << p.picture;
        }
    }
}

TEST(QuitDialog, DrawsTheCoverUnderTheBoardUnderItsButtonsUnderTheTitle) {
    Page page;
    page.toggle();
    engine::Node* dialog = page.dialog();
    ASSERT_NE(dialog, nullptr);
    auto* cover = dynamic_cast<engine::ColorLayer*>(dialog->getChildByTag(1000));
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getLocalZOrder(), 0);
    // The cover's colour and its alpha are read separately, so the 100 is found in the opacity.
    EXPECT_EQ(cover->getColor(), (engine::Color3{0, 0, 0}));
    EXPECT_EQ(cover->getOpacity(), 100);
    auto* board = page.harness.find([](const engine::Node& n) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(&n);
        return sprite && sprite->getPictureName() == "res/lumabloom/bg_review.png";
    });
    ASSERT_NE(board, nullptr);
    // Being a direct child matters: the z orders compared in this test rank nodes under one
    // parent.
    EXPECT_EQ(board->getParent(), dialog);
    EXPECT_EQ(board->getLocalZOrder(), 1);
    EXPECT_EQ(board->getPosition(), engine::Vec2(0, 0));
    for (const char* picture : {kRate, kCancel, kExit})
        EXPECT_EQ(buttonShowing(page.harness, picture)->getLocalZOrder(), 2) << picture;
    auto titles = testing::labelsReading(page.harness, "Thoát Game?");
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0]->getLocalZOrder(), 10);
    EXPECT_EQ(titles[0]->getFontFile(), "fonts/aachenb.ttf");
    EXPECT_EQ(titles[0]->getFontSize(), 100);
}

TEST(QuitDialog, ASecondTapWhileItShrinksDoesNothing) {
    // The first tap decides the choice; the rows pair it with the same button and with a different
    // one.
    struct Case {
        const char* first;
        const char* second;
        Choice choice;
        std::vector<engine::RecordedHostCall> calls;
    };
    const auto store = testing::showMoreAppCall("qrb.vesperan.Tandorel");
    const Case cases[] = {
        {kRate, kRate, Choice::Rate, {store}},
        {kRate, kExit, Choice::Rate, {store}},
        {kCancel, kCancel, Choice::Cancel, {}},
        {kCancel, kExit, Choice::Cancel, {}},
        {kExit, kExit, Choice::Exit, {testing::quitAppCall()}},
        {kExit, kRate, Choice::Exit, {testing::quitAppCall()}},
    };
    for (const Case& c : cases) {
        Page page;
        page.toggle();
        // Taken before the first tap, while the board has its full size, so that the second tap
        // lands where that button stood.
        engine::Vec2 second = Harness::screenCenter(buttonShowing(page.harness, c.second));
        page.harness.tap(buttonShowing(page.harness, c.first));
        page.harness.tap(second);
        // Twice the length of the shrink, so a second closing would have shown itself by now.
        page.harness.advanceSeconds(1);
        std::string row = std::string(c.first) + " then " + c.second;
        // Exactly one entry: the callback ran once, and with the first choice.
        EXPECT_EQ(page.shrinkEnds, std::vector<Choice>{c.choice}) << row;
        EXPECT_EQ(page.host->calls(), c.calls) << row;
        EXPECT_EQ(timesPlayed("res/snd/yes.mp3"), c.choice == Choice::Rate ? 1 : 0) << row;
        EXPECT_EQ(page.dialog(), nullptr) << row;
    }
}

TEST(QuitDialog, RemovedWhileItShrinksItNeverFinishes) {
    for (const char* button : {kRate, kCancel, kExit}) {
        Page page;
        page.toggle();
        page.harness.tap(buttonShowing(page.harness, button));
        // Well inside the 0.5 s shrink, so its last step is still to come when the dialog is
        // removed.
        page.harness.advanceSeconds(0.2);
        EXPECT_FALSE(page.toggle()) << button;
        EXPECT_EQ(page.dialog(), nullptr) << button;
        // Runs past the moment at which the shrink would have ended, to show that nothing was left
        // to fire.
        page.harness.advanceSeconds(1);
        EXPECT_TRUE(page.shrinkEnds.empty()) << button;
        EXPECT_TRUE(page.host->calls().empty()) << button;
    }
}

}  // namespace
}  // namespace tandorel
