/*
 * Builds rotations from angles, an axis or a direction, reads the angles back, and blends two
 * rotations. `FromAxes` and `Slerp` leave their sums unscaled, since `Normalized` removes any
 * common factor. A quaternion and its negative are the same rotation, hence the absolute dot
 * products in `Slerp` and `Angle`.
 */
#include "engine/math/quat.h"

#include <algorithm>

namespace engine {
namespace {

float Dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

Quat FromAxes(Vec3 right, Vec3 up, Vec3 forward) {
    const float trace = right.x + up.y + forward.z;
    Quat q;
    if (trace > 0) {
        q = {up.z - forward.y, forward.x - right.z, right.y - up.x, 1 + trace};
    } else if (right.x >= up.y && right.x >= forward.z) {
        q = {1 + right.x - up.y - forward.z, up.x + right.y, forward.x + right.z, up.z - forward.y};
    } else if (up.y >= forward.z) {
        q = {up.x + right.y, 1 + up.y - right.x - forward.z, forward.y + up.z, forward.x - right.z};
    } else {
        q = {forward.x + right.z, forward.y + up.z, 1 + forward.z - right.x - up.y, right.y - up.x};
    }
    return q.Normalized();
}

float ToPositiveDegrees(float radians) {
    constexpr float kRoundingNoise = 1e-4f;
    const float degrees = radians * kRadiansToDegrees;
    // -30 gives 330, but a hair below zero, such as -0.00005, gives 0 and not almost 360.
    return degrees < -kRoundingNoise ? degrees + 360 : std::max(degrees, 0.0f);
}

}  // namespace

Quat Quat::Euler(Vec3 degrees) {
    const Vec3 half = degrees * (kDegreesToRadians / 2);
    return Quat{0, std::sin(half.y), 0, std::cos(half.y)} * Quat{std::sin(half.x), 0, 0, std::cos(half.x)} *
           Quat{0, 0, std::sin(half.z), std::cos(half.z)};
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const float half = degrees * kDegreesToRadians / 2;
    const Vec3 v = axis.Normalized() * std::sin(half);
    return Quat{v.x, v.y, v.z, std::cos(half)}.Normalized();
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    forward = forward.Normalized();
    if (forward == Vec3::Zero()) return {};
    Vec3 right = Cross(up, forward).Normalized();
    // With `up` along `forward` the cross product vanishes, so an axis that is not close to
    // `forward` stands in.
    if (right == Vec3::Zero()) right = std::abs(forward.x) < 0.9f ? Vec3::Right() : Vec3::Forward();
    const Vec3 trueUp = Cross(forward, right).Normalized();
    return FromAxes(Cross(trueUp, forward), trueUp, forward);
}

Vec3 Quat::EulerAngles() const {
    const float sinPitch = 2 * (w * x - y * z);
    // Looking straight up or down, yaw and roll turn about the same axis, so yaw takes the whole
    // turn and roll is 0.
    if (std::abs(sinPitch) > 0.999999f) {
        const float yaw = std::atan2(2 * (w * y - x * z), 1 - 2 * (y * y + z * z));
        return {sinPitch > 0 ? 90.0f : 270.0f, ToPositiveDegrees(yaw), 0};
    }
    return {ToPositiveDegrees(std::asin(sinPitch)),
            ToPositiveDegrees(std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y))),
            ToPositiveDegrees(std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z)))};
}

Quat Quat::Normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    return length > 1e-6f ? Quat{x / length, y / length, z / length, w / length} : Quat{};
}

Quat Slerp(Quat from, Quat to, float t) {
    const float cosine = Dot(from, to);
    float a = 1 - t;
    float b = t;
    // Near-equal rotations keep the linear weights, as both sines would shrink towards zero.
    if (std::abs(cosine) < 0.9995f) {
        const float angle = std::acos(std::abs(cosine));
        a = std::sin(a * angle);
        b = std::sin(b * angle);
    }
    if (cosine < 0) b = -b;
    return Quat{a * from.x + b * to.x, a * from.y + b * to.y, a * from.z + b * to.z, a * from.w + b * to.w}
        .Normalized();
}

float Angle(Quat a, Quat b) {
    // Rounding can push the product past 1, where acos gives NaN.
    return 2 * std::acos(std::min(std::abs(Dot(a, b)), 1.0f)) * kRadiansToDegrees;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    return angle <= maxDegrees ? to : Slerp(from, to, maxDegrees / angle);
}

}  // namespace engine
