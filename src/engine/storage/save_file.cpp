/*
 * Keeps a map of named JSON values in one file and reads that file anew whenever values are asked
 * for. Commit loads the whole map, applies its changes in memory, encodes the result and hands it
 * to Write; Save and DeleteKey are small commits. Write is the one way new bytes reach the file:
 * it checks for a refusal, closes the save to other users, replaces the file and then tells
 * onWritten. DeleteFile and MoveAside change the folder without that call.
 */
#include "engine/storage/save_file.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <system_error>

#include "engine/data/json.h"
#include "engine/scene/application.h"
#include "engine/storage/codecs.h"
#include "engine/storage/crypto.h"

// After its marker a save is one JSON object, gzipped, and sealed when it is encrypted. The seal's tag or the gzip
// checksum is what gives damage away.

namespace engine {
namespace {

constexpr std::string_view kSealedMarker = "DUSKSAVE1S";
constexpr std::string_view kPlainMarker = "DUSKSAVE1P";

SaveSettings SettingsOfApplication() {
    // A missing setting counts as true, so a save is sealed unless the application turns that off.
    const Value* encrypt = App().Options().settings.Find("encryptSave");
    return {App().Options().dataFolder / "duskfall.save", App().Setting("accessKey"), !encrypt || encrypt->AsBool(),
            App().Service<SaveWatch>().onWritten, App().Service<SaveWatch>().refusal};
}

// The marker alone picks the way to read, so a plain save opens whatever the password is. An
// unknown marker or an empty file gives nothing.
std::optional<std::string> JsonIn(std::string_view rawBytes, const std::string& password) {
    if (rawBytes.starts_with(kPlainMarker)) return Gunzip(rawBytes.substr(kPlainMarker.size()));
    if (!rawBytes.starts_with(kSealedMarker)) return std::nullopt;
    const auto packed = Unseal(rawBytes.substr(kSealedMarker.size()), Sha256(password));
    return packed ? Gunzip(*packed) : std::nullopt;
}

/// The save holds the account that signs its player in, so neither it nor the folder it is in is anyone else's to read.
/// A save, or a folder, that an earlier version left open is closed the first time it is read or written.
void CloseToOthers(const std::filesystem::path& path, mode_t ownerOnly) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        ::chmod(path.c_str(), ownerOnly);
    }
}

void CloseSaveToOthers(const std::filesystem::path& save) {
    CloseToOthers(save.has_parent_path() ? save.parent_path() : ".", S_IRWXU);
    CloseToOthers(save, S_IRUSR | S_IWUSR);
}

}  // namespace

SaveFile::SaveFile() : SaveFile(SettingsOfApplication()) {}

SaveFile::SaveFile(SaveSettings settings) : settings_(std::move(settings)) {}

bool SaveFile::Exists() const {
    std::error_code ignored;
    return std::filesystem::exists(Path(), ignored);
}

bool SaveFile::KeyExists(std::string_view key) const {
    return LoadAll().contains(key);
}

std::optional<Value> SaveFile::Load(std::string_view key) const {
    Entries entries = LoadAll();
    const auto found = entries.find(key);
    if (found == entries.end()) return std::nullopt;
    return std::move(found->second);
}

SaveFile::Entries SaveFile::LoadAll() const {
    // A missing file is an empty save, but a file that exists with no bytes has no marker and is
    // reported as damaged.
    if (!Exists()) return {};
    auto entries = Decode(RawBytes());
    if (!entries) throw StorageError(Path().string() + " is damaged, or was saved under another password");
    return std::move(*entries);
}

void SaveFile::Save(std::string key, Value value) const {
    Changes changes;
    changes.emplace(std::move(key), std::move(value));
    Commit(std::move(changes));
}

void SaveFile::DeleteKey(std::string key) const {
    // Checking first spares a rewrite, and a call of onWritten, when there is nothing to delete.
    if (KeyExists(key)) Commit({{std::move(key), std::nullopt}});
}

