#pragma once

#include <filesystem>

namespace engine {

class Texture;

/// Writes an RGBA texture, making the folders on the way. Throws `std::runtime_error` when it cannot.
void WritePng(const Texture& picture, const std::filesystem::path& path);

}  // namespace engine
