// The conversation on the stage screen: up to four speaker pictures that fade
// in and out and light up while they speak, the message window, and a dark
// veil over the HUD while the window is open. The talk events drive it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

#include "display/sprite_picture.h"
#include "display/sprite_transition.h"
#include "display/spriteset.h"
#include "display/viewport.h"
#include "display/window_message.h"

class Spriteset_Message : public Spriteset {
public:
    static constexpr int kSlotCount = 4;
    static constexpr int kFadeFrames = 15;

    Spriteset_Message();
    ~Spriteset_Message() override;

    // The typing, the veil, then the pictures.
    void Update() override;
    // Opening darkens the veil; closing lifts it and fades every shown picture out.
    void SetWindowVisible(bool show);
    // Fades the slot in if it is not in use, then shows data/graph/<name>
    // in it; an empty name fades the slot out. A slot outside 0..3 is
    // ignored with a line on standard error.
    void SetPicture(int slot, const std::string& name);
    // The speaker is bright and in front, the others dimmed behind.
    void SetPictureActive(int slot, bool active);
    // Bit i for slot i.
    void SetActivePictures(unsigned flags);

    Window::Message& messageWindow() { return *window_; }
    Sprite_Picture& picture(int slot) { return *pictures_.at(static_cast<size_t>(slot)); }
    const Sprite_Transition& dimming() const { return *dimming_; }

private:
    bool CheckSlot(int slot, const char* what) const;
    int LoadPicture(const std::string& path);

    std::unordered_map<std::string, int> images_;  // by path; -1 once a load failed
    std::shared_ptr<Viewport> upper_;
    std::shared_ptr<Viewport> dimLayer_;
    std::array<Sprite_Picture*, kSlotCount> pictures_{};
    Sprite_Transition* dimming_;
    Window::Message* window_;
};