void SaveFile::Commit(Changes changes) const {
    // This throws on a damaged file before anything is written, so a change never replaces
    // unreadable data with a nearly empty save.
    Entries entries = LoadAll();
    for (auto& [key, value] : changes) {
        if (value) {
            entries[key] = std::move(*value);
        } else {
            entries.erase(key);
        }
    }
    Write(Encode(std::move(entries)));
}

void SaveFile::DeleteFile() const {
    CheckDisk(/*takesSpace=*/false);
    // std::filesystem::remove reports no error for a file that is not there, so deleting a missing
    // save passes quietly.
    std::error_code error;
    std::filesystem::remove(Path(), error);
    if (error) throw StorageError("cannot delete " + Path().string() + ": " + error.message());
}

std::string SaveFile::RawBytes() const {
    if (Exists()) CloseSaveToOthers(Path());
    return ReadWholeFile(Path()).value_or("");
}

std::optional<SaveFile::Entries> SaveFile::Decode(std::string_view rawBytes) const {
    const auto json = JsonIn(rawBytes, settings_.password);
    if (!json) return std::nullopt;
    try {
        Value document = ParseJson(*json);
        Entries entries;
        for (Value::Member& member : document.AsMap()) entries[member.key] = std::move(member.value);
        return entries;
    } catch (const DataError&) {
        return std::nullopt;
    }
}

bool SaveFile::ReplaceRawBytes(std::string_view rawBytes) const {
    if (!Decode(rawBytes)) return false;
    // The bytes go in as given rather than encoded again, so a plain save stays plain even where
    // encrypt is set.
    Write(rawBytes);
    return true;
}

std::filesystem::path SaveFile::MoveAside(std::string_view why) const {
    CheckDisk(/*takesSpace=*/false);
    // With duskfall.save.unreadable-1 taken, the next name tried is duskfall.save.unreadable-2. If
    // a name cannot be checked, exists returns false and the rename decides, so an error ends the
    // loop instead of repeating it.
    for (int number = 1;; ++number) {
        const std::filesystem::path aside = Path().string() + "." + std::string(why) + "-" + std::to_string(number);
        std::error_code error;
        if (std::filesystem::exists(aside, error)) continue;
        std::filesystem::rename(Path(), aside, error);
        if (error) throw StorageError("cannot move " + Path().string() + " aside: " + error.message());
        return aside;
    }
}

void SaveFile::Write(std::string_view rawBytes) const {
    CheckDisk(/*takesSpace=*/true);
    CloseSaveToOthers(Path());
    ReplaceFile(Path(), rawBytes, FileAccess::OwnerOnly);
    if (settings_.onWritten) settings_.onWritten();
}

void SaveFile::CheckDisk(bool takesSpace) const {
    if (settings_.refusal == 0 || (settings_.refusal == ENOSPC && !takesSpace)) return;
    throw StorageError("cannot change " + Path().string() + ": " + std::generic_category().message(settings_.refusal));
}

int SaveFile::Refusal() const {
    // A refusal from the settings wins over the real disk. When statvfs fails, the disk counts as
    // willing and 0 comes back.
    if (settings_.refusal != 0) return settings_.refusal;
    struct statvfs disk {};
    if (::statvfs(Path().parent_path().c_str(), &disk) != 0) return 0;
    if ((disk.f_flag & ST_RDONLY) != 0) return EROFS;
    return disk.f_bavail == 0 ? ENOSPC : 0;
}

std::string SaveFile::Encode(Entries entries) const {
    Value document = Value::Map{};
    for (auto& [key, value] : entries) document.Set(key, std::move(value));
    // Compression comes before sealing, because sealed bytes have no patterns left to compress.
    // JsonIn undoes the steps in the opposite order.
    const std::string packed = Gzip(WriteJson(document));
    if (!settings_.encrypt) return std::string(kPlainMarker) + packed;
    return std::string(kSealedMarker) + Seal(packed, Sha256(settings_.password));
}

}  // namespace engine
