#pragma once

#include "game/core/engine.h"

namespace game {

class UINumber;
class UINumberFloat;

/// Keeps a label in step with the run's coins.
class UICoinNumber : public Component {
public:
    void OnUpdateCoin(int newValue);

    Ref<UINumber> number;
    FIELDS(number)

private:
    void OnCreate() override;
    void OnEnable() override;
};

/// Keeps a label in step with the player's diamonds, shown as whole ones with decimals.
class UIDiamondNumber : public Component {
public:
    void Reflash();
    void OnUpdateDiamond(int newValue);

    Ref<UINumberFloat> number;
    FIELDS(number)

    bool isSetted = false;

private:
    void OnCreate() override;
    void OnEnable() override { Reflash(); }
    void OnUpdate() override;
};

/// Diamonds as they are shown, from the hundredths that are stored.
float ToDiamonds(int hundredths);

}  // namespace game
