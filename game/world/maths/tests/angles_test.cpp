/*
 * Tests for the trig tables and the angle helpers. The fixture fills a fresh TrigTables before
 * each test. The GetAngle cases trace the octant formula for axes, diagonals and half-way ratios,
 * showing the half-to-even rounding of vb::Round. Further tests cover distance rounding, table
 * lookups in PointAtAngle with angles outside the circle, how RotatePoint agrees with
 * PointAtAngle, and WrapAngle, which corrects only once in each direction.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/world/maths/angles.h"

namespace world {
namespace {

class AnglesTest : public ::testing::Test {
protected:
    void SetUp() override { InitTrigTables(trig); }
    TrigTables trig;
};

TEST_F(AnglesTest, TablesHoldSineAndMinusCosineByDegree) {
    EXPECT_FLOAT_EQ(trig.SinTable[0], 0.0f);
    EXPECT_FLOAT_EQ(trig.NegCosTable[0], -1.0f);
    EXPECT_FLOAT_EQ(trig.SinTable[90], 1.0f);
    // Cosine of 90 degrees is not exactly zero in float, so this entry is checked within a
    // tolerance.
    EXPECT_NEAR(trig.NegCosTable[90], 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(trig.NegCosTable[180], 1.0f);
    EXPECT_FLOAT_EQ(trig.SinTable[270], -1.0f);
    EXPECT_FLOAT_EQ(trig.SinTable[30], 0.5f);
    // The pi used is 3.1415926, so 180 degrees is not quite a half turn.
    EXPECT_FLOAT_EQ(trig.SinTable[180], static_cast<float>(std::sin(180 / (180 / 3.1415926))));
    // The slightly short pi leaves the sine of entry 180 just above zero, not at zero.
    EXPECT_GT(trig.SinTable[180], 0.0f);
}

struct BearingCase {
    double dx, dy;
    int expected;
};

TEST(GetAngleTest, OctantApproximationWithZeroDifferencesCountingAsOne) {
    const BearingCase cases[] = {
        {0, 0, 135},                                                       // equal points
        {0, -10, 4},      {10, 0, 94},   {0, 10, 176},    {-10, 0, 266},   // axes: 4.5, 94.5, 175.5, 265.5
        {10, 10, 135},    {10, -10, 45}, {-10, -10, 315}, {-10, 10, 225},  // diagonals
        {10, -20, 22},     // 45 * 10 / 20 = 22.5, half to even
        {20, -10, 68},     // 90 - 22.5 = 67.5
        {10, 20, 158},     // 180 - 22.5 = 157.5
        {-10, 20, 202},    // 180 + 22.5
        {-20, 10, 248},    // 270 - 22.5
        {-10, -20, 338},   // 360 - 22.5
        {-20, -10, 292},   // 270 + 22.5
        {20, 10, 112},     // 90 + 22.5
        {30, -10, 75},     // 90 - 15
        {-1000, -1, 270},  // nearly straight left
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetAngle(100, 100, 100 + c.dx, 100 + c.dy), c.expected) << c.dx << "," << c.dy;
    }
    // Only the differences matter, so the same offset from the origin gives the same 4.
    EXPECT_EQ(GetAngle(0, 0, 0, -10), 4);
}

TEST(GetAngleTest, AngleBetweenPointsIgnoresHeight) {
    EXPECT_EQ(AngleBetweenPoints({0, 0, 5}, {10, -10, 99}), 45);
    EXPECT_EQ(AngleBetweenPoints({5, 5, 0}, {5, 5, 0}), 135);
}

TEST(GetDistanceTest, RoundsHalfToEvenInThePlane) {
    EXPECT_EQ(GetDistance({0, 0, 0}, {3, 4, 100}), 5);
    // 0.5 rounds to 0 and 2.5 to 2 (half to even); (12, 5) gives exactly 13.
    EXPECT_EQ(GetDistance({0, 0, 0}, {0.5f, 0, 0}), 0);
    EXPECT_EQ(GetDistance({0, 0, 0}, {1.5f, 0, 0}), 2);
    EXPECT_EQ(GetDistance({0, 0, 0}, {2.5f, 0, 0}), 2);
    EXPECT_EQ(GetDistance({10, 10, 0}, {-2, 15, 0}), 13);
}

TEST_F(AnglesTest, PointAtAngleUsesTheTables) {
    // 90 points along +x and 180 along +y (down the map); 360 points up, and zRaise 3 is added to
    // z 2.
    Vector3 p = PointAtAngle(trig, {100, 100, 0}, 90, 0, 70);
    EXPECT_NEAR(p.x, 170, 1e-4);
    EXPECT_NEAR(p.y, 100, 1e-4);
    EXPECT_EQ(p.z, 0);
    p = PointAtAngle(trig, {100, 100, 0}, 180, 0, 70);
    EXPECT_NEAR(p.x, 100, 1e-4);
    EXPECT_NEAR(p.y, 170, 1e-4);
    p = PointAtAngle(trig, {100, 100, 2}, 360, 3, 10);
    EXPECT_NEAR(p.y, 90, 1e-4);
    EXPECT_FLOAT_EQ(p.z, 5);
    // The angle becomes a whole degree first (half to even): 90.5 reads entry 90.
    EXPECT_EQ(PointAtAngle(trig, {0, 0, 0}, 90.5, 0, 10), PointAtAngle(trig, {0, 0, 0}, 90, 0, 10));
}

TEST_F(AnglesTest, PointAtAngleOutsideTheCircleStaysInTheTables) {
    // 450 folds to entry 90 and -90 to entry 270, matching those directions exactly.
    EXPECT_EQ(PointAtAngle(trig, {0, 0, 0}, 450, 0, 10), PointAtAngle(trig, {0, 0, 0}, 90, 0, 10));
    EXPECT_EQ(PointAtAngle(trig, {0, 0, 0}, -90, 0, 10), PointAtAngle(trig, {0, 0, 0}, 270, 0, 10));
}

TEST_F(AnglesTest, RotatePointSwapsOffsetsAtNinety) {
    Vector3 r = RotatePoint(trig, {110, 100, 7}, {100, 100, 3}, 90);
    EXPECT_NEAR(r.x, 100, 1e-4);
    EXPECT_NEAR(r.y, 110, 1e-4);
    EXPECT_EQ(r.z, 0);
    r = RotatePoint(trig, {110, 100, 0}, {100, 100, 0}, 360);
    EXPECT_NEAR(r.x, 90, 1e-4);
    EXPECT_NEAR(r.y, 100, 1e-4);
    // An offset straight below the origin lands where PointAtAngle puts it.
    for (int angle : {0, 45, 90, 135, 200, 333}) {
        // An offset of 15 straight below the origin, rotated by any angle, equals the point 15
        // away at that angle.
        Vector3 rotated = RotatePoint(trig, {50, 65, 0}, {50, 50, 0}, angle);
        Vector3 direct = PointAtAngle(trig, {50, 50, 0}, angle, 0, 15);
        EXPECT_NEAR(rotated.x, direct.x, 1e-4) << angle;
        EXPECT_NEAR(rotated.y, direct.y, 1e-4) << angle;
    }
}

TEST(WrapAngleTest, OneCorrectionEachWay) {
    // One correction each way: 720 becomes 360 and 800 stays above the circle at 440, while -400
    // only rises to -40.
    const int cases[][2] = {{0, 360},   {-10, 350},  {361, 1},   {720, 360}, {1, 1},
                            {360, 360}, {-400, -40}, {800, 440}, {180, 180}};
    for (const auto& c : cases) {
        int a = c[0];
        WrapAngle(a);
        EXPECT_EQ(a, c[1]) << c[0];
        EXPECT_EQ(WrapAngleVar(c[0]), c[1]) << c[0];
    }
}

TEST(WrapAngleTest, VariantKeepsTheArgumentsType) {
    EXPECT_DOUBLE_EQ(WrapAngleVar(0.5), 360.5);
    EXPECT_DOUBLE_EQ(WrapAngleVar(360.0), 360.0);
    // 360.25 loses 360 and ends at 0.25, below 1, since no second correction follows.
    EXPECT_DOUBLE_EQ(WrapAngleVar(360.25), 0.25);
    EXPECT_FLOAT_EQ(WrapAngleVar(-0.5f), 359.5f);
    static_assert(std::is_same_v<decltype(WrapAngleVar(1.0f)), float>);
}

}  // namespace
}  // namespace world
