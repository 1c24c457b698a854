#include "game/dungeon/card_generator_manager.h"

#include <sstream>

#include "engine/camera/target_group.h"
#include "engine/graph/graph_runner.h"
#include "engine/scene/scenes.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_spot.h"
#include "game/battle/cards/card_hand.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/core/frame_count.h"
#include "game/core/text_helper.h"
#include "game/dungeon/panels/ui_panel_player.h"
#include "game/dungeon/shorthands.h"
#include "game/ui/ui_popup_alert_box.h"
#include "game/ui/ui_text_box.h"

namespace game {
namespace {

constexpr int kCopiesOfEachCard = 5;
constexpr int kToughnessUpgrades = 95;
constexpr int kAttackUpgrades = 5;
constexpr int kOpeningDraws = 10;
constexpr int kPlentyOfAP = 100;
constexpr float kBannerTimeScale = 5;
constexpr float kPauseBeforeRematch = 2;

}  // namespace

REGISTER_TYPE(CardGeneratorManager, DungeonManager)

std::vector<int> CardGeneratorManager::GeneratorData::CardIds() const {
    std::vector<int> ids;
    std::istringstream list(cardIds);
    for (std::string entry; std::getline(list, entry, ',');) {
        std::istringstream words(entry);
        std::string rest;
        if (!(words >> ids.emplace_back()) || words >> rest) throw Error("'" + entry + "' is no card id");
    }
    return ids;
}

void CardGeneratorManager::Validate() {
    for (const GeneratorData& data : generatorDatas) {
        if (data.CardIds().empty()) throw Error("every hero of the bench needs a card");
    }
}

Routine CardGeneratorManager::Start() {
    ShowFadeImage(false);
    HideTurnMarkers();
    co_await DataCheckRoutine();
    isLoaded = true;
    fpsCount->SetActive(false);
    loadingTextBox->GetObject()->SetActive(false);
    panelPlayer->GetObject()->SetActive(false);
    co_await BuildFieldRoutine();

    for (const GeneratorData& data : generatorDatas) Enlist(data);
    nowBattleSpot->RegisterCharacters(characters);
    for (const Ref<BattleCharacter> hero : characters) hero->SettingComplete();
    SetCameraPriority(CMCameraKind::Battle, kPhaseCameraPriority);
    TurnCamerasToSpot();
    panelBattle->GetObject()->SetActive(true);
    panelBattle->FirstMode();
    HideFadeImage(kFadeTime);

    Time::SetScale(kBannerTimeScale);
    co_await panelBattle->EnterRoutine();
    Time::SetScale(1);
    nowBattleSpot->Ready();
    SetState(State::Battle);
}

Routine CardGeneratorManager::BuildFieldRoutine() {
    SetState(State::Init);
    UserDataManager::Instance().EnterDungeon();
    Tutorials().Init();
    Tutorials().AddControlGuide(ControlGuideKind::FirstTurn);
    Weather().Init();

    const auto spot = std::make_shared<UserDataBattleSpot>(
        UserDataBattleSpot{.method = EnumDataBattleSpotMethod::Battle, .id = spotId, .dungeonId = 1, .roomId = 1});
    co_await GetRoomRoutine(EnumDataDungeonKind::Forest, spot);
    nowBattleSpot = nowBattleSpot->linkedBattleSpots.at(0);
    nowBattleSpot->Init(Owned(this, &CardGeneratorManager::OnDecided));
}

void CardGeneratorManager::Enlist(const GeneratorData& data) {
    using Upgrade = EnumDataCharacterUpgradeKind;
    const auto record = std::make_shared<UserDataCharacter>(data.characterId, BattleTeam::My);
    record->cardDeck.clear();
    for (const int id : data.CardIds()) {
        record->cardDeck.push_back(
            std::make_shared<UserDataDeckCard>(UserDataDeckCard{.id = id, .size = kCopiesOfEachCard}));
    }
    record->levelUpgrades.insert(record->levelUpgrades.end(), kToughnessUpgrades, Upgrade::Toughness);
    record->levelUpgrades.insert(record->levelUpgrades.end(), kAttackUpgrades, Upgrade::Attack);

    const Ref<BattleCharacter> hero = CreateCharacter(record, /*isSpawnInfoFrame=*/false);
    targetGroup->AddMember(hero->GetTransform());
    characters.push_back(hero);
    if (const Ref<GraphRunner> graph = hero->GetComponent<GraphRunner>()) graph->SetEnabled(false);
    for (int i = 0; i < kOpeningDraws; ++i) record->GetCard(/*isAddHand=*/true);
    hero->AddAPCount(kPlentyOfAP, /*withCooltimeFull=*/false);
}

// There is no run to reward or to end, so the only way on is the same battle again.
void CardGeneratorManager::OnDecided(bool isSuccess, bool /*withCinematicSlow*/) {
    if (std::exchange(isBattleDecided_, true)) return;
    SetState(State::Clear);
    StartRoutine(OfferRematchRoutine(isSuccess));
}

Routine CardGeneratorManager::OfferRematchRoutine(bool isSuccess) {
    HideTurnMarkers();
    panelBattle->Hide();
    cardHand->Unload();
    co_await WaitSeconds(kPauseBeforeRematch);
    Notify(TextHelper::Get(isSuccess ? "카드벤치-승리" : "카드벤치-패배"), "카드벤치-다시",
           [scene = GetObject()->GetScene()->Name()] { App().GetScenes().Load(scene); });
}

}  // namespace game
