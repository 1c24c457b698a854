/*
 * Decodes PNG and SVG data through SDL_image into tightly packed RGBA bytes, and adds soft effects
 * to the result. Both decoders pass their surface through one conversion, which also reports
 * failure. Both effects start from a blurred copy of the alpha channel alone, taken before they
 * write to the pixels.
 */
#include "engine/ui/picture/bitmap.h"

#include "engine/base/error.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace engine {
namespace {

constexpr int kChannels = 4;
constexpr int kAlpha = 3;

using Stream = std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)>;
using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The stream reads the caller's bytes in place, so they must outlive it. The loaders do not close
// it; the temporary does so once the full expression has ended.
Stream Open(std::string_view bytes) {
    return {SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), SDL_RWclose};
}

Bitmap Adopt(SDL_Surface* loaded) {
    // Takes ownership of the surface. Null, from a failed load, skips the conversion and ends in
    // the throw below.
    const Surface source(loaded, SDL_FreeSurface);
    const Surface rgba(loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr, SDL_FreeSurface);
    if (!rgba) throw Error(std::string("cannot decode the picture: ") + SDL_GetError());
    Bitmap bitmap{rgba->w, rgba->h};
    for (int y = 0; y < rgba->h; ++y) {
        // A surface may pad its rows, so each starts a pitch after the last and only its visible
        // bytes are copied.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        bitmap.pixels.insert(bitmap.pixels.end(), row, row + rgba->w * kChannels);
    }
    return bitmap;
}

/// Averages along each row and returns the transpose, so that two calls cover both axes.
std::vector<float> AverageRows(const std::vector<float>& values, int width, int height, int radius) {
    std::vector<float> transposed(values.size());
    for (int y = 0; y < height; ++y) {
        const auto at = [&](int x) { return x >= 0 && x < width ? values[y * width + x] : 0.0f; };
        float sum = 0;
        // Slides a window along the row, so the cost does not grow with the radius. Starting at
        // -radius fills the sum before the first output. Pixels outside count as zero: with radius
        // 1, the row 3 0 0 becomes 1 1 0.
        for (int x = -radius; x < width; ++x) {
            sum += at(x + radius) - at(x - radius - 1);
            if (x >= 0) transposed[x * height + y] = sum / static_cast<float>(2 * radius + 1);
        }
    }
    return transposed;
}

/// Three box filters are close to a Gaussian whose deviation is their radius.
std::vector<float> BlurredCoverage(const Bitmap& bitmap, float deviation) {
    std::vector<float> coverage(bitmap.pixels.size() / kChannels);
    for (size_t i = 0; i < coverage.size(); ++i) coverage[i] = bitmap.pixels[i * kChannels + kAlpha] / 255.0f;
    // The fraction is dropped: 2.9 blurs with radius 2, and anything from 0 to below 1 leaves the
    // coverage as it was.
    const int radius = static_cast<int>(deviation);
    for (int pass = 0; pass < 3; ++pass) {
        coverage = AverageRows(coverage, bitmap.width, bitmap.height, radius);
        coverage = AverageRows(coverage, bitmap.height, bitmap.width, radius);
    }
    return coverage;
}

uint8_t ToByte(float fraction) {
    return static_cast<uint8_t>(std::clamp(fraction, 0.0f, 1.0f) * 255 + 0.5f);
}

}  // namespace

Bitmap DecodePng(std::string_view bytes) {
    return Adopt(IMG_LoadPNG_RW(Open(bytes).get()));
}

Bitmap RasteriseSvg(std::string_view svg, int width, int height) {
    return Adopt(IMG_LoadSizedSVG_RW(Open(svg).get(), width, height));
}

void Blur(Bitmap& bitmap, float deviation) {
    const std::vector<float> coverage = BlurredCoverage(bitmap, deviation);
    std::ranges::fill(bitmap.pixels, 255);
    for (size_t i = 0; i < coverage.size(); ++i) bitmap.pixels[i * kChannels + kAlpha] = ToByte(coverage[i]);
}

void AddDropShadow(Bitmap& bitmap, int drop, float deviation, float opacity) {
    const std::vector<float> shadow = BlurredCoverage(bitmap, deviation);
    // Index i - shift is the pixel `drop` rows higher. A negative drop counts as 0, and the shadow
    // is cut off at the bottom edge.
    const auto shift = static_cast<size_t>(std::max(drop, 0) * bitmap.width);
    for (size_t i = shift; i < shadow.size(); ++i) {
        uint8_t* pixel = &bitmap.pixels[i * kChannels];
        const float own = pixel[kAlpha] / 255.0f;
        const float total = own + shadow[i - shift] * opacity * (1 - own);
        // Nothing covers this pixel, and the division below would be by zero.
        if (total <= 0) continue;
        for (int channel = 0; channel < kAlpha; ++channel)
            pixel[channel] = ToByte(pixel[channel] / 255.0f * own / total);
        pixel[kAlpha] = ToByte(total);
    }
}

}  // namespace engine
