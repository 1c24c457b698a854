#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

/// A picture in main memory, shared as `shared_ptr`. Rows run from the top, and uv (0, 0) is the top left corner.
/// Alpha is straight, not premultiplied. The renderer keeps its own copy up to date for as long as the texture lives.
class Texture {
public:
    enum class Format {
        Rgba,
        /// One byte of coverage per pixel, drawn as white: glyph atlases and masks.
        Alpha,
    };

    /// Empty `pixels` give a fully transparent picture.
    Texture(int width, int height, Format format = Format::Rgba, std::vector<std::uint8_t> pixels = {});
    virtual ~Texture() = default;

    int Width() const { return width_; }
    int Height() const { return height_; }
    Format PixelFormat() const { return format_; }
    int BytesPerPixel() const { return format_ == Format::Rgba ? 4 : 1; }
    std::span<const std::uint8_t> Pixels() const { return pixels_; }

    /// Replaces a rectangle, which must lie inside the picture, with tightly packed rows.
    void Write(int x, int y, int width, int height, std::span<const std::uint8_t> pixels);
    /// Grows with every `Write`.
    std::uint64_t Version() const { return version_; }
    /// The version at which a row last changed, so that a copy can fetch only the rows it lacks.
    std::uint64_t RowVersion(int row) const { return rowVersions_[row]; }

    virtual bool IsRenderTarget() const { return false; }

    /// For pictures drawn at less than half their size. Set before the first draw, as is `repeat`.
    bool mipmaps = false;
    bool repeat = false;

protected:
    struct WithoutPixels {};
    Texture(int width, int height, WithoutPixels);

private:
    int width_;
    int height_;
    Format format_ = Format::Rgba;
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint64_t> rowVersions_;
    std::uint64_t version_ = 0;
};

/// A texture that a camera draws into. It keeps its last picture, and is transparent until it has one.
class RenderTexture final : public Texture {
public:
    RenderTexture(int width, int height) : Texture(width, height, WithoutPixels{}) {}

    bool IsRenderTarget() const override { return true; }
};

}  // namespace engine
