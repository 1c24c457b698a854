#include <array>
#include <cerrno>
#include <exception>

#include "engine/storage/save_file.h"
#include "game/app/quality_manager.h"
#include "game/core/text_helper.h"
#include "game/core/time_helper.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/player/user_data_manager.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {
namespace {

/// A run that gets this far spares the player the advertisement at the next one's start.
constexpr int kAdFreeDungeonLevel = 3;

constexpr std::array kStartingParty{5, 1, 6};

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

/// Keeps the whole file under another name, so that the record which cannot be read is never overwritten, and carries
/// the records that could still be read over into a new file.
void SetAsideAllBut(std::string_view unreadable) {
    // Refused, the file stays whole under its own name, and the record that could not be read is replaced at the next
    // save that the disk takes.
    std::ignore = TryWrite([unreadable](const SaveFile& file) {
        const auto entries = file.Decode(file.RawBytes());
        SetAside(file);
        if (!entries) return;
        SaveFile::Changes readable(entries->begin(), entries->end());
        readable.erase(std::string(unreadable));
        file.Commit(std::move(readable));
    });
}

/// Null when the file has no such record, or one that cannot be read, which is then set aside.
template <class Record>
std::shared_ptr<Record> ReadRecordOrSetAside() {
    try {
        return ReadRecord<Record>();
    } catch (const std::exception& failure) {
        LogError(std::string(Record::Name) + " could not be read: " + failure.what());
    }
    SetAsideAllBut(Record::Name);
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

/// The run is held back while a flow takes the world apart or has not yet built it again (a popup over a restore that
/// is still under way included), and while rewards are being collected, since the seed in the stored run rolls the same
/// ones again after a reload. The tutorial's run is held back whole until its battle is won: every start before then
/// makes it anew.
Moment MomentToSave(const UserDataPlayer& player, bool hasRun) {
    // Without a run, or before the world has begun to boot, nothing changes a stored run.
    if (!hasRun || !DungeonManager::IsInstance() || DungeonManager::Instance().stateStack.empty()) return {};
    const auto& dungeon = DungeonManager::Instance();
    const bool isHeldBack = !player.HasCleared(TutorialCode::CheckFirstBattle) || !dungeon.IsWorldBuilt() ||
                            dungeon.CheckState(DungeonState::FarmingItem);
    if (isHeldBack) return {.writesPlayer = false};
    return {.runState = dungeon.GetDungeonState()};
}

/// The settings that live in the player record are no part of any step, and a held-back save keeps them all the same.
/// So are the acts under way at the server: each must be on the disk before its request leaves.
constexpr std::array kSettingFields{"graphicQuality", "isPrintFPS", "pendingActs"};

/// The player record as the disk holds it, with the settings of this one; none when the disk has no readable record.
std::optional<Value> HeldPlayer(const UserDataPlayer& player) {
    std::optional<Value> held;
    // A file that cannot be read leaves no record to hold, and the save then writes the device record alone.
    std::ignore = TryWrite([&held](const SaveFile& file) { held = file.Load(UserDataPlayer::Name); });
    if (!held || !held->IsMap()) return {};
    const Value current = ToValue(player);
    for (const char* field : kSettingFields) {
        if (const Value* setting = current.Find(field)) held->Set(field, *setting);
    }
    return held;
}

}  // namespace

void UserDataManager::Initialize() {
    LoadData();
    QualityManager::Instance().Init();
    IsInitialized = true;
}

void UserDataManager::LoadData() {
    LoadDataDevice();
    LoadDataPlayer();
    LoadDataDungeon();
}

void UserDataManager::LoadDataDevice() {
    Device = ReadRecordOrSetAside<UserDataDevice>();
    if (!Device) Device = std::make_shared<UserDataDevice>();
}

void UserDataManager::LoadDataPlayer() {
    Player = ReadRecordOrSetAside<UserDataPlayer>();
    if (Player) return;
    Player = std::make_shared<UserDataPlayer>();
    Player->partyCharacterIds = {kStartingParty.begin(), kStartingParty.end()};
    IsFirstGame = true;
}

void UserDataManager::LoadDataDungeon() {
    Dungeon = nullptr;
    if (!Player->isEnteredDungeon) return;
    Dungeon = ReadRecordOrSetAside<UserDataDungeon>();
    Player->isEnteredDungeon = Dungeon != nullptr;
}

void UserDataManager::ResetData() {
    // A file that stays is read again below, and the player plays on as before.
    std::ignore = TryWrite([](const SaveFile& file) { file.DeleteFile(); });
    LoadData();
}

bool UserDataManager::SaveDeviceData() {
    return Commit({{UserDataDevice::Name, ToValue(*Device)}});
}

bool UserDataManager::SaveLocalData() {
    if (isHandedOver_) return true;
    SaveFile::Changes changes{{UserDataDevice::Name, ToValue(*Device)}};
    const Moment moment = MomentToSave(*Player, Dungeon && Player->isEnteredDungeon);
    if (!moment.writesPlayer) {
        if (auto held = HeldPlayer(*Player)) changes[UserDataPlayer::Name] = std::move(*held);
        return Commit(changes);
    }
    Player->lastSaveTicks = TimeHelper::UTCNow().ticks;
    changes[UserDataPlayer::Name] = ToValue(*Player);
    if (moment.runState) {
        Dungeon->dungeonState = *moment.runState;
        changes[UserDataDungeon::Name] = ToValue(*Dungeon);
    }
    const bool isSaved = Commit(changes);
    if (isSaved) isRefusalTold_ = false;
    return isSaved;
}

bool UserDataManager::SaveActs() {
    if (isHandedOver_) return true;
    SaveFile::Changes changes{{UserDataDevice::Name, ToValue(*Device)}};
    std::optional<Value> held = HeldPlayer(*Player);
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

bool UserDataManager::ReplaceSaveFile(const std::string& bytes) {
    return TryWrite([&bytes](const SaveFile& file) {
        const auto entries = file.Decode(bytes);
        if (!entries || !entries->contains(UserDataPlayer::Name)) throw Error("the server's copy is not a save");
        FromValue<UserDataPlayer>(entries->at(UserDataPlayer::Name));
        if (!file.ReplaceRawBytes(bytes)) throw Error("the server's copy could not be decoded");
    });
}

}  // namespace game
