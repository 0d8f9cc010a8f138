#include "bot/dodging_bot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/input.h"
#include "core/play_status.h"
#include "display/window_command.h"
#include "scenes/stage_scene.h"
#include "world/laser_geometry.h"
#include "world/object_player.h"
#include "world/stage.h"
#include "world/stage_services.h"

namespace bot {
namespace {

// How far ahead each move is tried, in updates.
constexpr int kHorizon = 18;
// The ships' speeds, unfocused and focused, in pixels an update.
constexpr double kFastSpeed = 5.0;
constexpr double kSlowSpeed = 2.0;
// Clearance below which a threat starts to count, in pixels.
constexpr double kComfort = 14.0;
// A hit costs this much, more the sooner it comes.
constexpr double kHitCost = 10000.0;
// The height the ship rests at when nothing presses it, near the bottom.
constexpr double kRestY = 380.0;
// A hit this soon, on the best move, is worth a bomb.
constexpr int kBombWithin = 4;
// How long a lapse lasts, in updates.
constexpr int kLapseFrames = 40;

// A thing to keep clear of, seen from the ship's frame of reference.
struct Threat {
    Vec2 at;
    Vec2 velocity;
    double radius = 0;
    const Object_Bullet* laser = nullptr;
};

Buttons Bit(int button) { return Buttons{1} << button; }

// The clearance between the ship's hit circle at p and the threat t updates on.
double Clearance(const Threat& threat, Vec2 p, int t, double shipRadius) {
    const Vec2 shift{threat.velocity.x * t, threat.velocity.y * t};
    if (threat.laser) {
        // A beam keeps its shape; moving it is the same as moving the ship back.
        const BeamFrame on = MeasureOnBeam(*threat.laser, {p.x - shift.x, p.y - shift.y});
        const double length = threat.laser->GetLaserLength();
        double off = on.across;
        if (on.along < 0) off = std::hypot(on.along, on.across);
        if (on.along > length) off = std::hypot(on.along - length, on.across);
        return off - threat.radius - shipRadius;
    }
    const double dx = p.x - (threat.at.x + shift.x), dy = p.y - (threat.at.y + shift.y);
    return std::sqrt(dx * dx + dy * dy) - threat.radius - shipRadius;
}

// The threats that could come near the ship within the horizon.
std::vector<Threat> NearbyThreats(Stage& stage, Vec2 ship) {
    std::vector<Threat> out;
    const double reach = kFastSpeed * kHorizon + kComfort;
    auto consider = [&](const Object_Movable& object, const Object_Bullet* laser) {
        if (object.IsDead() || object.GetHitRadius() < 1) return;
        const Vec2 at = object.GetPosition();
        const Vec2 v = object.GetVelocityVector();
        double distance = std::hypot(at.x - ship.x, at.y - ship.y);
        if (laser) distance -= laser->GetLaserLength();
        if (distance - std::hypot(v.x, v.y) * kHorizon - object.GetHitRadius() > reach) return;
        out.push_back({at, v, static_cast<double>(object.GetHitRadius()), laser});
    };
    for (Object_Bullet* bullet : stage.GetEnemyBullets().GetLive())
        consider(*bullet, bullet->IsLaser() ? bullet : nullptr);
    for (Object_Enemy* enemy : stage.GetEnemies().GetLive()) consider(*enemy, nullptr);
    if (stage.bossActive) consider(stage.GetBoss(), nullptr);
    return out;
}

// The x to stand at: under the boss, else under the lowest enemy on the field.
bool AimX(Stage& stage, double* x) {
    if (stage.bossActive && !stage.GetBoss().IsDead()) {
        *x = stage.GetBoss().GetPosition().x;
        return true;
    }
    double lowest = -1e9;
    bool found = false;
    for (Object_Enemy* enemy : stage.GetEnemies().GetLive()) {
        const Vec2 at = enemy->GetPosition();
        if (enemy->IsDead() || at.x < 0 || at.x > Object_Bullet::kFieldWidth || at.y < 0 || at.y > kRestY - 60)
            continue;
        if (at.y > lowest) {
            lowest = at.y;
            *x = at.x;
            found = true;
        }
    }
    return found;
}

Vec2 Step(Vec2 p, Vec2 direction, bool slow) {
    // Diagonals move at the same speed as straight lines, as the ship does.
    const double speed = slow ? kSlowSpeed : kFastSpeed;
    const double scale = direction.x != 0 && direction.y != 0 ? speed / std::sqrt(2.0) : speed;
    return {std::clamp(p.x + direction.x * scale, Object_Player::kFieldLeft, Object_Player::kFieldRight),
            std::clamp(p.y + direction.y * scale, Object_Player::kFieldTop, Object_Player::kFieldBottom)};
}

}  // namespace

Buttons DodgingBot::MoveButtons(const Move& move) {
    Buttons held = 0;
    if (move.direction.x < 0) held |= Bit(kButtonLeft);
    if (move.direction.x > 0) held |= Bit(kButtonRight);
    if (move.direction.y < 0) held |= Bit(kButtonUp);
    if (move.direction.y > 0) held |= Bit(kButtonDown);
    if (move.slow) held |= Bit(kButtonSlow);
    return held;
}

DodgingBot::DodgingBot(uint32_t seed, Flaws flaws) : random_(seed), flaws_(flaws) {}

bool DodgingBot::Chance(double p) { return p > 0 && std::uniform_real_distribution<double>(0.0, 1.0)(random_) < p; }

Buttons DodgingBot::Tap(int button) const { return frame_ % 2 == 0 ? Bit(button) : 0; }

Buttons DodgingBot::Decide() {
    ++frame_;
    auto* scene = dynamic_cast<Scene::StageScene*>(GetObjectStageScene());
    if (!scene) {
        last_ = {};
        return Tap(kButtonOk);
    }
    return DecideInStage(*scene);
}

Buttons DodgingBot::DecideInStage(Scene::StageScene& scene) {
    using Scene::StageScene;
    switch (scene.state()) {
        case StageScene::kPlay:
            offerDrawn_ = false;
            return Fly(scene.stage()) | (scene.IsTalkRunning() ? Bit(kButtonSkip) : 0);
        case StageScene::kMenu:
        case StageScene::kConfirm:
            // A pause the bot never asks for is left.
            if (!scene.gameOver()) return Tap(kButtonCancel);
            return AnswerOffer(scene);
        default:
            return Tap(kButtonOk);
    }
}

Buttons DodgingBot::AnswerOffer(Scene::StageScene& scene) {
    using Scene::StageScene;
    if (!offerDrawn_) {
        givingUp_ = Chance(flaws_.giveUps);
        offerDrawn_ = true;
    }
    if (scene.state() == StageScene::kConfirm) return Tap(givingUp_ ? kButtonOk : kButtonCancel);
    // A direction still held when the offer opened may have moved its cursor.
    const int wanted = givingUp_ ? StageScene::kPauseExit : StageScene::kPauseContinue;
    const int at = scene.pauseMenu().current();
    if (at == wanted) return Tap(kButtonOk);
    return Tap(at < wanted ? kButtonDown : kButtonUp);
}

Buttons DodgingBot::Fly(Stage& stage) {
    Object_Player& player = stage.GetPlayer();
    if (blindFrames_ > 0) {
        --blindFrames_;
    } else if (Chance(flaws_.lapses)) {
        blindFrames_ = kLapseFrames;
    }
    const bool blind = blindFrames_ > 0;
    if (player.GetState() == Object_Player::kDying) {
        // The last moment to answer a hit with a bomb.
        const bool bomb = !blind && GetPlayStatus().bombs >= 1 && !bombedLastFrame_;
        bombedLastFrame_ = bomb;
        return bomb ? Bit(kButtonBomb) : 0;
    }
    if (blind) {
        bombedLastFrame_ = false;
        return Bit(kButtonShot) | MoveButtons(last_);
    }
    const Vec2 ship = player.GetPosition();
    const double shipRadius = player.GetHitRadius();
    const std::vector<Threat> threats = NearbyThreats(stage, ship);
    double aimX = ship.x;
    const bool aiming = AimX(stage, &aimX);

    std::uniform_real_distribution<double> jitter(0.0, 0.5);
    Move best;
    double bestCost = INFINITY;
    int bestHitAt = kHorizon + 1;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            for (bool slow : {false, true}) {
                const Move move{{double(dx), double(dy)}, slow};
                double cost = jitter(random_);
                int hitAt = kHorizon + 1;
                Vec2 p = ship;
                for (int t = 1; t <= kHorizon && hitAt > kHorizon; ++t) {
                    // The next update still carries out the last choice.
                    p = t == 1 ? Step(p, last_.direction, last_.slow) : Step(p, move.direction, move.slow);
                    for (const Threat& threat : threats) {
                        const double clearance = Clearance(threat, p, t, shipRadius);
                        if (clearance < 0) {
                            hitAt = t;
                            cost += kHitCost * (kHorizon + 1 - t);
                            break;
                        }
                        if (clearance < kComfort) cost += (kComfort - clearance) * (kHorizon + 1 - t) / kHorizon;
                    }
                }
                // Where the move leaves the ship: under the target, low on the field.
                if (aiming) cost += std::abs(p.x - aimX) * 0.08;
                cost += std::abs(p.y - kRestY) * 0.03;
                if (cost < bestCost) {
                    bestCost = cost;
                    best = move;
                    bestHitAt = hitAt;
                }
            }
        }
    }
    last_ = best;

    Buttons held = Bit(kButtonShot) | MoveButtons(best);
    const bool bomb = bestHitAt <= kBombWithin && player.CanBomb() && !bombedLastFrame_;
    if (bomb) held |= Bit(kButtonBomb);
    bombedLastFrame_ = bomb;
    return held;
}

void DodgingBot::PressKeys(Buttons buttons, uint8_t keys[256]) {
    std::fill_n(keys, 256, 0);
    for (int b = 0; b < kButtonCount; ++b) {
        const int code = GetButtonKeyCode(b);
        if ((buttons & Bit(b)) && code >= 0 && code < 256) keys[code] = 1;
    }
}

}  // namespace bot
