/*
 * Checks both routes of a message box: into the log without a handler, and to the handler alone
 * with one. Handler and log outlast a single test, so the fixture clears them around each.
 */
#include "engine/platform/MessageBox.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class MessageBoxTest : public ::testing::Test {
  protected:
    void SetUp() override { clearShownMessageBoxes(); }
    void TearDown() override {
        // A handler may capture a test's locals by reference, so it must not outlive the test;
        // left installed, it would also keep later boxes out of the log.
        setMessageBoxHandler(nullptr);
        clearShownMessageBoxes();
    }
};

TEST_F(MessageBoxTest, HeadlessLogKeepsEveryBoxInOrderUntilCleared) {
    showMessageBox("Không tìm thấy tệp", "Lỗi");
    showMessageBox("second", "");
    const std::vector<ShownMessageBox> expected = {{"Không tìm thấy tệp", "Lỗi"}, {"second", ""}};
    EXPECT_EQ(shownMessageBoxes(), expected);
    clearShownMessageBoxes();
    EXPECT_TRUE(shownMessageBoxes().empty());
}

TEST_F(MessageBoxTest, InstalledHandlerShowsInsteadOfTheLogUntilRemoved) {
    std::vector<ShownMessageBox> handled;
    setMessageBoxHandler([&](const std::string& message, const std::string& title) {
        handled.push_back({message, title});
    });
    showMessageBox("message", "title");
    EXPECT_EQ(handled, (std::vector<ShownMessageBox>{{"message", "title"}}));
    EXPECT_TRUE(shownMessageBoxes().empty());

    setMessageBoxHandler(nullptr);
    showMessageBox("again", "title");
    // Still one: the box shown after the removal went to the log.
    EXPECT_EQ(handled.size(), 1u);
    EXPECT_EQ(shownMessageBoxes(), (std::vector<ShownMessageBox>{{"again", "title"}}));
}

}  // namespace
}  // namespace engine
