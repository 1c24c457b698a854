#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// A file could not be written, or holds something other than what was written to it.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class FileAccess { Everyone, OwnerOnly };

/// The whole file; nothing when it is missing or unreadable.
std::optional<std::string> ReadBytes(const std::filesystem::path& path);

/// Replaces the file in one step, making its folder if need be. A full disk or a kill at any point leaves either the
/// previous file or the new one. Throws `StorageError`.
void ReplaceFile(const std::filesystem::path& path, std::string_view bytes, FileAccess access = FileAccess::Everyone);

}  // namespace engine
