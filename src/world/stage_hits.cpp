// The stage's collision tests. Round tests reject by a box on |dx| and |dy| before
// they square anything; only the cut of a beam by a circle takes a square root.
#include <algorithm>
#include <cmath>

#include "world/laser_geometry.h"
#include "world/stage.h"
#include "world/truncate_to_int.h"

bool Stage::TestCircleHit(const Object& a, const Object& b) {
    const int32_t ra = a.GetHitRadius();
    const int32_t rb = b.GetHitRadius();
    if (ra < 1 || rb < 1) return false;
    const double s = static_cast<double>(ra) + rb;
    const Vec2 pa = a.GetPosition();
    const Vec2 pb = b.GetPosition();
    const double dx = pa.x - pb.x;
    const double dy = pa.y - pb.y;
    if (std::abs(dy) > s || std::abs(dx) > s) return false;
    return dx * dx + dy * dy < s * s;
}

bool Stage::TestHit(const Object& object, const Object_Bullet& bullet) {
    if (!bullet.IsLaser()) return TestCircleHit(object, bullet);
    const int32_t r = bullet.GetHitRadius();
    if (r <= 0) return false;
    const double ra = object.GetHitRadius();
    const int32_t length = bullet.GetLaserLength();
    const Vec2 q = object.GetPosition();
    const BeamFrame f = MeasureOnBeam(bullet, q);
    const double v = SoftEndSingle(length, r);
    if (!(f.across <= ra + r && v - ra < f.along && f.along < length - v + ra)) return false;
    const Vec2 d = BeamDirection(bullet);
    ObjectLook look;
    look.blendMode = kit::kBlendAdd;
    look.zoom = 0.5;
    Effect({q.x + d.x * f.along, q.y + d.y * f.across}, "effect_redwave", look);
    return true;
}

int Stage::TestPlayerBullet(const Object_Bullet& bullet) {
    const Object_Player& player = *player_;
    if (bullet.IsGrazed()) return TestHit(player, bullet) ? kHit : kNoContact;
    const double rp = player.GetHitRadius();
    const double g = player.GetGrazeRadius();
    const double rb = bullet.GetHitRadius();
    if (!bullet.IsLaser()) {
        const double a = g + rb;
        const Vec2 pp = player.GetPosition();
        const Vec2 pb = bullet.GetPosition();
        const double dx = pp.x - pb.x;
        const double dy = pp.y - pb.y;
        if (std::abs(dy) > a || std::abs(dx) > a) return kNoContact;
        const double squared = dx * dx + dy * dy;
        if (squared < (rp + rb) * (rp + rb)) return kHit;
        if (squared < a * a) return kGraze;
        return kNoContact;
    }
    if (rb <= 0) return kNoContact;
    const double length = bullet.GetLaserLength();
    const BeamFrame f = MeasureOnBeam(bullet, player.GetPosition());
    const double v = SoftEndDouble(bullet.GetLaserLength(), bullet.GetHitRadius());
    if (f.across > g + rb) return kNoContact;
    if (f.across > rp + rb) return (-g < f.along && f.along < length + g) ? kGraze : kNoContact;
    if (f.along > length + g) return kNoContact;
    if (f.along > length - v + rp) return kGraze;
    if (f.along > v - rp) return kHit;
    if (f.along > -g) return kGraze;
    return kNoContact;
}

bool Stage::TestShotHit(Object_Bullet& enemyBullet, const Object_Bullet& shot) {
    if (!enemyBullet.IsLaser()) return TestHit(enemyBullet, shot);
    if (!shot.IsLaser()) return CutLaserByCircle(enemyBullet, shot);
    return CutLaserByLaser(enemyBullet, shot);
}

