/*
 * Fuzzes the reading of saved games at two depths. A leading tag says whether the input is JSON,
 * which is first wrapped as a plain save, or the bytes of a whole file. Both are decoded into
 * entries, and three record types are then tried on them. A record that loads is written, read and
 * written again, and the two texts must match.
 */
#include "engine/storage/codecs.h"
#include "engine/storage/save_file.h"
#include "fuzz/readers.h"
#include "game/player/user_data_device.h"
#include "game/player/user_data_dungeon.h"
#include "game/player/user_data_player.h"

namespace fuzz {
namespace {

using namespace engine;
using namespace game;

constexpr std::string_view kPlainMarker = "DUSKSAVE1P";

// False for a missing entry as well as for one that the record's reader refuses.
template <class Record>
bool ReadsAs(const SaveFile::Entries& entries) {
    const auto saved = entries.find(Record::Name);
    if (saved == entries.end()) return false;
    std::string written;
    try {
        // The round trip is compared with this text, not with the input, which may spell the same
        // data otherwise than the writer does.
        written = WriteJson(ToValue(FromValue<Record>(saved->second)));
    } catch (const DataError&) {
        return false;
    }
    // This stands outside the try block: a `DataError` over text that the writer itself made must
    // leave `Feed` as a fault, not pass for a refusal.
    Expect(WriteJson(ToValue(FromValue<Record>(ParseJson(written)))) == written, "what was loaded survives a save");
    return true;
}

template <class Record>
std::string SeedOf() {
    return WriteJson(Value::Map{{Record::Name, Sample<Record>()}});
}

class SaveTarget : public Target {
public:
    explicit SaveTarget(const localserver::ServerOptions& installation)
        : file_({installation.dataFolder / "seed.save", installation.accessKey}) {}

    std::vector<std::string> Seeds() override {
        // Saved first, so that `RawBytes` below has this record's file to give.
        file_.Save(UserDataDevice::Name, Sample<UserDataDevice>());
        return {Tagged(kJson, SeedOf<UserDataDevice>()), Tagged(kJson, SeedOf<UserDataPlayer>()),
                Tagged(kJson, SeedOf<UserDataDungeon>()), Tagged(kFile, file_.RawBytes()),
                Tagged(kFile, Plain(SeedOf<UserDataDevice>()))};
    }

    bool Feed(std::string_view input) override {
        const bool isJson = TakeTag(input, kLayerCount) == kJson;
        const auto entries = file_.Decode(isJson ? Plain(input) : input);
        if (!entries) return false;
        // Each result has its own variable, because `||` on the calls would skip the later records
        // once one was read.
        const bool hasDevice = ReadsAs<UserDataDevice>(*entries);
        const bool hasPlayer = ReadsAs<UserDataPlayer>(*entries);
        const bool hasRun = ReadsAs<UserDataDungeon>(*entries);
        return hasDevice || hasPlayer || hasRun;
    }

private:
    // `kLayerCount` must stay last: it tells `TakeTag` how many layers there are.
    enum Layer { kJson, kFile, kLayerCount };

    static std::string Plain(std::string_view json) { return std::string(kPlainMarker) + Gzip(json); }

    SaveFile file_;
};

}  // namespace

std::unique_ptr<Target> MakeSaveTarget(const localserver::ServerOptions& installation) {
    return std::make_unique<SaveTarget>(installation);
}

}  // namespace fuzz
