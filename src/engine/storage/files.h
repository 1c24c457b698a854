#pragma once

#include <filesystem>
#include <string_view>

#include "engine/base/error.h"
#include "engine/base/files.h"

namespace engine {

/// A file could not be written, or holds something other than what was written to it.
class StorageError : public Error {
public:
    using Error::Error;
};

enum class FileAccess { Everyone, OwnerOnly };

/// Replaces the file in one step, making its folder if need be. A full disk or a kill at any point leaves either the
/// previous file or the new one. Throws `StorageError`.
void ReplaceFile(const std::filesystem::path& path, std::string_view bytes, FileAccess access = FileAccess::Everyone);

}  // namespace engine
