/*
 * Records first-time help in the current player record and passes requests on to the guides, the
 * alarm panel and the help popup. Milestones, guides and alarms are all stored through one
 * add-if-absent helper, so recording the same one again changes nothing. Playing a guide does not
 * mark it as cleared here; that takes a separate call to AddControlGuide. Alarms also go through a
 * second list, held by the manager itself, which limits how often a repeatable one is drawn.
 */
#include "game/dungeon/guides/tutorial_manager.h"

#include <algorithm>

#include "game/dungeon/guides/control_guide.h"
#include "game/dungeon/guides/focus_mask.h"
#include "game/dungeon/guides/ui_popup_help.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"

namespace game {
namespace {

/// Asked for each time, because signing in to another account replaces the record.
UserDataPlayer& Player() {
    return *UserDataManager::Instance().Player;
}

/// False when it was there already.
template <class T>
bool AddOnce(std::vector<T>& list, T value) {
    if (std::ranges::count(list, value) > 0) return false;
    list.push_back(value);
    return true;
}

// Both the alarm's table row and the player's own setting have to allow a repeat.
bool MayRepeat(int alramId) {
    const GameDataSituationAlram& row = GameDataManager::GetData().gameDataSituationAlram[alramId];
    return row.repeat.value() == EnumDataSystemYesNo::Yes && Player().isRepeatSituationAlram;
}

}  // namespace

REGISTER_TYPE(TutorialManager, Component)

void TutorialManager::Init() {
    // A mask may be left unassigned, but each entry of contronGuides needs a guide, because the
    // entries are used unchecked.
    for (const Ref<FocusMask> mask : {focusCircleMask, focusRectMask}) {
        if (mask) mask->Init();
    }
    for (const GuideEntry& entry : contronGuides) entry.controlGuide->Init();
}

bool TutorialManager::Check(TutorialCode code) const {
    return Player().HasCleared(code);
}

void TutorialManager::SetCode(TutorialCode code) {
    AddOnce(Player().clearedTutorialCodes, code);
}

bool TutorialManager::CheckControlGuide(ControlGuideKind kind) const {
    return Player().HasCleared(kind);
}

void TutorialManager::AddControlGuide(ControlGuideKind kind) {
    AddOnce(Player().clearedControlGuides, kind);
}

void TutorialManager::PlayControlGuide(ControlGuideKind kind, std::function<void()> onEnd) {
    // This comes before the lookup, so a missing entry throws only for a guide that is not yet
    // cleared.
    if (CheckControlGuide(kind)) return;
    const auto entry = std::ranges::find(contronGuides, kind, &GuideEntry::kind);
    if (entry == contronGuides.end()) throw Error("contronGuides needs an entry for " + EnumName(kind));
    entry->controlGuide->Play(std::move(onEnd));
}

Ref<ControlGuide> TutorialManager::RunningGuide() const {
    for (const GuideEntry& entry : contronGuides) {
        if (entry.controlGuide->IsRunning()) return entry.controlGuide;
    }
    return nullptr;
}

bool TutorialManager::CheckSituationAlram(int alramId) const {
    return std::ranges::count(Player().clearedSituationAlrams, alramId) > 0;
}

bool TutorialManager::CallSituationAlram(int alramId, const FormatArguments& args) {
    const bool isNew = AddOnce(Player().clearedSituationAlrams, alramId);
    if (!isNew && !MayRepeat(alramId)) return false;

    // Noted for a new alarm too, so that its first repeat is not drawn straight after it. A
    // repeatable alarm 7 is drawn on the first call; a second call draws nothing but still returns
    // true; after ClearAlramInBattle the next call draws it again.
    const bool isNewSinceMove = AddOnce(shownAlramsInBattle, alramId);
    if ((isNew || isNewSinceMove) && situationAlramPanel) situationAlramPanel->ShowAlram(alramId, args);
    return true;
}

void TutorialManager::CallNoticeAlram(AlramKind kind, std::string title, std::string message, int linkedPopupId) {
    if (situationAlramPanel) situationAlramPanel->ShowAlram(kind, std::move(title), std::move(message), linkedPopupId);
}

void TutorialManager::OpenHelpPopup(int popupId, std::function<void()> onClosed) {
    helpPopup->Open(popupId, std::move(onClosed));
}

}  // namespace game
