/*
 * Works the settings popup as a player would, by taps and the back key, and reads the result from
 * the audio, quality, time and save state instead of from the popup alone. SetUp enters the title
 * room offline, so that is where a test begins; those about credits and help start a run first,
 * since there the popup lies over a paused game. The language test goes through ChooseLanguage,
 * which leaves the question that may follow to its caller.
 */
#include "engine/audio/audio_listener.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/app/quality_manager.h"
#include "game/app/ui_popup_select_language.h"
#include "game/app/ui_toggle_switch.h"
#include "game/core/frame_count.h"
#include "game/core/music_audio_source.h"
#include "game/dungeon/cinematic/credit_cut.h"
#include "game/dungeon/guides/ui_popup_help.h"
#include "game/gamedata/game_data_manager.h"
#include "menu_test.h"

namespace game {
namespace {

class SettingsPopupTest : public MenuTest {
public:
    void SetUp() override {
        SaveVeteran();
        EnterTitleRoom(Link::Offline);
    }

    /// Opens the list, taps those rows and closes it.
    void ChooseLanguage(std::initializer_list<int> rows) {
        const auto list = UIPopupSelectLanguage::Popup();
        Tap(Part(UIPopupSetting::Popup(), "LanguageButton"));
        // A failed ASSERT leaves this helper but not the test that called it, which then goes on.
        ASSERT_TRUE(IsShown(list));
        // The list must open on the stored language, so a choice that was refused the time before
        // may not linger as the marked flag.
        EXPECT_EQ(list->selectedFlag->languageCode, User().Device->language);
        // Rows are tapped in the given order and the last one counts: {2, 0} passes over Korean
        // and ends on the system row.
        for (const int row : rows) Tap(list->content->GetComponentsInChildren<UILanguageFlag>().at(row));
        Shot("language");
        Tap(list->okButton);
        ASSERT_TRUE(IsGone(list));
    }
};

TEST_F(SettingsPopupTest, EverySwitchActsAtOnceAndIsKeptByTheNextSave) {
    const auto settings = OpenSettings();
    Shot("settings-offline");
    EXPECT_FALSE(settings->rootSocialButtons->IsActiveSelf());
    // Taken before the first tap, to be compared once the switch has gone off and on again.
    const Vec2 onPlace = RectOf(settings->musicSwitch->onImage)->AnchoredPosition();

    for (const auto& row : {settings->musicSwitch, settings->soundSwitch, settings->repeatAlramSwitch}) Tap(row);
    Tap(Part(settings, "QualityButton"));
    Tap(settings->fpsSwitch);
    EXPECT_EQ(GameDataManager::Instance().MusicAudio->masterVolume, 0);
    EXPECT_EQ(AudioListener::Volume(), 0);
    EXPECT_EQ(QualityManager::Instance().NowQuality(), Quality::Low);
    EXPECT_EQ(settings->qualityButtonText->Text(), TextHelper::Get("낮음"));
    EXPECT_TRUE(Dungeon().fpsCount->text->GetObject()->IsActiveSelf());

    pointer::Back();
    ASSERT_TRUE(IsGone(settings));
    OpenSettings();
    // This is the second opening, so a list that was filled again without being emptied would show
    // twice the count.
    EXPECT_EQ(settings->rootHelpFrame->GetComponentsInChildren<UIHelpItem>().size(),
              GameDataManager::GetData().gameDataHelpPopup.Count());
    Tap(settings->musicSwitch);
    RunFrames(20);
    EXPECT_EQ(RectOf(settings->musicSwitch->onImage)->AnchoredPosition(), onPlace);

    // The test body asks for no save, so the values read after this boot must have been stored
    // along the way. Music is left out because it was switched twice.
    Boot();
    EXPECT_FALSE(User().Device->sound);
    EXPECT_FALSE(User().Player->isRepeatSituationAlram);
    EXPECT_EQ(QualityManager::Instance().NowQuality(), Quality::Low);
}

TEST_F(SettingsPopupTest, HelpAndCreditsLeaveAPausedRunFrozen) {
    StartRun();
    ASSERT_TRUE(Reach(State::Turn));
    const auto settings = OpenSettings();

    Tap(settings->rootHelpFrame->GetComponentsInChildren<UIHelpItem>().front());
    ASSERT_TRUE(IsShown(UIPopupHelp::Popup()));
    Shot("settings-help");
    Tap(UIPopupHelp::Popup()->GetComponentInChildren<Button>());
    ASSERT_TRUE(IsGone(UIPopupHelp::Popup()));
    // A scale of 0 is the pause. Closing a popup that lies on top of the settings must not set it
    // back to 1.
    EXPECT_EQ(Time::Scale(), 0);

    Tap(Part(settings, "CreditsButton"));
    EXPECT_TRUE(settings->creditCut->IsPlaying());
    pointer::Back();
    EXPECT_EQ(Time::Scale(), 0);
    ASSERT_TRUE(RunUntil([&] { return !settings->creditCut->IsPlaying(); }));
    // The back key pressed during the credits may not also close the settings beneath them.
    EXPECT_TRUE(settings->IsOpen());
    EXPECT_EQ(Time::Scale(), 0);

    // This one closes the settings and uncovers the pause menu, whose button lets time run again.
    pointer::Back();
    Tap(UIPopupPause::Popup()->continueButton);
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_TRUE(Reach(State::Turn, 1));
}

TEST_F(SettingsPopupTest, CreditsRollOnWhenThePauseMenuFinishesOpeningBehindThem) {
    StartRun();
    ASSERT_TRUE(Reach(State::Turn));
    // No frames are run between these calls, so the pause menu is still opening when the credits
    // begin.
    UIPopupPause::Popup()->Open();
    const auto settings = UIPopupSetting::Popup();
    settings->Open();
    settings->CBButtonCredits();

    // Time stands still here, so credits that moved by scaled time would never end and the wait
    // would fail.
    EXPECT_TRUE(RunUntil([&] { return !settings->creditCut->IsPlaying(); }));
    EXPECT_EQ(Time::Scale(), 0);
}

TEST_F(SettingsPopupTest, AConfirmedLanguageShowsAtTheNextStart) {
    constexpr int kSystemRow = 0;
    constexpr int kKoreanRow = 2;
    OpenSettings();
    ChooseLanguage({kKoreanRow, kSystemRow});
    // Korean and then the system language is no change in the end, so nothing is asked.
    EXPECT_FALSE(UIPopupAlertBox::Popup()->IsOpen());

    ChooseLanguage({kKoreanRow});
    // A refusal must leave the stored language as it was.
    Answer(false);
    EXPECT_EQ(User().Device->language, UserDataDevice::kSystemLanguage);

    ChooseLanguage({kKoreanRow});
    Answer();
    // Agreeing ends the game, and the new texts are looked for after another start.
    ASSERT_TRUE(Quits());

    EnterTitleRoom(Link::Offline);
    const auto settings = OpenSettings();
    EXPECT_EQ(settings->languageText->Text(), "한국어");
    EXPECT_EQ(Part(settings, "Title")->GetComponent<Label>()->Text(), "설정");
}

}  // namespace
}  // namespace game
