#include <algorithm>
#include <array>
#include <cerrno>
#include <exception>

#include "engine/storage/save_file.h"
#include "game/app/quality_manager.h"
#include "game/core/text_helper.h"
#include "game/core/time_helper.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {
namespace {

/// A run that gets this far spares the player the advertisement at the next one's start.
constexpr int kAdFreeDungeonLevel = 3;

constexpr std::array kStartingParty{5, 1, 6};

/// Marks the name of a save kept aside because the server no longer knew its account.
constexpr std::string_view kForgottenSaveMark = "forgotten";

/// Runs a change to the save file. A disk that refuses it must not end the game.
template <class Change>
[[nodiscard]] bool TryWrite(Change change) {
    try {
        change(SaveFile());
        return true;
    } catch (const std::exception& failure) {
        LogError(std::string("The save file could not be changed: ") + failure.what());
        return false;
    }
}

void SetAside(const SaveFile& file) {
    LogError("The damaged save is kept as " + file.MoveAside().string());
}

/// A file that was damaged while the game ran makes way for a new one, or no later save would ever succeed.
[[nodiscard]] bool Commit(const SaveFile::Changes& changes) {
    const auto commit = [&changes](const SaveFile& file) { file.Commit(changes); };
    if (TryWrite(commit)) return true;
    bool isCommitted = false;
    std::ignore = TryWrite([&commit, &isCommitted](const SaveFile& file) {
        if (!file.Exists() || file.Decode(file.RawBytes())) return;
        SetAside(file);
        commit(file);
        isCommitted = true;
    });
    return isCommitted;
}

/// Null when the file has no such record. Throws when it has one that cannot be read.
template <class Record>
std::shared_ptr<Record> ReadRecord() {
    const auto saved = SaveFile().Load(Record::Name);
    return saved ? std::make_shared<Record>(FromValue<Record>(*saved)) : nullptr;
}

/// Keeps the whole file under another name, so that the record under `key` is never overwritten, and carries the other
/// records over into a new file, with `replacement` under that key, or nothing.
void SetAsideReplacing(std::string_view key, std::optional<Value> replacement = {}) {
    // Refused, the file stays whole under its own name, and the record is replaced at the next save that the disk
    // takes.
    std::ignore = TryWrite([key, &replacement](const SaveFile& file) {
        const auto entries = file.Decode(file.RawBytes());
        SetAside(file);
        if (!entries) return;
        SaveFile::Changes kept(entries->begin(), entries->end());
        kept[std::string(key)] = std::move(replacement);
        file.Commit(std::move(kept));
    });
}

/// Whether a record among these was written by a later version of the game, whose fields this one may not know.
bool HoldsNewerRecord(const SaveFile::Entries& entries) {
    return std::ranges::any_of(entries, [](const auto& entry) {
        const Value* version = entry.second.IsMap() ? entry.second.Find("version") : nullptr;
        return version && version->IsInt() && version->AsInt() > UserData::kVersion;
    });
}

bool IsFileFromNewerGame() {
    try {
        return HoldsNewerRecord(SaveFile().LoadAll());
    } catch (const std::exception&) {
        // A damaged file is set aside by the loads.
        return false;
    }
}

/// Null when the file has no such record, or one that cannot be read, which is then set aside.
template <class Record>
std::shared_ptr<Record> ReadRecordOrSetAside() {
    try {
        return ReadRecord<Record>();
    } catch (const std::exception& failure) {
        LogError(std::string(Record::Name) + " could not be read: " + failure.what());
    }
    SetAsideReplacing(Record::Name);
    return nullptr;
}

/// What a save writes besides the device record. A save is one moment: while a flow holds the run back on the disk,
/// what it changes in the player record meanwhile is held back with the run, and the save that closes the flow writes
/// both. A restart then plays the flow again from the moment the disk holds, and counts nothing twice.
struct Moment {
    bool writesPlayer = true;
    /// The state to store with the run; none leaves the stored run as it is.
    std::optional<DungeonState> runState;
};

/// The whole rule: the flows say, by their holds, when the run on the disk must stay as it was.
Moment MomentToSave(bool hasRun, bool isRunHeld) {
    // Without a run, or before the world has begun to boot and can say where the run stands, nothing changes a stored
    // run.
    if (!hasRun || !DungeonManager::IsInstance() || DungeonManager::Instance().stateStack.empty()) return {};
    if (isRunHeld) return {.writesPlayer = false};
    return {.runState = DungeonManager::Instance().GetDungeonState()};
}

/// The settings that live in the player record are no part of any step, and a held-back save keeps them all the same.
constexpr std::array kSettingFields{"graphicQuality", "isPrintFPS"};

/// The acts that a held-back save writes: each one under way must be on the disk before its request leaves, and one
/// that the disk holds stays there while the hold keeps what its word did off the disk, so that the next start hears
/// the word again and does it to the records that the disk kept.
std::vector<UserDataAct> HeldActs(const std::vector<UserDataAct>& current, const std::optional<Value>& onDisk) {
    std::vector<UserDataAct> acts = current;
    const Value* stored = onDisk && onDisk->IsMap() ? onDisk->Find("pendingActs") : nullptr;
    if (!stored) return acts;
    for (const UserDataAct& act : FromValue<std::vector<UserDataAct>>(*stored)) {
        if (std::ranges::find(acts, act.id, &UserDataAct::id) == acts.end()) acts.push_back(act);
    }
    return acts;
}

/// The player record that a hold keeps, or else the one on the disk, with the settings and the acts of this one; none
/// when neither has one. While a flow holds the run, the acts that the disk holds stay with them.
std::optional<Value> HeldPlayer(const UserDataPlayer& player, std::optional<Value> kept, bool isRunHeld) {
    std::optional<Value> onDisk;
    // A file that cannot be read leaves no record to hold, and the save then writes the device record alone.
    std::ignore = TryWrite([&onDisk](const SaveFile& file) { onDisk = file.Load(UserDataPlayer::Name); });
    std::optional<Value> held = kept ? std::move(kept) : onDisk;
    if (!held || !held->IsMap()) return {};
    const Value current = ToValue(player);
    for (const char* field : kSettingFields) {
        if (const Value* setting = current.Find(field)) held->Set(field, *setting);
    }
    held->Set("pendingActs", ToValue(isRunHeld ? HeldActs(player.pendingActs, onDisk) : player.pendingActs));
    return held;
}

}  // namespace

