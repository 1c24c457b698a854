#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

/// Holds a folder for this process by an advisory lock on a file in it. The system lets go of it when the process
/// ends, however it ends, so a killed process never leaves the folder held.
class FolderLock {
public:
    /// Tries once, without waiting.
    FolderLock(const std::filesystem::path& folder, std::string_view fileName);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool IsHeld() const { return descriptor_ >= 0; }
    /// Why the lock is not held, as an errno: EWOULDBLOCK while another process holds it, otherwise why its file could
    /// not be made or opened (EROFS, ENOSPC, ...). 0 while it is held.
    int Failure() const { return failure_; }

private:
    int descriptor_ = -1;
    int failure_ = 0;
};

}  // namespace engine
