#pragma once

#include "game/dungeon/guides/control_guide.h"

// The guides of one step: a mask over something new, whose words are part of its content.
namespace game {

/// Points at the hero who has just received something.
class ControlGuideReward : public ControlGuide {
public:
    void Init() override;

    Ref<FocusMask> characterFocusMark;
    FIELDS(characterFocusMark)

private:
    Routine PlayRoutine() override;
};

class ControlGuideFirstGetAPItem : public ControlGuideReward {};

class ControlGuideFirstGetEXPItem : public ControlGuideReward {};

class ControlGuideFirstSubDungeon : public ControlGuide {
public:
    void Init() override;

    Ref<FocusMask> focusMark;
    FIELDS(focusMark)

private:
    Routine PlayRoutine() override;
};

}  // namespace game