void UserDataManager::Initialize() {
    LoadData();
    QualityManager::Instance().Init();
    IsInitialized = true;
}

void UserDataManager::LoadData() {
    // Read by this version, such a save would be written back without what the later one added to it.
    isFromNewerGame_ = IsFileFromNewerGame();
    if (isFromNewerGame_) {
        Device = std::make_shared<UserDataDevice>();
        Player = StartingPlayer();
        Dungeon = nullptr;
        return;
    }
    LoadDataDevice();
    LoadDataPlayer();
    LoadDataDungeon();
}

std::shared_ptr<UserDataPlayer> UserDataManager::StartingPlayer() {
    auto player = std::make_shared<UserDataPlayer>();
    player->partyCharacterIds = {kStartingParty.begin(), kStartingParty.end()};
    return player;
}

void UserDataManager::LoadDataDevice() {
    Device = ReadRecordOrSetAside<UserDataDevice>();
    if (!Device) Device = std::make_shared<UserDataDevice>();
}

void UserDataManager::LoadDataPlayer() {
    Player = ReadRecordOrSetAside<UserDataPlayer>();
    if (Player) return;
    Player = StartingPlayer();
    IsFirstGame = true;
}

void UserDataManager::LoadDataDungeon() {
    Dungeon = nullptr;
    if (!Player->isEnteredDungeon) return;
    Dungeon = ReadRecordOrSetAside<UserDataDungeon>();
    Player->isEnteredDungeon = Dungeon != nullptr;
}

std::string UserDataManager::ResetData() {
    std::string keptAs;
    // A file that stays is read again below, and the player plays on as before.
    std::ignore = TryWrite([&keptAs](const SaveFile& file) {
        if (file.Exists()) keptAs = file.MoveAside(kForgottenSaveMark).filename().string();
    });
    LoadData();
    return keptAs;
}

std::string UserDataManager::MendParty() {
    const auto& party = Player->partyCharacterIds;
    const auto& characters = GameDataManager::GetData().gameDataCharacter;
    const auto unknown = std::ranges::find_if(party, [&](int id) { return !characters.Contains(id); });
    if (!party.empty() && unknown == party.end()) return {};

    const std::string told =
        party.empty() ? TextHelper::Get("저장파티없음") : TextHelper::Get("저장영웅없음", *unknown);
    Player->partyCharacterIds = StartingPlayer()->partyCharacterIds;
    SetAsideReplacing(UserDataPlayer::Name, ToValue(*Player));
    return told;
}

bool UserDataManager::SaveDeviceData() {
    if (isFromNewerGame_) return false;
    return Commit({{UserDataDevice::Name, ToValue(*Device)}});
}

bool UserDataManager::SaveLocalData() {
    if (isHandedOver_) return true;
    if (isFromNewerGame_) return false;
    SaveFile::Changes changes{{UserDataDevice::Name, ToValue(*Device)}};
    Moment moment = MomentToSave(Dungeon && Player->isEnteredDungeon, IsRunHeld());
    // Before the world boots, a word heard at the start may have put into the stored run what the server gave it, or
    // gave back: the run is stored with the player record that no longer waits for the word, as it stands.
    if (isRunChangedByAWord_ && moment.writesPlayer && !moment.runState && Dungeon && Player->isEnteredDungeon) {
        moment.runState = Dungeon->dungeonState;
    }
    if (!moment.writesPlayer) {
        if (auto held = HeldPlayer(*Player, HeldPlayerRecord(), /*isRunHeld=*/true))
            changes[UserDataPlayer::Name] = std::move(*held);
        return Commit(changes);
    }
    Player->lastSaveTicks = TimeHelper::UTCNow().ticks;
    ++Player->saveCount;
    changes[UserDataPlayer::Name] = ToValue(*Player);
    if (moment.runState) {
        Dungeon->dungeonState = *moment.runState;
        changes[UserDataDungeon::Name] = ToValue(*Dungeon);
    }
    const bool isSaved = Commit(changes);
    if (isSaved) isRefusalTold_ = false;
    if (isSaved && moment.runState) isRunChangedByAWord_ = false;
    return isSaved;
}

