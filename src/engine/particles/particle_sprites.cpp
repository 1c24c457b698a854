/*
 * Paints particle sprites in code as alpha textures and keeps each for later requests. A request
 * for one not yet painted picks a painter and a size, then samples the painter once for each
 * pixel. Painters are plain functions of a point and share no state; many measure a distance to an
 * outline, negative inside, and let a shared falloff turn it into soft coverage. They may return
 * more than 1, because the value is clamped when the pixel is stored.
 */
#include "engine/particles/particle_sprites.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/math/vector.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// Each painter gives the coverage at a point of the square from -1 to 1, with y up.

constexpr float kTurn = 2.0f * kPi;

Vec2 Abs(Vec2 p) {
    return {std::abs(p.x), std::abs(p.y)};
}

float Length(Vec2 p) {
    return p.Length();
}

/// 1 up to `full`, falling smoothly to 0 at `none`.
float Falloff(float value, float full, float none) {
    // The two limits must differ, as their gap is the divisor.
    return SmoothStep((none - value) / (none - full));
}

/// A crisp shape with a faint halo, from the signed distance to its outline.
float Luminous(float distance, float halo = 0.2f) {
    // On the outline the halo stands at 0.7 * 0.5 = 0.35, and it fades to 0 at a distance of
    // `halo`.
    const float rim = Falloff(distance, -halo, halo);
    return std::max(Falloff(distance, -0.012f, 0.012f), rim * 0.7f);
}

float ToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 along = b - a;
    // Clamping the projection makes points beyond an end measure to that end. `a` and `b` must
    // differ, or this divides by zero.
    return Length(p - a - along * Clamp01(Dot(p - a, along) / Dot(along, along)));
}

float ToPath(Vec2 p, std::initializer_list<Vec2> path) {
    // Distances above 2 are cut to 2, which is still far outside the halos used here. The path
    // needs at least one point, because the loop stops at the last one.
    float nearest = 2.0f;
    for (const Vec2* point = path.begin(); point + 1 != path.end(); ++point) {
        nearest = std::min(nearest, ToSegment(p, point[0], point[1]));
    }
    return nearest;
}

/// Mirrors and turns the plane so that a drawing round the positive y axis appears `count` times round the centre.
Vec2 Fold(Vec2 p, int count) {
    const float sector = kTurn / static_cast<float>(count);
    // With x passed first, the angle is measured from the positive y axis. For a count of 4 the
    // sector is 90 degrees, and points at 80 and at 100 degrees both fold to 10.
    const float angle = std::abs(std::remainder(std::atan2(p.x, p.y), sector));
    return Vec2{std::sin(angle), std::cos(angle)} * Length(p);
}

float Glow(Vec2 p) {
    const float strength = Falloff(Length(p), 0.0f, 1.0f);
    return strength * (0.35f + 0.65f * strength);
}

float Mote(Vec2 p) {
    return std::max(Falloff(Length(p), 0.3f, 0.45f), Glow(p));
}

float Spark(Vec2 p) {
    const float width = 0.75f * (1.0f - p.y * p.y) * (0.7f + 0.3f * p.y);
    // The width is 0 at the top and bottom edges, where the added 0.001 keeps the limits apart.
    return Falloff(std::abs(p.x), width * 0.35f, width + 0.001f);
}

float Star(Vec2 p) {
    // This sum is 1 along a curve that bends inwards between four tips: on an axis it gets there
    // at 1, on the diagonal already at (0.25, 0.25).
    const float reach = std::sqrt(std::abs(p.x)) + std::sqrt(std::abs(p.y));
    return std::max(Falloff(reach, 0.75f, 1.0f), Glow(p * 1.3f) * 0.7f);
}

float Burst(Vec2 p) {
    const float angle = std::atan2(p.x, p.y);
    // The sine is zero ten times a turn, which makes ten spikes. The slower cosine then varies
    // their reach between about 0.62 and 0.98.
    const float spike = std::pow(1.0f - std::abs(std::sin(angle * 5.0f)), 1.4f);
    const float reach = 0.3f + spike * (0.5f + 0.18f * std::cos(angle * 3.0f + 1.0f));
    return Falloff(Length(p), reach * 0.8f, reach);
}

float Ring(Vec2 p) {
    // The band runs from 0.815 to 0.865, and its halo ends at 0.985, just inside the square.
    return Luminous(std::abs(Length(p) - 0.84f) - 0.025f, 0.12f);
}

float Wave(Vec2 p) {
    const float radius = Length(p);
    // The high power leaves the middle nearly empty: halfway to the rim it gives less than 0.01.
    return std::pow(Clamp01(radius / 0.92f), 7.0f) * Falloff(radius, 0.92f, 0.98f);
}

float Bubble(Vec2 p) {
    const float shine = Glow((p - Vec2{-0.38f, 0.45f}) * 3.5f);
    return Clamp01(Wave(p) + 0.14f * Falloff(Length(p), 0.92f, 0.98f) + shine * 0.8f);
}

