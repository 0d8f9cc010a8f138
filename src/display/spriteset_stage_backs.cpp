/*
 * Each stage background builds its sprites in the lower layer at construction, with the later ones
 * hidden or transparent. LoadImages then gives them images owned by the background and sets the 3D
 * drawing state. Every Update first lets the base step the timed pictures, then reads the stage
 * frame once and applies the changes whose frame windows it falls in. Most effects add a fixed
 * step once per frame inside a half-open window, so a window of N frames applies the step N times;
 * this assumes one Update per stage frame.
 */
#include "display/spriteset_stage_backs.h"

#include "display/module_graphics.h"
#include "display/viewport.h"

namespace {

// The centre of the play field, in the field's own pixels.
constexpr int kFieldCenterX = 192;
constexpr float kStage1Fov = 1.0472f;
constexpr float kStage2Fov = 2.0f;
constexpr double kSpin = 0.1;

// The 3D backgrounds sample their textures mirrored, so tiles meet seamlessly.
void SetSceneryRendering() {
    kit::SetTextureAddress(kit::kAddressMirror);
    kit::SetLighting(false);
}

// A sprite in the layer at (x, y) with the given blend mode, blend value and zoom; its image is
// attached later by LoadImages.
Sprite* NewRing(GContainer* layer, int x, int y, int mode, int value, double zoom) {
    auto* ring = new Sprite(layer);
    ring->SetPosition(x, y);
    ring->SetBlend(mode, value);
    ring->SetZoom(zoom);
    return ring;
}

// Sets the image, then puts the sprite's pivot at the middle of the image, so the rings turn and
// zoom about their centre.
void LoadCentred(Sprite* sprite, int handle) {
    sprite->SetGraph(handle);
    sprite->SetCenterByRatio(0.5, 0.5);
}

}  // namespace

// ------------------------------------------------------------------ stage 1 --

Spriteset_Stage1_Back::Spriteset_Stage1_Back()
    : scroll_(new Sprite_BackGround_Scroll(lowerLayer_)),
      ground_(new Sprite_3DSquereVScroll(lowerLayer_)),
      picture1_(new Sprite(lowerLayer_)),
      picture2_(new Sprite(lowerLayer_)),
      flash_(new Sprite_Transition(lowerLayer_)),
      ring1_(NewRing(lowerLayer_, kFieldCenterX, 160, kit::kBlendSub, 255, 1.5)),
      ring2_(NewRing(lowerLayer_, kFieldCenterX, 160, kit::kBlendAlpha, 255, 1.5)) {
    // The scroll stays hidden until frame 510, when it gets the tall picture and a height of 2048.
    scroll_->SetImageHeight(512);
    scroll_->SetVisible(false);

    constexpr int kGroundWidth = 1400;
    // The ground texture repeats 8 times across and 2 times along, and the ground scrolls at -0.05
    // each time it is updated.
    ground_->SetRepeatU(8);
    ground_->SetRepeatV(2);
    ground_->SetSize(kGroundWidth, 1100, 1000);
    ground_->SetVSpeed(-0.05f);
    ground_->SetVisible(false);
    // Centred on the camera's x (320) in screen terms.
    ground_->SetPosition((kit::kScreenWidth - kGroundWidth) / 2, -600);

    // Starts fully transparent; it brightens from frame 270.
    picture2_->SetBlend(kit::kBlendAdd, 0);
    flash_->SetColor(RGBColor(255, 255, 255));
    flash_->SetBlend(kit::kBlendAlpha, 0);

    // The rings stay hidden until frame 3000; ring2 is drawn above ring1.
    ring1_->SetVisible(false);
    ring1_->SetZ(100);
    ring2_->SetVisible(false);
    ring2_->SetZ(101);

    if (g_graphics) g_graphics->RestoreCameraView();
}

void Spriteset_Stage1_Back::LoadImages() {
    ground_->SetTexture(LoadOwnedImage("data/graph/stage1-4.jpg"));
    picture1_->SetGraph(LoadOwnedImage("data/graph/stage1-1.jpg"));
    picture2_->SetGraph(LoadOwnedImage("data/graph/stage1-2.jpg"));
    picture1_->SetPosition(0, -200);
    picture2_->SetPosition(0, -200);
    picturePosition_ = -200.0f;
    pictureSpeed_ = 1.0f;
    scrollImage_ = LoadOwnedImage("data/graph/stage1-5.jpg");
    flash_->SetVisible(true);
    LoadCentred(ring1_, LoadOwnedImage("data/graph/stage2-2.png"));
    LoadCentred(ring2_, LoadOwnedImage("data/graph/stage1_ring.png"));
    // Uses the stage 1 field of view, with the camera's screen centre at the middle of the screen.
    kit::SetPerspective(kStage1Fov);
    kit::SetCameraScreenCenter(kit::kScreenWidth / 2.0f, kit::kScreenHeight / 2.0f);
    SetSceneryRendering();
}