RunHold UserDataManager::HoldRun() {
    RunHold hold;
    hold.held_ = std::make_shared<RunHold::Held>();
    std::erase_if(holds_, [](const auto& held) { return held.expired(); });
    holds_.push_back(hold.held_);
    return hold;
}

RunHold UserDataManager::HoldRunFromNow() {
    RunHold hold = HoldRun();
    hold.held_->player = ToValue(*Player);
    return hold;
}

bool UserDataManager::IsRunHeld() const {
    return std::ranges::any_of(holds_, [](const auto& held) { return !held.expired(); });
}

std::optional<Value> UserDataManager::HeldPlayerRecord() const {
    for (const auto& weak : holds_) {
        if (const auto held = weak.lock(); held && held->player) return held->player;
    }
    return {};
}

bool UserDataManager::SaveActs() {
    if (isHandedOver_) return true;
    if (isFromNewerGame_) return false;
    SaveFile::Changes changes{{UserDataDevice::Name, ToValue(*Device)}};
    std::optional<Value> held = HeldPlayer(*Player, HeldPlayerRecord(), IsRunHeld());
    changes[UserDataPlayer::Name] = held ? std::move(*held) : ToValue(*Player);
    return Commit(changes);
}

void UserDataManager::ExitDungeon(bool isSetStartAD) {
    if (Dungeon) {
        if (isSetStartAD) Player->isStartAD = Dungeon->dungeonLevel < kAdFreeDungeonLevel && !Player->isSawStartAD;
        // Refused, the stored run stays behind a player record that no longer enters it, and is overwritten by the
        // next run.
        std::ignore = TryWrite([](const SaveFile& file) { file.DeleteKey(UserDataDungeon::Name); });
    }
    Dungeon = nullptr;
    Player->isEnteredDungeon = false;
}

// The window's close waits for this save: refused, the window stays open and says so, as a minimised game does when it
// comes back.
void UserDataManager::OnPause(bool paused) {
    if (paused && isPauseAndSave && !SaveLocalData()) {
        isPauseSaveRefused_ = true;
        App().StayOpen();
    }
    if (!paused && std::exchange(isPauseSaveRefused_, false)) TellOfRefusedSave();
}

void UserDataManager::TellOfRefusedSave() {
    isRefusalTold_ = true;
    Notify(RefusedSaveText());
}

std::string UserDataManager::RefusedSaveText() {
    const std::string told = TextHelper::Get("기기저장실패안내");
    switch (SaveFile().Refusal()) {
        case ENOSPC: return TextHelper::Get("기기저장공간가득참") + "\n" + told;
        case EROFS: return TextHelper::Get("기기저장공간읽기전용") + "\n" + told;
        default: return told;
    }
}

std::string UserDataManager::SaveFileBytes() {
    try {
        return SaveFile().RawBytes();
    } catch (const std::exception& failure) {
        LogError(std::string("The save file could not be read: ") + failure.what());
        return {};
    }
}

bool UserDataManager::HandOverSaveFile(const std::string& bytes) {
    if (!bytes.empty() && !ReplaceSaveFile(bytes)) return false;
    isHandedOver_ = true;
    return true;
}

std::int64_t UserDataManager::SaveCountOf(const std::string& bytes) {
    try {
        const auto entries = SaveFile().Decode(bytes);
        if (!entries || !entries->contains(UserDataPlayer::Name)) return -1;
        return FromValue<UserDataPlayer>(entries->at(UserDataPlayer::Name)).saveCount;
    } catch (const std::exception& failure) {
        LogWarning(std::string("The server's copy is not a save: ") + failure.what());
        return -1;
    }
}

bool UserDataManager::ReplaceSaveFile(const std::string& bytes) {
    return TryWrite([&bytes](const SaveFile& file) {
        const auto entries = file.Decode(bytes);
        if (!entries || !entries->contains(UserDataPlayer::Name)) throw Error("the server's copy is not a save");
        if (HoldsNewerRecord(*entries)) throw Error("the server's copy was made by a later version of the game");
        FromValue<UserDataPlayer>(entries->at(UserDataPlayer::Name));
        if (!file.ReplaceRawBytes(bytes)) throw Error("the server's copy could not be decoded");
    });
}

}  // namespace game
