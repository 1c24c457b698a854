/*
 * Checks the rules of the world around a battle in a booted game: music, HUD scale, the state
 * stack, clock and weather, lights, targeting, the arrow and search points. Most WorldRulesTest
 * cases stand at a campfire first and then act on the live managers, while the GameTest cases
 * spawn one object or put in table rows of their own. The hour lives in the current run, so a run
 * has to be started before SetClock is called.
 */
#include "engine/camera/virtual_camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/sky/sky.h"
#include "engine/ui/canvas.h"
#include "game/app/quality_manager.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_spot.h"
#include "game/core/music_audio_source.h"
#include "game/dungeon/arrow_renderer.h"
#include "game/dungeon/rooms/search_spot.h"
#include "game/dungeon/weather/sky_action_state.h"
#include "game/dungeon/weather/weather_manager.h"
#include "support/game_test.h"
#include "support/world_test.h"

namespace game {
namespace {

using testing::ElementsAre;
using Method = EnumDataBattleSpotMethod;

class WorldRulesTest : public WorldTest {
public:
    static WeatherManager& Weather() { return WeatherManager::Instance(); }

    void StandAtACampfire() {
        StartRun({PlaceOf(Method::Rest)});
        ASSERT_TRUE(Reach(State::MenuSelect));
    }

    // Writes the hour straight into the run and then calls Init, so that the weather manager takes
    // it up. Unlike AddHours, this adds nothing to the played time.
    static void SetClock(float hour) {
        CurrentRun().gameTimeInternalHour = hour;
        Weather().Init();
    }
};

TEST_F(WorldRulesTest, AWorldStartedOnItsOwnHasOneMusicPlayer) {
    SaveVeteran();
    Boot();
    const GameDataManager& data = GameDataManager::Instance();
    // Inactive children are searched too, so a second player that is merely switched off would
    // also be counted.
    const auto players = data.GetObject()->GetComponentsInChildren<MusicAudioSource>(/*includeInactive=*/true);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0], data.MusicAudio);
}

TEST_F(WorldRulesTest, TheHudStillFitsWhenASquarishWindowIsWidened) {
    App().SetScreenSize({1024, 768});
    StandAtACampfire();
    const Vec2 wide{1600, 720};
    App().SetScreenSize(wide);
    App().RunFrame();

    const Ref<CanvasScaler> hud = Dungeon().canvasScaler.at(0);
    // Scale times reference height must give the window's 720, so in the wide window the HUD is
    // fitted by height, although it was first laid out at 1024 by 768.
    EXPECT_FLOAT_EQ(hud->ScaleFor(wide) * hud->referenceResolution.y, wide.y);
}

// PopState with a state removes that state wherever it stands and returns the one then on top.
// With Rest pushed over Popup, popping Popup takes it from the middle and returns Rest.
TEST_F(WorldRulesTest, EachPushIsTakenBackByItsOwnerAndTheClockFollowsTheTop) {
    StandAtACampfire();
    DungeonManager& dungeon = Dungeon();
    dungeon.SetState(State::Turn);
    EXPECT_TRUE(Weather().IsTimeUpdate);

    dungeon.PushState(State::Popup);
    EXPECT_FALSE(Weather().IsTimeUpdate);
    // Popup is on top here, yet GetDungeonState still answers with the Turn beneath it.
    EXPECT_EQ(dungeon.GetDungeonState(), State::Turn);
    dungeon.PushState(State::Rest);
    EXPECT_EQ(dungeon.PopState(State::Popup), State::Rest);

    dungeon.SetState(State::MenuSelect);
    // Whether or not Rest outlived SetState, its owner may still pop it, and MenuSelect alone must
    // be left.
    dungeon.PopState(State::Rest);
    EXPECT_THAT(dungeon.stateStack, ElementsAre(State::MenuSelect));
    EXPECT_EQ(dungeon.PopState(), State::Init);
    // The pop before this one emptied the stack. Popping an empty stack gives Init as well.
    EXPECT_EQ(dungeon.PopState(), State::Init);
}

