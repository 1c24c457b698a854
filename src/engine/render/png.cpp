/*
 * Wraps a texture's bytes in a surface without copying them, then has SDL_image encode it as a
 * PNG.
 */
#include "engine/render/png.h"

#include "engine/render/texture.h"

#include <SDL_image.h>

#include <memory>
#include <stdexcept>

namespace engine {

void WritePng(const Texture& picture, const std::filesystem::path& path) {
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    // The surface only borrows the pixels, and saving only reads them.
    auto* pixels = const_cast<std::uint8_t*>(picture.Pixels().data());
    // The pitch of four bytes per pixel holds for `Format::Rgba` only, so the picture must have
    // that format. A width of 100 gives rows of 400 bytes.
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, picture.Width(), picture.Height(), 32, picture.Width() * 4,
                                           SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        throw std::runtime_error("cannot write " + path.string() + ": " + SDL_GetError());
    }
}

}  // namespace engine
