/*
 * Holds a picture file and makes textures from it on demand. The constructor reads only the size,
 * the borders and the softness from the header. A request for a texture picks a level of detail,
 * reuses that level's texture while something still holds it, and otherwise decodes the file again
 * and applies its blur and shadow.
 */
#include "engine/ui/picture/picture.h"

#include "engine/render/draw_cache.h"
#include "engine/render/texture.h"
#include "engine/ui/picture/bitmap.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine {
namespace {

constexpr float kSmallestSide = 16;
constexpr float kLargestSide = 2048;
constexpr float kLevelsPerOctave = 2;

// Ends before the first closing bracket, so attributes of child elements are not seen. Without the
// tag the result is empty and each lookup finds nothing.
std::string_view RootElement(std::string_view svg) {
    const size_t begin = svg.find("<svg");
    return begin == svg.npos ? "" : svg.substr(begin, svg.find('>', begin) - begin);
}

bool HasAttribute(std::string_view svg, const std::string& name) {
    return RootElement(svg).find(name + "=\"") != svg.npos;
}

std::vector<float> Numbers(std::string_view svg, const std::string& attribute) {
    const std::string_view root = RootElement(svg);
    // The leading space keeps "width" from matching the end of "stroke-width".
    const std::string opening = " " + attribute + "=\"";
    const size_t at = root.find(opening);
    if (at == root.npos) return {};
    std::istringstream stream{std::string(root.substr(at + opening.size()))};
    std::vector<float> numbers;
    // Reading stops at the first thing that is not a number, at the latest the closing quote, so
    // "0 0 32 16" gives four.
    for (float number = 0; stream >> number;) numbers.push_back(number);
    return numbers;
}

float BigEndianAt(std::string_view bytes, size_t offset) {
    uint32_t value = 0;
    // The highest byte comes first: 0 0 1 0 gives 256. Unsigned bytes keep values above 127 from
    // turning negative.
    for (const unsigned char byte : bytes.substr(offset, 4)) value = value << 8 | byte;
    return static_cast<float>(value);
}

}  // namespace

// The test reads file_, which must therefore stay declared before isSvg_. Whatever lacks the PNG
// signature is taken for an SVG, and fails below if it gives no size.
Picture::Picture(std::string file) : file_(std::move(file)), isSvg_(!file_.starts_with("\x89PNG")) {
    constexpr size_t kPngWidthOffset = 16;
    constexpr size_t kPngHeightOffset = 20;
    if (isSvg_) {
        ReadSvgHeader();
    } else if (file_.size() > kPngHeightOffset) {
        width_ = BigEndianAt(file_, kPngWidthOffset);
        height_ = BigEndianAt(file_, kPngHeightOffset);
    }
    if (width_ <= 0 || height_ <= 0) throw Error("the picture has no size: give <svg> a width and a height");
}

void Picture::ReadSvgHeader() {
    const auto width = Numbers(file_, "width");
    const auto height = Numbers(file_, "height");
    if (!width.empty() && !height.empty()) {
        width_ = width[0];
        height_ = height[0];
    } else if (const auto box = Numbers(file_, "viewBox"); box.size() == 4) {
        width_ = box[2];
        height_ = box[3];
    }
    const auto border = Numbers(file_, "data-border");
    if (border.size() == 1) border_ = {{border[0], border[0]}, {border[0], border[0]}};
    if (border.size() == 4) border_ = {{border[0], border[1]}, {border[2], border[3]}};
    isSoft_ = HasAttribute(file_, "data-soft") || HasAttribute(file_, "data-blur");
}

std::shared_ptr<const Texture> Picture::TextureAt(float density, float mostPixels) {
    int level = 0;
    if (isSvg_ && !isSoft_) {
        const auto levelOf = [](float density) { return std::log2(density) * kLevelsPerOctave; };
        const float side = std::max(width_, height_);
        const float smallest = kSmallestSide / side;
        const float largest = std::min(kLargestSide / side, std::sqrt(mostPixels / (width_ * height_)));
        // The margins keep a rounding error from choosing the next level.
        level = std::min(static_cast<int>(std::ceil(levelOf(std::max(density, smallest)) - 0.02f)),
                         static_cast<int>(std::floor(levelOf(std::max(largest, smallest)) + 0.02f)));
    }
    std::shared_ptr<const Texture> texture = levels_[level].lock();
    if (!texture) levels_[level] = texture = Rasterise(std::exp2(static_cast<float>(level) / kLevelsPerOctave));
    // Done on a hit as well, since levels_ holds only weak references and does not keep a texture
    // alive.
    DrawCache::Get().Keep(texture, texture->Pixels().size());
    return texture;
}

std::shared_ptr<const Texture> Picture::Rasterise(float density) const {
    const auto pixels = [&](float units) { return static_cast<int>(std::ceil(units * density)); };
    Bitmap bitmap = isSvg_ ? RasteriseSvg(file_, pixels(width_), pixels(height_)) : DecodePng(file_);
    // Lengths are in canvas units and grow with the density. The blur turns all colour white, so
    // it has to come before the black shadow.
    if (const auto blur = Numbers(file_, "data-blur"); !blur.empty()) Blur(bitmap, blur[0] * density);
    if (const auto shadow = Numbers(file_, "data-shadow"); shadow.size() == 3) {
        AddDropShadow(bitmap, pixels(shadow[0]), shadow[1] * density, shadow[2]);
    }
    auto texture =
        std::make_shared<Texture>(bitmap.width, bitmap.height, Texture::Format::Rgba, std::move(bitmap.pixels));
    texture->mipmaps = !isSvg_;
    return texture;
}

}  // namespace engine
