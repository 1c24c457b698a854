/*
 * Works out the light of one view from the environment and the enabled lights. A camera that does
 * not clear to the sky gets a fixed portrait set instead. Otherwise one walk over the roster picks
 * the key light, folds further directional lights into the fill and gathers the point lights. The
 * shadow tint is derived from the finished key light, and the lamps are ranked last.
 */
#include "engine/render/lighting.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_world.h"
#include "engine/render/screen.h"
#include "engine/scene/object.h"
#include "engine/scene/roster.h"

#include <algorithm>

namespace engine {
namespace {

// The part of a further directional light that goes into the fill: an intensity of 2 adds 0.12 of
// its colour.
constexpr float kFillShare = 0.06f;
constexpr float kVignette = 0.22f;
/// Lamps are ranked by their distance from the point this far in front of the camera.
constexpr float kFocusDistance = 11.0f;

Vec3 Rgb(Color color) {
    return {color.r, color.g, color.b};
}

// The directions turn with the camera, so the subject is lit alike from wherever it is viewed.
// Fog, vignette, lamps and shadow keep their defaults, which have no effect.
Lighting PortraitLighting(const Camera& camera) {
    const Quat facing = camera.GetTransform()->Rotation();
    return {.ambientSky = {0.62f, 0.62f, 0.72f},
            .ambientGround = {0.46f, 0.42f, 0.52f},
            .toKey = facing * Vec3{-0.5f, 0.55f, -0.67f},
            .key = {0.62f, 0.55f, 0.42f},
            .toFill = facing * Vec3{0.9f, 0.2f, 0.38f},
            .fill = {0.22f, 0.28f, 0.42f}};
}

// Stays within 1 plus or minus `flicker`, as the two weights add up to 1: 0.2 gives 0.8 to 1.2.
// Adding the x position puts lamps at different places out of step.
float Wavering(const Light& lamp, float seconds) {
    const float phase = seconds + lamp.GetTransform()->Position().x;
    return 1.0f + lamp.flicker * (0.6f * std::sin(phase * 9.0f) + 0.4f * std::sin(phase * 23.7f));
}

// Takes `lamps` by value because it sorts them. Slots without a lamp stay zero and add no light. A
// lamp at distance 8.0, with the first one left out at 8.3, has a `lead` of 0.3 and shines at 30%.
void PlaceLamps(Lighting& lighting, std::vector<const Light*> lamps, Vec3 focus, float strength, float seconds) {
    const auto remoteness = [&](const Light* lamp) { return Distance(lamp->GetTransform()->Position(), focus); };
    std::ranges::stable_sort(lamps, {}, remoteness);
    const int count = std::min<int>(lamps.size(), Lighting::kLampCount);
    for (int i = 0; i < count; ++i) {
        const Light& lamp = *lamps[i];
        const Vec3 place = lamp.GetTransform()->Position();
        // A lamp dims as the first one left out draws level with it, so that they never swap with a jump.
        const float lead = count < std::ssize(lamps) ? remoteness(lamps[count]) - remoteness(&lamp) : 1.0f;
        // `For` lets in only ranges above 0, so the division is defined.
        lighting.lampPlaces[i] = {place.x, place.y, place.z, 1.0f / (lamp.range * lamp.range)};
        lighting.lampColors[i] =
            Rgb(lamp.color) * (lamp.intensity * strength * Wavering(lamp, seconds) * Clamp01(lead));
    }
}

/// The share of level ground's light that is left without the key light.
Vec3 ShadowTint(const Lighting& lighting, float strength) {
    // Level ground faces straight up, so its ambient light is `ambientSky` alone. With a sky of
    // 0.4, a key of 0.8 and `toKey.y` at 0.75, the key adds 0.6 and the share left is 0.4; a
    // strength of 0.5 softens that to 0.7. The small constant avoids dividing by zero when both
    // are black.
    const Vec3 rest = lighting.ambientSky;
    const Vec3 all = rest + lighting.key * std::max(lighting.toKey.y, 0.0f) + Vec3::One() * 1e-4f;
    return Lerp(Vec3::One(), {rest.x / all.x, rest.y / all.y, rest.z / all.z}, strength);
}

}  // namespace

Lighting Lighting::For(const Camera& camera, const Environment& environment, float seconds) {
    if (camera.clear != CameraClear::Sky) return PortraitLighting(camera);

    // The fill comes level from the camera's side. The floor under the fog's depth keeps `fogRate`
    // finite when start and end coincide.
    Lighting lighting{.ambientSky = Rgb(environment.ambientSky),
                      .ambientGround = Rgb(environment.ambientGround),
                      .toFill = Scale(-camera.GetTransform()->Forward(), {1, 0, 1}).Normalized(),
                      .fill = Rgb(environment.footlight),
                      .fog = Rgb(environment.fog),
                      .fogStart = environment.fogStart,
                      .fogRate = 1.0f / std::max(environment.fogEnd - environment.fogStart, 0.01f),
                      .vignette = kVignette};
    const Light* key = environment.keyLight.Get();
    std::vector<const Light*> lamps;
    Roster<Light>::Get().ForEach([&](const Light& light) {
        if (light.type == LightType::Point) {
            if (light.range > 0.0f && light.intensity > 0.0f) lamps.push_back(&light);
        } else if (!key) {
            // Without a key light in the environment, the first directional light in the roster
            // takes its place.
            key = &light;
        } else if (key != &light) {
            lighting.fill += Rgb(light.color) * (light.intensity * kFillShare);
        }
    });
    // The key light shines even when its object is switched off to save work: without it nothing has any shape.
    if (key) {
        // A light shines along its forward axis, while the shaders want the direction towards it.
        lighting.toKey = -key->GetTransform()->Forward();
        lighting.key = Rgb(key->color) * key->intensity;
        // Needs `toKey` and `key` to be set already.
        if (Screen::Get().HasShadows()) lighting.shadow = ShadowTint(lighting, environment.shadowStrength);
    }
    const Vec3 focus = camera.ViewportToWorldPoint({0.5f, 0.5f, kFocusDistance});
    PlaceLamps(lighting, std::move(lamps), focus, environment.lampStrength, seconds);
    return lighting;
}

}  // namespace engine
