/*
 * Holds pixels as tightly packed rows and stamps each changed row with a version. A reader that
 * remembers the version it last copied can tell which rows are newer.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Texture::Texture(int width, int height, WithoutPixels) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("a texture needs a width and a height above zero");
    }
}

Texture::Texture(int width, int height, Format format, std::vector<std::uint8_t> pixels)
    : Texture(width, height, WithoutPixels{}) {
    // Must be set before the size is computed, since `BytesPerPixel` depends on it: 64 by 64 takes
    // 16384 bytes as `Rgba` and 4096 as `Alpha`.
    format_ = format;
    const std::size_t size = static_cast<std::size_t>(width) * height * BytesPerPixel();
    if (!pixels.empty() && pixels.size() != size) {
        throw std::invalid_argument("the pixels do not match the texture's size and format");
    }
    pixels_ = std::move(pixels);
    // Only an empty vector grows here, and its new bytes are zero.
    pixels_.resize(size);
    rowVersions_.resize(height);
}

void Texture::Write(int x, int y, int width, int height, std::span<const std::uint8_t> pixels) {
    const bool inside = x >= 0 && y >= 0 && width >= 0 && height >= 0 && x + width <= width_ && y + height <= height_;
    const std::size_t rowSize = static_cast<std::size_t>(width) * BytesPerPixel();
    // Render targets have neither pixels nor row versions, so they are refused before either is
    // touched.
    if (IsRenderTarget() || !inside || pixels.size() < rowSize * height) {
        throw std::out_of_range("a write must lie inside the texture and bring all of its pixels");
    }
    // Raised only after the checks, so a refused write changes nothing. Writing 3 rows at y 2
    // stamps rows 2, 3 and 4.
    ++version_;
    for (int row = 0; row < height; ++row) {
        const std::size_t start = (static_cast<std::size_t>(y + row) * width_ + x) * BytesPerPixel();
        std::ranges::copy(pixels.subspan(row * rowSize, rowSize), pixels_.begin() + start);
        rowVersions_[y + row] = version_;
    }
}

}  // namespace engine