void Spriteset_Stage1_Back::Update() {
    Spriteset_Stage_Back::Update();
    const uint32_t t = StageFrame();

    // The opening pictures rise into the field, slowing down, and brighten.
    if (t < 300) {
        picturePosition_ += pictureSpeed_;
        const int y = Sprite_Base::TruncToInt(picturePosition_);
        picture1_->SetPosition(picture1_->x(), y);
        picture2_->SetPosition(picture2_->x(), y);
        picture1_->SetZoom(picture1_->zoom() + 0.0005);
        picture2_->SetZoom(picture2_->zoom() + 0.0005);
    }
    if (t >= 100 && t < 300) pictureSpeed_ -= 0.005f;
    // Only picture2 brightens; picture1 keeps its blend throughout.
    if (t >= 270 && t < 302) picture2_->SetBlendValue(picture2_->blendValue() + 8);
    if (t >= 290 && t < 322) flash_->SetBlendValue(flash_->blendValue() + 8);

    // Under a white flash the pictures give way to the ground.
    if (t == 320) {
        picture1_->SetVisible(false);
        picture2_->SetVisible(false);
        ground_->SetVisible(true);
        flash_->SetBlendValue(255);
    }
    if (t >= 320 && t < 384) flash_->SetBlendValue(flash_->blendValue() - 4);
    // The ground is stepped only while it is visible, up to frame 509; at 510 it is hidden.
    if (t >= 320 && t < 510) ground_->Update();
    if (t >= 440 && t < 504) flash_->SetBlendValue(flash_->blendValue() + 4);

    // A second flash reveals the long scrolling picture.
    if (t == 510) {
        flash_->SetBlendValue(255);
        scroll_->SetGraph(scrollImage_);
        scroll_->SetImageHeight(2048);
        // Restarts the scroll from its beginning for the new image; from here on it advances by
        // 0.333 every frame with no end.
        scroll_->ResetScroll();
        scroll_->SetVisible(true);
        ground_->SetVisible(false);
    }
    if (t >= 510 && t < 542) flash_->SetBlendValue(flash_->blendValue() - 8);
    if (t >= 510) scroll_->Scroll(0.333f);

    // Late in the stage two rings open and turn against each other.
    if (t == 3000) {
        ring1_->SetVisible(true);
        ring2_->SetVisible(true);
        ring1_->SetZoom(0);
        ring2_->SetZoom(0);
    }
    // Both rings grow from 0 by 0.0002 a frame, so they reach zoom 2 about 10000 frames after
    // frame 3000, near frame 13000.
    if (t > 3000 && ring1_->zoom() < 2) {
        ring1_->SetZoom(ring1_->zoom() + 0.0002);
        ring2_->SetZoom(ring2_->zoom() + 0.0002);
    }
    // From frame 6551, ring2 gets another 0.0008 a frame on top of the shared growth, so it
    // outgrows ring1 and stops at 4.
    if (t > 6550 && ring2_->zoom() < 4) ring2_->SetZoom(ring2_->zoom() + 0.0008);
    // The rings turn by the same step in opposite directions, from frame 3001 on.
    if (t > 3000) {
        ring1_->SetAngle(ring1_->angle() + kSpin);
        ring2_->SetAngle(ring2_->angle() - kSpin);
    }
}

// ------------------------------------------------------------------ stage 2 --

Spriteset_Stage2_Back::Spriteset_Stage2_Back()
    : tunnel_(new Sprite_3DTunnel(lowerLayer_)),
      rings_{NewRing(lowerLayer_, kFieldCenterX, 160, kit::kBlendSub, 120, 1.5),
             NewRing(lowerLayer_, kFieldCenterX, 160, kit::kBlendSub, 120, 1.5),
             NewRing(lowerLayer_, kFieldCenterX, 160, kit::kBlendAdd, 128, 0),
             NewRing(lowerLayer_, kFieldCenterX, 160, kit::kBlendAdd, 128, 0)},
      burst_(NewRing(lowerLayer_, kFieldCenterX, 200, kit::kBlendAdd, 255, 0)) {
    tunnel_->SetRepeatU(8);
    tunnel_->SetRepeatV(4);
    // The tunnel is meshed with 6, has radii of 500 and a depth of 5000, and scrolls at 0.05 on
    // every Update.
    tunnel_->BuildMesh(6);
    tunnel_->SetRadii(500, 500);
    tunnel_->SetDepth(5000);
    tunnel_->SetVSpeed(0.05f);
    tunnel_->SetPosition(kFieldCenterX, 40);
    // rings_[0] and [1] subtract at 120, starting at zoom 1.5 and 2. rings_[2] and [3] add at 128,
    // starting at zoom 0, so they show nothing until frame 10000.
    rings_[1]->SetZoom(2);

    kit::SetPerspective(kStage2Fov);
    // The camera looks from (320, 240, 0) toward (320, -1760, 5000), down the tunnel.
    kit::SetCameraPosTarget({320, 240, 0}, {320, -1760, 5000});
    SetSceneryRendering();
}