float Smoke(Vec2 p) {
    float distance = Length(p) - 0.68f;
    // Each puff is a centre and a radius. Taking the smallest distance merges them with the
    // central disc into one outline.
    for (const Vec3 puff : {Vec3{0.4f, 0.2f, 0.4f}, Vec3{-0.38f, 0.26f, 0.36f}, Vec3{0.02f, 0.48f, 0.34f},
                            Vec3{-0.3f, -0.34f, 0.38f}, Vec3{0.34f, -0.36f, 0.3f}}) {
        distance = std::min(distance, Length(p - puff.XY()) - puff.z);
    }
    return Falloff(distance, -0.2f, 0.1f);
}

float Flame(Vec2 p) {
    const float height = Clamp01((p.y + 0.9f) / 1.85f);
    const float width = 1.75f * std::sqrt(height) * std::pow(1.0f - height, 1.3f);
    const float sway = 0.16f * height * std::sin(height * 7.0f);
    // At the foot and the tip the width is 0, and both limits would coincide.
    return width <= 0.0f ? 0.0f : Falloff(std::abs(p.x - sway), width * 0.2f, width * 1.15f);
}

float Shard(Vec2 p) {
    // The outline is where this reaches 1: at 0.42 to either side on the height -0.25, and at the
    // tips 0.95 and -0.95.
    const float outline = std::abs(p.x) / 0.42f + (p.y > -0.25f ? (p.y + 0.25f) / 1.2f : -(p.y + 0.25f) / 0.7f);
    // The dimmer right half makes the shape look like two facets.
    return Falloff(outline, 0.94f, 1.0f) * (p.x < 0.0f ? 1.0f : 0.65f);
}

float Snowflake(Vec2 p) {
    // The fold mirrors as well as turns, so the one side twig drawn here shows on both sides of
    // all six arms.
    const Vec2 arm = Fold(p, 6);
    return Luminous(
        std::min(ToSegment(arm, {0.0f, 0.0f}, {0.0f, 0.78f}), ToSegment(arm, {0.0f, 0.4f}, {0.2f, 0.6f})) - 0.05f,
        0.12f);
}

float Bolt(Vec2 p) {
    const float trunk = ToPath(p, {{0.0f, 0.9f},
                                   {-0.24f, 0.56f},
                                   {0.16f, 0.36f},
                                   {-0.2f, -0.02f},
                                   {0.26f, -0.22f},
                                   {-0.1f, -0.58f},
                                   {0.0f, -0.9f}});
    const float fork = ToPath(p, {{-0.2f, -0.02f}, {-0.52f, -0.16f}, {-0.44f, -0.36f}, {-0.66f, -0.5f}});
    // The trunk is thickest at mid-height and thins towards both ends, while the fork keeps one
    // thin width.
    return Luminous(std::min(trunk - 0.035f * (1.0f - p.y * p.y), fork - 0.008f), 0.09f);
}

float Slash(Vec2 p) {
    const float inside = Falloff(Length(p - Vec2{0.0f, -0.75f}), 1.12f, 1.15f);
    const float hollow = Falloff(Length(p - Vec2{0.0f, -1.5f}), 1.5f, 1.76f);
    // One disc minus a larger, lower one leaves a crescent; the other factors fade its sides and
    // its underside.
    return inside * (1.0f - hollow) * Falloff(std::abs(p.x), 0.7f, 1.0f) * Falloff(-p.y, 0.1f, 0.5f);
}

float Sigil(Vec2 p) {
    const float radius = Length(p);
    // The lines below end at (0.217, 0.523), about 22.5 degrees off the axis. That is the edge of
    // a folded sector, so they meet their mirror images there without a gap.
    const Vec2 point = Fold(p, 8);
    const Vec2 tick = Fold(p, 16);
    const float lines =
        std::min({std::abs(radius - 0.92f) - 0.006f, std::abs(radius - 0.74f), std::abs(radius - 0.3f),
                  ToSegment(point, {0.0f, 0.74f}, {0.217f, 0.523f}), ToSegment(point, {0.0f, 0.523f}, {0.217f, 0.523f}),
                  ToPath(tick, {{0.0f, 0.88f}, {0.035f, 0.83f}, {0.0f, 0.78f}})});
    return std::max(Luminous(lines - 0.014f, 0.06f), 0.2f * Falloff(radius, 0.9f, 0.93f));
}

float Reticle(Vec2 p) {
    const Vec2 quarter = Fold(p, 4);
    // The larger of two distances keeps only what lies in both shapes, so the ring is cut within
    // 0.2 of each axis, which leaves room for the teeth.
    const float arc = std::max(std::abs(Length(p) - 0.76f) - 0.035f, 0.2f - quarter.x);
    const float tooth = std::max(quarter.x - (quarter.y - 0.56f) * 0.4f, quarter.y - 0.9f);
    return Luminous(std::min(arc, tooth), 0.08f);
}

float Swirl(Vec2 p) {
    const float radius = Length(p);
    // The factor 3 gives three arms, and the radius term winds them into a spiral.
    const float arms = 0.5f + 0.5f * std::sin(3.0f * std::atan2(p.x, p.y) + radius * 10.0f);
    return Clamp01(arms * arms + Falloff(radius, 0.0f, 0.3f)) * Falloff(radius, 0.55f, 0.98f);
}

