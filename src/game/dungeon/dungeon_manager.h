#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/engine.h"
#include "game/core/mono_singleton.h"
#include "game/gamedata/enum_data.h"
#include "game/player/player_enums.h"
#include "game/player/run_hold.h"
#include "game/player/user_data_item.h"

namespace engine {
class Camera;
class CanvasScaler;
class Image;
class Light;
class ParticleSystem;
class RectTransform;
class TargetGroup;
class VirtualCamera;
}  // namespace engine

namespace game {

class ArrowRenderer;
class BattleCharacter;
class BattleItem;
class BattleSpot;
class Card;
class CardFSM;
class CardHand;
class ChestBox;
class FrameCount;
class ObjectPool;
class PreviewCardHand;
class RoomContainer;
class SubDungeonPortal;
class UIInventoryItem;
class UINoticeMessage;
class UIPanelBattle;
class UIPanelPlayer;
class UITextBox;
enum class RTUserKind;
struct RTRankResult;
struct UserDataBattleSpot;
struct UserDataCharacter;

ENUM(CMCameraKind, Move, Battle, Character, Action, Title, Search, LittleHuman, SelectDungeon, Store)

struct CMCamera {
    CMCameraKind kind = CMCameraKind::Move;
    Ref<VirtualCamera> camera;
    FIELDS(kind, camera)
};

/// Which scene shows a spot. `roomId` counts only for battles.
struct RoomData {
    EnumDataDungeonKind dungeonKind = EnumDataDungeonKind::Forest;
    EnumDataBattleSpotMethod method = EnumDataBattleSpotMethod::Start;
    int roomId = 0;
    std::string sceneName;
    FIELDS(dungeonKind, method, roomId, sceneName)
};

/// The controller of the world scene. It owns the party, the room and the state stack that the rest of the dungeon
/// consults, and runs every flow from the title room to the boss. Each group below has a source file of its own.
class DungeonManager : public MonoSingleton<DungeonManager> {
public:
    using State = DungeonState;
    using Characters = std::vector<Ref<BattleCharacter>>;
    using Callback = std::function<void()>;

    static constexpr float MOVE_ITEM_TIME = 0.2f;
    static constexpr int kLoweredCameraPriority = -1;
    static constexpr int kPhaseCameraPriority = 10;
    static constexpr int kCloseUpCameraPriority = 99;

    // The state stack and the fade: dungeon_manager.cpp

    /// The top of the stack; `Init` while it is empty.
    State state() const { return stateStack.empty() ? State::Init : stateStack.back(); }
    bool IsStateInit() const { return state() == State::Init; }
    bool isCleared() const { return state() == State::Clear || state() == State::Clearing; }
    virtual void SetState(State newState);
    void PushState(State newState);
    /// Returns the new top.
    State PopState();
    /// Takes back one's own push, even when others have pushed on top of it or the stack has been replaced since.
    State PopState(State pushed);
    bool CheckState(State checkState) const;
    /// The party stands at a spot's menu and no popup lies over the world: only then does a tap on the world act. The
    /// pause menu pushes no state, and a press may come in the frame that opens it, so the state alone does not tell.
    bool TakesWorldTaps() const;
    /// The topmost state that is not `Popup`.
    State GetDungeonState() const;
    /// False from the moment a flow begins to take the world apart (`Ending`) or to build it (`Init`) until it has set
    /// a state of its own, whatever lies on top meanwhile: the run in memory is then not yet the one to keep, and the
    /// flow holds the stored run.
    bool IsWorldBuilt() const;
    void SetTimeProgress(bool isProgress);

    /// To black: over a moment when `isFadeOpen`, else at once.
    void ShowFadeImage(bool isFadeOpen, Callback onEnd = {});
    void HideFadeImage(float time);

    // Boot: dungeon_manager_boot.cpp

    /// The title's checks, for a world scene that was started without it.
    Routine DataCheckRoutine();
    Ref<BattleCharacter> CreateCharacter(std::shared_ptr<UserDataCharacter> udc, bool isSpawnInfoFrame);

    // The title room, and the start and end of a run: dungeon_manager_run.cpp

    virtual Routine EnterTitleRoutine(bool fromDungeon);
    virtual Routine FirstDungeonRoutine();
    void FirstDungeonStart();
    void EnterDungeon();
    /// Stops every routine of the controller, and calls `onEnd` behind a black screen.
    void EndDungeon(bool isSave, Callback onEnd);
    /// Saves the run as it stands before it is given up. When the disk refuses, the player is told, and the run goes
    /// on: a journey ended on the screen and not on the disk would be back at the next start.
    [[nodiscard]] bool SaveBeforeLeaving();
    void GoTitle();
    void Retry();
    /// Starts over from the server's save of another account. Run it on a component other than this one.
    Routine ReloadRoutine(RTUserKind socialKind, std::string signedInUserId);
    void CBButtonSaveAndQuit();

