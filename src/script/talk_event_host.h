// What a conversation acts on: the message window and the speaker pictures,
// sounds, and the stage's frame clock. The stage scene provides it (usually as
// a SpritesetTalkEventHost over its conversation sprite set); tests record the
// calls with a small fake.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/name_id.h"

class Spriteset_Message;

class TalkEventHost {
public:
    virtual ~TalkEventHost() = default;

    // Opens or closes the message window (with its veil and, on closing, the
    // pictures fading out).
    virtual void ShowMessageWindow(bool show) = 0;
    // index 0 or 1; the text is typed out from its start.
    virtual void SetMessageLine(int index, const std::string& text) = 0;
    virtual void SetSpeakerName(const std::string& name) = 0;
    // slot 0..3: shows data/graph/<file> there, or fades the slot out for an
    // empty file.
    virtual void SetSpeakerPicture(int slot, const std::string& file) = 0;
    // Bit i set: picture i is bright and in front; the others are dimmed.
    virtual void SetActiveSpeakers(unsigned slots) = 0;
    virtual void PlaySE(NameId key) = 0;
    virtual void PlayBGM(NameId key) = 0;
    // The stage's frame counter = frame (0..INT32_MAX - 1) and its event-jump
    // flag set; the timeline does not restart its list for it.
    virtual void GotoStageFrame(int32_t frame) = 0;
};

// The host of the stage screen: the conversation sprite set, the sound
// manager, and the stage's jump handed in by the scene (without one, as when
// a talk is played outside a stage, GOTO does nothing).
class SpritesetTalkEventHost final : public TalkEventHost {
public:
    SpritesetTalkEventHost(Spriteset_Message& messages, std::function<void(int32_t)> gotoStageFrame);

    void ShowMessageWindow(bool show) override;
    void SetMessageLine(int index, const std::string& text) override;
    void SetSpeakerName(const std::string& name) override;
    void SetSpeakerPicture(int slot, const std::string& file) override;
    void SetActiveSpeakers(unsigned slots) override;
    void PlaySE(NameId key) override;
    void PlayBGM(NameId key) override;
    void GotoStageFrame(int32_t frame) override;

private:
    Spriteset_Message& messages_;
    std::function<void(int32_t)> gotoStageFrame_;
};
