/*
 * Gets the player past whatever popup is on top. Answer waits until it has settled, finds its type
 * and hands over to a Choose method or taps a button itself; a popup without a case of its own is
 * left by going back. AnswerAlert and Confirm also serve the camp and errand code, where a tap may
 * bring up a question. The end of a run is noticed here too, and sets hasErrands_ for a careful
 * player.
 */
#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "game/app/ui_popup_confirm_user_data.h"
#include "game/app/ui_popup_input_nickname.h"
#include "game/app/ui_popup_setting.h"
#include "game/app/ui_social_link.h"
#include "game/battle/battle_character.h"
#include "game/battle/cards/card.h"
#include "game/dungeon/guides/ui_popup_help.h"
#include "game/dungeon/popups/ui_popup_battle_chest_box.h"
#include "game/dungeon/popups/ui_popup_complete_dungeon.h"
#include "game/dungeon/popups/ui_popup_enter_sub_dungeon.h"
#include "game/dungeon/popups/ui_popup_rest_menu.h"
#include "game/dungeon/popups/ui_popup_stage_clear.h"
#include "game/dungeon/popups/ui_popup_stage_failure.h"
#include "game/player/user_data_manager.h"
#include "game/ui/ui_popup_alert_box.h"
#include "pilot/hand.h"
#include "pilot/player.h"
#include "pilot/tactics.h"

namespace pilot {
namespace {

constexpr float kReadingTime = 1;
constexpr float kChoosingTime = 3;
constexpr float kHealthToFightChests = 0.75f;
constexpr float kHealPerRestHour = 0.1f;

/// The first button of each of its steps is the way out.
Routine LeaveLinkPanel(Ref<UISocialLink> panel) {
    const Ref<Transform> step =
        (panel->selectFrame->IsActiveSelf() ? panel->selectFrame : panel->loginFrame)->GetTransform();
    co_await hand::Tap(step->FindDescendant("Buttons")->GetObject()->GetComponentInChildren<Button>());
}

}  // namespace

Routine Player::Answer(Ref<UIPopup> popup) {
    // A popup still on its way in is left alone, so the caller has to ask again later.
    if (popup->state != UIPopup::State::EnterEnd) co_return;
    co_await WaitRealSeconds(kReadingTime);
    // During the reading time the popup may have closed or been covered by another, and a tap
    // meant for it would land elsewhere.
    if (popup != TopPopup()) co_return;

    if (popup.As<UIPopupAlertBox>()) {
        co_await AnswerAlert();
    } else if (popup.As<UIPopupStageClear>()) {
        co_await ChooseCard();
    } else if (popup.As<UIPopupRestMenu>()) {
        co_await ChooseRest();
    } else if (popup.As<UIPopupInputNickname>()) {
        co_await ChooseNickname();
    } else if (const auto failure = popup.As<UIPopupStageFailure>()) {
        // Once comes last, so the deed is spent only when a continue is possible and affordable. A
        // second failure at the same spot then quits.
        const bool continues = IsCareful() && failure->continueButton->GetObject()->IsActiveSelf() &&
                               UserDataManager::Instance().MainDiamond() >= ContinuePrice() && Once("continue");
        hasErrands_ = IsCareful();
        co_await Confirm(continues ? failure->continueButton : failure->quitButton);
    } else if (const auto complete = popup.As<UIPopupCompleteDungeon>()) {
        hasErrands_ = IsCareful();
        co_await hand::Tap(complete->exitButton);
    } else if (popup.As<UIPopupHelp>()) {
        co_await hand::Tap(popup->GetTransform()->FindDescendant("Done")->GetObject());
    } else if (const auto portal = popup.As<UIPopupEnterSubDungeon>()) {
        co_await hand::Tap(portal->enterButton);
    } else if (const auto chests = popup.As<UIPopupBattleChestBox>()) {
        co_await hand::Tap(PartyHealth() >= kHealthToFightChests ? chests->fightButton : chests->leaveButton);
    } else if (const auto saves = popup.As<UIPopupConfirmUserData>()) {
        co_await Confirm(saves->continueButton);
    } else if (const auto settings = popup.As<UIPopupSetting>();
               settings && settings->linkFrame->IsActiveAndEnabled()) {
        // Settings get this case only while the link panel is showing; without it they fall to the
        // last branch and are left by going back.
        co_await LeaveLinkPanel(settings->linkFrame);
    } else {
        co_await hand::Back();
    }
}

// Does nothing when no alert is open, so callers need not check. An alert without an active OK
// button is answered with yes.
Routine Player::AnswerAlert() {
    const Ref<UIPopupAlertBox> alert = UIPopupAlertBox::Popup();
    if (!alert->IsOpen()) co_return;
    co_await hand::Tap(alert->okButton->GetObject()->IsActiveSelf() ? alert->okButton : alert->yesButton);
}

/// Taps the button, and says yes to the question that it may bring up.
Routine Player::Confirm(Ref<Component> button) {
    if (!co_await hand::Tap(button)) co_return;
    // AnswerAlert looks just once, so the question needs time to appear. One that comes later is
    // still met by Answer as a popup of its own.
    co_await WaitRealSeconds(0.5f);
    co_await AnswerAlert();
}

Routine Player::ChooseCard() {
    const Ref<UIPopupStageClear> popup = UIPopupStageClear::Popup();
    co_await WaitRealSeconds(kChoosingTime);
    if (popup->cards.empty()) co_return co_await Confirm(popup->cancelButton);

    // With some whim, so that over many runs every card is tried.
    Ref<Card> best;
    float bestWorth = 0;
    for (const Ref<Card> card : popup->cards) {
        // Worths of 2.0 and 1.5 with whims of 0.1 and 0.8 give 2.1 and 2.3, so the lesser card
        // wins. Without care the whim alone decides.
        const float worth = (IsCareful() ? DeckWorth(*card->battleCharacterRef, *card->cardDP) : 0) + random_.Value();
        if (!best || worth > bestWorth) std::tie(best, bestWorth) = std::pair(card, worth);
    }
    co_await Confirm(best);
}

// Takes the shortest rest expected to lift health to 1.2, or the longest if none does. At a health
// of 0.5 with choices of 2, 4 and 8 hours the estimates are 0.7, 0.9 and 1.3, so 8 is chosen.
// There must be at least one choice.
Routine Player::ChooseRest() {
    std::vector<Ref<UIRestMenuButton>> choices = UIPopupRestMenu::Popup()->menuButtons;
    std::ranges::sort(choices, {}, [](Ref<UIRestMenuButton> choice) { return choice->restHour; });
    const auto enough = std::ranges::find_if(choices, [](Ref<UIRestMenuButton> choice) {
        return PartyHealth() + static_cast<float>(choice->restHour) * kHealPerRestHour >= 1.2f;
    });
    co_await Confirm(enough == choices.end() ? choices.back() : *enough);
}

Routine Player::ChooseNickname() {
    const Ref<UIPopupInputNickname> popup = UIPopupInputNickname::Popup();
    const Ref<InputField> field = popup->GetComponentInChildren<InputField>();
    // The field needs the tap before keys can reach it, so a failed tap ends the attempt with
    // nothing erased or typed.
    if (!co_await hand::Tap(field)) co_return;
    co_await hand::Erase(field->Text().size());
    co_await hand::Type("Pilot" + std::to_string(random_.Range(100, 1000)));
    co_await Confirm(popup->okButton);
}

}  // namespace pilot
