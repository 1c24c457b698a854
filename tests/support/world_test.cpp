/*
 * Drives the real world scene for tests by stepping frames and tapping where a player could. A
 * launch restarts the app, applies the language and picture settings from the environment and
 * loads a scene; a boot then runs frames until the scene is ready for input. From there the taps,
 * answers and state waits run frames themselves until their condition holds, and report failure by
 * throwing or by returning false. A veteran has to be saved before the boot, because the boot
 * restarts the app and reads the player back from the data folder.
 */
#include "support/world_test.h"

#include <cstdio>
#include <cstdlib>

#include "engine/render/offscreen_renderer.h"
#include "engine/scene/input.h"
#include "engine/scene/scenes.h"
#include "engine/services/device.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/app/boot.h"
#include "game/dungeon/panels/ui_panel_player.h"
#include "game/ui/ui_popup_alert_box.h"
#include "support/game_test.h"

namespace game {
namespace {

constexpr const char* kVeteranName = "Tester";

const char* ShotsFolder() {
    return std::getenv("DUSKFALL_SHOTS");
}

}  // namespace

WorldTest::WorldTest() {
    // The scan stops at the first mismatch and keeps what it has read: "1024x768" sets both sides,
    // while "1024" sets the width and leaves the height as it was.
    if (const char* screen = std::getenv("DUSKFALL_SCREEN")) {
        std::sscanf(screen, "%fx%f", &options.screenSize.x, &options.screenSize.y);
    }
}

// Defined here because the header only declares OffscreenRenderer, and the unique_ptr needs the
// full type to delete it.
WorldTest::~WorldTest() = default;

void WorldTest::SaveVeteran(const std::function<void(UserDataPlayer&)>& adjust) {
    RestartOffline();
    LoadShippedTables();
    User().Initialize();
    UserDataPlayer& player = *User().Player;
    player.nickname = kVeteranName;
    for (const Enumerator& code : Enumerators<TutorialCode>()) {
        player.clearedTutorialCodes.push_back(static_cast<TutorialCode>(code.value));
    }
    for (const Enumerator& guide : Enumerators<ControlGuideKind>()) {
        player.clearedControlGuides.push_back(static_cast<ControlGuideKind>(guide.value));
    }
    // Runs last, so a test can take back the nickname or a cleared tutorial before the player is
    // saved.
    if (adjust) adjust(player);
    EXPECT_TRUE(User().SaveLocalData());
}

void WorldTest::Launch(const std::string& scene, Link link) {
    renderer_.reset();
    link == Link::Online ? RestartOnline() : RestartOffline();
    // The setting goes to the Device service of the new app, so it has to follow the restart, and
    // it precedes the load so that the scene starts in that language.
    if (const char* language = std::getenv("DUSKFALL_LANGUAGE"); language && std::string_view(language) == "Korean") {
        App().Service<Device>().systemLanguage = SystemLanguage::Korean;
    }
    if (ShotsFolder()) renderer_ = std::make_unique<OffscreenRenderer>();
    SeedTableCache();
    App().GetScenes().Load(scene);
}

void WorldTest::Boot(Link link) {
    Launch(kWorldScene, link);
    const bool booted = RunUntil([] {
        if (!DungeonManager::IsInstance() || !Dungeon().isLoaded) return false;
        // The server knows no nickname yet, and must not be asked for one.
        if (User().Player->nickname.empty() && !User().IsFirstGame) User().Player->nickname = kVeteranName;
        // Back is pressed on one frame in 30 at most, not on every frame that the popup stays on
        // top.
        if (Dungeon().state() == State::Popup && Time::FrameCount() % 30 == 0) App().GetInput().PressKey(Key::Back);
        return User().isPauseAndSave && !Dungeon().fadeImage->GetObject()->IsActiveSelf();
    });
    if (!booted) throw Error("the world scene did not boot");
}

void WorldTest::StartRun(const std::vector<UserDataBattleSpot>& spots, Link link) {
    // A scene that already runs is used as it is, and `link` then has no effect.
    if (!DungeonManager::IsInstance()) {
        SaveVeteran();
        Boot(link);
    }
    Tap(Dungeon().panelPlayer->playButton);
    auto& route = CurrentRun().playingBattleSpots;
    for (std::size_t i = 0; i < spots.size(); ++i) {
        // Each stop goes in at its own index, which keeps their order ahead of the generated
        // route: A and B before X, Y give A, X, Y and then A, B, X, Y.
        route.insert(route.begin() + static_cast<int>(i), std::make_shared<UserDataBattleSpot>(spots[i]));
    }
}

void WorldTest::PauseAndReboot(Link link) {
    App().SetPaused(true);
    Boot(link);
}

bool WorldTest::Reach(State state, float seconds) {
    // The state is tested before each frame, so one that is already on top costs no frame. In a
    // dialog the middle of the screen is tapped whenever the count of frames left divides by 10.
    for (int frames = RoundToInt(seconds / kStep); frames > 0 && Dungeon().state() != state; --frames) {
        if (Dungeon().state() == State::Dialog && frames % 10 == 0) pointer::Tap(App().ScreenSize() * 0.5f);
        RunFrames();
    }
    return Dungeon().state() == state;
}

void WorldTest::Tap(Ref<Object> object) {
    // Twice in the same place: it may still be sliding in.
    std::optional<Vec2> lastPlace;
    const bool reachable = RunUntil(
        [&] {
            if (!pointer::CanReach(object)) return false;
            const Vec2 place = pointer::ScreenPointOf(object);
            // Stores the new place and hands back the one before. The first reachable look has
            // nothing to compare with, so a tap takes two looks less than 1 apart: 10 and then 14
            // waits on, 14 and then 14.5 taps.
            const auto previous = std::exchange(lastPlace, place);
            return previous && Distance(*previous, place) < 1;
        },
        15);
    if (!reachable) throw Error(object->Path() + " can't be tapped, in the state " + EnumName(Dungeon().state()));
    pointer::Tap(object);
}

void WorldTest::Answer(bool yes) {
    const Ref<UIPopupAlertBox> box = UIPopupAlertBox::Popup();
    if (!RunUntil([&] { return box->state == UIPopup::State::EnterEnd; }, 15)) throw Error("no alert was shown");
    // An active ok button marks a notice with a single button, where `yes` makes no difference.
    const bool isNotice = box->okButton->GetObject()->IsActiveSelf();
    Tap(isNotice ? box->okButton : yes ? box->yesButton : box->noButton);
}

void WorldTest::Shot(const std::string& name) {
    // A renderer is made only when the pictures' folder is set at launch, so without one there is
    // nothing to save.
    if (!renderer_) return;
    std::filesystem::create_directories(ShotsFolder());
    renderer_->SavePng(std::filesystem::path(ShotsFolder()) / (name + ".png"));
}

UserDataBattleSpot WorldTest::BattleAt(int spotId) {
    return {.method = EnumDataBattleSpotMethod::Battle, .id = spotId, .dungeonId = 1, .roomId = 1};
}

UserDataBattleSpot WorldTest::PlaceOf(EnumDataBattleSpotMethod method, std::vector<int> customDatas) {
    return {.method = method, .dungeonId = 1, .customDatas = std::move(customDatas)};
}

}  // namespace game