    // Restoring a saved run: dungeon_manager_restore.cpp

    Routine LoadDungeonRoutine();
    void LoadErrorToTitle();

    // What the server grants and records: dungeon_manager_online.cpp

    Routine DailyLoginRewardRoutine(float waitTime);
    /// `onComplete` is called only on success.
    void AddRank(std::function<void(const RTRankResult&)> onComplete);

    // Walking, rooms and stories: dungeon_manager_move.cpp

    void MoveToNextSpot();
    void MoveToBattleSpot(Ref<BattleSpot> spot, Callback onChangeRoom = {});
    Routine MoveToBattleSpotRoutine(Ref<BattleSpot> spot, Callback onChangeRoom, bool isFirstDungeon);
    void ClearAndMove();
    Routine PlayStoryRoutine(int storyId, bool isPushState);
    /// Both leave `nowBattleSpot` at the room's start.
    Routine SettingRoomRoutine();
    Routine GetRoomRoutine(EnumDataDungeonKind dungeonKind, std::shared_ptr<UserDataBattleSpot> spotUserData);

    // Searching, resting, chests and portals: dungeon_manager_explore.cpp

    /// Leaves the state at `Search`; `onEnd` hears whether anything was found.
    void Search(std::function<void(bool)> onEnd);
    /// `onCompleted` is called once the screen is black.
    void Rest(int restHour, Callback onCompleted);
    void OpenChestBox();
    void WarpToSubDungeon(EnumDataDungeonKind kind);

    // Cameras and screen mapping: dungeon_manager_camera.cpp

    Ref<VirtualCamera> GetCMCamera(CMCameraKind kind) const;
    /// Lowers every other camera.
    void SetCameraPriority(CMCameraKind kind, int priority);
    /// Lowers every camera but the heroes' own.
    void SetAllCameraPriorityZero();
    void SetActionCamera(Ref<Transform> follow, Ref<Transform> lookat);
    void HideActionCamera();
    void CameraShake(float duration, float strength, int vibrato, float randomness, bool snapping, bool fadeOut);
    /// The point in front of the hand's camera that lies over a point of the world.
    Vec3 WorldToUIPoint(Vec3 worldPoint) const;
    Vec3 WorldToCanvasPoint(Vec3 worldPoint, Ref<RectTransform> rectParent, Ref<Camera> useCamera = nullptr) const;
    Vec3 ScreenToCanvasPoint(Vec2 screenPoint, Ref<RectTransform> rectParent) const;
    /// The origin when there is no ground below.
    static Vec3 PositionToGroundPosition(Vec3 pos, bool isSkyMOS);
    void ShowArrow(Vec3 start, Vec3 end);
    void HideArrow();

    // The start of a battle and its turns: dungeon_manager_battle.cpp

    void StartBattle(bool isBattleReady, bool useMaxAP);
    Routine StartBattleRoutine(bool isBattleReady, bool useMaxAP);
    /// A hero asks for its turn; with none, the running turn ends.
    void SelectedCharacter(Ref<BattleCharacter> character);
    Routine CharacterTurnRoutine(Ref<BattleCharacter> character, bool isAddCard);

    // Cards and their targets: dungeon_manager_cards.cpp

    Ref<Card> CreateCard(int cardId, Ref<BattleCharacter> owner);
    void UseCard(Ref<Card> card, Ref<BattleCharacter> target);
    void OnUseCardEnd(Ref<CardFSM> fsm);
    const std::vector<Ref<CardFSM>>& RunningCards() const { return runningCards_; }
    /// From a side as the owner sees it to the absolute side that the queries below take: `MyTeam` is the heroes'.
    static EnumDataTargetTeam GetTargetTeam(Ref<BattleCharacter> ownerCharacter, EnumDataTargetTeam targetTeam);
    static EnumDataTargetTeam ReverseTeam(EnumDataTargetTeam team);
    /// Nothing, rather than an empty list, for `Self`.
    std::optional<Characters> GetBattleCharacters(EnumDataTargetTeam targetTeam, EnumDataTargetMethod targetMethod,
                                                  EnumDataMOS targetMos, bool withoutShadow) const;
    /// The dead too.
    Characters GetAllBattleCharacters(EnumDataTargetTeam targetTeam) const;
    std::vector<Ref<ParticleSystem>> AddTargetingMarks(const Characters& targets);
    void RemoveTargetingMark(const std::vector<Ref<ParticleSystem>>& marks);
    void PrintNoticeMessage(const std::string& message);
    void OnCharacterSelectDown(Ref<BattleCharacter> /*character*/) {}
    void OnCharacterSelectUp(Ref<BattleCharacter> character);
    void OpenCharacterViewer(Ref<BattleCharacter> character, Callback onClosed = {});
    void OnInventoryClick(bool isOpen);
    /// Whether an item could be used now.
    bool UseItem(Ref<UIInventoryItem> item) const;