// A circle lying across a beam either shortens it to end where it enters the circle,
// erases it when nothing is left beyond the circle, or moves its base to where it
// leaves the circle.
bool Stage::CutLaserByCircle(Object_Bullet& laser, const Object_Bullet& circle) {
    const double re = laser.GetHitRadius();
    const int32_t le = laser.GetLaserLength();
    const double rp = circle.GetHitRadius();
    const BeamFrame f = MeasureOnBeam(laser, circle.GetPosition());
    const double v = SoftEndSingle(le, laser.GetHitRadius());
    if (re <= 0 || f.across > re + rp || f.along <= v - rp || f.along >= le - v + rp || f.across >= rp) return false;
    const double h = std::sqrt(rp * rp - f.across * f.across);
    const double nearPart = std::min(f.along - h, static_cast<double>(le));
    const double farPart = std::min(le - f.along - h, static_cast<double>(le));
    if (nearPart > re) {
        laser.SetLaserLength(TruncateToInt32(nearPart));
        return false;
    }
    if (farPart <= re) return true;
    const Vec2 d = BeamDirection(laser);
    const double step = le - farPart;
    laser.SetPos(laser.GetX() + d.x * step, laser.GetY() + d.y * step);
    laser.SetLaserLength(std::min(TruncateToInt32(farPart), le));
    return false;
}

// A player beam crossing an enemy beam cuts it where the bands meet, or erases it
// when it lies wholly inside the player's band. Parallel beams (and beams of no
// length) never cross: they are only erased when one lies inside the other.
bool Stage::CutLaserByLaser(Object_Bullet& laser, const Object_Bullet& beam) {
    const double re = laser.GetHitRadius();
    const double rp = beam.GetHitRadius();
    if (re <= 0 || rp <= 0) return false;
    const Vec2 de = BeamDirection(laser);
    const Vec2 dp = BeamDirection(beam);
    const double le = laser.GetLaserLength();
    const double lp = beam.GetLaserLength();
    const Vec2 baseE = laser.GetPosition();
    const Vec2 baseP = beam.GetPosition();
    const double dx = baseP.x - baseE.x;
    const double dy = baseP.y - baseE.y;
    const double k = (dp.y * de.x - de.y * dp.x) * lp * le;
    const double h = dp.y * dx - dp.x * dy;

    bool inside = false;
    if (std::abs(h) < rp + re) {
        const double u = -(dx * dp.x + dy * dp.y);
        const double w = SoftEndSingle(beam.GetLaserLength(), beam.GetHitRadius());
        if (w - re < u && u < lp - w + re) {
            inside = true;
            const Vec2 tip{le * de.x - dx, le * de.y - dy};
            const double tipAlong = tip.x * dp.x + tip.y * dp.y;
            if (std::abs(dp.y * tip.x - dp.x * tip.y) < rp + re && w - re < tipAlong && tipAlong < lp - w + re) {
                return true;
            }
        }
    }
    if (k == 0) return false;
    const double c = h * lp / k;
    const double q = (dx * de.y - dy * de.x) * le / k;
    const double d = rp / std::abs(k / lp);
    double cut = 0;
    if (!inside) {
        if (c <= 0) return false;
        if (c > 1 && rp <= std::abs(k) * (c - 1) / lp) return false;
        if (q <= 0 || q >= 1) return false;
        cut = le * (c - d);
    } else {
        cut = le * (1 - c - d);
    }
    const int32_t length = TruncateToInt32(cut);
    laser.SetLaserLength(length);
    return length < re;
}

bool Stage::TestEnemyBody(Object_Enemy& enemy) {
    const int32_t re = enemy.GetHitRadius();
    if (re < 1) return false;
    const Vec2 pp = player_->GetPosition();
    const Vec2 pe = enemy.GetPosition();
    const double dx = pp.x - pe.x;
    const double dy = pp.y - pe.y;
    const int32_t ax = TruncateToInt32(std::abs(dx));
    const int32_t ay = TruncateToInt32(std::abs(dy));
    if (static_cast<int64_t>(ax) + ay < nearestDistance) {
        nearestDistance = ax + ay;
        nearestEnemy_ = ObjectRef<Object_Enemy>(&enemy);
    }
    // Scripts set radii up to the largest int: the sum is made in 64 bits.
    const int64_t s = static_cast<int64_t>(player_->GetHitRadius()) + re;
    if (ay > s || ax > s) return false;
    // The squared distance of the positions themselves, as the round tests take it.
    return dx * dx + dy * dy < static_cast<double>(s) * s;
}
