// The stage's geometry: round hits and grazes, laser bands, cuts of beams by
// circles and by beams, and the body contact with the nearest-enemy record.
#include "world/stage_fixture.h"

namespace {

struct Case {
    double x, y;
    int expected;
};

}  // namespace

TEST_F(StageTest, PlayerAgainstRoundBulletHitGrazeOrNothing) {
    // Player hit radius 4, graze radius 16, bullet radius 3.
    const Case cases[] = {{6, 0, Stage::kHit},        {7, 0, Stage::kGraze},       {18.9, 0, Stage::kGraze},
                          {19, 0, Stage::kNoContact}, {0, -6.9, Stage::kHit},      {13, 13, Stage::kGraze},
                          {14, 14, Stage::kNoContact}, {19.5, 0.5, Stage::kNoContact}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Object_Bullet* b = EnemyBullet(192 + c.x, 368 + c.y);
        ASSERT_EQ(b->GetHitRadius(), 3);
        EXPECT_EQ(world->TestPlayerBullet(*b), c.expected);
    }
}

TEST_F(StageTest, ObjectAgainstLaserBandWithSoftEnds) {
    // Length 500, half width 10: the soft end is 25.5, so an object of radius 5 is hit
    // for 20.5 < along < 479.5 and across <= 15.
    Object_Bullet* laser = EnemyLaser(0, 0, 10, 500, 0);
    Object target;
    target.SetHitRadius(5);
    const Case cases[] = {{24, 0, 1}, {479, 0, 1}, {20, 0, 0}, {480, 0, 0}, {24, 16, 0}, {24, -15, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        target.SetPos(c.x, c.y);
        services.effects.clear();
        EXPECT_EQ(world->TestHit(target, *laser), c.expected == 1);
        EXPECT_EQ(EffectCount("effect_redwave"), c.expected);
    }
    laser->SetHitRadius(0);
    target.SetPos(100, 0);
    EXPECT_FALSE(world->TestHit(target, *laser));
}

TEST_F(StageTest, PlayerAgainstLaserZones) {
    // A beam along +x of length 100 and half width 3: on the beam within 7, beside it
    // within 19; the soft end is 5.15.
    const Case cases[] = {
        {50, 0, Stage::kHit},         {50, 7, Stage::kHit},        {50, 10, Stage::kGraze},
        {50, 19, Stage::kGraze},      {50, 20, Stage::kNoContact}, {115, 10, Stage::kGraze},
        {116, 10, Stage::kNoContact}, {-15, 10, Stage::kGraze},    {-16, 10, Stage::kNoContact},
        {98, 0, Stage::kHit},         {99, 0, Stage::kGraze},      {116, 0, Stage::kGraze},
        {117, 0, Stage::kNoContact},  {2, 0, Stage::kHit},         {1, 0, Stage::kGraze},
        {-15, 0, Stage::kGraze},      {-16, 0, Stage::kNoContact},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "along " << c.x << " across " << c.y);
        Object_Bullet* laser = EnemyLaser(192 - c.x, 368 - c.y, 3, 100, 0);
        EXPECT_EQ(world->TestPlayerBullet(*laser), c.expected);
        laser->SetHitRadius(0);
        EXPECT_EQ(world->TestPlayerBullet(*laser), Stage::kNoContact);
    }
}

TEST_F(StageTest, GrazedBulletsOnlyHit) {
    Object_Bullet* b = EnemyBullet(192 + 10, 368);
    b->SetGrazed(true);
    EXPECT_EQ(world->TestPlayerBullet(*b), Stage::kNoContact);
    b->SetPos(192 + 6, 368);
    EXPECT_EQ(world->TestPlayerBullet(*b), Stage::kHit);
}

