#pragma once

#include "game/dungeon/dungeon_manager.h"
#include "game/player/user_data_manager.h"
#include "support/engine/pointer_driver.h"
#include "support/test_server.h"

namespace engine {
class OffscreenRenderer;
}

namespace game {

/// The real world scene, started on its own and played by pointer. Nothing runs until `Boot`.
///
/// With `DUSKFALL_SHOTS` set to a folder, `Shot` saves pictures there; `DUSKFALL_LANGUAGE=Korean` and
/// `DUSKFALL_SCREEN=1024x768` then show the same test another way.
class WorldTest : public ServerTest {
public:
    using State = DungeonManager::State;
    enum class Link { Offline, Online };

    WorldTest();
    ~WorldTest() override;

    /// Saves a player who has passed every tutorial and has a nickname. Without it the player is a new one.
    void SaveVeteran(const std::function<void(UserDataPlayer&)>& adjust = {});
    /// Starts the game afresh in that scene, without running a frame.
    void Launch(const std::string& scene, Link link = Link::Offline);
    /// Starts the game afresh on the same data folder, as after a kill, and runs it until the screen has faded in and
    /// the boot has ended. Popups that open by themselves on the way are closed.
    void Boot(Link link = Link::Offline);
    /// Boots a veteran into the title room and presses play. The run's first stops are `spots`, when there are any.
    void StartRun(const std::vector<UserDataBattleSpot>& spots = {}, Link link = Link::Offline);
    /// The app's pause, which saves, and then a kill and a new start.
    void PauseAndReboot(Link link = Link::Offline);

    /// Runs until that state is on top, tapping through any story on the way.
    [[nodiscard]] static bool Reach(State state, float seconds = 60);
    /// Taps the object as soon as a player could, and throws when that does not come to be.
    static void Tap(Ref<Object> object);
    static void Tap(Ref<Component> component) { Tap(component->GetObject()); }
    /// Answers the alert box with its first or only button, or with no.
    static void Answer(bool yes = true);

    void Shot(const std::string& name);

    static DungeonManager& Dungeon() { return DungeonManager::Instance(); }
    static UserDataManager& User() { return UserDataManager::Instance(); }
    static UserDataDungeon& CurrentRun() { return User().Run(); }

    /// Stops in the first dungeon, for `StartRun`.
    static UserDataBattleSpot BattleAt(int spotId);
    static UserDataBattleSpot PlaceOf(EnumDataBattleSpotMethod method, std::vector<int> customDatas = {});

private:
    std::unique_ptr<OffscreenRenderer> renderer_;
};

}  // namespace game