// Hours run on past 24, so 30 is six in the morning of the next day. A rest from 15.5 for 15 hours
// would end at 30.5 and is brought to 30, while the played time still grows by the full 15. The
// cases put 18 and 4 in the night and 30 in the day.
TEST_F(WorldRulesTest, TheClockTurnsDayAndNightAndARestEndsOnAWholeHour) {
    StandAtACampfire();
    struct Case {
        float from, hours;
        bool isRest;
        float to;
        bool isNight;
    };
    for (const Case& c : {Case{17.5f, 0.5f, false, 18, true}, Case{15.5f, 15, true, 30, false},
                          Case{20, 10, true, 30, false}, Case{3, 1, false, 4, true}}) {
        SetClock(c.from);
        const float played = CurrentRun().playTimeInternalHour;
        Weather().AddHours(c.hours, c.isRest);
        EXPECT_EQ(CurrentRun().gameTimeInternalHour, c.to);
        EXPECT_EQ(CurrentRun().playTimeInternalHour, played + c.hours);
        EXPECT_EQ(Weather().IsNight, c.isNight) << c.from;
        // The sky stands at one of two fixed hours, for day or for night, and doesn't follow the
        // clock's own hour.
        EXPECT_EQ(Weather().sky->Hour(), c.isNight ? Weather().nightHour : Weather().dayHour);
    }
}

TEST_F(WorldRulesTest, OnlyRainTurnsToSnowAndNoRandomWeatherIsSnow) {
    StandAtACampfire();
    const AssetDataWeather& presets = *Weather().assetDataWeather;
    // The weather is drawn at random, so it is drawn many times to meet rain as well as the other
    // kinds.
    for (int i = 0; i < 60; ++i) {
        Weather().ChangeWeather(WeatherManager::kRandomPreset);
        const WeatherCategory category = Weather().nowWeatherCategory;
        ASSERT_NE(category, WeatherCategory::Snow);

        Weather().ChangeRainToSnow();
        const bool isRain = category == WeatherCategory::Rain;
        EXPECT_EQ(presets.GetWeatherData(Weather().sky->weather)->category, isRain ? WeatherCategory::Snow : category);
        // The swap to snow changes only what the sky shows. The manager's own category stays Rain,
        // and other weather is left alone by both swaps.
        EXPECT_EQ(Weather().nowWeatherCategory, category);
        Weather().ChangeSnowToRain();
        EXPECT_EQ(presets.GetWeatherData(Weather().sky->weather)->category, category);
    }
}

TEST_F(WorldRulesTest, AnObjectOfALaterRoomComesAndGoesWithTheHour) {
    StandAtACampfire();
    const Ref<Object> owl = Spawn("SkyActionState: {useTime: true, showTimeHour: 20, hideTimeHour: 24}");
    RunFrames(2);
    EXPECT_FALSE(owl->IsActiveSelf());
    // 19 is short of showTimeHour 20 and the object must show all the same, so the run's bare hour
    // is not what is compared. No frame runs in between, so Init itself has to switch it.
    SetClock(19);
    EXPECT_TRUE(owl->IsActiveSelf());
}

TEST_F(WorldRulesTest, AControlledLightGoesOutAtLowQualityAndComesBack) {
    StandAtACampfire();
    const Ref<Object> lamp = Spawn("{Light: {type: Point}, LightControl: {}}");
    // The second pass finds the lamp switched off by the first, so the change of quality has to
    // reach an inactive object too.
    for (const Quality quality : {Quality::Low, Quality::Middle}) {
        QualityManager::Instance().SetQualitySetting(quality);
        EXPECT_EQ(lamp->IsActiveSelf(), quality != Quality::Low);
    }
}

