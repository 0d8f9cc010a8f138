// The conversation window: a name plate with the speaker's name, and a
// message box whose two lines are typed out one character a frame, the
// first line before the second.
#pragma once

#include <string>

#include "core/frame_counter.h"
#include "display/sprite_base.h"
#include "display/sprite_string.h"
#include "display/window_base.h"

namespace Window {

class Message : public Base {
public:
    static constexpr int kLineCount = 2;

    explicit Message(GContainer* parent);

    // Types one more character (one UTF-8 sequence) of the first line not
    // yet complete.
    void Update() override;
    // Shows nothing of the line yet; typing it starts at the next Update.
    // An index other than 0 or 1 is ignored.
    void SetLine(int index, const std::string& text);
    // Shown at once; the name plate is hidden while the name is empty.
    void SetSpeakerName(const std::string& name);

    // index 0 or 1.
    const std::string& shownLine(int index) const { return lines_[index]->text(); }
    const std::string& speakerName() const { return name_->text(); }
    bool namePlateShown() const { return namePlate_->visible(); }

private:
    // Appends the next character of the line; false when it is complete.
    bool TypeNext(int index);

    Sprite* messageImage_;
    Sprite* namePlate_;
    Sprite_String* lines_[kLineCount];
    Sprite_String* name_;
    std::string fullTexts_[kLineCount];
    FrameCounter reveal_{1};
};

}  // namespace Window
