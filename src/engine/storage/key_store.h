#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Protects small secrets under a key that stays on this device, in a file only its owner can read. The key is no part
/// of the save, so a save that travels elsewhere carries nothing that can be recovered there.
class KeyStore {
public:
    explicit KeyStore(const std::filesystem::path& dataFolder);

    /// Printable text that is safe to save. The first call makes the key; throws `StorageError` when it cannot be kept.
    std::string Protect(std::string_view secret) const;
    /// Nothing when the text was protected under another key, or has been changed.
    std::optional<std::string> Recover(std::string_view protectedText) const;

private:
    std::optional<std::string> StoredKey() const;

    std::filesystem::path keyFile_;
};

}  // namespace engine
