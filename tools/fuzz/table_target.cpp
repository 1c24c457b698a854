/*
 * Fuzzes the loading of game tables at three depths: JSON, its compressed stream and the encrypted
 * file. Two tags lead the input, the layer and then the table's index. Whatever the layer, the
 * rest is turned into a compressed stream, so that all three share the path through inflating,
 * parsing and merging. The seeds are cut from the installed tables.
 */
#include "engine/storage/codecs.h"
#include "fuzz/readers.h"
#include "game/gamedata/data_containers.h"
#include "game/gamedata/table_file.h"
#include "localserver/table_shelf.h"

namespace fuzz {
namespace {

using namespace engine;

constexpr std::size_t kSeedRows = 2;

class TableTarget : public Target {
public:
    explicit TableTarget(const localserver::ServerOptions& installation)
        : cipher_(installation.accessKey), shelf_(installation.tablesFolder, cipher_), files_(shelf_.List().fileList) {}

    std::vector<std::string> Seeds() override {
        std::vector<std::string> seeds;
        for (std::size_t table = 0; table < files_.size(); ++table) {
            Value::List rows = shelf_.Rows(files_[table].key).AsList();
            // The minimum keeps a table of fewer rows from being padded with empty ones.
            rows.resize(std::min(rows.size(), kSeedRows));
            const std::string json = WriteJson(rows);
            seeds.push_back(Tagged(kJson, Tagged(table, json)));
            // Every table has a JSON seed, but the first alone also seeds the two packed layers.
            if (table > 0) continue;
            seeds.push_back(Tagged(kStream, Tagged(table, Gzip(json))));
            seeds.push_back(Tagged(kFile, Tagged(table, game::PackTable(json, cipher_))));
        }
        return seeds;
    }

    bool Feed(std::string_view input) override {
        const std::size_t layer = TakeTag(input, kLayerCount);
        // The tags are taken in the order in which `Seeds` nests them: the layer is outermost.
        const std::string& name = files_[TakeTag(input, files_.size())].key;
        // Bytes that can't be decrypted go on as an empty stream, and the result is then whatever
        // `InflateTable` makes of that.
        const std::string stream = layer == kJson   ? Gzip(input)
                                   : layer == kFile ? cipher_.AESDecrypt256(input).value_or("")
                                                    : std::string(input);
        try {
            const game::JsonPack pack{{name, game::InflateTable(stream)}};
            game::DataContainers tables;
            tables.InitWithJSONPack(pack);
            tables.MergeNumberedCharacters(pack);
            return true;
        } catch (const game::TableFileError&) {
            return false;
        } catch (const DataError&) {
            return false;
        }
    }

private:
    enum Layer { kJson, kStream, kFile, kLayerCount };

    // Declared in the order they are built: the shelf takes the cipher, and the list comes from
    // the shelf.
    game::EasySerializer cipher_;
    localserver::TableShelf shelf_;
    std::vector<game::DataFileList::FileData> files_;
};

}  // namespace

std::unique_ptr<Target> MakeTableTarget(const localserver::ServerOptions& installation) {
    return std::make_unique<TableTarget>(installation);
}

}  // namespace fuzz