TEST_F(StageTest, CircleCutsLaserInTheMiddleAtTheBaseAndErasesAShortOne) {
    // The middle: the beam now ends where it enters the circle.
    Object_Bullet* middle = EnemyLaser(0, 100, 10, 300, 0);
    Object_Bullet* bomb = PlayerShot(150, 100, 40);
    EXPECT_FALSE(world->TestShotHit(*middle, *bomb));
    EXPECT_EQ(middle->GetLaserLength(), 110);
    EXPECT_EQ(middle->GetX(), 0);

    // The base: the base moves beyond the circle.
    Object_Bullet* base = EnemyLaser(150, 100, 10, 300, 0);
    EXPECT_FALSE(world->TestShotHit(*base, *bomb));
    EXPECT_EQ(base->GetLaserLength(), 260);
    EXPECT_NEAR(base->GetX(), 190, 1e-9);

    // Nothing is left beyond the circle: erased.
    Object_Bullet* shortBeam = EnemyLaser(140, 100, 10, 30, 0);
    EXPECT_TRUE(world->TestShotHit(*shortBeam, *bomb));

    // A circle beside the beam or past its tip leaves it alone.
    Object_Bullet* away = EnemyLaser(0, 200, 10, 300, 0);
    EXPECT_FALSE(world->TestShotHit(*away, *bomb));
    EXPECT_EQ(away->GetLaserLength(), 300);
    Object_Bullet* pastTip = EnemyLaser(-300, 100, 10, 300, 0);
    EXPECT_FALSE(world->TestShotHit(*pastTip, *bomb));
    EXPECT_EQ(pastTip->GetLaserLength(), 300);

    // The beam keeps the part before the circle only while that part is longer than
    // its half width (10); otherwise it keeps the part beyond, and is erased when
    // that is no longer than the half width. A circle whose centre lies as far from
    // the axis as its radius only touches the beam.
    const struct {
        const char* name;
        double circleX, across;  // the circle's centre against the beam's base
        int32_t beamLength;
        bool erased;
        int32_t length;
        double baseX;
    } edges[] = {
        {"near part 9", 49, 0, 300, false, 211, 89},
        {"near part 10", 50, 0, 300, false, 210, 90},
        {"near part 11", 51, 0, 300, false, 11, 0},
        {"centre one radius off the axis", 140, 40, 300, false, 300, 0},
        {"the half width left beyond", 45, 0, 95, true, 95, 0},
    };
    for (const auto& e : edges) {
        SCOPED_TRACE(e.name);
        Object_Bullet* beam = EnemyLaser(0, 100, 10, e.beamLength, 0);
        bomb->SetPos(e.circleX, 100 + e.across);
        EXPECT_EQ(world->TestShotHit(*beam, *bomb), e.erased);
        EXPECT_EQ(beam->GetLaserLength(), e.length);
        EXPECT_NEAR(beam->GetX(), e.baseX, 1e-9);
    }
}

TEST_F(StageTest, BeamCutsBeamWhereTheyCrossAndNeverDividesByZero) {
    // A player beam straight up from (150, 400), half width 10, length 600.
    Object_Bullet* beam = PlayerShot(150, 400, 10);
    beam->SetLaser(10, 600, -512);

    // A horizontal enemy beam from (100, 200) crossing it at a quarter of its length:
    // cut to end at the near edge of the player's band.
    Object_Bullet* crossing = EnemyLaser(100, 200, 4, 200, 0);
    EXPECT_FALSE(world->TestShotHit(*crossing, *beam));
    EXPECT_NEAR(crossing->GetLaserLength(), 40, 1);

    // One ending short of the band stays whole.
    Object_Bullet* shortOf = EnemyLaser(100, 200, 4, 30, 0);
    EXPECT_FALSE(world->TestShotHit(*shortOf, *beam));
    EXPECT_EQ(shortOf->GetLaserLength(), 30);

    // Parallel beams, one partly inside the other: no crossing point exists, so no cut.
    Object_Bullet* parallel = EnemyLaser(150, 300, 4, 100, 512);
    EXPECT_FALSE(world->TestShotHit(*parallel, *beam));
    EXPECT_EQ(parallel->GetLaserLength(), 100);

    // A parallel beam wholly inside the band is erased.
    Object_Bullet* inside = EnemyLaser(150, 300, 4, 50, 512);
    EXPECT_TRUE(world->TestShotHit(*inside, *beam));

    // A player beam of no length crosses nothing.
    beam->SetLaserLength(0);
    Object_Bullet* other = EnemyLaser(100, 390, 4, 200, 0);
    EXPECT_FALSE(world->TestShotHit(*other, *beam));
    EXPECT_EQ(other->GetLaserLength(), 200);

    // Beams without width take no part.
    beam->SetLaserLength(600);
    beam->SetHitRadius(0);
    EXPECT_FALSE(world->TestShotHit(*other, *beam));
    EXPECT_EQ(other->GetLaserLength(), 200);
}

