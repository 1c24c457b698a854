/*
 * Shows the player's ranking place on a system menu box, as a medal with an ordinal for the first
 * places and as plain text for the others. Both parts start hidden. The place arrives in two ways,
 * from the stored rank on enabling and from the rank event, and both end in the same update.
 */
#include "game/screens/ranking/system_menu_box_rank.h"

#include <array>

#include "engine/ui/label.h"
#include "game/core/text_format.h"
#include "game/player/user_data_manager.h"
#include "game/screens/ranking/ui_ranking_items.h"
#include "game/ui/ui_image_group.h"

namespace game {
namespace {

constexpr std::array<const char*, kMedalCount> kMedalFormats{"{0}st", "{0}nd", "{0}rd"};

}  // namespace

REGISTER_TYPE(SystemMenuBoxRank, SystemMenuBox)

void SystemMenuBoxRank::OnCreate() {
    myRankText->GetObject()->SetActive(false);
    topImageGroup->GetObject()->SetActive(false);
    UserDataManager::Instance().onMyRankUpdate.Subscribe(this, &SystemMenuBoxRank::UpdateMyRank);
}

void SystemMenuBoxRank::OnEnable() {
    UpdateMyRank(UserDataManager::Instance().myRank);
}

void SystemMenuBoxRank::UpdateMyRank(int myRank) {
    // Nothing is touched without a place, so parts still hidden since creation stay hidden.
    if (myRank <= 0) return;
    const bool hasMedal = myRank <= kMedalCount;
    topImageGroup->GetObject()->SetActive(hasMedal);
    if (hasMedal) topImageGroup->SetImage(myRank);
    myRankText->GetObject()->SetActive(true);
    // Place 2 reads entry 1 and gives "2nd"; place 4 has no entry and gives "4th".
    myRankText->SetText(FormatText(hasMedal ? kMedalFormats[myRank - 1] : "{0}th", myRank));
}

}  // namespace game
