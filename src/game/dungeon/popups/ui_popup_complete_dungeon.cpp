#include "game/dungeon/popups/ui_popup_complete_dungeon.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/panels/panel_helpers.h"
#include "game/dungeon/shorthands.h"
#include "game/screens/inventory/ui_inventory_item.h"
#include "game/server/rest_api.h"

namespace game {
namespace {

/// What the run's items are worth by the game's own price list.
struct Appraisal {
    /// Stacks and pieces that are worth anything.
    int itemCount = 0;
    /// In hundredths of a diamond.
    int points = 0;
};

Appraisal Appraise() {
    Appraisal total;
    for (const auto& cell : DungeonManager::Instance().myItems) {
        const int price = cell->CalcPrice(TradeKind::Donation);
        if (price < 1) continue;
        total.points += price * cell->Count();
        ++total.itemCount;
    }
    return total;
}

RTDonationReqeust EverythingIn(const UserDataDungeon& run) {
    RTDonationReqeust request;
    for (const auto& item : run.items) request.items.insert(request.items.end(), item->count, item->id);
    for (const auto& piece : run.equipItems) request.equipItems.push_back(piece->id);
    return request;
}

/// From the next save on, a restart finds no run, and so nothing to be paid for again.
void CloseRun() {
    CurrentRun().dungeonClearedBattle = true;
    CurrentRun().dungeonMission = nullptr;
    UserDataManager::Instance().Player->isEnteredDungeon = false;
    Tutorials().SetCode(TutorialCode::CheckFirstDungeon);
}

/// What the server paid; nothing when it refused or did not answer. Should the game end before any answer, the next
/// start settles the claim by the server's balance.
Task<std::optional<int>> DonateToServer(int expectedPoints) {
    UserDataManager& user = UserDataManager::Instance();
    user.Player->openClaim = {.amount = expectedPoints, .balanceBefore = user.Diamond()};
    SaveLocally();

    const Completion<std::optional<int>> paid;
    RestAPI::Instance().Donation(EverythingIn(CurrentRun()), [paid](RTErrorCode, const auto& result) {
        paid.Complete(result ? std::optional(result->getDiamondCount) : std::nullopt);
    });
    const std::optional<int> points = co_await paid;
    user.Player->openClaim = {};
    co_return points;
}

}  // namespace

REGISTER_TYPE(UIPopupCompleteDungeon, UIPopup, CBButtonExit)

void UIPopupCompleteDungeon::OnEnterStart() {
    UIPopup::OnEnterStart();
    Music().ChangeMusic("dungeonclear", kFadeTime);
    const auto& dungeon = GameDataManager::GetData().gameDataDungeon[CurrentRun().GetPlayingBattleSpot()->dungeonId];
    titleText->SetText(TextHelper::Get("던전클리어타이틀", TextHelper::Get(dungeon.name)));
    playInfoText->SetText(TextHelper::Get("던전클리어소요시간", PlayTimeText()));
    StartRoutine(SettleRoutine());
}

Routine UIPopupCompleteDungeon::SettleRoutine() {
    UserDataManager& user = UserDataManager::Instance();
    exitButton->interactable = false;
    Appraisal donated = Appraise();
    CloseRun();

    if (RestAPI::Instance().IsConnected) {
        // A refusal pays nothing. Nor does an answer that was lost: what the server did pay, it holds, and the next
        // start takes its balance, so paying here as well would pay twice.
        donated.points = (co_await DonateToServer(donated.points)).value_or(0);
        DungeonManager::Instance().AddRank(Owned(this, &UIPopupCompleteDungeon::ShowRank));
    } else {
        user.Player->offlineHistory.diamondHistory += donated.points;
    }
    user.SetDiamond(user.Diamond() + donated.points);
    SaveLocally();

    const float diamonds = static_cast<float>(donated.points) / UserDataManager::kPointsPerDiamond;
    AddLine(TextHelper::Get("던전클리어보석획득", donated.itemCount, diamonds));
    exitButton->interactable = true;
}

void UIPopupCompleteDungeon::ShowRank(const RTRankResult& result) {
    const int bestRank = UserDataManager::Instance().myRank;
    AddLine(result.isNewRecord ? TextHelper::Get("던전클리어순위", result.rank)
                               : TextHelper::Get("던전클리어순위갱신실패", result.rank, bestRank));
}

void UIPopupCompleteDungeon::AddLine(const std::string& line) {
    playInfoText->SetText(playInfoText->Text() + "\n" + line);
}

void UIPopupCompleteDungeon::CBButtonExit() {
    if (!IsOpen() || !DungeonManager::Instance().SaveBeforeLeaving()) return;
    Close();
    DungeonManager::Instance().GoTitle();
}

}  // namespace game
