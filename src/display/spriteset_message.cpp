/*
 * Builds the four picture slots, the message window and the veil once, then drives them through
 * calls that mostly set fader targets, leaving the motion to each object's Update. The sorted
 * upper layer orders everything by z: pictures at 0 or 100, and the window at 500 above them.
 * Loaded images stay in a path map until the destructor frees them.
 */
#include "display/spriteset_message.h"

#include "kit/kit.h"

namespace {

struct SlotPlace {
    int x, z;
};
// Two speakers on each side; the outer ones stand in front.
constexpr SlotPlace kSlots[Spriteset_Message::kSlotCount] = {{180, 0}, {100, 100}, {460, 0}, {540, 100}};
// The pictures' feet stand below the screen's bottom edge.
constexpr int kPictureY = 530;
constexpr int kDimmed = 180;

}  // namespace

Spriteset_Message::Spriteset_Message()
    : upper_(std::make_shared<Viewport>(0, 0, kit::kScreenWidth, kit::kScreenHeight, 1000)),
      dimLayer_(std::make_shared<Viewport>(0, 0, kit::kScreenWidth, kit::kScreenHeight, 2)) {
    upper_->SetSortFlag(true);
    for (int i = 0; i < kSlotCount; ++i) {
        auto* picture = new Sprite_Picture(upper_.get());
        picture->SetPosition(kSlots[i].x, kPictureY);
        picture->SetZ(kSlots[i].z);
        picture->SetVisible(false);
        pictures_[static_cast<size_t>(i)] = picture;
    }
    dimming_ = new Sprite_Transition(dimLayer_.get());
    dimming_->SetBlendValue(0);
    window_ = new Window::Message(upper_.get());
    window_->SetPosition(0, 350);
    window_->SetSize(kit::kScreenWidth, kit::kScreenHeight - 350);
    window_->SetZ(500);
    window_->SetVisible(false);
}

Spriteset_Message::~Spriteset_Message() {
    for (const auto& [path, handle] : images_) kit::DeleteImage(handle);
}

void Spriteset_Message::Update() {
    window_->Update();
    dimming_->Update();
    for (Sprite_Picture* picture : pictures_) picture->Update();
}

void Spriteset_Message::SetWindowVisible(bool show) {
    // Returning on no change keeps a repeated call from restarting the veil's fade.
    if (window_->visible() == show) return;
    window_->SetVisible(show);
    if (show) {
        dimming_->Start(0, kDimmed, kFadeFrames);
        return;
    }
    dimming_->Start(kDimmed, 0, kFadeFrames);
    for (Sprite_Picture* picture : pictures_) {
        // Only pictures that are shown or fading in are sent toward 0; one already fading out
        // keeps its own fade.
        if (picture->alpha().GetTarget() != 0) picture->alpha().MoveTo(0, kFadeFrames);
    }
}

bool Spriteset_Message::CheckSlot(int slot, const char* what) const {
    if (slot >= 0 && slot < kSlotCount) return true;
    kit::Log(std::string(what) + ": no picture slot " + std::to_string(slot) + " (0 to 3); ignored");
    return false;
}

int Spriteset_Message::LoadPicture(const std::string& path) {
    int& handle = images_[path];
    // The first lookup of a path inserts 0, which triggers the load. Any non-zero handle is reused
    // without loading again.
    if (handle == 0) handle = kit::LoadImage(path);
    return handle;
}

void Spriteset_Message::SetPicture(int slot, const std::string& name) {
    if (!CheckSlot(slot, "SetPicture")) return;
    Sprite_Picture& p = picture(slot);
    // A target of 0 marks a slot that is unused or fading out. Such a slot restarts from
    // transparent at full brightness, so a slot that is fading out snaps to 0 and fades in again.
    if (p.alpha().GetTarget() == 0) {
        p.SetVisible(true);
        p.alpha().Set(0);
        p.alpha().MoveTo(255, kFadeFrames);
        p.bright().Set(255);
    }
    if (!name.empty()) {
        p.SetGraph(LoadPicture("data/graph/" + name));
    } else {
        p.alpha().MoveTo(0, kFadeFrames);
    }
    p.Reset();
}

void Spriteset_Message::SetPictureActive(int slot, bool active) {
    if (!CheckSlot(slot, "SetPictureActive")) return;
    Sprite_Picture& p = picture(slot);
    p.bright().MoveTo(active ? 255 : 100, kFadeFrames);
    // The new z replaces the slot's initial depth. This puts a speaker above every dimmed picture
    // but still under the window.
    p.SetZ(active ? 100 : 0);
}

void Spriteset_Message::SetActivePictures(unsigned flags) {
    // Flags 0b0101 make slots 0 and 2 speakers and dim slots 1 and 3. Bits above 3 are ignored.
    for (int i = 0; i < kSlotCount; ++i) SetPictureActive(i, (flags >> i) & 1u);
}
