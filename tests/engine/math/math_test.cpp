/*
 * Pins down the conventions that rotations, matrices and random numbers follow. Rotations are
 * compared by the angle between them or by where they take a vector, since different Euler angles
 * can mean the same rotation. Results are held to small tolerances, except for the random numbers,
 * which must match exactly.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/base/random.h"
#include "engine/math/matrix.h"

namespace engine {
namespace {

constexpr float kClose = 1e-3f;

TEST(Rotation, IsLeftHandedAndAppliedZThenXThenY) {
    EXPECT_LT(Distance(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right()), kClose);
    EXPECT_LT(Distance(Quat::Euler(90, 0, 0) * Vec3::Forward(), Vec3::Down()), kClose);
    // This case fixes the order: Z takes right to up, X takes up to forward, and Y takes forward
    // back to right. With X first, the result would be up.
    EXPECT_LT(Distance(Quat::Euler(90, 90, 90) * Vec3::Right(), Vec3::Right()), kClose);
}

TEST(Rotation, ComesBackFromItsAnglesAndFromItsAxes) {
    // These include angles beyond 180, half turns and a pitch of 90, where yaw and roll turn about
    // the same axis and cannot be told apart.
    for (const Vec3 angles :
         {Vec3{10, 20, 30}, {350, 200, 100}, {0, 180, 0}, {0, 0, 180}, {0, 180, 180}, {90, 40, 0}}) {
        const Quat rotation = Quat::Euler(angles);
        EXPECT_LT(Angle(Quat::Euler(rotation.EulerAngles()), rotation), 0.1f);
        EXPECT_LT(Angle(Quat::LookRotation(rotation * Vec3::Forward(), rotation * Vec3::Up()), rotation), 0.1f);
    }
    // The short way from 350 to 30 is 40 degrees through 0, so its middle is 10 and not 190.
    EXPECT_NEAR(Slerp(Quat::Euler(0, 350, 0), Quat::Euler(0, 30, 0), 0.5f).EulerAngles().y, 10, 0.01f);
}

TEST(Matrix, InverseUndoesAPoseAndAProjection) {
    const Mat4 matrix =
        Mat4::Perspective(40, 1.5f, 1, 50) * Mat4::Compose({1, 2, 9}, Quat::Euler(90, 20, 0), {2, 3, 4});
    const Vec4 back = matrix.Inverse() * (matrix * Vec4{1, -2, 3, 1});
    EXPECT_LT(Distance(back.XYZ() / back.w, {1, -2, 3}), kClose);
}

TEST(Random, RollsThePublishedSequenceAndKeepsToItsRange) {
    Random random(0);
    EXPECT_EQ(random.Next(), 0xE220A839u);
    EXPECT_EQ(random.Next(), 0x6E789E6Au);

    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(random.Range(-1, 2));
    // The upper bound is left out, so 2 never appears. An empty range, as in the next check, gives
    // back its lower bound.
    EXPECT_EQ(seen, (std::set{-1, 0, 1}));
    EXPECT_EQ(random.Range(4, 4), 4);
}

}  // namespace
}  // namespace engine
