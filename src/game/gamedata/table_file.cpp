/*
 * Reads table files into lists of rows and packs JSON text into the same format. Reading peels the
 * layers from the outside in: decrypt, gunzip, drop a byte order mark, parse, then restore line
 * breaks. Both loaders end in `LoadGZipFileToJSON`, which puts the file's name in front of
 * whatever `TableFileError` the steps below it throw.
 */
#include "game/gamedata/table_file.h"

#include <algorithm>

#include "engine/base/files.h"
#include "engine/data/json.h"
#include "engine/net/loose_json.h"
#include "engine/storage/codecs.h"
#include "game/core/engine.h"
#include "game/core/text_format.h"

namespace game {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kWrittenLineBreak = "\\n";
constexpr std::size_t kMaxNameSize = 128;

// Works in place through nested lists and maps, and changes string values but not map keys. The
// strings were parsed undecoded, so the four characters `a\nb` become three.
void RestoreLineBreaks(Value& value) {
    if (value.IsList()) {
        for (Value& element : value.AsList()) RestoreLineBreaks(element);
    } else if (value.IsMap()) {
        for (Value::Member& member : value.AsMap()) RestoreLineBreaks(member.value);
    } else if (value.IsString()) {
        value = ReplaceAll(value.AsString(), kWrittenLineBreak, "\n");
    }
}

}  // namespace

std::string PackTable(std::string_view json, const EasySerializer& cipher) {
    return cipher.AESEncrypt256(Gzip(json));
}

Value InflateTable(std::string_view gzipStream) {
    const auto text = Gunzip(gzipStream);
    if (!text) throw TableFileError("it is not one whole gzip stream of a sane size");
    try {
        Value rows = ParseJson(TightenJson(UTF8Encode(*text)), JsonStrings::Undecoded);
        if (!rows.IsList()) throw TableFileError("it is not an array of rows");
        RestoreLineBreaks(rows);
        return rows;
    } catch (const DataError& error) {
        // Gives callers a single type to catch. The `TableFileError` thrown inside the block is
        // not a `DataError` and passes this handler unchanged.
        throw TableFileError(error.what());
    }
}

bool IsTableName(std::string_view name) {
    // Accepts 1 to 128 ASCII characters; `a/b` and `..` are refused.
    return !name.empty() && name.size() <= kMaxNameSize && std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Converts nothing. The result is a view into `bytes` and must not outlive them.
std::string_view UTF8Encode(std::string_view bytes) {
    return bytes.starts_with(kByteOrderMark) ? bytes.substr(kByteOrderMark.size()) : bytes;
}

EasySerializer TableCipher() {
    return EasySerializer(App().Setting("accessKey"));
}

std::filesystem::path TableCacheFolder() {
    return App().Options().dataFolder / "GameData";
}

std::filesystem::path CachedTablePath(std::string_view name) {
    // The name is joined as given, so the caller checks it with `IsTableName` first. Cached files
    // carry an extension, shipped ones do not.
    return TableCacheFolder() / (std::string(name) + ".dat");
}

std::filesystem::path ShippedTablePath(std::string_view name) {
    return App().Options().contentFolder / "tables" / name;
}

Value LoadGZipFileToJSON(const std::filesystem::path& path) {
    try {
        const auto bytes = ReadWholeFile(path);
        if (!bytes) throw TableFileError("it is missing");
        const auto gzipStream = TableCipher().AESDecrypt256(*bytes);
        if (!gzipStream) throw TableFileError("it is damaged, or enciphered under another key");
        return InflateTable(*gzipStream);
    } catch (const TableFileError& error) {
        throw TableFileError("cannot read the table " + path.filename().string() + ": " + error.what());
    }
}

Value LoadResourceFileToJSON(std::string_view filename) {
    return LoadGZipFileToJSON(ShippedTablePath(filename));
}

}  // namespace game
