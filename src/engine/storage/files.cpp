#include "engine/storage/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "engine/storage/codecs.h"
#include "engine/storage/crypto.h"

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

constexpr mode_t kOwnerOnlyFolder = 0700;
constexpr std::size_t kAsideNameBytes = 8;
constexpr int kAsideNameTries = 16;

/// Makes the folders that are missing. Those made for a file that is its owner's alone are so too.
void MakeFolders(const std::filesystem::path& folder, FileAccess access) {
    std::error_code ignored;  // Whatever goes wrong here shows up when the file is opened.
    if (access == FileAccess::Everyone) {
        std::filesystem::create_directories(folder, ignored);
        return;
    }
    if (folder.empty() || std::filesystem::exists(folder, ignored)) return;
    MakeFolders(folder.parent_path(), access);
    ::mkdir(folder.c_str(), kOwnerOnlyFolder);
}

}  // namespace

void ReplaceFile(const std::filesystem::path& path, std::string_view bytes, FileAccess access) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    MakeFolders(folder, access);

    // Each write has a file of its own beside the target, so two writers of one file never rename each other's.
    std::filesystem::path aside;
    std::optional<Descriptor> file;
    for (int tries = 0; tries < kAsideNameTries && !(file && file->IsOpen()); ++tries) {
        aside = folder / ("." + path.filename().string() + "." + ToHex(SecureRandomBytes(kAsideNameBytes)) + ".part");
        file.emplace(aside, O_WRONLY | O_CREAT | O_EXCL, access == FileAccess::OwnerOnly ? 0600 : 0644);
        if (!file->IsOpen() && errno != EEXIST) break;
    }
    const bool opened = file->IsOpen();
    if (!opened || !file->WriteAll(bytes) || !file->Sync() || ::rename(aside.c_str(), path.c_str()) != 0) {
        const std::string reason = std::generic_category().message(errno);
        std::error_code ignored;
        if (opened) std::filesystem::remove(aside, ignored);
        throw StorageError("cannot write " + path.string() + ": " + reason);
    }
    file.reset();
    // The rename itself survives a power cut only once the folder has reached the disk.
    Descriptor(folder, O_RDONLY | O_DIRECTORY).Sync();
}

}  // namespace engine
