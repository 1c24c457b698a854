/*
 * Keeps coin and diamond labels current: each reads the value when shown and then follows the
 * update events of UserDataManager.
 */
#include "game/screens/widgets/currency_numbers.h"

#include "game/player/user_data_manager.h"
#include "game/ui/ui_number.h"

namespace game {

REGISTER_TYPE(UICoinNumber, Component)
REGISTER_TYPE(UIDiamondNumber, Component)

float ToDiamonds(int hundredths) {
    // The cast comes before the division, which would otherwise drop the decimals: 250 becomes
    // 2.5.
    return static_cast<float>(hundredths) / UserDataManager::kPointsPerDiamond;
}

void UICoinNumber::OnCreate() {
    UserDataManager::Instance().onUpdateCoin.Subscribe(this, &UICoinNumber::OnUpdateCoin);
}

void UICoinNumber::OnEnable() {
    const UserDataManager& user = UserDataManager::Instance();
    // Set without animation, as appearing is not a change of the amount. Before the player's data
    // is there, the label is left alone.
    if (user.IsInitialized) number->SetValue(user.Coin(), /*withAnimate=*/false);
}

void UICoinNumber::OnUpdateCoin(int newValue) {
    number->SetValue(newValue);
}

void UIDiamondNumber::OnCreate() {
    UserDataManager::Instance().onUpdateDiamond.Subscribe(this, &UIDiamondNumber::OnUpdateDiamond);
}

void UIDiamondNumber::OnUpdate() {
    // The label may be enabled before the player's data is there, so Reflash is tried at each
    // update until it succeeds once.
    if (!isSetted) Reflash();
}

void UIDiamondNumber::Reflash() {
    const UserDataManager& user = UserDataManager::Instance();
    if (!user.IsInitialized) return;
    number->SetValue(ToDiamonds(user.Diamond()), /*withAnimate=*/false);
    isSetted = true;
}

void UIDiamondNumber::OnUpdateDiamond(int newValue) {
    number->SetValue(ToDiamonds(newValue));
}

}  // namespace game
