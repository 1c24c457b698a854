#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kAesKeySize = 32;
inline constexpr std::size_t kAesBlockSize = 16;

/// The digests as raw bytes.
std::string Sha1(std::string_view bytes);
std::string Sha256(std::string_view bytes);

/// A password made slow to guess from what is kept of it: PBKDF2 with HMAC-SHA-256, 32 bytes.
std::string StretchPassword(std::string_view password, std::string_view salt);

/// From the system's secure source, never from a game's seeded one.
std::string SecureRandomBytes(std::size_t count);

/// Compares in a time that says nothing about where two secrets differ.
bool SecretsEqual(std::string_view first, std::string_view second);

/// AES-256 in CBC mode with PKCS#7 padding. Deciphering gives nothing when the padding does not check out.
std::string AesCbcEncrypt(std::string_view plain, std::string_view key, std::string_view initialVector);
std::optional<std::string> AesCbcDecrypt(std::string_view cipher, std::string_view key, std::string_view initialVector);

/// AES-256 in GCM mode under a fresh nonce. Unsealing gives nothing when the key is wrong or any byte has changed.
std::string Seal(std::string_view plain, std::string_view key);
std::optional<std::string> Unseal(std::string_view sealed, std::string_view key);

}  // namespace engine
