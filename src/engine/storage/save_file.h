#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/value.h"
#include "engine/storage/files.h"

namespace engine {

struct SaveSettings {
    std::filesystem::path file;
    std::string password;
    /// Decides only how the file is written; both forms are always read.
    bool encrypt = true;
    std::function<void()> onWritten;
    /// An errno with which the disk refuses to change the file, as a full (ENOSPC) or read-only (EROFS) one would: the
    /// file stays as it was and `StorageError` says why. 0 lets every change through.
    int refusal = 0;
};

/// A service that hears of every new version of the running application's save file, and can make its disk refuse
/// them (see `SaveSettings::refusal`).
struct SaveWatch {
    std::function<void()> onWritten;
    int refusal = 0;
};

/// One file of values under keys. Nothing is cached and every change replaces the file in one step. Reading or changing
/// a damaged file throws `StorageError`, as does a write that fails; either way the file stays as it was.
class SaveFile {
public:
    using Entries = std::map<std::string, Value, std::less<>>;
    /// A key without a value is deleted.
    using Changes = std::map<std::string, std::optional<Value>>;

    /// The running application's: in its data folder, under the settings `accessKey` and `encryptSave`.
    SaveFile();
    explicit SaveFile(SaveSettings settings);

    bool Exists() const;
    bool KeyExists(std::string_view key) const;
    /// Nothing when the file or the key is missing.
    std::optional<Value> Load(std::string_view key) const;
    Entries LoadAll() const;

    void Save(std::string key, Value value) const;
    void DeleteKey(std::string key) const;
    /// All of the changes reach the file, or none does.
    void Commit(Changes changes) const;
    void DeleteFile() const;

    /// Empty when there is no file.
    std::string RawBytes() const;
    /// What the bytes hold; nothing unless they are a whole save under this password.
    std::optional<Entries> Decode(std::string_view rawBytes) const;
    /// False, changing nothing, unless the bytes decode.
    [[nodiscard]] bool ReplaceRawBytes(std::string_view rawBytes) const;

    /// Renames the file to a name not yet taken, which it returns, so that a fresh save destroys nothing. The name says
    /// why: the file's own, then `.WHY-N`.
    std::filesystem::path MoveAside(std::string_view why = "unreadable") const;

    const std::filesystem::path& Path() const { return settings_.file; }
    /// Why the file's disk would refuse a change, as an errno: ENOSPC when full, EROFS when read-only, else 0.
    int Refusal() const;

private:
    void Write(std::string_view rawBytes) const;
    /// Throws when the disk refuses the change. A full one still lets a file be removed or renamed.
    void CheckDisk(bool takesSpace) const;
    std::string Encode(Entries entries) const;

    SaveSettings settings_;
};

}  // namespace engine
