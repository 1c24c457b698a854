/*
 * Paints the sky as coloured quads on the inside of a sphere round the camera. `DrawSky` goes from
 * back to front: gradient, stars, sun or moon, clouds, ridges. They all share one draw state, so
 * that sequence of calls is what layers them. Nothing is kept between frames: places come from
 * `Chance` and the index of each thing, and movement from `seconds`, so the same look and time
 * give the same picture.
 */
#include "engine/sky/sky_picture.h"

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/sky/sky_look.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

/// Cameras look down on the stage, and would never see a horizon at eye level.
constexpr float kHorizon = -9.0f;
constexpr int kBehindEverything = -30000;
constexpr int kStarCount = 700;
constexpr int kCloudCount = 64;

Vec2 Round(float radius) {
    return {radius, radius};
}

/// Draws on the inside of a sphere round the camera. A place is (azimuth from +z, elevation) in degrees.
class Dome {
public:
    // Nine tenths of the far clip distance keeps the sphere inside what the camera draws. The list
    // must have a view camera.
    explicit Dome(DrawList& list) : list_(list), radius_(list.ViewCamera()->farClip * 0.9f) {}

    // True within about 70 degrees of the view direction. Only the one place is tested, so the
    // wide limit also has to cover the size of what is drawn there.
    bool Faces(Vec2 place) const { return Dot(Direction(place), list_.Forward()) > 0.35f; }

    /// An upright strip from one top corner to the next, down to `bottom`.
    void Strip(Vec2 topLeft, Vec2 topRight, float bottom, Color topColor, Color bottomColor) {
        // Both lower corners share one elevation while the upper ones may differ, which lets a row
        // of strips form a jagged ridge.
        const std::array corners{At({topLeft.x, bottom}, bottomColor), At(topLeft, topColor), At(topRight, topColor),
                                 At({topRight.x, bottom}, bottomColor)};
        list_.AddQuads(state_, corners);
    }

    /// The first `arc` degrees of an ellipse, anticlockwise from its right.
    void Fan(Vec2 center, Vec2 radii, int sides, Color inner, Color outer, float arc = 360.0f) {
        const auto rim = [&](int side) {
            const float angle = arc * kDegreesToRadians * side / sides;
            return At(center + Scale(radii, {std::cos(angle), std::sin(angle)}), outer);
        };
        // One quad holds the centre and three rim points, and so covers two sides. `sides` must be
        // even, or the last quad would run past `arc`.
        for (int side = 0; side < sides; side += 2) {
            list_.AddQuads(state_, std::array{At(center, inner), rim(side), rim(side + 1), rim(side + 2)});
        }
    }

private:
    static Vec3 Direction(Vec2 place) {
        const Vec2 angle = place * kDegreesToRadians;
        return {std::sin(angle.x) * std::cos(angle.y), std::sin(angle.y), std::cos(angle.x) * std::cos(angle.y)};
    }

    // Measured from the eye, so the dome moves with the camera and its pictures show no parallax.
    DrawVertex At(Vec2 place, Color color) const { return {list_.Eye() + Direction(place) * radius_, {}, color}; }

    DrawList& list_;
    float radius_;
    DrawState state_{.order = kBehindEverything};
};

void DrawGradient(Dome& dome, const SkyColors& colors) {
    constexpr float kStep = 12.0f;
    for (float left = 0.0f; left < 360.0f; left += kStep) {
        const auto band = [&](float bottom, float top, Color bottomColor, Color topColor) {
            dome.Strip({left, top}, {left + kStep, top}, bottom, topColor, bottomColor);
        };
        // Neighbouring bands have the same colour where they meet, at elevations 2 and 21, so no
        // seam shows.
        band(kHorizon + 2.0f, kHorizon + 11.0f, colors.horizon, colors.middle);
        band(kHorizon + 11.0f, kHorizon + 30.0f, colors.middle, colors.zenith);
        band(kHorizon + 30.0f, 90.0f, colors.zenith, colors.zenith);
    }
}

void DrawStars(Dome& dome, float brightness, float seconds) {
    // The brightness test sits in the loop condition, so by day or under thick cloud no star is
    // worked out at all.
    for (int star = 0; brightness > 0.02f && star < kStarCount; ++star) {
        const float height = Chance(star, 1);
        // Squaring crowds the stars toward the horizon: a value of 0.5 lands 12.5 degrees above
        // the lowest place, not 25.
        const Vec2 place{Chance(star, 0) * 360.0f, kHorizon + 3.0f + height * height * 50.0f};
        if (dome.Faces(place)) {
            // Swings between 0.4 and 1; adding the index sets the stars out of step with one
            // another.
            const float twinkle = 0.7f + 0.3f * std::sin(seconds * (1.0f + 2.0f * Chance(star, 2)) + star);
            const Color color{1.0f, 0.96f, 0.85f, brightness * twinkle};
            // The product of two values makes large stars rare, with radii from 0.07 to 0.18
            // degrees.
            dome.Fan(place, Round(0.07f + 0.11f * Chance(star, 3) * Chance(star, 4)), 4, color, color.WithAlpha(0.1f));
        }
    }
}

