/*
 * Reads whole files into memory and finds the program's folder through Linux's `/proc`.
 */
#include "engine/base/files.h"

#include <fstream>

namespace engine {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    // With an error code, a missing file gives an empty result instead of an exception.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;

    std::string bytes(size, '\0');
    std::ifstream stream(path, std::ios::binary);
    // Also fails when the file has shrunk since its size was taken.
    if (!stream.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    return bytes;
}

std::filesystem::path ProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

}  // namespace engine
