#include "engine/storage/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {
namespace {

class Descriptor {
public:
    Descriptor(const std::filesystem::path& path, int flags, mode_t mode = 0)
        : descriptor_(::open(path.c_str(), flags | O_CLOEXEC, mode)) {}
    ~Descriptor() {
        if (IsOpen()) ::close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    bool IsOpen() const { return descriptor_ >= 0; }
    bool Sync() const { return ::fsync(descriptor_) == 0; }

    bool WriteAll(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
            if (written < 0 && errno != EINTR) return false;
            if (written > 0) bytes.remove_prefix(static_cast<size_t>(written));
        }
        return true;
    }

private:
    int descriptor_;
};

}  // namespace

void ReplaceFile(const std::filesystem::path& path, std::string_view bytes, FileAccess access) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const std::filesystem::path aside = folder / ("." + path.filename().string() + ".part");
    std::error_code ignored;  // Whatever goes wrong with these shows up when the file is opened.
    std::filesystem::create_directories(folder, ignored);
    std::filesystem::remove(aside, ignored);

    const Descriptor file(aside, O_WRONLY | O_CREAT | O_EXCL, access == FileAccess::OwnerOnly ? 0600 : 0644);
    if (!file.IsOpen() || !file.WriteAll(bytes) || !file.Sync() || ::rename(aside.c_str(), path.c_str()) != 0) {
        const std::string reason = std::generic_category().message(errno);
        std::filesystem::remove(aside, ignored);
        throw StorageError("cannot write " + path.string() + ": " + reason);
    }
    // The rename itself survives a power cut only once the folder has reached the disk.
    Descriptor(folder, O_RDONLY | O_DIRECTORY).Sync();
}

}  // namespace engine
