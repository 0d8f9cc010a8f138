/*
 * Builds the conversation window from shared images and one shared font. SetLine stores a line's
 * full text and empties its sprite. Each Update then lets TypeNext append characters from that
 * stored text, one per expiry of reveal_. The second line starts only once the first is complete.
 */
#include "display/window_message.h"

#include "core/utf8.h"
#include "display/shared_resources.h"

namespace Window {

namespace {

// Our font file answers to this face name.
constexpr char kMessageFace[] = "るもフォント";
constexpr char kMessageFontFile[] = "lumofont.ttf";
constexpr char kMessageImage[] = "data/graph/stageframe/conversation_message.png";
constexpr char kNamePlateImage[] = "data/graph/stageframe/conversation_speaker_left.png";

Sprite* ImageSprite(GContainer* parent, const char* path, int x, int y) {
    auto* sprite = new Sprite(parent);
    sprite->SetGraph(SharedImage(path));
    sprite->SetPosition(x, y);
    return sprite;
}

Sprite_String* TextSprite(GContainer* parent, int font, int x, int y) {
    auto* text = new Sprite_String(parent);
    text->SetFont(font);
    text->SetOutline(true);
    text->SetPosition(x, y);
    return text;
}

}  // namespace

Message::Message(GContainer* parent) : Base(parent) {
    // The font comes from the font file; all three text sprites share this one handle.
    const int font = SharedFont(kMessageFace, 18, 5, 2, false, kMessageFontFile);
    messageImage_ = ImageSprite(this, kMessageImage, 0, 40);
    namePlate_ = ImageSprite(this, kNamePlateImage, 0, 0);
    lines_[0] = TextSprite(this, font, 25, 55);
    lines_[1] = TextSprite(this, font, 25, 85);
    name_ = TextSprite(this, font, 43, 7);
    // No plate until someone speaks.
    namePlate_->SetVisible(false);
    SetMargin(0);
    SetFrame(false);
}

void Message::SetLine(int index, const std::string& text) {
    if (index < 0 || index >= kLineCount) return;
    // Emptying the sprite makes TypeNext start again from byte 0, so the shown text stays a prefix
    // of fullTexts_.
    lines_[index]->SetText("");
    fullTexts_[index] = text;
}

void Message::SetSpeakerName(const std::string& name) {
    name_->SetText(name);
    namePlate_->SetVisible(!name.empty());
}

bool Message::TypeNext(int index) {
    const std::string& full = fullTexts_[index];
    const std::string& shown = lines_[index]->text();
    // The length of the UTF-8 sequence at the first byte not yet shown. E.g. a full text of two
    // three-byte characters with 3 bytes shown gives n = 3, and the substring grows to 6 bytes.
    const size_t n = Utf8CharLengthAt(full, shown.size());
    if (n == 0) return false;
    lines_[index]->SetText(full.substr(0, shown.size() + n));
    return true;
}

void Message::Update() {
    while (reveal_.IsExpired()) {
        if (!TypeNext(0) && !TypeNext(1)) break;
        reveal_.Reset();
    }
    // Ticks every frame, even when both lines are complete.
    reveal_.Tick();
}

}  // namespace Window
