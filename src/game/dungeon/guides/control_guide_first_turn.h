#pragma once

#include <vector>

#include "game/dungeon/guides/control_guide.h"

namespace game {

class BattleCharacter;
class Card;

/// Leads a new player through a whole turn: playing a card, aiming one, marking one for exchange and ending the turn.
/// It loads and draws the hand itself.
class ControlGuideFirstTurn : public ControlGuide {
public:
    void Init() override;
    GuideGesture AwaitedGesture() const override;

    Ref<FocusMask> characterFocusMark;
    Ref<FocusMask> cardFocusMark;
    Ref<FocusMask> turnEndFocusMark;
    /// Its pivot is its tip, and it has a `UITextBox` under it.
    Ref<RectTransform> finger;
    /// Stays on the taught card while the finger moves away from it.
    Ref<RectTransform> gripMark;
    /// Where the first card is to be dragged.
    Ref<RectTransform> dragPoint;
    Ref<RectTransform> noticeTurnEnd;
    FIELDS(characterFocusMark, cardFocusMark, turnEndFocusMark, finger, gripMark, dragPoint, noticeTurnEnd)

private:
    /// In order, one for each card of the first hand.
    enum class Lesson { Play, Aim, Exchange };

    Routine PlayRoutine() override;
    void OnRunningFrame() override;
    void OnStopped() override;

    void DrawHand();
    Routine LessonRoutine(Lesson lesson);
    Routine EndTurnRoutine();
    bool IsTurnOver() const;
    bool IsHeld(Ref<Card> card) const;
    bool IsLearnt() const;
    GuideGesture LessonGesture() const;
    void MoveFinger();
    void ShowFinger(bool isShown);

    Ref<BattleCharacter> hero_;
    std::vector<Ref<Card>> getCards_;
    /// The one card that is not locked.
    Ref<Card> taughtCard_;
    Lesson lesson_ = Lesson::Play;
    float fingerTime_ = 0;
};

}  // namespace game
