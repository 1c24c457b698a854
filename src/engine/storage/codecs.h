#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kMaxGunzippedSize = std::size_t{64} << 20;

/// One gzip stream. The same bytes always give the same stream.
std::string Gzip(std::string_view bytes);

/// Nothing unless `stream` is exactly one whole gzip stream of at most `maxSize` bytes of content. The size that the
/// stream claims for itself is never trusted.
std::optional<std::string> Gunzip(std::string_view stream, std::size_t maxSize = kMaxGunzippedSize);

std::uint32_t Crc32(std::string_view bytes);

std::string ToBase64(std::string_view bytes);
/// Nothing unless `text` is padded base64.
std::optional<std::string> FromBase64(std::string_view text);

std::string ToHex(std::string_view bytes);

}  // namespace engine
