/*
 * Builds, multiplies and inverts 4 by 4 matrices. They are stored column after column, with an
 * element at `m[column * 4 + row]`, so a translation lies in `m[12]` to `m[14]`. Vectors stand on
 * the right, so `a * b` applies `b` first.
 */
#include "engine/math/matrix.h"

#include <utility>

namespace engine {

// Scales first, then rotates, then moves. The first three columns are the rotated axes times their
// scale, which holds only for a quaternion of unit length.
Mat4 Mat4::Compose(Vec3 translation, Quat rotation, Vec3 scale) {
    const auto [x, y, z, w] = rotation;
    const Vec3 right = Vec3{1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)} * scale.x;
    const Vec3 up = Vec3{2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)} * scale.y;
    const Vec3 forward = Vec3{2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)} * scale.z;
    return {{right.x, right.y, right.z, 0, up.x, up.y, up.z, 0, forward.x, forward.y, forward.z, 0, translation.x,
             translation.y, translation.z, 1}};
}

Mat4 Mat4::Perspective(float verticalDegrees, float aspect, float near, float far) {
    const float focal = 1 / std::tan(verticalDegrees * kDegreesToRadians / 2);
    const float depth = far - near;
    // The view looks along +z: the 1 in `m[11]` copies z into w for the later division. With near
    // 1 and far 3, z = 1 gives (2 - 3) / 1 = -1 and z = 3 gives (6 - 3) / 3 = 1.
    return {{focal / aspect, 0, 0, 0, 0, focal, 0, 0, 0, 0, (far + near) / depth, 1, 0, 0, -2 * far * near / depth, 0}};
}

Mat4 Mat4::Orthographic(float left, float right, float bottom, float top, float near, float far) {
    // Opposite edges must differ. From 0 to 800 the scale is 0.0025 and the centre 400, so x = 0
    // lands on -1 and x = 800 on 1.
    const Vec3 scale{2 / (right - left), 2 / (top - bottom), 2 / (far - near)};
    const Vec3 center = Vec3{right + left, top + bottom, far + near} / 2;
    return Compose(-Scale(center, scale), {}, scale);
}

Mat4 Mat4::operator*(const Mat4& other) const {
    Mat4 product;
    for (int column = 0; column < 16; column += 4) {
        const float* c = other.m + column;
        for (int row = 0; row < 4; ++row) {
            // Each column of the product is this matrix applied to the same column of `other`.
            product.m[column + row] = m[row] * c[0] + m[4 + row] * c[1] + m[8 + row] * c[2] + m[12 + row] * c[3];
        }
    }
    return product;
}

Vec4 Mat4::operator*(Vec4 v) const {
    const auto row = [&](int i) { return m[i] * v.x + m[4 + i] * v.y + m[8 + i] * v.z + m[12 + i] * v.w; };
    return {row(0), row(1), row(2), row(3)};
}

// Gauss-Jordan elimination with pivoting, on columns.
Mat4 Mat4::Inverse() const {
    Mat4 work = *this;
    // Must start as the identity: the steps that turn `work` into the identity turn this into the
    // inverse.
    Mat4 inverse;
    for (int step = 0; step < 4; ++step) {
        int pivot = step;
        for (int column = step + 1; column < 4; ++column) {
            if (std::abs(work.m[column * 4 + step]) > std::abs(work.m[pivot * 4 + step])) pivot = column;
        }
        const float divisor = work.m[pivot * 4 + step];
        // A matrix with no inverse, such as one that scales an axis by 0, gives a default matrix.
        if (std::abs(divisor) < 1e-12f) return {};

        for (Mat4* side : {&work, &inverse}) {
            for (int row = 0; row < 4; ++row) {
                std::swap(side->m[step * 4 + row], side->m[pivot * 4 + row]);
                side->m[step * 4 + row] /= divisor;
            }
        }
        for (int column = 0; column < 4; ++column) {
            if (column == step) continue;
            // Copied first, because the loop below overwrites this element.
            const float factor = work.m[column * 4 + step];
            for (Mat4* side : {&work, &inverse}) {
                for (int row = 0; row < 4; ++row) side->m[column * 4 + row] -= factor * side->m[step * 4 + row];
            }
        }
    }
    return inverse;
}

}  // namespace engine
