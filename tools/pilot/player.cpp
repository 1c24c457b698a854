/*
 * Plays the game as a person with a pointer would: a routine glances at the screen, does the most
 * pressing thing, waits a moment and glances again. `Act` sets the priority: a running guide, then
 * the top popup, then dialogue and panels, and last a step of its own, chosen by the dungeon's
 * state. Each glance decides afresh from what is shown, so an action that had no effect can be
 * tried again. `restingSince_` moves on with popups and with time spent outside the title room,
 * and errands, new runs and quitting wait until it is old enough.
 */
#include "pilot/player.h"

#include "engine/ui/button.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_history.h"
#include "game/battle/battle_character.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/dungeon/dialogue/dialog_manager.h"
#include "game/dungeon/dialogue/ui_dialog_box.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/guides/control_guide.h"
#include "game/dungeon/guides/tutorial_manager.h"
#include "game/dungeon/guides/ui_popup_help.h"
#include "game/dungeon/panels/ui_panel_get_item.h"
#include "game/dungeon/panels/ui_panel_level_up.h"
#include "game/dungeon/panels/ui_panel_player.h"
#include "game/dungeon/panels/ui_situation_alram_panel.h"
#include "game/player/user_data_manager.h"
#include "game/ui/ui_popup.h"
#include "pilot/hand.h"