// Two round objects touch when both have a radius of at least 1 and they overlap;
// touching at exactly the sum of the radii is no hit.
TEST_F(StageTest, CircleHitNeedsBothRadiiAndAnOverlap) {
    const struct {
        const char* name;
        int32_t shipRadius, bulletRadius;
        double dx;
        bool hit;
    } cases[] = {
        {"overlapping", 4, 3, 6.9, true},
        {"touching at the sum", 4, 3, 7, false},
        {"a bullet of radius 0 on the ship", 4, 0, 0, false},
        {"a ship of radius 0 under the bullet", 0, 3, 0, false},
        {"neither has a radius", 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Object_Player& ship = world->GetPlayer();
        ship.SetHitRadius(c.shipRadius);
        const Vec2 at = ship.GetPosition();
        Object_Bullet* b = EnemyBullet(at.x + c.dx, at.y);
        b->SetHitRadius(c.bulletRadius);
        EXPECT_EQ(Stage::TestCircleHit(ship, *b), c.hit);
        EXPECT_EQ(Stage::TestCircleHit(*b, ship), c.hit);
    }
}

TEST_F(StageTest, RoundBulletCancelledByRoundShotOrBeam) {
    Object_Bullet* bullet = EnemyBullet(100, 100);
    Object_Bullet* shot = PlayerShot(100, 140, 38);
    EXPECT_TRUE(world->TestShotHit(*bullet, *shot));
    shot->SetHitRadius(37);  // touching at exactly the sum of the radii is no hit
    EXPECT_FALSE(world->TestShotHit(*bullet, *shot));
    Object_Bullet* beam = PlayerShot(100, 300, 10);
    beam->SetLaser(10, 600, -512);
    EXPECT_TRUE(world->TestShotHit(*bullet, *beam));
}

TEST_F(StageTest, EnemyBodyContactAndTheNearestEnemy) {
    Object_Enemy near;
    near.SetHitRadius(6);
    near.SetPos(192 + 7.9, 368 + 7.9);  // |dx| + |dy| truncated: 14
    Object_Enemy far;
    far.SetHitRadius(6);
    far.SetPos(192 + 50, 368);
    Object_Enemy tiny;
    tiny.SetHitRadius(0);
    tiny.SetPos(192, 368);

    world->nearestDistance = Stage::kNoNearestEnemy;
    EXPECT_FALSE(world->TestEnemyBody(far));
    EXPECT_EQ(world->GetHomingTarget(), &far);
    EXPECT_EQ(world->nearestDistance, 50);
    // S = 10: inside the box, but the squared distance of the positions is 124.8.
    EXPECT_FALSE(world->TestEnemyBody(near));
    EXPECT_EQ(world->GetHomingTarget(), &near);
    EXPECT_EQ(world->nearestDistance, 14);
    EXPECT_FALSE(world->TestEnemyBody(tiny));  // no radius: neither contact nor candidate
    EXPECT_EQ(world->GetHomingTarget(), &near);
    EXPECT_FALSE(world->TestEnemyBody(far));  // a farther one does not take over
    EXPECT_EQ(world->GetHomingTarget(), &near);
    // Nor one straight above, nearer along x alone: the distance is |dx| + |dy|.
    Object_Enemy above;
    above.SetHitRadius(6);
    above.SetPos(192, 368 - 30);
    EXPECT_FALSE(world->TestEnemyBody(above));
    EXPECT_EQ(world->GetHomingTarget(), &near);
    EXPECT_EQ(world->nearestDistance, 14);
    near.SetPos(192 + 7, 368 + 7);
    EXPECT_TRUE(world->TestEnemyBody(near));
}