float Beam(Vec2 p) {
    return Falloff(std::abs(p.x), 0.0f, 1.0f) * Falloff(p.y, -0.8f, 1.0f) * Falloff(-p.y, 0.85f, 1.0f);
}

float Plus(Vec2 p) {
    // Taking 0.19 off the distance to a line turns it into a bar of that half-width with round
    // ends.
    return Luminous(ToSegment(Fold(p, 4), {0.0f, 0.0f}, {0.0f, 0.5f}) - 0.19f);
}

float Chevron(Vec2 p) {
    return Luminous(ToPath(p, {{-0.55f, -0.3f}, {0.0f, 0.35f}, {0.55f, -0.3f}}) - 0.16f);
}

float Sleep(Vec2 p) {
    return Luminous(ToPath(p, {{-0.45f, 0.5f}, {0.45f, 0.5f}, {-0.45f, -0.5f}, {0.45f, -0.5f}}) - 0.13f);
}

float Anger(Vec2 p) {
    // Mirrored into the four quadrants, these circles show the arcs that bulge towards the centre.
    const float arc = std::abs(Length(Abs(p) - Vec2{0.68f, 0.68f}) - 0.48f) - 0.1f;
    return Luminous(std::max({arc, std::abs(p.x) - 0.74f, std::abs(p.y) - 0.74f}), 0.1f);
}

float Frame(Vec2 p) {
    constexpr float kCorner = 0.08f;
    const Vec2 outside = Abs(p) - Vec2{0.8f - kCorner, 0.8f - kCorner};
    // One of the two terms is always 0: the first measures outside the inner box, the second
    // inside it.
    const float distance = Length({std::max(outside.x, 0.f), std::max(outside.y, 0.f)}) +
                           std::min(std::max(outside.x, outside.y), 0.0f) - kCorner;
    // Strength peaks on the outline and fades within 0.06 inwards but over 0.2 outwards, which
    // ends at the edge of the square.
    const float strength = distance < 0.0f ? Falloff(-distance, 0.0f, 0.06f) : Falloff(distance, 0.0f, 0.2f);
    return strength * strength;
}

struct Design {
    float (*paint)(Vec2);
    /// Sprites with thin lines that are shown large need more pixels.
    int size;
};

Design DesignOf(ParticleSprite sprite) {
    switch (sprite) {
        case ParticleSprite::Glow: return {Glow, 64};
        case ParticleSprite::Dot: return {Mote, 64};
        case ParticleSprite::Spark: return {Spark, 64};
        case ParticleSprite::Star: return {Star, 128};
        case ParticleSprite::Burst: return {Burst, 256};
        case ParticleSprite::Ring: return {Ring, 256};
        case ParticleSprite::Wave: return {Wave, 128};
        case ParticleSprite::Bubble: return {Bubble, 128};
        case ParticleSprite::Smoke: return {Smoke, 64};
        case ParticleSprite::Flame: return {Flame, 64};
        case ParticleSprite::Shard: return {Shard, 128};
        case ParticleSprite::Snowflake: return {Snowflake, 64};
        case ParticleSprite::Bolt: return {Bolt, 256};
        case ParticleSprite::Slash: return {Slash, 256};
        case ParticleSprite::Sigil: return {Sigil, 256};
        case ParticleSprite::Reticle: return {Reticle, 256};
        case ParticleSprite::Swirl: return {Swirl, 128};
        case ParticleSprite::Beam: return {Beam, 64};
        case ParticleSprite::Cross: return {Plus, 64};
        case ParticleSprite::Chevron: return {Chevron, 64};
        case ParticleSprite::Sleep: return {Sleep, 64};
        case ParticleSprite::Anger: return {Anger, 64};
        case ParticleSprite::Frame: return {Frame, 128};
    }
    // A value without a case gets the plain glow.
    return {Glow, 64};
}

std::shared_ptr<const Texture> Paint(Design design) {
    std::vector<std::uint8_t> pixels;
    // Dividing by one less than the size puts the outermost samples exactly on -1 and 1.
    const float step = 2.0f / static_cast<float>(design.size - 1);
    for (int row = 0; row < design.size; ++row) {
        for (int column = 0; column < design.size; ++column) {
            // The first row is the top of the picture, so y falls as the row rises.
            const Vec2 point{static_cast<float>(column) * step - 1.0f, 1.0f - static_cast<float>(row) * step};
            pixels.push_back(static_cast<std::uint8_t>(std::lround(Clamp01(design.paint(point)) * 255.0f)));
        }
    }
    auto texture = std::make_shared<Texture>(design.size, design.size, Texture::Format::Alpha, std::move(pixels));
    texture->mipmaps = design.size > 64;
    return texture;
}

}  // namespace

const std::shared_ptr<const Texture>& ParticleSprites::Get(ParticleSprite sprite) {
    auto& texture = textures_[sprite];
    // An empty entry marks a sprite not yet painted, so the cost falls on its first request.
    if (!texture) texture = Paint(DesignOf(sprite));
    return texture;
}

}  // namespace engine
