/*
 * Shows how the fallen run compares with the best one and carries out the player's answer.
 * Restarting and quitting go ahead only if SaveBeforeLeaving succeeds. A continue is bought
 * through the server when connected and from the local balance otherwise; both ways end in
 * Continue, which closes the popup, takes the points and revives the party. The price is shown in
 * diamonds while the balance is changed in points, so the two helpers for it must not be mixed up.
 */
#include "game/dungeon/popups/ui_popup_stage_failure.h"

#include "engine/storage/save_file.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/battle/formula_system.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/panels/panel_helpers.h"
#include "game/dungeon/shorthands.h"
#include "game/screens/widgets/currency_numbers.h"
#include "game/server/rest_api.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {
namespace {

// The record line needs a floor above this one: floor 3 shows none, floor 4 does.
constexpr int kLastFloorWithoutRecord = 3;
constexpr const char* kNewRecord = "<color=#F7E42D>NEW RECORD</color>";

/// In whole diamonds.
int ContinuePrice() {
    return GameDataManager::GetData().gameDataSystem[GameDataSystem::kRowId].battle.continueDiamond;
}
// The same price in the unit that Diamond and SetDiamond use. At 100 points a diamond, a price of
// 3 would be 300.
int ContinuePoints() {
    return ContinuePrice() * UserDataManager::kPointsPerDiamond;
}

std::string RunLine(int floor, float playHours) {
    const GameTime time(playHours);
    return TextHelper::Get("기록포멧", floor, time.days, time.hours, time.minutes, time.seconds);
}

std::string RankedRecord(const std::string& runLine, const RTRankResult& answer) {
    // A new record shows only its present rank; any other run shows the player's best rank beside
    // it.
    if (answer.isNewRecord) {
        return FormatText("{0} {1} <color=#00FF03>({2})</color>", kNewRecord, runLine,
                          TextHelper::Get("현재순위표시", answer.rank));
    }
    return FormatText("{0} {1}", runLine,
                      TextHelper::Get("현재와최고순위표시", answer.rank, UserDataManager::Instance().myRank));
}

std::string RecordLine(const UserDataDungeon& run) {
    const std::string runLine = RunLine(run.dungeonLevel, run.playTimeInternalHour);
    // The server's ranking is used only while connected and once the run holds an answer.
    // Otherwise the run is measured against the best one stored locally.
    if (RestAPI::Instance().IsConnected && run.lastRankData) return RankedRecord(runLine, *run.lastRankData);

    const UserDataGameSystem& best = UserDataManager::Instance().Player->gameSystem;
    // Scores are compared and not floors, so the time played counts as well. The test is strict:
    // equalling the best score is no new record.
    if (FormulaSystem::CalcScore(run.dungeonLevel, run.playTimeInternalHour) >
        FormulaSystem::CalcScore(best.highscoreDungeonLevel, best.highscorePlayTimeInternalHour)) {
        return FormatText("{0} {1}", kNewRecord, runLine);
    }
    return FormatText("{0} <color=#F7E42D>({1}: {2})</color>", runLine, TextHelper::Get("최고기록"),
                      RunLine(best.highscoreDungeonLevel, best.highscorePlayTimeInternalHour));
}

void TellOfShortage() {
    Notify(TextHelper::Get("보석부족안내"));
}

/// Whether the disk takes the save file again as it stands. Nothing changes either way: the run on the disk is still
/// the one from before the party fell.
bool DiskTakesTheSave() {
    try {
        const SaveFile file;
        // With no save file there is nothing to write back, and the answer is yes without a trial.
        if (file.Exists()) std::ignore = file.ReplaceRawBytes(file.RawBytes());
        return true;
    } catch (const StorageError& failure) {
        LogError(std::string("The save file could not be changed: ") + failure.what());
        return false;
    }
}

}  // namespace

REGISTER_TYPE(UIPopupStageFailure, UIPopup, CBButtonRestart, CBButtonQuit, CBButtonContinue)

