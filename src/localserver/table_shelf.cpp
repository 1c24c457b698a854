/*
 * Holds each table as a compressed stream under its name, whether it came from an enciphered file
 * or from `Put`, and unpacks it only when its rows are asked for.
 */
#include "localserver/table_shelf.h"

#include "engine/base/files.h"
#include "engine/storage/codecs.h"
#include "game/gamedata/table_file.h"

namespace localserver {

TableShelf::TableShelf(const std::filesystem::path& folder, const game::EasySerializer& cipher) {
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        const std::string name = file.path().filename();
        if (!game::IsTableName(name)) continue;
        auto stream = cipher.AESDecrypt256(engine::ReadWholeFile(file.path()).value_or(""));
        // One table that cannot be deciphered stops the whole shelf from being built.
        if (!stream) throw game::TableFileError("cannot decipher " + name + ": pack the content with this access key");
        streams_[name] = std::move(*stream);
    }
}

void TableShelf::Put(const std::string& name, std::string_view json) {
    streams_[name] = engine::Gzip(json);
}

const std::string* TableShelf::Find(std::string_view name) const {
    const auto found = streams_.find(name);
    return found != streams_.end() ? &found->second : nullptr;
}

engine::Value TableShelf::Rows(std::string_view name) const {
    const std::string* stream = Find(name);
    // A missing table reads as one without rows, so callers need no check of their own.
    return stream ? game::InflateTable(*stream) : engine::Value::List{};
}

game::DataFileList TableShelf::List() const {
    game::DataFileList list;
    // The checksum covers the compressed bytes, not the JSON.
    for (const auto& [name, stream] : streams_) list.fileList.push_back({name, engine::Crc32(stream)});
    return list;
}

}  // namespace localserver
