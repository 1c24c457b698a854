#pragma once

#include "engine/math/quat.h"

namespace engine {

/// Column-major, as GL takes it: element (row, column) is `m[column * 4 + row]`. The default is the identity.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    /// Scales, then rotates, then translates.
    static Mat4 Compose(Vec3 translation, Quat rotation, Vec3 scale);
    /// From a view space that looks along +z to GL's clip space.
    static Mat4 Perspective(float verticalDegrees, float aspect, float near, float far);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float near, float far);

    Mat4 operator*(const Mat4& other) const;
    Vec4 operator*(Vec4 v) const;

    Vec3 TransformVector(Vec3 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }
    Vec3 TransformPoint(Vec3 p) const { return TransformVector(p) + Translation(); }
    Vec3 Translation() const { return {m[12], m[13], m[14]}; }

    /// The identity when there is no inverse, as under a scale of zero.
    Mat4 Inverse() const;
};

}  // namespace engine
