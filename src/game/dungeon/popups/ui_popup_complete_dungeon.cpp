#include "game/dungeon/popups/ui_popup_complete_dungeon.h"

#include "engine/data/json.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/dungeon/panels/panel_helpers.h"
#include "game/dungeon/shorthands.h"
#include "game/screens/inventory/ui_inventory_item.h"
#include "game/server/reply_reader.h"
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

/// The server's word on the run's donation: what it paid, nothing when it refused, and `kUnheard` while its word is
/// not heard. The act waits in the save for the word, which a later start asks for again under its id.
constexpr int kUnheard = -1;

Task<int> DonateToServer() {
    UserDataManager& user = UserDataManager::Instance();
    const std::string id = user.NewAct(routes::kDonation, WriteJson(ToValue(EverythingIn(CurrentRun()))));
    // Nothing is sent that the disk does not hold with the run's end, since a restart would end the run again and
    // ask again. Refused, the act waits in memory for a save that takes it, and goes at the next start.
    if (!user.SaveLocalData()) {
        user.TellOfRefusedSave();
        co_return kUnheard;
    }
    const auto [code, json] = co_await user.SendActRoutine(id);
    if (code == RTErrorCode::ServerError) co_return kUnheard;
    const auto result = code == RTErrorCode::None ? ReadResult<RTDonationResult>(json) : std::nullopt;
    co_return result ? result->getDiamondCount : 0;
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

    bool isPending = false;
    if (RestAPI::Instance().IsConnected) {
        // A refusal pays nothing. An unheard word pays nothing yet: the server pays the act once, when it hears it,
        // and the next start takes its balance.
        const int paid = co_await DonateToServer();
        isPending = paid == kUnheard;
        donated.points = isPending ? 0 : paid;
        DungeonManager::Instance().AddRank(Owned(this, &UIPopupCompleteDungeon::ShowRank));
    } else {
        user.Player->offlineHistory.diamondHistory += donated.points;
    }
    user.SetDiamond(user.Diamond() + donated.points);
    SaveLocally();

    const float diamonds = static_cast<float>(donated.points) / UserDataManager::kPointsPerDiamond;
    AddLine(isPending ? TextHelper::Get("던전클리어보석대기", donated.itemCount)
                      : TextHelper::Get("던전클리어보석획득", donated.itemCount, diamonds));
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
