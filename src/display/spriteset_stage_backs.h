// The three stages' scenery. Stage 1: a rising picture that brightens into a
// flash, a textured ground scrolling in perspective, a tall scrolling picture
// and two spinning rings. Stage 2: a textured tunnel with its own camera,
// four spinning rings and a burst. Stage 3: two scrolling pictures, one
// added as light over the other, a burst and a picture that descends late
// in the stage.
#pragma once

#include "display/sprite_3d.h"
#include "display/sprite_background.h"
#include "display/sprite_transition.h"
#include "display/spriteset_stage_back.h"

class Spriteset_Stage1_Back : public Spriteset_Stage_Back {
public:
    // Also puts back the camera the game started with (stage 2 moves it).
    Spriteset_Stage1_Back();
    void LoadImages() override;
    void Update() override;

    Sprite_BackGround_Scroll* scroll() const { return scroll_; }
    Sprite_3DSquereVScroll* ground() const { return ground_; }
    Sprite* picture1() const { return picture1_; }
    Sprite* picture2() const { return picture2_; }
    Sprite_Transition* flash() const { return flash_; }
    Sprite* ring1() const { return ring1_; }
    Sprite* ring2() const { return ring2_; }

private:
    Sprite_BackGround_Scroll* scroll_;
    Sprite_3DSquereVScroll* ground_;
    Sprite* picture1_;
    Sprite* picture2_;
    Sprite_Transition* flash_;
    Sprite* ring1_;
    Sprite* ring2_;
    float picturePosition_ = 0.0f;
    float pictureSpeed_ = 0.0f;
    int32_t scrollImage_ = 0;
};

class Spriteset_Stage2_Back : public Spriteset_Stage_Back {
public:
    // Sets the tunnel's camera.
    Spriteset_Stage2_Back();
    void LoadImages() override;
    void Update() override;

    Sprite_3DTunnel* tunnel() const { return tunnel_; }
    Sprite* ring(int index) const { return rings_[index]; }
    Sprite* burst() const { return burst_; }

private:
    Sprite_3DTunnel* tunnel_;
    Sprite* rings_[4];
    Sprite* burst_;
};

class Spriteset_Stage3_Back : public Spriteset_Stage_Back {
public:
    Spriteset_Stage3_Back();
    void LoadImages() override;
    void Update() override;

    Sprite_BackGround_Scroll* scrollA() const { return scrollA_; }
    Sprite_BackGround_Scroll* scrollB() const { return scrollB_; }
    Sprite* descent() const { return descent_; }
    Sprite* burst() const { return burst_; }

private:
    Sprite_BackGround_Scroll* scrollA_;
    Sprite_BackGround_Scroll* scrollB_;
    Sprite* descent_;
    Sprite* burst_;
};
