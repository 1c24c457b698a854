/*
 * Checks the sky's clock events, its fade into night, its weather presets and the zones that tint
 * the fog. Each test changes the spawned Sky and reads the result from its events, its light or
 * the render world's environment. RunFrames lets a change fade in, while Settle brings it to its
 * end at once.
 */
#include "engine/sky/sky.h"

#include "engine/render/light.h"
#include "engine/render/render_world.h"
#include "support/engine/engine_test.h"

namespace engine {
namespace {

class SkyTest : public EngineTest {
protected:
    Ref<Sky> sky = Spawn("{base: /sky/sky}")->GetComponent<Sky>();
    const Environment& environment = RenderWorld::Get().environment;
};

TEST_F(SkyTest, EventsAreRaisedOnlyForWhatChanged) {
    std::string heard;
    sky->onHourPassed.Subscribe(sky, [&] { heard += "hour "; });
    sky->onDay.Subscribe(sky, [&] { heard += "day "; });
    sky->onNight.Subscribe(sky, [&] { heard += "night "; });

    // The sky is expected to start at hour 9 by day. Hour 5 is still night, so it brings just the
    // hour; 30 wraps to 6 the next morning, so the 6 after it changes nothing.
    const std::pair<int, const char*> steps[] = {{9, ""},      {17, "hour "},     {18, "hour night "},
                                                 {5, "hour "}, {30, "hour day "}, {6, ""}};
    for (const auto& [hour, expected] : steps) {
        sky->SetTime(hour);
        EXPECT_EQ(std::exchange(heard, {}), expected) << hour;
    }
}

TEST_F(SkyTest, NightIsReportedAtOnceAndFallsGraduallyEvenWhileTimeStandsStill) {
    RunFrames();
    const float byDay = sky->light->color.r;
    // With game time at a standstill, the fade has to run on real time.
    Time::SetScale(0);
    sky->SetTime(23);
    EXPECT_TRUE(sky->IsNight());
    RunFrames(2);
    EXPECT_GT(sky->light->color.r, byDay * 0.85f);
    RunFrames(180);
    EXPECT_LT(sky->light->color.r, byDay * 0.6f);
}

TEST_F(SkyTest, AnUnknownPresetIsRefusedAndTheWeatherStays) {
    // A valid change first, so that the last check tells a kept preset from a default one.
    sky->ChangeWeather(7);
    EXPECT_THROW(sky->ChangeWeather(99), Error);
    EXPECT_THROW(sky->ChangeWeather(-1), Error);
    EXPECT_EQ(sky->weather, 7);
}

TEST_F(SkyTest, AZoneColoursTheFogOnlyWhileItIsThere) {
    // A copy, because environment is a reference to the live values.
    const Color usual = environment.fog;
    const Ref<Object> zone = Spawn("{SkyZone: {mood: {horizon: '#FF0000FF'}}}");
    sky->Settle();
    EXPECT_NEAR(environment.fog.g, 0, 0.01f);
    zone->SetActive(false);
    sky->Settle();
    EXPECT_EQ(environment.fog, usual);
}

}  // namespace
}  // namespace engine