void Spriteset_Stage2_Back::LoadImages() {
    tunnel_->SetTexture(LoadOwnedImage("data/graph/stage2-1.png"));
    for (Sprite* ring : rings_) LoadCentred(ring, LoadOwnedImage("data/graph/stage2-2.png"));
    LoadCentred(burst_, LoadOwnedImage("data/graph/stage1_ring.png"));
}

void Spriteset_Stage2_Back::Update() {
    Spriteset_Stage_Back::Update();
    const uint32_t t = StageFrame();

    // The burst starts at zoom 0 and grows by 0.1 a frame while visible; it hides once it reaches
    // 10, after about 100 frames.
    if (burst_->visible() && burst_->zoom() < 10) {
        burst_->SetAngle(burst_->angle() + kSpin);
        burst_->SetZoom(burst_->zoom() + 0.1);
        if (burst_->zoom() >= 10) burst_->SetVisible(false);
    }
    tunnel_->Update();
    // Even rings turn one way and odd rings the other, on every frame.
    for (int i = 0; i < 4; ++i) {
        rings_[i]->SetAngle(rings_[i]->angle() + (i % 2 == 0 ? kSpin : -kSpin));
    }
    // Before frame 10000, only the tunnel and the spins move.
    if (t < 10000) return;

    // The subtracting rings close in while the adding ones open.
    Sprite* q1 = rings_[0];
    Sprite* q2 = rings_[1];
    Sprite* q3 = rings_[2];
    Sprite* q4 = rings_[3];
    // Each subtracting ring shrinks by 0.00015 a frame while its zoom is above 1. q1 falls from
    // 1.5 in about 3300 frames, and q2 falls from 2 in about 6700.
    if (q1->zoom() > 1) q1->SetZoom(q1->zoom() - 0.00015);
    if (q2->zoom() > 1) q2->SetZoom(q2->zoom() - 0.00015);
    // Once q1 is under 1.05 (about 3000 frames after frame 10000), the adding rings grow toward
    // 1.5. The subtracting rings then shrink by a further 0.0001 a frame, down to 0.1.
    if (q1->zoom() < 1.05 && q3->zoom() < 1.5) {
        q3->SetZoom(q3->zoom() + 0.0002);
        q4->SetZoom(q4->zoom() + 0.0002);
        if (q1->zoom() > 0.1) {
            q1->SetZoom(q1->zoom() - 0.0001);
            q2->SetZoom(q2->zoom() - 0.0001);
        }
    }
    // From frame 20001, the adding rings keep growing up to zoom 3.
    if (t < 20001) return;
    if (q3->zoom() < 3) {
        q3->SetZoom(q3->zoom() + 0.0003);
        q4->SetZoom(q4->zoom() + 0.0003);
    }
}

// ------------------------------------------------------------------ stage 3 --

Spriteset_Stage3_Back::Spriteset_Stage3_Back()
    : scrollA_(new Sprite_BackGround_Scroll(lowerLayer_)),
      scrollB_(new Sprite_BackGround_Scroll(lowerLayer_)),
      descent_(new Sprite(lowerLayer_)),
      burst_(new Sprite(lowerLayer_)) {
    scrollA_->SetImageHeight(2048);
    // scrollB is added as light over scrollA at value 100, and it scrolls faster (0.8 against
    // 0.5).
    scrollB_->SetImageHeight(3200);
    scrollB_->SetBlend(kit::kBlendAdd, 100);
}

void Spriteset_Stage3_Back::LoadImages() {
    scrollA_->SetGraph(LoadOwnedImage("data/graph/stage3-1.jpg"));
    scrollB_->SetGraph(LoadOwnedImage("data/graph/stage3-2.jpg"));
    // Hangs by its bottom edge just above the field until it descends.
    descent_->SetGraph(LoadOwnedImage("data/graph/stage3-3.png"));
    descent_->SetCenterByRatio(0, 1.0);
    descent_->SetPosition(0, -1);
    scrollA_->ResetScroll();
    scrollB_->ResetScroll();
    LoadCentred(burst_, LoadOwnedImage("data/graph/stage2-2.png"));
    // The burst starts at zoom 7 and shrinks by 0.1 a frame in Update; it hides below 0.05, after
    // about 70 frames.
    burst_->SetZoom(7.0);
    burst_->SetPosition(kFieldCenterX, 200);
    burst_->SetBlendMode(kit::kBlendAdd);
}

void Spriteset_Stage3_Back::Update() {
    Spriteset_Stage_Back::Update();
    const uint32_t t = StageFrame();

    if (burst_->visible()) {
        burst_->SetAngle(burst_->angle() + kSpin);
        burst_->SetZoom(burst_->zoom() - 0.1);
        if (burst_->zoom() < 0.05) burst_->SetVisible(false);
    }
    scrollA_->Scroll(0.5f);
    scrollB_->Scroll(0.8f);
    // From frame 16503 (the first multiple of 3 at or after 16501), the picture moves down one
    // pixel every third frame. Starting at y -1, it stops at 430 after 431 steps, about 1293
    // frames.
    if (t >= 16501 && t % 3 == 0 && descent_->y() < 430) descent_->SetPosition(descent_->x(), descent_->y() + 1);
}