TEST_F(WorldRulesTest, TargetsAreFoundBySideLineAndLife) {
    using Team = EnumDataTargetTeam;
    using How = EnumDataTargetMethod;
    StartRun({BattleAt(1)});
    ASSERT_TRUE(Reach(State::Turn));
    const auto enemies = Dungeon().GetAllBattleCharacters(Team::EnemyTeam);
    const auto find = [](Team team, How how) {
        return Dungeon().GetBattleCharacters(team, how, EnumDataMOS::None, true);
    };

    enemies.at(1)->line = 1;
    EXPECT_THAT(*find(Team::EnemyTeam, How::Line), ElementsAre(enemies[1]));
    enemies[1]->SetHP(0);
    EXPECT_THAT(*find(Team::EnemyTeam, How::Line), ElementsAre(enemies[0]));
    EXPECT_THAT(*find(Team::All, How::Dead), ElementsAre(enemies[1]));
    EXPECT_EQ(find(Team::All, How::Free)->size(), 4u);
    // Self yields no list at all, which is why this result is tested and not dereferenced.
    EXPECT_FALSE(find(Team::Self, How::Free));
    // Teams are relative to the one who asks: for an enemy, EnemyTeam is the player's side.
    EXPECT_EQ(DungeonManager::GetTargetTeam(enemies[0], Team::EnemyTeam), Team::MyTeam);
}

TEST_F(GameTest, TheArrowLaysItsSegmentsAlongTheArcAndKeepsTheSpareOnes) {
    const auto arrow =
        Spawn("ArrowRenderer: {arrowTemplate: /world/props/arrow_head, segmentTemplate: /world/props/arrow_segment}")
            ->GetComponent<ArrowRenderer>();
    const auto shown = [&] {
        return std::ranges::count_if(arrow->segments, [](auto s) { return s->GetObject()->IsActiveSelf(); });
    };

    arrow->SetPositions({1, 0, 0}, {5, 0, 0});
    EXPECT_EQ(shown(), 9);
    // Index 4 is the middle of the nine segments, where the arc stands 0.5 high. The first segment
    // is fully transparent and the middle one opaque.
    EXPECT_NEAR(arrow->segments[4]->Position().y, 0.5f, 0.01f);
    EXPECT_LT(Distance(arrow->arrow->Position(), {5, 0, 0}), 1e-3f);
    EXPECT_NEAR(arrow->renderers[0]->material.color.a, 0, 1e-3f);
    EXPECT_EQ(arrow->renderers[4]->material.color.a, 1);

    // An arrow of no length hides segments but destroys none, so the nine stay for the next call.
    arrow->SetPositions({1, 0, 0}, {1, 0, 0});
    EXPECT_EQ(arrow->segments.size(), 9u);
    EXPECT_LT(shown(), 9);
}

TEST_F(GameTest, ASearchPointYieldsOnlyToTheHeroHourAndWeatherOfItsRows) {
    PutRows(&DataContainers::gameDataSearchSpot, "[{id: 90, dropIds: [91]}]");
    // The rate is above 1 so that chance can't fail the draw. The hours include 6 but not 18, and
    // each refused call below differs from the accepted one in a single argument.
    PutRows(&DataContainers::gameDataSearchDrop,
            "[{id: 91, rate: 1.01, characterId: 5, hour: [6, 18], weather: [Rain], dropId: 20001}]");
    UserDataManager::Instance().Initialize();
    UserDataManager::Instance().EnterDungeon();
    const auto point = Spawn("SearchSpot: {id: 90}")->GetComponent<SearchSpot>();

    EXPECT_TRUE(point->GetItem(5, 6, WeatherCategory::Rain));
    EXPECT_FALSE(point->GetItem(1, 6, WeatherCategory::Rain));
    EXPECT_FALSE(point->GetItem(5, 18, WeatherCategory::Rain));
    EXPECT_FALSE(point->GetItem(5, 6, WeatherCategory::Fog));
}

}  // namespace
}  // namespace game
