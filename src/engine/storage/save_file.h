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
};

/// A service that hears of every new version of the running application's save file.
struct SaveWatch {
    std::function<void()> onWritten;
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
    bool ReplaceRawBytes(std::string_view rawBytes) const;

    /// Renames the file to a name not yet taken, which it returns, so that a fresh save destroys nothing.
    std::filesystem::path MoveAside() const;

    const std::filesystem::path& Path() const { return settings_.file; }

private:
    void Write(std::string_view rawBytes) const;
    std::string Encode(Entries entries) const;

    SaveSettings settings_;
};

}  // namespace engine
