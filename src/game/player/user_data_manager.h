#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/mono_singleton.h"
#include "game/player/run_hold.h"
#include "game/player/user_data_device.h"
#include "game/player/user_data_dungeon.h"
#include "game/player/user_data_player.h"
#include "game/server/protocol.h"

namespace game {

class TextLocalize;

/// The one owner of the player's saved state. `Initialize` must run before anything reads the records, and every load
/// replaces them with new ones.
class UserDataManager : public MonoSingleton<UserDataManager> {
public:
    static constexpr int kPointsPerDiamond = 100;

    void Initialize();
    /// Each load falls back to a fresh record, or to no run, when the file has none that can be read.
    void LoadDataDevice();
    void LoadDataPlayer();
    void LoadDataDungeon();
    /// Keeps the save file aside, as a save that the server's account no longer owns, and starts again as a new
    /// player. Returns the name of the kept file; empty when there was none or the disk refused to move it.
    std::string ResetData();
    /// The save file was written by a later version of the game. It is then left as it is: nothing of it is loaded,
    /// and nothing is saved over it.
    bool IsSaveFromNewerGame() const { return isFromNewerGame_; }
    /// Puts the starting party in place of one that names no hero, or a hero that the tables lack, and keeps the save
    /// as it was in a copy. Returns what the player is to be told of it, or nothing when the party could be played.
    /// The tables must be loaded.
    std::string MendParty();

    /// False when the disk refused it.
    [[nodiscard]] bool SaveDeviceData();
    /// Commits the three records together, as one moment. While a flow holds the stored run back (see `HoldRun`), the
    /// player record is held back with it, but for its settings: the save that closes the flow writes both. A file that
    /// cannot be written is logged, and the game goes on: false then.
    [[nodiscard]] bool SaveLocalData();
    /// Holds the stored run, and the player record, as the disk has them.
    [[nodiscard]] RunHold HoldRun();
    /// Holds them back to the player record as it stands now, for a window that the disk may not yet hold the player
    /// of: a held save writes this record, with the settings of the moment.
    [[nodiscard]] RunHold HoldRunFromNow();
    bool IsRunHeld() const;
    /// Writes the acts under way, and nothing else of this moment: the disk's records stay as they are. False when the
    /// disk refused.
    [[nodiscard]] bool SaveActs();
    /// Saves locally and, when forced and connected, to the server. `onServerFailed` follows if the server was asked
    /// and did not take the save, `onComplete` otherwise; neither does after a fatal reply, whose alert ends the game.
    /// When the disk refuses the local save, only `onLocalFailed` follows, and the server is not asked; without one,
    /// the player is told (once, until a save is taken again) and the rest goes on.
    void Save(bool showNoticePopup, bool forceToServer, std::function<void()> onComplete = {},
              std::function<void()> onServerFailed = {}, std::function<void()> onLocalFailed = {});
    /// Tells the player that this device refused a save.
    void TellOfRefusedSave();
    /// What the player is told when this device refuses a save: that it did, and why when the disk says.
    static std::string RefusedSaveText();
    /// The save file as it travels to the server.
    static std::string SaveFileBytes();
    /// How many saves had written the player record in these bytes: 0 for a save from before they were counted, -1
    /// when the bytes are no save.
    static std::int64_t SaveCountOf(const std::string& bytes);
    /// Puts a save that came from the server in the file's place, without loading it. Refuses bytes that are not a
    /// save.
    [[nodiscard]] static bool ReplaceSaveFile(const std::string& bytes);
    /// Leaves another player's save, if there is one, for the next start. From now on only the device record is saved:
    /// the records in memory would overwrite that player's, here and on the server. False, changing nothing, when the
    /// bytes are not a save or the disk refuses them.
    [[nodiscard]] bool HandOverSaveFile(const std::string& bytes);

