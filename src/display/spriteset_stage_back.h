// The scenery under the play field: a lower layer under the enemies, an
// upper layer over the bullets, and pictures that stage scripts show for a
// while (fade in, hold, fade out). Each stage's subclass plays its own
// choreography keyed to the stage frame counter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/auto_deleter.h"
#include "display/sprite_base.h"
#include "display/spriteset.h"

class Viewport;

class Spriteset_Stage_Back : public Spriteset, public Kel::IHasAutoDeleter {
public:
    Spriteset_Stage_Back();
    // Destroys both layers with every sprite in them; the base then releases
    // the images.
    ~Spriteset_Stage_Back() override;

    // Steps the timed pictures; subclasses run this first.
    void Update() override;
    // Loads the stage's images; once, after construction.
    virtual void LoadImages() {}

    // "data/graph/" + file, centred on (x, y) in the upper layer, fading in
    // over fadeIn frames, held for hold and faded out over fadeOut. When it
    // has run its course it is removed; with all three 0 it shows for no frame.
    void ShowPicture(const std::string& file, int x, int y, int fadeIn, int hold, int fadeOut);

    // The stage frame counter the choreography follows; set before the first Update.
    void SetFrameSource(const int32_t* frame) { frameSource_ = frame; }
    size_t timedPictureCount() const { return timedPictures_.size(); }
    Viewport* lowerLayer() const { return lowerLayer_; }
    Viewport* upperLayer() const { return upperLayer_; }

protected:
    // The stage frame, 0 while no source is set. Read unsigned, as the
    // timeline reads it: past 2147483647 the stage runs on (its parked lines
    // come due), and so does the scenery, rather than starting over.
    uint32_t StageFrame() const { return frameSource_ ? static_cast<uint32_t>(*frameSource_) : 0; }
    // Loads an image that lives as long as this background.
    int LoadOwnedImage(const std::string& path);

    Viewport* lowerLayer_;
    Viewport* upperLayer_;

private:
    struct TimedPicture {
        Sprite* sprite;
        int32_t fadeIn, hold, fadeOut;
        int64_t count = 0;
    };
    std::vector<TimedPicture> timedPictures_;
    const int32_t* frameSource_ = nullptr;
};
