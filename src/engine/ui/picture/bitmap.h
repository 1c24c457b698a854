#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

/// RGBA with straight alpha, top row first.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

/// Both throw when the data is not a picture. An SVG keeps its proportions inside `width` by `height`.
Bitmap DecodePng(std::string_view bytes);
Bitmap RasteriseSvg(std::string_view svg, int width, int height);

/// Turns the picture into a soft white shape of its own coverage. `deviation` is in pixels.
void Blur(Bitmap& bitmap, float deviation);
/// Lays a soft black copy of the picture under it, `drop` pixels lower.
void AddDropShadow(Bitmap& bitmap, int drop, float deviation, float opacity);

}  // namespace engine
