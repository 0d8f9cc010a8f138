/*
 * Forwards each conversation request to the stage's message sprite set, its message window, or the
 * sound functions by key. The frame jump goes through a callback that the scene hands in, and that
 * callback may be empty.
 */
#include "script/talk_event_host.h"

#include <utility>

#include "core/sound.h"
#include "display/spriteset_message.h"

SpritesetTalkEventHost::SpritesetTalkEventHost(Spriteset_Message& messages,
                                               std::function<void(int32_t)> gotoStageFrame)
    : messages_(messages), gotoStageFrame_(std::move(gotoStageFrame)) {}

void SpritesetTalkEventHost::ShowMessageWindow(bool show) { messages_.SetWindowVisible(show); }

void SpritesetTalkEventHost::SetMessageLine(int index, const std::string& text) {
    messages_.messageWindow().SetLine(index, text);
}

void SpritesetTalkEventHost::SetSpeakerName(const std::string& name) {
    messages_.messageWindow().SetSpeakerName(name);
}

void SpritesetTalkEventHost::SetSpeakerPicture(int slot, const std::string& file) { messages_.SetPicture(slot, file); }

void SpritesetTalkEventHost::SetActiveSpeakers(unsigned slots) { messages_.SetActivePictures(slots); }

void SpritesetTalkEventHost::PlaySE(NameId key) { PlaySEByKey(key); }

void SpritesetTalkEventHost::PlayBGM(NameId key) { PlayBGMByKey(key); }

void SpritesetTalkEventHost::GotoStageFrame(int32_t frame) {
    // An empty callback, as for a talk played outside a stage, makes GOTO do nothing instead of
    // throwing std::bad_function_call.
    if (gotoStageFrame_) gotoStageFrame_(frame);
}
