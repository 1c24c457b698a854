/*
 * Runs the ranking popup: a tab for each season and the list of the chosen one. Entering clears
 * the old state and fetches the running season, whose number decides how many tabs are made. A
 * click on another tab shows its stored result or fetches it first, and the result then stays on
 * the tab until the next entry. The selected tab changes when its list is ready, so it matches the
 * rows on screen.
 */
#include "game/screens/ranking/ui_popup_ranking.h"

#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/toggle.h"
#include "game/core/object_pool.h"
#include "game/core/text_helper.h"
#include "game/core/time_helper.h"
#include "game/player/user_data_manager.h"
#include "game/screens/ranking/ui_ranking_items.h"
#include "game/screens/waiting_message.h"
#include "game/server/rest_api.h"
#include "game/ui/ui_popup_alert_box.h"

namespace game {
namespace {

constexpr int kCurrentSeason = 0;
constexpr int kCurrentSeasonRows = 100;
constexpr int kPastSeasonRows = 10;

/// Nothing when the request fails.
Task<std::optional<RTTopRankResult>> FetchRanks(int season, int topCount) {
    const Completion<std::optional<RTTopRankResult>> answer;
    // The error code is ignored: callers see a failure as an empty result.
    RestAPI::Instance().GetTopRanks({season, topCount},
                                    [answer](RTErrorCode, const auto& result) { answer.Complete(result); });
    co_return co_await answer;
}

std::string DateText(std::int64_t timestamp) {
    return TimeHelper::ConvertFromUnixTimestamp(static_cast<double>(timestamp)).ToString("yyyy.MM.dd");
}

}  // namespace

REGISTER_TYPE(UIPopupRanking, UIPopup)

void UIPopupRanking::OnEnterStart() {
    UIPopup::OnEnterStart();
    ObjectPool::CreatePool(itemTemplate, 0);
    RecycleChildren(rootTab);
    // The tabs were just handed back under their root, so the references to them must go too.
    tabs.clear();
    selectedTab = nullptr;
    ClearList();
    StartRoutine(LoadRoutine());
}

Routine UIPopupRanking::LoadRoutine() {
    loading->SetActive(true);
    const auto result = co_await FetchRanks(kCurrentSeason, kCurrentSeasonRows);
    loading->SetActive(false);
    // The player may have closed the popup during the request.
    if (!IsOpen()) co_return;
    // A season below 1 would make no tabs, and the code below relies on a first one.
    if (!result || result->season < 1) {
        Notify(TextHelper::Get("랭킹불러오기실패"), "확인", Owned(this, &UIPopupRanking::Close));
        co_return;
    }

    if (result->myRankData) UserDataManager::Instance().SetMyRank(result->myRankData->rank);
    MakeTabs(*result);
    tabs.front()->rankData = result;
    Select(tabs.front());
    myBox->Setting(*result);
    MakeTopRanks(*result);
}

void UIPopupRanking::MakeTabs(const RTTopRankResult& data) {
    const std::string range = FormatText("{0} - {1}", DateText(data.startDate), DateText(data.endDate));
    const auto onClick = Owned(this, &UIPopupRanking::OnSelectedTab);
    // Counts down so that the running season is in front: season 3 gives tabs 3, 2 and 1, with a
    // line on the first two.
    for (int season = data.season; season >= 1; --season) {
        tabs.push_back(Spawn(tabTemplate, rootTab)->Setting(season, range, /*showLine=*/season > 1, onClick));
    }
}

void UIPopupRanking::Select(Ref<UIRankingTab> tab) {
    // Set before the toggle, whose click report then finds the tab already selected and stops in
    // OnSelectedTab.
    selectedTab = tab;
    tab->toggle->SetOn(true);
}

void UIPopupRanking::OnSelectedTab(Ref<UIRankingTab> tab) {
    if (tab == selectedTab) return;
    if (tab->rankData) {
        Select(tab);
        MakeTopRanks(*tab->rankData);
    } else {
        StartRoutine(LoadTabRoutine(tab));
    }
}

Routine UIPopupRanking::LoadTabRoutine(Ref<UIRankingTab> tab) {
    BeginWaiting(TextHelper::Get("처리중"));
    const auto result = co_await FetchRanks(tab->season, kPastSeasonRows);
    if (!result) {
        // Back to the season whose list is still showing, so that this one can be tried again.
        Select(selectedTab);
        Notify(TextHelper::Get("랭킹불러오기실패"));
        co_return;
    }
    EndWaiting();
    // Stored before the call below, which then takes the branch that draws the list instead of
    // fetching again.
    tab->rankData = result;
    OnSelectedTab(tab);
}

void UIPopupRanking::ClearList() {
    for (const auto row : rootItem->GetObject()->GetComponentsInChildren<UIRankingPlayerItem>()) Recycle(row);
    myBox->GetObject()->SetActive(false);
    emptyText->GetObject()->SetActive(false);
}

void UIPopupRanking::MakeTopRanks(const RTTopRankResult& data) {
    ClearList();
    for (const RTRankData& entry : data.topRankDatas) Spawn(itemTemplate, rootItem)->Setting(entry);
    emptyText->GetObject()->SetActive(data.topRankDatas.empty());
    // The player's own box belongs to the running season, which is the first tab.
    myBox->GetObject()->SetActive(selectedTab == tabs.front());
    myBox->GetTransform()->SetAsFirstSibling();
    rootItem->GetComponentInParent<ScrollView>()->ScrollToStart();
}

}  // namespace game