    /// The start-up reconciliation: the later of the two saves wins, and currencies always come from the server.
    Routine DataUpdateRoutine();
    void ApplyServerData();
    /// Replays the offline history, then uploads the save.
    Routine SendLocalDataToServerRoutine();
    /// Replaces and reloads all three records, if the server has a save. Refreshing the screens is up to the caller.
    Routine LoadServerDataToLocalDataRoutine();

    /// An act that pays or spends. `Act` writes it with a new id into the save before its request leaves, and calls
    /// back with the server's word: its code, and its result as JSON. `DeviceRefused` when the disk would not keep the
    /// act, which is then not sent. `ServerError` while the word is unheard: the act stays in the save, neither
    /// refused nor to be asked again as a new one, and the next start sends it again under the same id. A heard act
    /// leaves the save with what the callback does.
    using OnActWord = std::function<void(RTErrorCode, const std::optional<std::string>&)>;
    void Act(ServerRoute route, std::optional<std::string> requestData, OnActWord onWord);
    /// The same in steps, for a flow that does more between them. `NewAct` adds the act to the player record, and the
    /// caller saves it; nothing may be sent unless the disk took it.
    std::string NewAct(ServerRoute route, std::optional<std::string> requestData, UserDataAct details = {});
    void DropAct(const std::string& id);
    /// Sends a pending act under its id. On a heard word the act leaves the player record, for the caller's next save.
    Task<std::pair<RTErrorCode, std::optional<std::string>>> SendActRoutine(std::string id);
    bool IsActPending(std::string_view route) const;

    std::uint64_t CreateItemId() { return Player->CreateItemId(); }

    void EnterDungeon();
    /// Deletes the run. The player record is written by the save that the caller makes next.
    void ExitDungeon(bool isSetStartAD);
    /// The run in progress. Throws when there is none, as do the item and equipment operations.
    UserDataDungeon& Run() const;

    /// 0 without a run.
    int Coin() const { return Dungeon ? Dungeon->coin : 0; }
    /// Does nothing without a run.
    void SetCoin(int value);
    void UpdateCoin(int moneyValue, bool isCallUpdate);

    /// In hundredths.
    int Diamond() const { return Player->diamondPoint; }
    void SetDiamond(int value) { UpdateDiamond(value, /*isCallUpdate=*/true); }
    int MainDiamond() const { return Diamond() / kPointsPerDiamond; }
    void UpdateDiamond(int pointValue, bool isCallUpdate);

    void AddHasChestBox(int chestBoxId, bool isCallUpdate);
    void RemoveHasChestBox(int chestBoxId, bool isCallUpdate);
    void AddBuyChestBox(int chestBoxId) { Player->buyChestBoxes.push_back(chestBoxId); }
    void RemoveBuyChestBox(int chestBoxId);
    /// Box 0 counts them all.
    int GetHasChestBoxCount(int boxId) const;
    /// An absent list changes nothing.
    void UpdateHasChestBox(const ChestBoxList& chestBoxes, bool isCallUpdate);
    void UpdateBuyChestBox(const ChestBoxList& chestBoxes);

    int ItemCount() const { return Run().ItemCount(); }
    std::shared_ptr<UserDataItem> GetItem(int itemId) const { return Run().GetItem(itemId); }
    /// A negative size uses items up. Returns the stack, or null when none is left; the events carry the same.
    std::shared_ptr<UserDataItem> AddItem(int id, int size, bool isCallUpdate);
    std::shared_ptr<UserDataEquipItem> AddEquipItem(int id, bool isCallUpdate);
    /// Adds the piece to the run and its id to the player's collection.
    std::shared_ptr<UserDataEquipItem> AddEquipItem(std::shared_ptr<UserDataEquipItem> equipItemData,
                                                    bool isCallUpdate);
    void RemoveEquipItem(std::uint64_t createId, bool isCallUpdate);
    std::shared_ptr<UserDataEquipItem> GetEquipItem(std::uint64_t createId) const {
        return Run().GetEquipItem(createId);
    }
    /// The run's piece of the character's default weapon, or null.
    std::shared_ptr<UserDataEquipItem> GetBaseEquipItemData(int characterId) const;
    /// A development aid: adds two test stones to the run.
    Routine AddTestItemRoutine();