    // The end of a battle: dungeon_manager_clear.cpp

    void OnCleardBattleSpot(bool isSuccess, bool withCinematicSlow);
    Routine BattleSpotClearRoutine(bool withCinematicSlow, bool withClearMark);
    void ResurrectionAndContinue();
    /// Whether the run under way is the player's first. A lost one still is until it has been ended, though it already
    /// counts as finished.
    bool IsFirstRun() const;
    /// From the moment a side is wiped out until the party has moved on or been revived.
    bool IsBattleDecided() const { return isBattleDecided_; }

    // Loot, experience and the run's item cells: dungeon_manager_rewards.cpp

    Routine GetItemRoutine(Ref<BattleItem> item);
    Routine CharacterGetExpRoutine(Ref<BattleCharacter> chr, int expValue);
    void MakeMyItems();
    void ClearMyItems();
    void UpdateMyItems(const InventoryRecord& newItemData);

    Ref<Camera> mainCamera;
    std::vector<CMCamera> cameras;
    std::vector<RoomData> roomDatas;
    Ref<Light> mainLight;
    Ref<ObjectPool> objectPool;
    Ref<TargetGroup> targetGroup;
    Ref<SubDungeonPortal> subDungeonPortal;
    Ref<CardHand> cardHand;
    Ref<PreviewCardHand> previewCardHand;
    Ref<Camera> handCamera;
    Ref<ArrowRenderer> arrowRenderer;
    Ref<ParticleSystem> selectedCharacterMark;
    Ref<ParticleSystem> targetingMarkTemplate;
    std::vector<Ref<CanvasScaler>> canvasScaler;
    Ref<FrameCount> fpsCount;
    Ref<Object> cursor;
    Ref<UIPanelPlayer> panelPlayer;
    Ref<UIPanelBattle> panelBattle;
    Ref<Object> inventoryModel;
    Ref<UINoticeMessage> noticeMessage;
    Ref<Object> cinematicDialogFrame;
    Ref<UITextBox> loadingTextBox;
    Ref<UITextBox> fullSizeTextBox;
    Ref<Image> fadeImage;
    Ref<ParticleSystem> fxLevelup;
    /// Whether the title's music starts afresh on the first entry too.
    bool isReload = false;
    Ref<RectTransform> myItemBuffer;
    Ref<UIInventoryItem> inventoryItemTemplate;
    FIELDS(mainCamera, cameras, roomDatas, mainLight, objectPool, targetGroup, subDungeonPortal, cardHand,
           previewCardHand, handCamera, arrowRenderer, selectedCharacterMark, targetingMarkTemplate, canvasScaler,
           fpsCount, cursor, panelPlayer, panelBattle, inventoryModel, noticeMessage, cinematicDialogFrame,
           loadingTextBox, fullSizeTextBox, fadeImage, fxLevelup, isReload, myItemBuffer, inventoryItemTemplate)

    std::vector<State> stateStack;
    const RoomData* nowRoomData = nullptr;
    Ref<RoomContainer> nowRoomContainer;
    /// The party, in order. It lives as long as the scene; each run gives it new records.
    Characters characters;
    Ref<BattleCharacter> turnCharacter;
    Ref<BattleSpot> nowBattleSpot;
    /// Set by a character that will strike back once the running card has ended.
    bool isCounterAttackState = false;
    /// Moves the battle on from `CounterAttack` when nobody is left to make the counter-attack it waits for.
    void OnCounterAttackUnmade();
    /// Who last received experience or AP, for the guides to point at.
    Ref<BattleCharacter> lastRewardedHero;
    std::unordered_map<Ref<BattleCharacter>, Ref<VirtualCamera>> characterCameras;
    /// Of the boot, from 0 to 1.
    float loadingProgress = 0;
    /// Set by the title once it has faded out.
    bool isLoaded = false;
    /// One cell for each item and piece of equipment of the run. The screens borrow them.
    std::vector<Ref<UIInventoryItem>> myItems;

protected:
    /// The boot.
    virtual Routine Start();
    void HideTurnMarkers();
    void TurnCamerasToSpot();
    std::function<void(bool, bool)> ClearCallback();

