#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class DrawList;
class Texture;
struct SkyLook;

/// The dome with its sun or moon, stars, clouds and far ridges, behind everything else in the view.
void DrawSky(DrawList& list, const SkyLook& look, float seconds);
/// Rain and snow in front of the camera. A drop's place follows from the time alone, so nothing is simulated.
void DrawPrecipitation(DrawList& list, const SkyLook& look, float seconds, std::shared_ptr<const Texture> flake);

/// A repeatable value in [0, 1) for one `trait` of one of many things.
constexpr float Chance(std::uint32_t index, std::uint32_t trait) {
    std::uint32_t bits = index * 0x9E3779B1u + trait * 0x85EBCA77u + 0x27D4EB2Fu;
    bits = (bits ^ (bits >> 16)) * 0x7FEB352Du;
    bits = (bits ^ (bits >> 15)) * 0x846CA68Bu;
    return static_cast<float>((bits ^ (bits >> 16)) >> 8) / (1 << 24);
}

}  // namespace engine