    void ClearMission(int missionId);
    /// Gives the player a record for every achievement of the table that lacks one.
    void AchievementUpdate();
    void SetMyRank(int rank);
    void UpdateHighscoreData();

    void AddTextLocalize(Ref<TextLocalize> label);
    void ReflashTextLocalize();

    bool IsInitialized = false;
    /// No player record was found when the game started.
    bool IsFirstGame = false;
    std::shared_ptr<UserDataDevice> Device = std::make_shared<UserDataDevice>();
    std::shared_ptr<UserDataPlayer> Player = std::make_shared<UserDataPlayer>();
    /// Null while no run is in progress.
    std::shared_ptr<UserDataDungeon> Dungeon;
    /// Whether pausing the game saves it; off until the world scene has booted.
    bool isPauseAndSave = false;
    int myRank = 0;

    Event<int> onUpdateCoin;
    Event<int> onUpdateDiamond;
    /// Carries the number of boxes owned.
    Event<int> onUpdateHasChestBox;
    Event<const InventoryRecord&> onUpdateInventory;
    Event<int> onMyRankUpdate;

private:
    void OnPause(bool paused) override;

    void LoadData();
    static std::shared_ptr<UserDataPlayer> StartingPlayer();
    Routine ServerSaveRoutine(bool showNoticePopup, std::function<void()> onComplete,
                              std::function<void()> onServerFailed);
    Task<RTErrorCode> UploadRoutine();
    /// Tells the offline history before the server's save, fetched now unless given, takes the place of this one.
    Routine CatchUpRoutine(std::optional<std::string> serverSave = std::nullopt);
    /// The bytes of the server's save; none when it has none or could not be asked.
    Task<std::optional<std::string>> FetchServerSaveRoutine();
    /// Puts the server's save in the file's place and loads it. False, changing nothing, when the bytes are no save.
    [[nodiscard]] bool TakeServerSave(const std::string& bytes);
    /// Claims again each achievement claimed offline. False when the server could not be asked about one.
    Task<bool> SettleOfflineClaimsRoutine();
    Routine ReplayOfflineHistoryRoutine();
    void CollectStartCards();
    /// Marks as claimed every achievement whose reward the server says it has paid.
    void MarkPaidAchievements(const std::vector<int>& paidIds);

    /// The player record that the oldest hold still held keeps, if one keeps one.
    std::optional<Value> HeldPlayerRecord() const;
    Routine ActRoutine(ServerRoute route, std::optional<std::string> requestData, OnActWord onWord);
    /// Sends again every act whose word a former start did not hear, and settles each by its word; then the server's
    /// record is asked again, since it may have acted only now.
    Routine SettlePendingActsRoutine();
    void SettleAtStart(const UserDataAct& act, RTErrorCode code, const std::optional<std::string>& json);
    /// Takes a claimed achievement's reward out of the offline history, as it was put in.
    void TakeOutAchievementReward(int achievementId);
    void TakeOutToldHistory(const std::optional<std::string>& requestData);

    std::vector<Ref<TextLocalize>> textLocalizes;
    std::vector<std::weak_ptr<RunHold::Held>> holds_;
    bool isHandedOver_ = false;
    bool isFromNewerGame_ = false;
    /// The last save was refused and the player has been told so.
    bool isRefusalTold_ = false;
    /// The save made while the game was put away was refused; the player is told when it comes back.
    bool isPauseSaveRefused_ = false;
    /// An act's word changed the run in memory, and the disk has not stored the run since.
    bool isRunChangedByAWord_ = false;
};

}  // namespace game
