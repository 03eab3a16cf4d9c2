// The typed-text queue and the keyboard request the window follows.

#include "engine/platform/TextInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::TextInput;
using engine::TextInputKind;

class TextInputRequests : public ::testing::Test {
protected:
    void SetUp() override {
        TextInput::SetKeyboardHandler(nullptr);
        TextInput::Reset();
        TextInput::SetKeyboardHandler([this](bool shown) { heard.push_back(shown); });
    }
    void TearDown() override {
        TextInput::SetKeyboardHandler(nullptr);
        TextInput::Reset();
    }
    std::vector<bool> heard;
};

TEST_F(TextInputRequests, TheHandlerHearsChangesOnly) {
    for (bool shown : {true, true, false, false, true}) TextInput::RequestKeyboard(shown);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(TextInput::KeyboardRequested());
}

// A new UI resets the input while a field of the old one may still hold the keyboard: the system's
// text input has to close with it.
TEST_F(TextInputRequests, ResetWithdrawsTheRequestThroughTheHandler) {
    TextInput::RequestKeyboard(true);
    TextInput::PostText("left over");
    TextInput::Reset();
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(TextInput::KeyboardRequested());
    EXPECT_TRUE(TextInput::Drain().empty());
    TextInput::Reset();
    EXPECT_EQ(heard.size(), 2u) << "nothing to withdraw the second time";
}

}  // namespace
