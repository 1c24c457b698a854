#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/ui/placement.h"

namespace engine {

class Texture;

/// An SVG or PNG file in memory. An SVG is rasterised on demand for the size it is shown at, so it is always sharp.
/// The attributes of its root element are described in docs/interface.md.
class Picture {
public:
    /// Throws when `file` is neither a PNG nor an SVG with a size.
    explicit Picture(std::string file);

    /// In canvas units.
    float Width() const { return width_; }
    float Height() const { return height_; }
    /// The margins that keep their size when the picture is stretched.
    const Insets& Slices() const { return border_; }
    bool IsSliced() const { return border_.Total() != Vec2{}; }

    /// A texture with at least `density` pixels to the unit, but of at most about `mostPixels` in all: a picture far
    /// larger than the view shows only a part of itself, and rasterising all of it would hold up the frame.
    std::shared_ptr<const Texture> TextureAt(float density, float mostPixels);

private:
    void ReadSvgHeader();
    std::shared_ptr<const Texture> Rasterise(float density) const;

    std::string file_;
    float width_ = 0;
    float height_ = 0;
    Insets border_;
    bool isSvg_ = false;
    bool isSoft_ = false;
    std::map<int, std::weak_ptr<const Texture>> levels_;
};

}  // namespace engine
