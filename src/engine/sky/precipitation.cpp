#include "engine/render/draw_list.h"
#include "engine/sky/sky_look.h"
#include "engine/sky/sky_picture.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr int kDropCount = 1100;
constexpr int kSplashCount = 110;
constexpr int kFlakeCount = 1300;
/// Anything nearer would be a blot on the lens.
constexpr float kNearest = 2.0f;
constexpr Vec3 kVolume{26.0f, 11.0f, 22.0f};

/// Where a falling thing is, in a box ahead of the camera that it wraps round in. It keeps its place in the world
/// when the camera moves.
Vec3 PlaceInVolume(const DrawList& list, int index, Vec3 travel) {
    Vec3 corner = list.Eye() + list.Forward() * (kVolume.z * 0.5f) - kVolume * 0.5f;
    corner.y = std::max(corner.y, -1.0f);
    const Vec3 start = Scale({Chance(index, 0), Chance(index, 1), Chance(index, 2)}, kVolume);
    const Vec3 offset = start + travel - corner;
    return corner + Vec3{Repeat(offset.x, kVolume.x), Repeat(offset.y, kVolume.y), Repeat(offset.z, kVolume.z)};
}

Color Lit(const SkyLook& look, float alpha) {
    const float brightness = 1.0f - 0.3f * look.colors.darkness;
    return {0.92f * brightness, 0.96f * brightness, std::sqrt(brightness), alpha};
}

void DrawRain(DrawList& list, const SkyLook& look, float seconds) {
    const Vec3 velocity{-2.6f, -15.0f, 0.0f};
    const DrawState state;
    for (int drop = 0; drop < static_cast<int>(look.weather.rain * kDropCount); ++drop) {
        const Vec3 head = PlaceInVolume(list, drop, velocity * seconds * (0.8f + 0.4f * Chance(drop, 3)));
        const float distance = list.DistanceTo(head);
        if (distance > kNearest) {
            const Vec3 tail = head - velocity * 0.045f;
            const Vec3 side = list.Right() * (0.003f + 0.0005f * distance);
            const Color color = Lit(look, 0.25f + 0.3f * Chance(drop, 4));
            const Color clear = Lit(look, 0.0f);
            list.AddQuads(state, std::array<DrawVertex, 4>{{{head - side, {}, color},
                                                            {tail - side, {}, clear},
                                                            {tail + side, {}, clear},
                                                            {head + side, {}, color}}});
        }
    }
}

/// Rings that spread on the level ground of the stage.
void DrawSplashes(DrawList& list, const SkyLook& look, float seconds) {
    constexpr int kSides = 8;
    const DrawState state;
    for (int splash = 0; splash < static_cast<int>(look.weather.rain * kSplashCount); ++splash) {
        float round = 0.0f;
        const float age = std::modf(seconds * 2.2f + Chance(splash, 0), &round);
        const auto trait = static_cast<std::uint32_t>(round) * 2;
        const Vec3 center{Chance(splash, trait + 1) * 40.0f - 20.0f, 0.05f, Chance(splash, trait + 2) * 10.0f - 5.0f};
        const Color color = Lit(look, 0.45f * (1.0f - age));
        const auto corner = [&](int side, float extra) {
            const float angle = 2.0f * kPi * side / kSides;
            return DrawVertex{center + Vec3(std::cos(angle), 0.0f, std::sin(angle)) * (0.2f * age + extra), {}, color};
        };
        for (int side = 0; side < kSides; ++side) {
            list.AddQuads(state, std::array{corner(side, 0.0f), corner(side, 0.03f), corner(side + 1, 0.03f),
                                            corner(side + 1, 0.0f)});
        }
    }
}

void DrawSnow(DrawList& list, const SkyLook& look, float seconds, const DrawState& state) {
    for (int flake = 0; flake < static_cast<int>(look.weather.snow * kFlakeCount); ++flake) {
        const float phase = seconds * (0.6f + Chance(flake, 4)) + flake;
        const Vec3 sway = Vec3(std::sin(phase), 0.0f, std::cos(phase * 0.7f)) * 0.3f;
        const Vec3 place =
            PlaceInVolume(list, flake, Vec3(-0.5f, -0.9f - 0.7f * Chance(flake, 3), 0.0f) * seconds + sway);
        if (list.DistanceTo(place) > kNearest) {
            const float size = 0.045f + 0.05f * Chance(flake, 5);
            list.AddSprite(state, place, list.Right() * size, list.Up() * size, Lit(look, 1.0f));
        }
    }
}

}  // namespace

void DrawPrecipitation(DrawList& list, const SkyLook& look, float seconds, std::shared_ptr<const Texture> flake) {
    DrawSplashes(list, look, seconds);
    DrawRain(list, look, seconds);
    DrawSnow(list, look, seconds, {.texture = std::move(flake)});
}

}  // namespace engine