namespace pilot {
namespace {

using State = DungeonManager::State;

constexpr float kGlanceInterval = 0.1f;
/// How long a person looks at a panel, a line of dialogue or the title before acting.
constexpr float kReadingTime = 1.2f;
// The title room must have been free of popups for so many seconds before the player counts as
// resting there; each popup answered starts the wait again.
constexpr float kTitleSettleTime = 3;

bool IsInTitleRoom() {
    return DungeonManager::IsInstance() && DungeonManager::Instance().state() == State::Title &&
           !UserDataManager::Instance().Dungeon;
}

/// Alarms stay until they are closed, and may cover a target.
Task<bool> DismissAlarm() {
    const State state = DungeonManager::Instance().state();
    const auto& alarms = TutorialManager::Instance().situationAlramPanel->boxes;
    if (alarms.empty() || (state != State::Turn && state != State::MenuSelect)) co_return false;

    // One alarm per call, the last in the list. If `PointOn` finds no place to tap, the result is
    // false, and the player goes on with its turn or spot instead of being held up by the alarm.
    const Ref<Button> close = alarms.back()->closeButton;
    co_return hand::PointOn(close->GetObject()) && co_await hand::Tap(close);
}

}  // namespace

Ref<UIPopup> TopPopup() {
    // A help page covers everything, but is no step of the back button's history.
    if (UIHistory::Get().IsBackDisabled()) {
        if (const Ref<UIPopup> help = UIPopupHelp::Popup(); help && help->IsOpen()) return help;
    }
    // A top element that is not a popup gives none, even if a popup lies below it in the history.
    const Ref<UIElement> top = UIHistory::Get().Top();
    return top ? top->GetComponent<UIPopup>() : nullptr;
}

// The mean of the heroes' shares, without regard to how much HP each can have: rates of 1.2 and
// 0.5 count as 1 and 0.5 and give 0.75. The party must not be empty, as its size is the divisor.
float PartyHealth() {
    float health = 0;
    const auto& party = DungeonManager::Instance().characters;
    for (const Ref<BattleCharacter> hero : party) health += std::min(1.0f, hero->HPRate());
    return health / static_cast<float>(party.size());
}

Ref<Player> Player::Join(Policy policy, std::uint64_t seed) {
    const Ref<Object> object = Object::Create("Pilot");
    KeepAcrossScenes(object);
    const Ref<Player> player = object->AddComponent<Player>();
    // The policy and the seed are set before the routine starts, as its choices depend on them.
    // The seed is inverted, so this source is seeded differently from one that takes the plain
    // value.
    player->policy_ = policy;
    player->random_.Seed(~seed);
    player->StartRoutine(player->PlayRoutine());
    return player;
}

// Errands count as something left to do, so whoever waits for the player to rest waits for them
// too.
bool Player::IsRestingInTitleRoom() const {
    return IsInTitleRoom() && !hasErrands_ && Time::UnscaledElapsed() - restingSince_ > kTitleSettleTime;
}

Routine Player::PlayRoutine() {
    for (;;) {
        if (!IsInTitleRoom()) restingSince_ = Time::UnscaledElapsed();
        try {
            co_await Act();
        } catch (const std::exception&) {
            // An act that throws is reported and given up, and the play goes on. The wait stands
            // after the `try`, so an act that fails every time is repeated at intervals and not in
            // a tight loop.
            ReportCurrentException(this);
        }
        co_await WaitRealSeconds(kGlanceInterval);
    }
}

Routine Player::Act() {
    const bool isInWorld = DungeonManager::IsInstance() && DungeonManager::Instance().isLoaded;
    if (isInWorld && co_await FollowGuide()) co_return;
    if (const Ref<UIPopup> popup = TopPopup()) {
        // Moved before the answer as well, so that a popup that opens after a long rest does not
        // pass for rest while it is being answered.
        restingSince_ = Time::UnscaledElapsed();
        co_await Answer(popup);
        // Another may be on its way.
        restingSince_ = Time::UnscaledElapsed();
        co_return;
    }
    // The order of these tests matters: the panels are answered before `takesSteps` is asked, so a
    // player that takes no steps still closes them.
    if (!isInWorld || co_await AnswerPanels() || !takesSteps) co_return;

    switch (DungeonManager::Instance().state()) {
        case State::Title: co_await ActInTitleRoom(); break;
        case State::Turn: co_await TakeTurn(); break;
        case State::MenuSelect: co_await ActAtSpot(); break;
        default: break;
    }
}

Routine Player::ActInTitleRoom() {
    const Ref<UIPanelPlayer> panel = DungeonManager::Instance().panelPlayer;
    if (panel->firstDungeonInTitle->IsActiveInHierarchy()) {
        co_await WaitRealSeconds(kReadingTime);
        co_await hand::Tap(panel->firstDungeonInTitle->GetComponentInChildren<Button>());
    } else if (hasErrands_ && Time::UnscaledElapsed() - restingSince_ > kTitleSettleTime) {
        // The flag falls once the errands are through; if they throw, it stays set and they are
        // tried again at a later glance. `IsRestingInTitleRoom` can't guard this branch, being
        // false as long as there are errands.
        co_await RunErrands();
        hasErrands_ = false;
    } else if (startsRuns && IsRestingInTitleRoom()) {
        co_await hand::Tap(panel->playButton);
    } else if (quits && IsRestingInTitleRoom()) {
        // While `startsRuns` is set, a resting player starts a run instead, so `quits` needs it
        // cleared to take effect.
        co_await Confirm(panel->quitButton);
    }
}

// True means that the guide has taken this glance and `Act` does nothing more, even if no gesture
// was made.
Task<bool> Player::FollowGuide() {
    const Ref<ControlGuide> guide = TutorialManager::Instance().RunningGuide();
    if (!guide) co_return false;
    // With no gesture awaited, the glance is passed on only if a popup is open and the guide's
    // shield is down; otherwise the player just waits.
    if (guide->AwaitedGesture().kind == GuideGesture::Kind::None) {
        // It may be waiting for a popup that was opened in the middle of a lesson to be closed.
        co_return !TopPopup() || guide->shield->IsActiveSelf();
    }

    co_await WaitRealSeconds(kReadingTime);
    // Read again, since the guide may have moved on during the reading time. If it awaits nothing
    // now, neither a tap nor a drag follows.
    const GuideGesture gesture = guide->AwaitedGesture();
    if (gesture.kind == GuideGesture::Kind::Tap) co_await hand::Tap(gesture.from);
    if (gesture.kind == GuideGesture::Kind::Drag) co_await hand::Drag(gesture.from, gesture.to);
    co_return true;
}

Task<bool> Player::AnswerPanels() {
    const Ref<UIPanelBattle> hud = DungeonManager::Instance().panelBattle;
    const Ref<UIDialogBox> talk = DialogManager::Instance().Peek();
    if (talk && talk->GetObject()->IsActiveInHierarchy()) {
        co_await WaitRealSeconds(kReadingTime);
        co_await Converse(talk);
    } else if (hud->panelGetItem->GetObject()->IsActiveInHierarchy()) {
        co_await WaitRealSeconds(kReadingTime);
        co_await hand::Tap(hud->panelGetItem->closeButton);
    } else if (hud->levelUp->GetObject()->IsActiveInHierarchy()) {
        co_await WaitRealSeconds(kReadingTime);
        std::vector<Ref<UIUpgradeItem>> choices = hud->levelUp->upgradeItems;
        std::erase_if(choices, [](Ref<UIUpgradeItem> item) { return item->IsAtMax(); });
        // With an upgrade already selected, or all of them at their maximum, it goes straight to
        // the close button. Of three upgrades with one at its maximum, the pick is between two.
        if (!choices.empty() && !hud->levelUp->selectedItem) co_await hand::Tap(PickFrom(choices)->button);
        co_await hand::Tap(hud->levelUp->closeButton);
    } else {
        co_return co_await DismissAlarm();
    }
    co_return true;
}

/// Reads on; to a little human, puts one question, asks for one search and says goodbye.
Routine Player::Converse(Ref<UIDialogBox> box) {
    // The caller has let the reading time pass since it found the box, which may be gone by now.
    if (!box) co_return;
    if (!box->human || !box->rootMenuFrame->GetObject()->IsActiveSelf()) {
        co_await hand::Tap(box.As<Component>());
        co_return;
    }
    std::vector<Ref<UIDialogMenuButton>> questions;
    Ref<UIDialogMenuButton> search;
    Ref<UIDialogMenuButton> goodbye;
    for (const Ref<UIDialogMenuButton> choice : box->menuButtons) {
        switch (static_cast<EnumDataDialogMenuValue>(choice->clickValue)) {
            case EnumDataDialogMenuValue::Find: search = choice; break;
            case EnumDataDialogMenuValue::Close: goodbye = choice; break;
            default: questions.push_back(choice);
        }
    }
    // One choice per call: with everything on offer, the first call asks, the next searches and
    // the third says goodbye. `Once` uses a deed up by being called, so it stands last in both
    // conditions; a deed that is not on offer yet stays open.
    if (!questions.empty() && Once("ask")) co_return co_await Confirm(PickFrom(questions));
    co_await Confirm(search && Once("search") ? search : goodbye);
}

}  // namespace pilot