void DrawSunOrMoon(Dome& dome, const SkyLook& look, float clearness) {
    // Crosses from azimuth -28 to 28 and rises from elevation -6 to -2 at mid-course. The key
    // light follows the same course but comes from the -z side, so it does not shine from this
    // disc.
    const Vec2 place{(look.course - 0.5f) * 56.0f, kHorizon + 3.0f + 4.0f * std::sin(look.course * kPi)};
    const Color face = Lerp(Color{1.0f, 0.97f, 0.82f, 1.0f}, Color{0.92f, 0.95f, 1.0f, 1.0f}, look.moon);
    const float glow = clearness * Lerp(0.6f, 0.3f, look.moon);
    // A wide halo, a tighter glow and the solid disc, each over the last.
    dome.Fan(place, {9.0f, 7.0f}, 20, face.WithAlpha(glow * 0.6f), face.WithAlpha(0.0f));
    dome.Fan(place, Round(3.0f), 20, face.WithAlpha(glow), face.WithAlpha(0.0f));
    dome.Fan(place, Round(1.3f), 28, face.WithAlpha(clearness), face.WithAlpha(clearness));

    // The alpha follows `moon`, so the craters fade in while the sun turns into the moon. In each
    // spot x and y are the offset and z the radius, in degrees, and all lie within the disc's 1.3.
    const Color crater{0.72f, 0.77f, 0.92f, look.moon * clearness};
    for (const Vec3 spot : {Vec3{-0.4f, 0.4f, 0.34f}, Vec3{0.5f, -0.15f, 0.24f}, Vec3{-0.15f, -0.65f, 0.18f}}) {
        dome.Fan(place + spot.XY(), Round(spot.z), 10, crater, crater);
    }
}

/// A cloud is a row of half discs on a flat base.
void DrawClouds(Dome& dome, const SkyLook& look, float seconds) {
    constexpr std::array kPuffs{Vec3{-1.5f, 0.9f, 0.42f}, Vec3{1.55f, 1.0f, 0.36f}, Vec3{0.6f, 0.9f, 0.66f},
                                Vec3{-0.45f, 0.95f, 0.92f}};
    for (int cloud = 0; cloud < kCloudCount; ++cloud) {
        // Clouds grow and shrink one after another instead of popping in: at `clouds` 0.5 the edge
        // is at 32, so cloud 28 is full, cloud 30 is half grown and cloud 32 is absent.
        const float grown = Clamp01((look.weather.clouds * kCloudCount - cloud) / 4.0f);
        const float height = Chance(cloud, 1) * Chance(cloud, 1);
        // The golden angle spreads any number of clouds evenly.
        const Vec2 place{cloud * 137.5f + 12.0f + seconds * (0.08f + 0.12f * Chance(cloud, 2)),
                         kHorizon + 4.5f + height * 20.0f};
        if (grown <= 0.0f || !dome.Faces(place)) {
            continue;
        }
        const float size = grown * (1.3f + Chance(cloud, 3) + 2.0f * height + 1.5f * look.weather.overcast);
        // The sign mirrors about half of the clouds; 1.25 stretches the offsets as much as the
        // puffs are widened below.
        const float flip = Chance(cloud, 4) < 0.5f ? -1.25f : 1.25f;
        // Low clouds take the horizon's colour and higher ones the middle's, so distant ones sink
        // into the air behind them.
        const Color air = Lerp(look.colors.horizon, look.colors.middle, std::min(0.3f + 2.0f * height, 1.0f));
        const Color top = Lerp(air, look.colors.cloud, 0.85f - 0.7f * look.weather.haze);
        for (const Vec3 puff : kPuffs) {
            dome.Fan(place + Vec2(puff.x * size * flip, 0.0f), Vec2(puff.y * 1.25f, puff.z) * size, 10,
                     Lerp(top, air, 0.3f), top, 180.0f);
        }
    }
}

void DrawRidges(Dome& dome, const SkyLook& look) {
    constexpr int kPeaks = 120;
    constexpr float kStep = 360.0f / kPeaks;
    // At full darkness the rock takes the whole tint of the ambient light, by day only 0.3 of it.
    const Color rock = look.ridge * Lerp(look.colors.ambientSky, Color{}, 0.7f * (1.0f - look.colors.darkness));
    for (const int ridge : {0, 1}) {
        // The second ridge stands out more and is drawn over the first. Full haze leaves a tenth
        // of either's contrast.
        const Color top = Lerp(look.colors.horizon, rock, (0.36f + 0.22f * ridge) * (1.0f - 0.9f * look.weather.haze));
        const auto peak = [&](int index) {
            // The ring has to close at peak 120. The wave makes 10 whole turns for the first ridge
            // and 7 for the second, and the remainder below gives the last peak the chance value
            // of peak 0. Another `kPeaks` or factor must keep the turns whole.
            const float swell = 0.5f + 0.5f * std::sin(index * kPi / 6.0f * (1.0f - 0.3f * ridge) + 4.0f + ridge);
            const float height = 0.8f + 2.0f * swell + 1.6f * Chance(index % kPeaks, ridge) - 1.2f * ridge;
            return Vec2(index * kStep, kHorizon + height * look.ridgeHeight);
        };
        for (int index = 0; index < kPeaks; ++index) {
            if (dome.Faces(peak(index))) {
                dome.Strip(peak(index), peak(index + 1), kHorizon - 5.0f, top, look.colors.horizon);
            }
        }
    }
}

}  // namespace

void DrawSky(DrawList& list, const SkyLook& look, float seconds) {
    // Sun, moon and stars are gone from an overcast of 0.625 upward; 0.25 leaves them 0.6.
    const float clearness = Clamp01(1.0f - 1.6f * look.weather.overcast);
    Dome dome(list);
    DrawGradient(dome, look.colors);
    DrawStars(dome, look.colors.darkness * clearness, seconds);
    DrawSunOrMoon(dome, look, clearness);
    DrawClouds(dome, look, seconds);
    DrawRidges(dome, look);
}

}  // namespace engine
