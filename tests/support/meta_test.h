#pragma once

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "game/app/boot.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/core/time_helper.h"
#include "game/dungeon/panels/ui_panel_get_item.h"
#include "game/dungeon/panels/ui_panel_level_up.h"
#include "game/dungeon/panels/ui_panel_player.h"
#include "game/dungeon/popups/ui_popup_stage_clear.h"
#include "game/gamedata/game_data_manager.h"
#include "game/screens/achievements/achievement.h"
#include "game/screens/achievements/system_menu_box_achievement.h"
#include "game/screens/achievements/ui_achievement_item.h"
#include "game/screens/achievements/ui_popup_achievement.h"
#include "game/screens/gifts/ui_popup_daily_login.h"
#include "localserver/schema.h"
#include "support/hand_test.h"
#include "support/popups.h"
#include "support/proofreader.h"

namespace game {

/// The world, for the screens around the runs.
class MetaTest : public HandTest {
public:
    static constexpr int kSpotWithFiveFoes = 7;

    static const DataContainers& Tables() { return GameDataManager::GetData(); }
    static UserDataPlayer& Player() { return *User().Player; }

    /// A veteran whom the server knows, who owns this much and has had today's login gift: one wooden chest.
    void Register(int diamonds = 0, std::vector<int> boxes = {}, const std::string& nickname = "Tester") {
        SaveVeteran();
        Boot(Link::Online);
        ServerClient me = Me();
        me.Grant(diamonds, std::move(boxes));
        ASSERT_EQ(me.Post(routes::kSetNickname, RTSetNicknameRequest{nickname}), RTErrorCode::None);
        me.Post(routes::kDailyLogin);
    }

    /// A veteran whose first run has not been counted finished, at a turn of a battle against five foes.
    void StartFirstRunAtATurn() {
        SaveVeteran(
            [](UserDataPlayer& player) { std::erase(player.clearedTutorialCodes, TutorialCode::CheckFirstDungeon); });
        Boot();
        StartRun({BattleAt(kSpotWithFiveFoes)});
        ASSERT_TRUE(Reach(State::Turn));
    }

    /// The player on another device. This ends the game's own sign-in.
    ServerClient Me() {
        ServerClient me = NewClient();
        me.SignIn(DeviceAccount());
        return me;
    }

    /// Sets the server's clock, and the game's from its next start, to that many days after the test began.
    void SetDay(int day) {
        options.startTicks = firstDay_ + day * localserver::kSecondsPerDay * kTicksPerSecond;
        server->SetTime(static_cast<std::int64_t>(TimeHelper::ConvertToUnixTimestamp({*options.startTicks})));
    }

    void EnterTitleRoom(Link link) {
        Boot(link);
        ASSERT_TRUE(Reach(State::Title));
        RunSeconds(1);
    }

    template <class T>
    static Ref<T> MenuBox() {
        return Dungeon().panelPlayer->GetComponentInChildren<T>(/*includeInactive=*/true);
    }

    static void TapInList(Ref<Component> target) {
        target->GetComponentInParent<ScrollView>()->Reveal(RectOf(target));
        Tap(target);
    }

    static void StepBack() {
        pointer::Back();
        RunSeconds(0.3f);
    }

    static Ref<UIAchievementItem> AchievementRow(int id) {
        if (!UIPopupAchievement::Popup()->IsOpen()) Tap(MenuBox<SystemMenuBoxAchievement>());
        for (const auto row : AllUnder<UIAchievementItem>(Shown<UIPopupAchievement>())) {
            if (row->achievement->id() == id) return row;
        }
        throw Error("the achievement has no row");
    }

    static UserDataAchievement& Progress(int id) {
        return **std::ranges::find(Player().achievements, id, [](const auto& record) { return record->id; });
    }

    static DungeonManager::Characters Foes() { return Dungeon().GetAllBattleCharacters(EnumDataTargetTeam::EnemyTeam); }

    static void Strike(Ref<BattleCharacter> foe, int power, int heroIndex = 0) {
        foe->Damage({.attacker = Dungeon().characters.at(heroIndex), .Power = power, .deadId = 1});
    }
    static void Kill(Ref<BattleCharacter> foe) { Strike(foe, 99999); }
    static void KillAll() { std::ranges::for_each(Foes(), Kill); }

    /// Plays through the rewards of a won battle, declining the cards, until the condition holds.
    [[nodiscard]] static bool CollectUntil(const std::function<bool()>& isDone) {
        for (int tries = 0; tries < 300 && !RunUntil(isDone, 0.4f); ++tries) {
            const auto& upgrades = Hud().levelUp->upgradeItems;
            const auto alert = UIPopupAlertBox::Popup();
            std::vector<Ref<Button>> buttons{alert->yesButton, Hud().panelGetItem->closeButton,
                                             Hud().levelUp->closeButton, UIPopupStageClear::Popup()->cancelButton};
            for (const auto upgrade : upgrades) buttons.push_back(upgrade->button);
            const auto reachable =
                std::ranges::find_if(buttons, [](auto button) { return pointer::CanReach(button->GetObject()); });
            if (reachable != buttons.end()) pointer::Tap(*reachable);
        }
        return isDone();
    }

    /// Checks that every text on it fits, and takes its picture.
    void Inspect(Ref<Component> screen, const std::string& name) {
        RunSeconds(0.3f);
        EXPECT_EQ(Misprints(screen->GetObject()), std::set<std::string>{});
        Shot(name);
    }

private:
    Ticks firstDay_ = options.startTicks.value();
};

}  // namespace game