    bool isBattleDecided_ = false;

private:
    bool isFirstRunLost_ = false;

    // The windows in which the disk keeps the run as the save before them left it. Each flow takes its hold where the
    // window begins and lets it go where the window ends; a run that is ended lets go of all of them.

    /// From `Init` or `Ending` until the flow that builds the world, or the next one, has set a state of its own.
    RunHold worldHold_;
    /// While the rewards of a clear or a chest are collected: a restart rolls them again from the seed saved before.
    RunHold rewardsHold_;
    /// Through a run begun before the first battle was won, until a battle of it is: every start before then begins it
    /// anew, and what the battle counted is counted again.
    RunHold firstBattleHold_;
    /// How many rooms have been left: a popup that a room asked the server for is not opened once its room is gone.
    int roomsLeft_ = 0;

    /// What is left to do for a restored run once the screen has come back.
    enum class Resume { Menu, Walk, Battle, Clear };

    static constexpr const char* kRandomSaveRoutine = "RandomSaveRoutine";

    void OnStart() override;
    void OnUpdate() override;
    void StateUpdate();
    void OnBackKey();

    Routine LoadTablesRoutine();
    Routine SignInRoutine();
    Routine SettingBaseRoutine();
    Routine StartSwitchRoutine();

    /// Holds the run back until a battle of it is won, if the first battle has not been won yet.
    void HoldUntilTheFirstWin();
    /// Each popup belongs to the room that opened it, or asked for it: leaving the room closes them.
    void CloseRoomPopups();
    void GatherAtRoomStart(Callback onShown);
    Routine AskNicknameRoutine();
    Routine StartDungeonRoutine(bool isRetry);
    void EnlistParty();
    void ShowBattleHud();
    void ResetWorld();

    Routine LoadSavedRoomRoutine();
    Resume RebuildRun();
    Resume RebuildMenuSpot();
    Resume RebuildWalk();
    Resume RebuildBattle();
    void RestoreParty();
    void PlaceRestoredParty();
    void ResumeMenu();
    Routine ResumeBattleRoutine();

    Routine UseBoughtChestBoxesRoutine();
    void BuyChestBoxProcess(std::vector<int> buyChestBoxes);
    Routine ReviewRoutine();
    void SendRank();
    Routine ShowGoddessGiftRoutine();

    Routine PlayEntryCutRoutine();
    Routine WalkOutRoutine();
    Routine ChangeRoomRoutine(Callback onChangeRoom);
    Routine ArriveRoutine(bool isFirstDungeon);
    void OpenSpotMenu();
    Routine ClearAndMoveRoutine();
    Routine LoadRoomSceneRoutine(const RoomData* room);
    Routine LightUpdateRoutine();

    Routine SearchRoutine(std::function<void(bool)> onEnd);
    Routine EndSearchRoutine(bool found);
    Routine RestRoutine(int restHour, Callback onCompleted);
    Routine OpenChestBoxRoutine(std::vector<Ref<ChestBox>> boxes);
    void ShowPortal(int portalIndex);
    Routine WarpToSubDungeonRoutine(EnumDataDungeonKind kind);
    Routine ReturnFromSubDungeonRoutine();
    Routine WarpInRoutine(CMCameraKind camera);
    Routine WarpPartyRoutine(void (BattleCharacter::*warp)());

    void SetCameraBrain(bool enabled);
    void ApplySpotCameraOffset();

    static bool HasFullGauge(Ref<BattleCharacter> character);
    Routine FirstAttackTurnsRoutine(bool isRestored);
    Routine RandomSaveRoutine();
    void BeginTurn(Ref<BattleCharacter> character, bool isAddCard);
    void PutHandAway();

    void ResumeAfterCard();

    Routine SlowMotionRoutine();
    Routine LastCardRoutine();
    void WindDownBattle();
    void BeginSeededRewards();
    Routine CollectRewardsRoutine(bool withClearMark);
    Routine MissionRewardRoutine();
    Routine OpenWayOnRoutine();
    void FinishClear();
    Routine BattleSpotFailureRoutine();
    Routine ResurrectionAndContinueRoutine();

    Routine ItemMoveToInventoryRoutine(Ref<BattleItem> item);
    Routine GetExpRoutine(Ref<BattleItem> item);
    Routine GetAPRoutine(Ref<BattleItem> item);
    void AddMyItem(const InventoryRecord& record);

    std::vector<Ref<CardFSM>> runningCards_;
};

}  // namespace game
