#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/sdl/sdl_backend.h"
#include "support/headless_fixture.h"

namespace {

// The answer that a key picks in the SDL box: the button carrying the key's
// flag, read back through its id as the back end reads the pressed id.
kit::BoxAnswer AnswerFor(Uint32 keyFlag, const kit::MessageBox& box) {
    const std::vector<SDL_MessageBoxButtonData> buttons = kit::sdl::MessageBoxButtons(box);
    kit::BoxAnswer answer = kit::BoxAnswer::None;
    for (const SDL_MessageBoxButtonData& button : buttons) {
        if ((button.flags & keyFlag) == 0) continue;
        EXPECT_EQ(answer, kit::BoxAnswer::None) << "two buttons answer the same key";
        answer = box.buttons.at(static_cast<size_t>(button.buttonid)).answer;
    }
    return answer;
}

class MessageBoxButtons : public HeadlessTest {};

}  // namespace

// The boxes as the game builds them: the start-up question answers Yes to
// Return and No to Escape, a message closes with either key.
TEST_F(MessageBoxButtons, ReturnAndEscapePickTheBoxesAnswers) {
    kit::AskYesNo("Start in full screen mode?", "Start");
    kit::ShowMessage("Something happened.", "Note", kit::AfterBox::kPlayOn);
    ASSERT_EQ(kit().boxes.size(), 2u);
    const kit::MessageBox& question = kit().boxes[0];
    const kit::MessageBox& message = kit().boxes[1];

    EXPECT_EQ(AnswerFor(SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, question), kit::BoxAnswer::Yes);
    EXPECT_EQ(AnswerFor(SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, question), kit::BoxAnswer::No);
    EXPECT_EQ(AnswerFor(SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, message), kit::BoxAnswer::Ok);
    EXPECT_EQ(AnswerFor(SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, message), kit::BoxAnswer::Ok);

    // The buttons keep the box's order and labels, left to right.
    const std::vector<SDL_MessageBoxButtonData> buttons = kit::sdl::MessageBoxButtons(question);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(std::string(buttons[0].text), "Yes");
    EXPECT_EQ(std::string(buttons[1].text), "No");
}
