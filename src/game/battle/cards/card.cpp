/*
 * Sets up a card's face, keeps its cost and marks up to date, and plays it. Setting,
 * GetModeSetting and ViewModeSetting all go through Bind, which takes the targeting rules from the
 * card's row, prints a frame for the owner and ends in Reset. What sets one mode apart from
 * another is mostly applied after that. The printed cost and the cost tested against the owner's
 * AP both come from spendAP. Use hands the card to the dungeon first and to its owner second.
 */
#include "game/battle/cards/card.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/battle_character.h"
#include "game/battle/hud/portrait.h"
#include "game/core/fx_helper.h"
#include "game/core/object_pool.h"
#include "game/core/text_helper.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"
#include "game/ui/ui_image_group.h"

namespace game {
namespace {

// Owners with a higher id get the common face without a lookup.
constexpr int kLastHeroWithFace = 6;
constexpr int kCommonFaceId = 1;
constexpr float kVanishTime = 0.1f;
constexpr Vec3 kMarkWobble{0, 0, 2};
constexpr float kMarkWobbleTime = 0.3f;

}  // namespace

REGISTER_TYPE(CardFrame, Component)
REGISTER_TYPE(Card, Component)

void CardFrame::Setting(Ref<BattleCharacter> character, const GameDataCard& cardDP, bool useAttrDamage) {
    RectOf(GetObject())->FillParent();
    nameText->SetText(TextHelper::Get(cardDP.name));
    // A card may have no owner; its rules text is then made without a character record.
    const UserDataCharacter* record = character ? character->characterUserData.get() : nullptr;
    effectText->SetText(GameDataManager::GetCardInformation(cardDP.id.value(), record, useAttrDamage));
}

void CardFrame::PrintAP(int ap, bool isUseable) {
    spendAPText->SetText(std::to_string(ap));
    spendAPText->color = isUseable ? colorUseable : colorNotUse;
}

Ref<Card> Card::Setting(Ref<BattleCharacter> battleCharacter, int cardId) {
    Bind(battleCharacter, cardId, /*isGetMode=*/false);
    return this;
}

Ref<Card> Card::GetModeSetting(Ref<BattleCharacter> battleCharacter, int cardId, Callback onSelected) {
    Bind(battleCharacter, cardId, /*isGetMode=*/true);
    // Has to follow Bind, which clears both callbacks.
    this->onSelected = std::move(onSelected);
    return this;
}

void Card::ViewModeSetting(Ref<BattleCharacter> battleCharacter, int cardId) {
    Setting(battleCharacter, cardId);
    // Setting has just hidden the tags, unlocked the card and perhaps lit it, so each of these
    // steps must come after it.
    ShowTagsAndCount();
    fxActive->GetObject()->SetActive(false);
    cardFrame->PrintAP(spendAP(), /*isUseable=*/true);
    IsLocked = true;
}

void Card::ViewCharacterThumbnailAndHasInfo() {
    rootCharacterThumbnail->SetActive(true);
    ShowPortrait(*rootCharacterThumbnail->GetComponentInChildren<RawImage>(), battleCharacterRef->ID());
    ShowTagsAndCount();
}

void Card::Bind(Ref<BattleCharacter> battleCharacter, int cardId, bool isGetMode) {
    rectTransform = RectOf(GetObject());
    // A pooled card may still be moving from its earlier use.
    tween::Kill(rectTransform);
    id = cardId;
    cardDP = &GameDataManager::GetData().gameDataCard[cardId];
    battleCharacterRef = battleCharacter;
    targetTeam = cardDP->target.team.value();
    targetMethod = cardDP->target.method.value();
    targetMos = cardDP->target.mos.value();
    // Set before PrintFace and Reset, since both read it: the first for the rules text, the second
    // for the cost check.
    IsGetMode = isGetMode;
    apBonus = 0;
    onUsing = onSelected = nullptr;

    PrintFace();
    tagText->SetText(Tags());
    for (const Ref<Object> hidden :
         {changeReserveMark, newMark, sizeText->GetObject(), fxCasting->GetObject(), fxUsed->GetObject()}) {
        hidden->SetActive(false);
    }
    // Comes last because it prints the cost on the frame that PrintFace spawned, using the bonus
    // cleared above.
    Reset();
}

void Card::PrintFace() {
    cardImageGroup->SetImage(id);

    // No owner, an id above the limit and an id without a template all end at the common face.
    // Owner 7, for example, skips the lookup and gets face 1.
    const int ownerId = battleCharacterRef ? battleCharacterRef->ID() : kCommonFaceId;
    const auto* face = ownerId <= kLastHeroWithFace ? assetDataCardFrame->GetData(ownerId) : nullptr;
    if (!face) face = assetDataCardFrame->GetData(kCommonFaceId);
    // The old frame goes back first, or a reused card would carry two.
    RecycleChildren(rootFrame);
    cardFrame = Spawn(face->templateObject, rootFrame)->GetComponent<CardFrame>();
    cardFrame->Setting(battleCharacterRef, *cardDP, /*useAttrDamage=*/!IsGetMode);
}

std::string Card::Tags() const {
    std::string tags;
    // Each tag ends in a line break. A random attack on flying enemies gives two lines, one for
    // the sky and one for the random target, before any attribute.
    const auto add = [&tags](std::string_view key) { tags += TextHelper::Get(key) + '\n'; };
    if (targetMos == EnumDataMOS::Sky) add("#공중군공격");
    if (targetMos == EnumDataMOS::Ground) add("#지상군공격");
    // How the target is picked is only spelled out for attacks on the enemy team.
    if (targetTeam == EnumDataTargetTeam::EnemyTeam) {
        if (targetMethod == EnumDataTargetMethod::Random) add("#임의타겟");
        if (targetMethod == EnumDataTargetMethod::All) add("#전체타겟");
        if (targetMethod == EnumDataTargetMethod::Free) add("#자유타겟");
    }
    if (cardDP->attr.has_value() && cardDP->attr != EnumDataBattleAttr::None) {
        // The looked-up attribute name gets its mark here, where the keys above already contain
        // theirs.
        tags += '#';
        add(GameDataManager::GetData().gameDataAttr[cardDP->attr].name);
    }
    return tags;
}

void Card::ShowTagsAndCount() {
    tagText->GetObject()->SetActive(true);
    sizeText->GetObject()->SetActive(true);
    sizeText->SetText(FormatText("x{0}", cardDP->count));
}

void Card::Reset() {
    IsLocked = false;
    state = State::None;
    FXHelper::Stop(fxActive);
    for (const Ref<Object> hidden :
         {fxActive->GetObject(), fxSelected->GetObject(), tagText->GetObject(), rootCharacterThumbnail}) {
        hidden->SetActive(false);
    }
    HideMouseOverMark();
    GetComponent<Graphic>()->raycastTarget = true;
    // Without the kill, a raise still under way would pull the face up again after it is put at
    // rest.
    tween::Kill(pivot);
    pivot->SetAnchoredY(0);
    pivot->SetLocalScale(1);
    APUpdate();
}

void Card::HideMouseOverMark() {
    tween::Kill(mouseOverMark);
    mouseOverMark->SetActive(false);
}

int Card::spendAP() const {
    // A card of cost 3 with a bonus of 1 costs 2; one of cost 1 with a bonus of 2 still costs 1.
    return std::max(1, cardDP->tiar.value() - apBonus);
}

bool Card::IsDragable() const {
    return targetTeam == EnumDataTargetTeam::Self || targetMethod == EnumDataTargetMethod::All ||
           targetMethod == EnumDataTargetMethod::Random;
}

void Card::SetAPBonus(int bonus) {
    apBonus = bonus;
    APUpdate();
}

void Card::APUpdate() {
    bool isPayable = true;
    // Cards on offer or without an owner are not checked against any AP and print their cost as
    // payable.
    if (battleCharacterRef && !IsGetMode) {
        isPayable = battleCharacterRef->APCount() >= spendAP();
        if (isPayable) FXHelper::Play(fxActive);
    }
    cardFrame->PrintAP(spendAP(), isPayable);
}

void Card::Use(Ref<BattleCharacter> target) {
    // Only a card that a finger is using gets the burst, the lock and the entry in the player's
    // used cards. One played straight from code skips to the calls below.
    if (state == State::Using) {
        // Out of the fan, so that its burst stays on the screen while the hand slides away.
        rectTransform->SetParent(GetComponentInParent<Canvas>()->GetTransform());
        FXHelper::Play(fxUsed);
        tween::Kill(pivot);
        tween::Scale(pivot, 0, kVanishTime);
        GetComponent<Graphic>()->raycastTarget = false;
        IsLocked = true;
        UserDataManager::Instance().Player->gameSystem.AddUseCardId(id);
    }
    DungeonManager::Instance().UseCard(this, target);
    battleCharacterRef->OnUsedCard(this);
}

void Card::SetChangeMark(bool active) {
    changeReserveMark->SetActive(active);
    FXHelper::PlaySound(active ? audioChangeMark : audioUnchangeMark);
    if (!active) return;
    const Ref<Transform> mark = changeReserveMark->GetTransform();
    tween::Kill(mark);
    // A wobble cut short could leave the mark tilted, so the next one starts from upright.
    mark->SetLocalRotation({});
    tween::PunchRotation(mark, kMarkWobble, kMarkWobbleTime);
}

}  // namespace game
