/*
 * Checks that a message box is logged, recorded and handed to a presenter if one is installed. The
 * record and the presenter are reached through static calls and outlast a single test, so the
 * fixture resets them around its tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/IoTestHelpers.h"
#include "engine/platform/MessageBox.h"

using engine::MessageBox;

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { MessageBox::clearRecorded(); }
    void TearDown() override {
        // A presenter may capture a test's locals by reference, so it must not remain installed
        // once the test has ended.
        MessageBox::setPresenter(nullptr);
        MessageBox::clearRecorded();
    }
    iotest::LogCapture logs;
};

TEST_F(MessageBoxTest, LogsAndRecordsEveryBoxInOrder) {
    engine::messageBox("エラー", "通信に失敗しました");
    engine::messageBox("Notice", "");

    EXPECT_EQ(logs.lines,
              (std::vector<std::string>{"MessageBox: エラー: 通信に失敗しました", "MessageBox: Notice: "}));
    const auto shown = MessageBox::recorded();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "エラー");
    EXPECT_EQ(shown[0].message, "通信に失敗しました");
    EXPECT_EQ(shown[1].title, "Notice");

    MessageBox::clearRecorded();
    EXPECT_TRUE(MessageBox::recorded().empty());
}

TEST_F(MessageBoxTest, HandsBoxesToTheInstalledPresenterUntilItIsRemoved) {
    std::vector<std::string> presented;
    MessageBox::setPresenter([&](const std::string& title, const std::string& message) {
        presented.push_back(title + "|" + message);
        // A presenter that raises a box of its own must not deadlock.
        if (title == "first") engine::messageBox("nested", "from presenter");
    });
    engine::messageBox("first", "a");
    MessageBox::setPresenter(nullptr);
    engine::messageBox("second", "b");

    // The outer box is noted before it raises the nested one, hence this order. "second" came
    // after the presenter was removed, so it is recorded but not presented.
    EXPECT_EQ(presented, (std::vector<std::string>{"first|a", "nested|from presenter"}));
    // Recorded whether or not anyone presented it.
    EXPECT_EQ(MessageBox::recorded().size(), 3u);
}

}  // namespace
