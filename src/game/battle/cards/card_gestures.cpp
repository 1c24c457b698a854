// What the finger does with a card: raising, sliding along, exchanging, dragging and aiming.

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/raycast.h"
#include "engine/render/camera.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/battle/battle_character.h"
#include "game/battle/cards/card.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/core/fx_helper.h"
#include "game/core/text_helper.h"
#include "game/dungeon/dungeon_manager.h"

namespace game {
namespace {

// Height of the face above the card's own place, in the pivot's anchored units; the card itself
// does not move.
constexpr float kRaisedHeight = 1200;
constexpr float kRaisedScale = 2;
constexpr float kRaiseTime = 0.35f;
constexpr float kLowerTime = 0.15f;
constexpr float kMarkPulseScale = 1.1f;
constexpr float kMarkPulseTime = 1;
// Where a card that is aimed waits while the arrow follows the finger.
constexpr float kAimingHeight = 100;
constexpr float kFollowTime = 0.05f;
// Length of the rays cast from the camera, for characters and for the arrow's end alike.
constexpr float kAimRange = 100;
// Lifts both ends of the arrow off a character's position.
constexpr Vec3 kArrowLift{0, 0.5f, 0};
/// A use that ends this soon was probably meant as a tap, and earns a hint.
constexpr Ticks kHastyUse = kTicksPerSecond * 3 / 10;

DungeonManager& Dungeon() {
    return DungeonManager::Instance();
}

void Notice(std::string_view key) {
    Dungeon().PrintNoticeMessage(TextHelper::Get(key));
}

void Refuse(std::string_view key) {
    Audio::PlayNamed("denied");
    Notice(key);
}

/// The end of a hand-over replaces the state stack, and would cut across a card that had been played during it.
bool MayStartUse() {
    return Dungeon().GetDungeonState() != DungeonState::TurnChanging && !Dungeon().IsBattleDecided();
}

std::optional<RaycastHit> CastInto(Vec2 screenPoint, LayerMask layers) {
    return Raycast(Dungeon().mainCamera->ScreenPointToRay(screenPoint), kAimRange, layers);
}

/// A legal target is found even behind somebody else: on a crowded field it might otherwise be out of reach.
Ref<BattleCharacter> CharacterAt(Vec2 screenPoint, const DungeonManager::Characters& legalTargets) {
    const Ray ray = Dungeon().mainCamera->ScreenPointToRay(screenPoint);
    Ref<BattleCharacter> nearest;
    float range = kAimRange;
    // The range shrinks with each hit, so only a nearer target can replace the last. Hits at 12
    // and then 9 leave 9, and a target at 15 is passed over. Empty references are skipped.
    for (const Ref<BattleCharacter> target : legalTargets) {
        if (const auto distance = target ? target->coll->Raycast(ray, range) : std::nullopt) {
            nearest = target;
            range = *distance;
        }
    }
    if (nearest) return nearest;
    // With no legal target under the finger, whoever is there is still returned, so that the
    // release can say why it was refused.
    const auto hit = CastInto(screenPoint, {Layer::Character});
    return hit ? hit->collider->GetComponent<BattleCharacter>() : nullptr;
}

}  // namespace

void Card::OnPress(PointerEvent& event) {
    if (IsLocked || IsGetMode) return;
    // Each press may be refused one exchange; without the flag, every further drag event below the
    // threshold would repeat the sound and the notice.
    isExchangeRefused_ = false;
    // Pressing a marked card takes the mark off and raises it, which makes the call to Selecting
    // below do nothing.
    if (IsMarkedForChange()) Exchange();
    clickPosition = event.position;
    Selecting();
}

void Card::OnRelease(PointerEvent& event) {
    if (IsGetMode) {
        // A drag that a scroll view takes over is no choice. The copy lets the callback set this card up again.
        if (const Callback callback = onSelected; callback && !event.dragging) callback(this);
    } else if (!IsLocked && state == State::Using) {
        Use(event.position);
    } else {
        Unselect();
    }
}

void Card::OnPointerEnter(PointerEvent& event) {
    // Sliding onto a marked card leaves its mark alone; only a press takes it off.
    if (IsLocked || state == State::Getting || IsMarkedForChange()) return;
    if (IsGetMode) return FXHelper::Play(fxActive);
    if (state == State::Using) return;

    Selecting();
    // The drag distance is counted from where the finger came onto this card, not from where it
    // first touched the screen.
    clickPosition = event.position;
    isExchangeRefused_ = false;
    // The card claims the pointer, so the drag and the release that follow go to it and not to the
    // card first pressed.
    event.enterObject = event.pressObject = event.dragObject = GetObject();
}

void Card::OnPointerLeave(PointerEvent& event) {
    if (IsLocked || state == State::Getting) return;
    if (IsGetMode) return fxActive->GetObject()->SetActive(false);
    // A flick can leave the card before any drag has been reported.
    if (state == State::Selecting && event.dragObject == GetObject()) OnDrag(event);
    // Does nothing once the card is in use, so a card being dragged or aimed survives the finger
    // leaving it.
    Unselect();
}

void Card::OnDrag(PointerEvent& event) {
    if (IsLocked || IsGetMode) return;
    if (state == State::Selecting) {
        // For a press at height 300, reaching 320 starts the use and falling to 280 asks for an
        // exchange.
        const float rise = event.position.y - clickPosition.y;
        if (rise >= kGestureDistance) Using(event);
        if (rise <= -kGestureDistance && !isExchangeRefused_) Exchange();
    } else if (state == State::Using && IsDragable()) {
        SetWorldPosition(event.position, /*isSmooth=*/false);
    }
    // Tested apart from the branches above, so a card whose use has just begun is aimed within the
    // same event.
    if (state == State::Using && !IsDragable()) Aim(event.position);
}

void Card::Selecting() {
    // Raising starts only from rest, so repeated calls neither restart the tweens nor replay the
    // sound.
    if (IsLocked || state != State::None) return;
    tween::Kill(pivot);
    tween::AnchoredMoveY(pivot, kRaisedHeight, kRaiseTime);
    tween::Scale(pivot, kRaisedScale, kRaiseTime);

    const Ref<Transform> mark = mouseOverMark->GetTransform();
    mouseOverMark->SetActive(true);
    mark->SetLocalScale(0);
    // The pulse waits until the mark has grown to full size, then swings between 1 and 1.1.
    tween::Scale(mark, 1, kRaiseTime).OnComplete([mark] {
        tween::Scale(mark, kMarkPulseScale, kMarkPulseTime).SetLoops(Tween::kForever, LoopKind::Yoyo);
    });
    tagText->GetObject()->SetActive(true);
    Audio::PlayNamed("card-hover");
    state = State::Selecting;
    Dungeon().panelBattle->OnUsingCard(this);
}

void Card::Unselect() {
    // Callers need not check the state first: a card at rest or in use is left as it is.
    if (IsLocked || state != State::Selecting) return;
    Lower();
    tween::AnchoredMove(rectTransform, savePosition.XY(), kLowerTime);
    tagText->GetObject()->SetActive(false);
    state = State::None;
    Dungeon().panelBattle->OnUsingCard(nullptr);
}

void Card::Lower() {
    HideMouseOverMark();
    tween::Kill(pivot);
    tween::AnchoredMoveY(pivot, 0, kLowerTime);
    tween::Scale(pivot, 1, kLowerTime);
}

void Card::Exchange() {
    // A mark can always be taken off, also once the deck has run out.
    if (!IsMarkedForChange() && !battleCharacterRef->characterUserData->CheckHasDeckCards()) {
        isExchangeRefused_ = true;
        return Refuse("카드교체불가메시지");
    }
    // From here on the mark shows the new choice: a card just marked is lowered, and one just
    // unmarked is raised.
    SetChangeMark(!IsMarkedForChange());
    if (IsMarkedForChange()) {
        Unselect();
    } else {
        Selecting();
    }
    // Called for marking and unmarking alike, after the mark has changed.
    battleCharacterRef->ReserveChangeCard(this);
}

void Card::Using(PointerEvent& event) {
    // The card stays raised, so a later drag event can try again.
    if (!MayStartUse()) return;
    if (battleCharacterRef->APCount() < spendAP()) {
        // Letting go of the pointer and lowering the card end this gesture, so the refusal is not
        // repeated as the finger moves on.
        event.enterObject = event.pressObject = event.dragObject = nullptr;
        Unselect();
        return Refuse("AP부족메시지");
    }

    clickTime = Time::UtcNow();
    // Kept for PutBack, because the next line draws the card in front of its neighbours.
    saveSiblingIndex = rectTransform->SiblingIndex();
    rectTransform->SetAsLastSibling();
    tween::Kill(rectTransform);
    Lower();

    const bool withoutShadow = targetTeam != EnumDataTargetTeam::MyTeam;
    // No answer becomes an empty list. A card that is aimed then has no legal target, while one
    // that is dragged can still be played, as its release looks only at the height.
    targetBattleCharacters = Dungeon()
                                 .GetBattleCharacters(targetTeam, targetMethod, targetMos, withoutShadow)
                                 .value_or(DungeonManager::Characters{});
    targetingMarks = Dungeon().AddTargetingMarks(targetBattleCharacters);

    if (IsDragable()) {
        tween::LocalRotate(rectTransform, Quat{}, kRaiseTime);
        SetWorldPosition(event.position, /*isSmooth=*/true);
    } else {
        tween::AnchoredMoveY(rectTransform, kAimingHeight, kRaiseTime);
        arrowStartPosition = battleCharacterRef->GetTransform()->Position() + kArrowLift;
        FXHelper::Play(fxCasting);
    }
    Audio::PlayNamed("card-pick");
    state = State::Using;
    Dungeon().PushState(DungeonState::UsingCard);
    // Starts with nobody aimed at, so the first target found counts as a change and lights up.
    targetingCharacter = nullptr;
    if (onUsing) onUsing(this);
}

void Card::SetWorldPosition(Vec2 screenPoint, bool isSmooth) {
    const Vec3 place = Dungeon().ScreenToCanvasPoint(screenPoint, rectTransform->Parent().As<RectTransform>());
    // The short glide to the finger must end before the card is placed directly, or it would keep
    // pulling towards an older point.
    dragSmoothItr.Kill();
    if (isSmooth) {
        dragSmoothItr = tween::LocalMove(rectTransform, place, kFollowTime).SetEase(Ease::Linear);
    } else {
        rectTransform->SetLocalPosition(place);
    }
}

// The same test as at the release, so that whoever lights up is whom the card will strike.
void Card::Aim(Vec2 screenPoint) {
    const Ref<BattleCharacter> character = CharacterAt(screenPoint, targetBattleCharacters);
    SetTargetingCharacter(IsLegalTarget(character) ? character : nullptr);
    if (targetingCharacter) {
        Dungeon().ShowArrow(arrowStartPosition, targetingCharacter->GetTransform()->Position() + kArrowLift);
    } else if (const auto hit = CastInto(screenPoint, LayerMask::All().Without(Layer::IgnoreRaycast))) {
        // If the ray hits nothing, the arrow keeps its last end.
        Dungeon().ShowArrow(arrowStartPosition, hit->point);
    }
}

void Card::SetTargetingCharacter(Ref<BattleCharacter> character) {
    // Aim runs on each drag event; this keeps the highlight and the sound to changes of target.
    if (character == targetingCharacter) return;
    if (targetingCharacter) targetingCharacter->OverUI(false);
    targetingCharacter = character;
    if (!character) return;
    character->OverUI(true);
    Audio::PlayNamed("card-aim");
}

bool Card::IsLegalTarget(Ref<BattleCharacter> character) const {
    return character && std::ranges::find(targetBattleCharacters, character) != targetBattleCharacters.end();
}

void Card::Use(Vec2 releasePoint) {
    // Marks, highlight and arrow go whatever the outcome. The list of legal targets is kept, as
    // the checks below still need it.
    StopTargeting();
    // Asked again here because the turn may have changed, or the battle been decided, while the
    // card was held.
    if (!MayStartUse()) return PutBack();
    if (IsDragable()) {
        // Let go at height 200 the card is played; at 199 it goes back. The typed empty reference
        // picks the overload that plays the card.
        if (releasePoint.y >= kPlayHeight) return Use(Ref<BattleCharacter>{});
    } else if (const Ref<BattleCharacter> character = CharacterAt(releasePoint, targetBattleCharacters)) {
        if (IsLegalTarget(character)) return Use(character);
        Refuse(character->IsPlayer() ? "아군공격불가" : "대상선택불가");
    }
    PutBack();
    // Reached after a refused target too. A card let go after 0.25 seconds gets the hint, one held
    // for half a second does not.
    if (Time::UtcNow() - clickTime <= kHastyUse) Notice("카드사용안내메시지");
}

void Card::StopTargeting() {
    // The list is emptied as it is handed over, so no mark is given back twice.
    Dungeon().RemoveTargetingMark(std::exchange(targetingMarks, {}));
    SetTargetingCharacter(nullptr);
    // The casting effect and the arrow belong to aimed cards only.
    if (IsDragable()) return;
    FXHelper::Stop(fxCasting);
    fxCasting->GetObject()->SetActive(false);
    Dungeon().HideArrow();
}

void Card::PutBack() {
    // Undoes what Using did: order among neighbours, place, tilt, state and the pushed dungeon
    // state. The empty callback at the end tells the listener that the use was given up.
    rectTransform->SetSiblingIndex(saveSiblingIndex);
    tween::Kill(rectTransform);
    tween::AnchoredMove(rectTransform, savePosition.XY(), kLowerTime);
    tween::LocalRotate(rectTransform, saveRotation, kLowerTime);
    tagText->GetObject()->SetActive(false);
    Audio::PlayNamed("card-return");
    state = State::None;
    Dungeon().panelBattle->OnUsingCard(nullptr);
    Dungeon().PopState(DungeonState::UsingCard);
    if (onUsing) onUsing(nullptr);
}

void Card::CancelGesture() {
    // Deals with a card that is merely raised; the rest is for one being dragged or aimed. A
    // locked card is left alone by both.
    Unselect();
    if (IsLocked || state != State::Using) return;
    StopTargeting();
    PutBack();
}

}  // namespace game
