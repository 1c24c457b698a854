/*
 * Scripts a first battle turn in which the player makes the real card drags. After masks on the
 * hero and the hand, three lessons each unlock one card and lower the shield until that card is
 * played or marked; a last mask then ends the turn. The late update enforces the locks and moves a
 * finger along the drag that LessonGesture computes, the same drag that AwaitedGesture reports.
 * The waits within the lessons also end when the turn is over, so a battle decided early does not
 * hold the guide.
 */
#include "game/dungeon/guides/control_guide_first_turn.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/time.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_tweens.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_spot.h"
#include "game/battle/cards/card.h"
#include "game/battle/cards/card_hand.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/core/text_helper.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/guides/focus_mask.h"
#include "game/ui/ui_text_box.h"

namespace game {
namespace {

using State = DungeonManager::State;

struct LessonScript {
    const char* instruction;
    const char* praise;
    /// Seconds for the finger to show the drag once.
    float strokeTime;
};

// Indexed by the value of Lesson, so the rows must keep the order of that enum.
constexpr LessonScript kLessons[] = {
    {"컨트롤가이드-카드드래그", "컨트롤가이드-카드드래그완료", 3},
    {"컨트롤가이드-카드공격", "컨트롤가이드-카드공격완료", 3},
    {"컨트롤가이드-카드교체", "컨트롤가이드-카드교체완료", 1.5f},
};

constexpr float kHeroFocusHeight = 0.8f;
constexpr float kHeroFocusSize = 400;
constexpr float kDrawTime = 3;
constexpr float kCardEffectTime = 1;
constexpr float kAimHeight = 0.1f;
// In canvas units; LessonGesture scales it to pixels.
constexpr float kExchangeStroke = 50;
constexpr float kNoticeRise = 50;

DungeonManager& Dungeon() {
    return DungeonManager::Instance();
}

/// The middle of what the other cards of the fan leave uncovered; nothing while the card is out of reach.
std::optional<Vec2> GripOf(const Card& card) {
    // Casts 15 rays across the card, at 1/16 to 15/16 of its width and 70% of its height, and
    // averages those that hit it. On a face from -80 to 80 with only the first five uncovered, the
    // hits lie at -70 to -30 and the grip comes out at -50.
    constexpr int kProbes = 16;
    constexpr float kGripHeight = 0.7f;
    const Rect face = card.rectTransform->LocalRect();
    Vec2 sum;
    int reached = 0;
    for (int i = 1; i < kProbes; ++i) {
        const Vec2 local{Lerp(face.Min().x, face.Max().x, static_cast<float>(i) / kProbes),
                         Lerp(face.Min().y, face.Max().y, kGripHeight)};
        const Vec2 point = card.rectTransform->LocalToScreen(local);
        const Ref<Object> hit = EventSystem::Raycast(point).object;
        // Drops points below the screen's lower edge, points over nothing, and points where
        // something other than this card is hit.
        if (point.y < 0 || !hit || !hit->GetTransform()->IsChildOf(card.rectTransform)) continue;
        sum += point;
        ++reached;
    }
    if (reached == 0) return std::nullopt;
    return sum / static_cast<float>(reached);
}

Ref<BattleCharacter> FirstLivingEnemy() {
    for (const Ref<BattleCharacter> character : Dungeon().nowBattleSpot->characters) {
        if (character->IsEnemy() && character->IsAlive()) return character;
    }
    return nullptr;
}

}  // namespace

REGISTER_TYPE(ControlGuideFirstTurn, ControlGuide)

void ControlGuideFirstTurn::Init() {
    // The base goes first because its Stop may call OnStopped of a play that was cut short.
    ControlGuide::Init();
    for (const Ref<FocusMask> mask : {characterFocusMark, cardFocusMark, turnEndFocusMark}) mask->Init();
    ShowFinger(false);
    noticeTurnEnd->GetObject()->SetActive(false);
}

Routine ControlGuideFirstTurn::PlayRoutine() {
    co_await WaitUntil([] { return Dungeon().GetDungeonState() == State::Turn; });
    // Kept for the whole guide: IsTurnOver compares the current turn's character with it.
    hero_ = Dungeon().turnCharacter;
    co_await FocusWorldRoutine(characterFocusMark, hero_->GetTransform(), kHeroFocusHeight, kHeroFocusSize);

    DrawHand();
    co_await WaitSeconds(kDrawTime);
    co_await FocusRoutine(cardFocusMark);

    // Once the turn is over, the lessons that remain return at once.
    for (const Lesson lesson : {Lesson::Play, Lesson::Aim, Lesson::Exchange}) co_await LessonRoutine(lesson);
    if (!IsTurnOver()) co_await EndTurnRoutine();
}

void ControlGuideFirstTurn::DrawHand() {
    Dungeon().cardHand->Load(hero_, /*isUnloadAndLoad=*/false);
    for (int i = 0; i < hero_->characterUserData->cardHandMax; ++i) {
        // A null card is skipped, so the hand can come out smaller than cardHandMax.
        if (const auto card = hero_->GetCard(/*isShowDisplay=*/false, /*isAutoHide=*/true)) getCards_.push_back(card);
    }
    Dungeon().cardHand->AddCards(getCards_);
}

Routine ControlGuideFirstTurn::LessonRoutine(Lesson lesson) {
    if (IsTurnOver()) co_return;
    const auto index = static_cast<std::size_t>(lesson);
    lesson_ = lesson;
    // Each lesson needs its own card. With fewer than three drawn, at() throws, and RunRoutine
    // reports that and ends the guide.
    taughtCard_ = getCards_.at(index);
    finger->GetComponentInChildren<UITextBox>(/*includeInactive=*/true)
        ->SetText(TextHelper::Get(kLessons[index].instruction));
    // The drag has to reach the real hand, so the shield is down until the lesson is learnt.
    SetShielded(false);
    co_await WaitUntil([this] { return IsLearnt() || IsTurnOver(); });

    // With no taught card, OnRunningFrame locks the whole hand and the finger disappears while the
    // effect plays out.
    taughtCard_ = nullptr;
    if (lesson == Lesson::Play) co_await WaitSeconds(kCardEffectTime);
    co_await WaitUntil([this] { return Dungeon().state() == State::Turn || IsTurnOver(); });
    if (IsTurnOver()) co_return;
    SetShielded(true);
    co_await AlertRoutine(kLessons[index].praise);
}

Routine ControlGuideFirstTurn::EndTurnRoutine() {
    const Ref<Button> button = Dungeon().panelBattle->turnEndButton;
    co_await WaitUntil([this] { return Dungeon().GetDungeonState() == State::Turn || IsTurnOver(); });

    // Being active is also the flag by which OnRunningFrame recognises the last step and keeps the
    // button enabled.
    noticeTurnEnd->GetObject()->SetActive(true);
    noticeTurnEnd->SetLocalPosition(Dungeon().ScreenToCanvasPoint(RectOf(button)->ScreenCenter(), rectTransform));
    tween::AnchoredMoveY(noticeTurnEnd, noticeTurnEnd->AnchoredPosition().y + kNoticeRise, 1)
        .SetLoops(Tween::kForever, LoopKind::Yoyo);
    co_await FocusControlRoutine(turnEndFocusMark, RectOf(button), turnEndFocusMark->rectTransform->SizeDelta());

    // The alert before this one may still be on its way out, and a turn does not end under a popup.
    co_await WaitUntil([this] { return Dungeon().state() == State::Turn || IsTurnOver(); });
    // The panel may have changed this since the last late update, so it is set again right before
    // the click.
    button->interactable = true;
    button->Click();
}

bool ControlGuideFirstTurn::IsTurnOver() const {
    return Dungeon().IsBattleDecided() || Dungeon().turnCharacter != hero_;
}

bool ControlGuideFirstTurn::IsHeld(Ref<Card> card) const {
    // A card in the state Used counts as gone even while the hand still lists it.
    return std::ranges::count(Dungeon().cardHand->cards(), card) > 0 && card->state != Card::State::Used;
}

bool ControlGuideFirstTurn::IsLearnt() const {
    // Playing and aiming are learnt when the card leaves the hand. For an exchange the mark is
    // enough, though the card is still held.
    return !IsHeld(taughtCard_) || (lesson_ == Lesson::Exchange && taughtCard_->IsMarkedForChange());
}

// The hand and the panel free the cards and the button after every gesture, so both are taken back every frame.
void ControlGuideFirstTurn::OnRunningFrame() {
    const bool isLastStep = noticeTurnEnd->GetObject()->IsActiveSelf();
    Dungeon().panelBattle->turnEndButton->interactable = isLastStep;
    for (const Ref<Card> card : getCards_) {
        if (IsHeld(card)) card->IsLocked = card != taughtCard_;
    }
    MoveFinger();
}

void ControlGuideFirstTurn::OnStopped() {
    Dungeon().panelBattle->turnEndButton->interactable = true;
    // The tween loops forever and would go on moving the notice if it were not killed.
    tween::Kill(noticeTurnEnd);
    noticeTurnEnd->GetObject()->SetActive(false);
    ShowFinger(false);
    getCards_.clear();
    taughtCard_ = nullptr;
}

GuideGesture ControlGuideFirstTurn::AwaitedGesture() const {
    const GuideGesture drag = LessonGesture();
    // The lesson's drag comes first; masks and alerts are left to the base class.
    return drag.kind == GuideGesture::Kind::None ? ControlGuide::AwaitedGesture() : drag;
}

GuideGesture ControlGuideFirstTurn::LessonGesture() const {
    // No drag is shown while the card is in any state but None or the dungeon is not in its turn
    // state.
    if (!taughtCard_ || taughtCard_->state != Card::State::None || Dungeon().state() != State::Turn) return {};
    const std::optional<Vec2> grip = GripOf(*taughtCard_);
    if (!grip) return {};

    // The goal for the first lesson, and for aiming when no enemy is alive.
    Vec2 goal = dragPoint->ScreenCenter();
    if (lesson_ == Lesson::Exchange) {
        // Straight down from the grip by the larger of two lengths. At a world scale of 2 the
        // stroke is 100 pixels; on a small canvas the other term keeps it half as long again as
        // the card's gesture distance.
        goal =
            *grip - Vec2{0, std::max(kExchangeStroke * rectTransform->WorldScale().y, 1.5f * Card::kGestureDistance)};
    } else if (const Ref<BattleCharacter> enemy = FirstLivingEnemy(); enemy && lesson_ == Lesson::Aim) {
        const Vec3 feet = enemy->GetTransform()->Position() + Vec3::Up() * kAimHeight;
        // The projection gives a point local to this guide's canvas, while gestures are in screen
        // pixels.
        goal = rectTransform->LocalToScreen(Dungeon().WorldToCanvasPoint(feet, rectTransform).XY());
    }
    return {GuideGesture::Kind::Drag, *grip, goal};
}

// By hand rather than by a tween, because both ends move with the fan and the camera.
void ControlGuideFirstTurn::MoveFinger() {
    const GuideGesture drag = LessonGesture();
    const bool isShown = drag.kind == GuideGesture::Kind::Drag;
    ShowFinger(isShown);
    // Starting again from zero whenever the finger is hidden makes the next showing begin at the
    // card.
    fingerTime_ = isShown ? fingerTime_ + Time::Delta() : 0;
    if (!isShown) return;

    // The fraction of the current stroke: 7.5 seconds at a stroke time of 3 is 2.5 strokes, so
    // 0.5.
    const float progress = std::fmod(fingerTime_ / kLessons[static_cast<int>(lesson_)].strokeTime, 1.f);
    // Fast at first and slowing towards the goal: a progress of 0.5 is already 0.75 of the way.
    const Vec2 tip = Lerp(drag.from, drag.to, progress * (2 - progress));
    finger->SetLocalPosition(Dungeon().ScreenToCanvasPoint(tip, rectTransform));
    gripMark->SetLocalPosition(Dungeon().ScreenToCanvasPoint(drag.from, rectTransform));
}

void ControlGuideFirstTurn::ShowFinger(bool isShown) {
    finger->GetObject()->SetActive(isShown);
    gripMark->GetObject()->SetActive(isShown);
}

}  // namespace game
