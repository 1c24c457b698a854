#pragma once

#include <optional>
#include <vector>

#include "engine/ui/fwd.h"
#include "game/server/rt_records.h"
#include "game/ui/ui_popup.h"

namespace game {

class UIRankingMyBox;
class UIRankingPlayerItem;
class UIRankingTab;

/// The best runs of each season. Every opening fetches the running season; an older one is fetched when first chosen.
class UIPopupRanking : public UIPopupOf<UIPopupRanking> {
public:
    void OnSelectedTab(Ref<UIRankingTab> tab);
    void MakeTabs(const RTTopRankResult& data);
    void MakeTopRanks(const RTTopRankResult& data);

    Ref<Transform> rootTab;
    Ref<Transform> rootItem;
    Ref<Object> loading;
    /// Stands in for an empty list.
    Ref<Label> emptyText;
    Ref<UIRankingMyBox> myBox;
    Ref<UIRankingTab> tabTemplate;
    Ref<UIRankingPlayerItem> itemTemplate;
    FIELDS(rootTab, rootItem, loading, emptyText, myBox, tabTemplate, itemTemplate)

    /// Newest season first.
    std::vector<Ref<UIRankingTab>> tabs;
    Ref<UIRankingTab> selectedTab;

private:
    void OnEnterStart() override;
    Routine LoadRoutine();
    Routine LoadTabRoutine(Ref<UIRankingTab> tab);
    void Select(Ref<UIRankingTab> tab);
    void ClearList();
};

}  // namespace game
