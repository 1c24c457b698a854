#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// The file's bytes; nothing when it can't be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

/// The folder of the running program.
std::filesystem::path ProgramFolder();

}  // namespace engine