Ref<UIPopup> UIPopupStageFailure::Open() {
    const UserDataDungeon& run = CurrentRun();
    const bool isFirstDungeonDone = !DungeonManager::Instance().IsFirstRun();

    continueButton->GetComponentInChildren<Label>()->SetText(std::to_string(ContinuePrice()));
    // A run that has been continued once has a count above 0 and is not offered it again.
    SetShown(continueButton, isFirstDungeonDone && run.continueCount == 0);
    // UIPopup::Open comes last, so the widgets may still be inactive here, and a search among
    // active ones alone could miss the number.
    GetComponentInChildren<UIDiamondNumber>(/*includeInactive=*/true)->Reflash();

    const bool hasRecord = isFirstDungeonDone && run.dungeonLevel > kLastFloorWithoutRecord;
    SetShown(recordText, hasRecord);
    if (hasRecord) recordText->SetText(RecordLine(run));
    return UIPopup::Open();
}

void UIPopupStageFailure::CBButtonRestart() {
    if (!IsOpen()) return;
    AskYesNo(TextHelper::Get("게임재시작확인"), "다시시작", "아니오", Owned(this, [this] {
                 // Saving comes before Close, so after a failure the popup is still up and the
                 // player can try again or choose otherwise.
                 if (!DungeonManager::Instance().SaveBeforeLeaving()) return;
                 Close();
                 DungeonManager::Instance().Retry();
             }));
}

void UIPopupStageFailure::CBButtonQuit() {
    if (!IsOpen()) return;
    AskYesNo(TextHelper::Get("게임나가기확인"), "나가기", "아니오", Owned(this, [this] {
                 // As with restarting, a failed save keeps the popup open and the run is not left.
                 if (!DungeonManager::Instance().SaveBeforeLeaving()) return;
                 Close();
                 DungeonManager::Instance().GoTitle();
             }));
}

void UIPopupStageFailure::CBButtonContinue() {
    if (!IsOpen()) return;
    const std::string question = TextHelper::Get("이어하기확인", ContinuePrice());
    // The server's word takes time, so that question stays up with a waiting text. Offline the
    // purchase is settled at once and a plain question will do.
    if (RestAPI::Instance().IsConnected) {
        AskAndWait(question, "이어하기", TextHelper::Get("처리중"), Owned(this, &UIPopupStageFailure::BuyFromServer));
    } else {
        AskYesNo(question, "이어하기", "아니오", Owned(this, &UIPopupStageFailure::BuyOffline));
    }
}

void UIPopupStageFailure::BuyFromServer() {
    // A continue that the disk would not keep is not paid for.
    if (!DiskTakesTheSave()) {
        // Done on both ways out, here and in onWord, so that going back works again whatever the
        // outcome.
        UIHistory::Get().EnableBack();
        return UserDataManager::Instance().TellOfRefusedSave();
    }
    const auto onWord = [this](RTErrorCode code, const std::optional<std::string>& /*json*/) {
        UIHistory::Get().EnableBack();
        // Has to come before the next test, which would take this code for a shortage of diamonds.
        if (code == RTErrorCode::DeviceRefused) return UserDataManager::Instance().TellOfRefusedSave();
        // Unheard, the continue is not taken for refused: it is given, and the server, hearing it again under its
        // id at the next start, charges it once.
        if (code != RTErrorCode::None && code != RTErrorCode::ServerError) return TellOfShortage();
        UIPopupAlertBox::Popup()->Close();
        Continue();
    };
    UserDataManager::Instance().Act(routes::kContinue, std::nullopt, Owned(this, onWord));
}

void UIPopupStageFailure::BuyOffline() {
    UserDataManager& user = UserDataManager::Instance();
    if (user.MainDiamond() < ContinuePrice()) return TellOfShortage();
    // Enters the spending in the offline history as a negative amount, in points. The balance
    // itself is left to Continue.
    user.Player->offlineHistory.diamondHistory -= ContinuePoints();
    Continue();
}

void UIPopupStageFailure::Continue() {
    Close();
    UserDataManager& user = UserDataManager::Instance();
    // The one place where the balance falls, for both kinds of purchase. A buyer that also lowered
    // it would charge twice.
    user.SetDiamond(user.Diamond() - ContinuePoints());
    DungeonManager::Instance().ResurrectionAndContinue();
}

}  // namespace game
