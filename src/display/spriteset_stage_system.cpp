/*
 * The constructor reads the play status once for the fixed parts: high score, weapon window,
 * difficulty label and the ship's bomb display. Every Update then pulls lives, bombs, score, power
 * and point items from the same status reference. The scores count toward their targets over 40
 * frames. The HUD layer covers the whole screen. The field layer covers the play field at (128,
 * 16), 384 by 448, and holds only the charge gauge.
 */
#include "display/spriteset_stage_system.h"

#include <iterator>

#include "core/play_status.h"
#include "display/viewport.h"
#include "display/window_charge_gauge.h"

namespace {

constexpr int kIconsPerRow = 6;
constexpr int kIconPitch = 14;
constexpr int kScoreFrames = 40;
constexpr int kPercentFrames = 30;
// The ship index whose bombs are shown as a percentage instead of icons.
constexpr int kSecondShip = 1;
constexpr double kFullGauge = 10000.0;
// Power from here on is shown as "MAX".
constexpr double kMaxPowerShown = 249.5;

// Indexed by status.weapon; a weapon outside this table leaves the window without an image.
constexpr const char* kWeaponWindows[] = {
    "data/graph/stageframe/window_charge_shield.png", "data/graph/stageframe/window_charge_laser.png",
    "data/graph/stageframe/window_partner_garm.png",  "data/graph/stageframe/window_partner_elle.png",
    "data/graph/stageframe/window_partner_kongou.png",
};

int CreateImpact(int size) { return kit::CreateFont("Impact", size, 4, 2, false, false); }

// A value drawn one character a cell, right-aligned in its box.
Sprite_Number* NewNumber(GContainer* layer, int x, int y, int font, int width, int pitch) {
    auto* n = new Sprite_Number(layer);
    n->SetPosition(x, y);
    n->SetFont(font);
    n->SetWidth(width);
    n->SetAlignment(Sprite_String::kAlignRight);
    n->SetPerCharacter(true);
    n->SetPitch(pitch);
    return n;
}

Sprite_IconBar* NewIconRow(GContainer* layer, int x, int y, const char* key) {
    auto* row = new Sprite_IconBar(layer);
    row->SetPosition(x, y);
    row->SetPitch(kIconPitch);
    row->SetMaximum(kIconsPerRow);
    row->Play("Item", NameId(key));
    return row;
}

// Any difficulty other than 1 or 2 is shown as "Easy".
const char* DifficultyName(int difficulty) {
    if (difficulty == 1) return "Normal";
    if (difficulty == 2) return "Zavrel";
    return "Easy";
}

}  // namespace

Spriteset_StageSystem::Spriteset_StageSystem(const PlayStatus& status)
    : status_(status),
      fontLarge_(CreateImpact(46)),
      fontMedium_(CreateImpact(22)),
      fontSmall_(CreateImpact(21)),
      hudLayer_(new Viewport(0, 0, kit::kScreenWidth, kit::kScreenHeight, 1)),
      fieldLayer_(new Viewport(128, 16, 384, 448, 600)),
      highScore_(NewNumber(hudLayer_, 18, 45, fontSmall_, 100, 10)),
      score_(NewNumber(hudLayer_, 18, 105, fontSmall_, 100, 10)),
      power_(NewNumber(hudLayer_, 530, 190, fontLarge_, 90, 20)),
      pointItems_(NewNumber(hudLayer_, 575, 255, fontMedium_, 45, 10)),
      bombPercent_(NewNumber(hudLayer_, 530, 116, fontMedium_, 90, 10)),
      lifeRows_{NewIconRow(hudLayer_, 540, 60, "Life"), NewIconRow(hudLayer_, 548, 70, "Life")},
      bombRows_{NewIconRow(hudLayer_, 540, 116, "Bomb"), NewIconRow(hudLayer_, 548, 126, "Bomb")},
      weaponWindow_(new Sprite(hudLayer_)),
      difficulty_(new Sprite_String(hudLayer_)) {
    highScore_->Set(status.highScore);
    score_->Set(0);
    bombPercent_->SetSuffix("%");

    if (status.weapon >= 0 && status.weapon < static_cast<int>(std::size(kWeaponWindows))) {
        weaponImage_ = kit::LoadImage(kWeaponWindows[status.weapon]);
        weaponWindow_->SetGraph(weaponImage_);
    }
    // Hangs from its top-right corner.
    weaponWindow_->SetCenterByRatio(1.0, 0.0);
    weaponWindow_->SetPosition(620, 330);

    difficulty_->SetPosition(512, 445);
    difficulty_->SetFont(fontSmall_);
    difficulty_->SetWidth(128);
    difficulty_->SetAlignment(Sprite_String::kAlignCenter);
    difficulty_->SetOutline(true);
    difficulty_->SetOutlineColor(RGBColor(255, 0, 0));
    difficulty_->SetText(DifficultyName(status.difficulty));

    // The second ship hides its bomb icons and starts the percentage at 200. The other ships hide
    // the percentage.
    if (status.player == kSecondShip) {
        bombRows_[0]->SetVisible(false);
        bombRows_[1]->SetVisible(false);
        bombPercent_->Set(200);
    } else {
        bombPercent_->SetVisible(false);
    }
    chargeGauge_ = new Window::ChargeGauge(fieldLayer_);
}

Spriteset_StageSystem::~Spriteset_StageSystem() {
    if (weaponImage_ != 0) kit::DeleteImage(weaponImage_);
    delete hudLayer_;
    delete fieldLayer_;
    kit::DeleteFont(fontLarge_);
    kit::DeleteFont(fontMedium_);
    kit::DeleteFont(fontSmall_);
}

void Spriteset_StageSystem::Update() {
    highScore_->MoveTo(status_.highScore, kScoreFrames);
    score_->MoveTo(status_.score, kScoreFrames);

    lifeRows_[0]->SetCount(status_.lives);
    bombRows_[0]->SetCount(status_.bombs);
    // Each second row gets the count less 6. With 8 lives, the first row gets 8 and the second
    // gets 2, drawn 8 pixels right of and 10 pixels below the first; each row has a maximum of 6.
    lifeRows_[1]->SetCount(status_.lives - kIconsPerRow);
    bombRows_[1]->SetCount(status_.bombs - kIconsPerRow);

    power_->Set(status_.power);
    pointItems_->Set(status_.pointItems);

    highScore_->Update();
    score_->Update();
    // Power above 249.5 shows "MAX". Update is then skipped, so the number does not redraw over
    // the text.
    if (power_->Get() > kMaxPowerShown) {
        power_->SetText("MAX");
    } else {
        power_->Update();
    }
    pointItems_->Update();
    chargeGauge_->Update();

    if (status_.player == kSecondShip) {
        // Whole bombs and the charge's fraction as one percentage: 250% is
        // two bombs and a half-full gauge.
        const double gauge = playerGauge_ ? *playerGauge_ : 0;
        // A gauge of 5000 with 2 bombs gives (0.5 + 2) × 100 = 250, and the counter moves there
        // over 30 frames.
        const int value = Sprite_Base::TruncToInt((gauge / kFullGauge + status_.bombs) * 100);
        bombPercent_->MoveTo(value, kPercentFrames);
        bombPercent_->Update();
        // The bar shows the counted percentage past the whole bombs, so it follows the number as
        // it counts. For example, 250 becomes 50, which gives a ratio of 0.5.
        chargeGauge_->bar().SetRatio((Sprite_Base::TruncToInt(bombPercent_->Get()) % 100) / 100.0);
    }
}
