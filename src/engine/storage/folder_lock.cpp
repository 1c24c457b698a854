#include "engine/storage/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {
namespace {

/// Missing folders are made for the owner alone, as what is kept in them is.
std::error_code MakeFolders(const std::filesystem::path& folder) {
    std::error_code error;
    if (folder.empty() || std::filesystem::exists(folder, error) || error) return error;
    if (const std::error_code parent = MakeFolders(folder.parent_path())) return parent;
    if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) return {errno, std::generic_category()};
    return {};
}

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& folder, std::string_view fileName) {
    // Read-only, so that the lock keeps no file open for writing: the disk can still be remounted read-only under it.
    // A folder that cannot be made says why better than the file that then cannot be opened in it.
    const std::error_code unmade = MakeFolders(folder);
    const std::filesystem::path file = folder / fileName;
    descriptor_ = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor_ < 0) {
        failure_ = unmade ? unmade.value() : errno;
        return;
    }
    if (::flock(descriptor_, LOCK_EX | LOCK_NB) == 0) return;
    failure_ = errno;
    ::close(descriptor_);
    descriptor_ = -1;
}

FolderLock::~FolderLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace engine
