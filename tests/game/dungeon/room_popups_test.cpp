#include "engine/storage/save_file.h"
#include "game/core/text_helper.h"
#include "pilot/observer.h"
#include "support/meta_test.h"

namespace game {
namespace {

using Method = EnumDataBattleSpotMethod;

class RoomPopupsTest : public MetaTest {
public:
    static bool IsGiftShown() { return UIPopupDailyLogin::Popup()->IsOpen(); }
};

// The day's gift that a room asks the server for may be granted after that room has been left: the title room's when
// the player presses play at once, and the one asked for on coming back to the game when a run is ended at once. The
// boxes are the player's all the same; the gift is not shown over the room that comes next.
TEST_F(RoomPopupsTest, TheDaysGiftGrantedAfterItsRoomWasLeftIsKeptButNotShownOverTheNext) {
    struct Leaving {
        const char* room;
        std::function<void()> ask;
        std::function<void()> leave;
        State next;
    };
    const std::vector<Leaving> ways{
        {"the title room, for a run",
         [] {
             Dungeon().GoTitle();
             ASSERT_TRUE(Reach(State::Title));
         },
         [this] { StartRun({PlaceOf(Method::Rest)}, Link::Online); }, State::MenuSelect},
        {"a run, for the title room",
         [] {
             App().SetPaused(true);
             App().SetPaused(false);
         },
         [] { Dungeon().GoTitle(); }, State::Title},
    };
    Register();
    EnterTitleRoom(Link::Online);
    StartRun({PlaceOf(Method::Rest)}, Link::Online);
    ASSERT_TRUE(Reach(State::MenuSelect));
    pilot::Observer observer;
    for (int day = 1; const Leaving& way : ways) {
        SCOPED_TRACE(way.room);
        SetDay(day++);
        const int boxes = User().GetHasChestBoxCount(0);
        way.ask();
        way.leave();

        bool hasArrived = false;
        bool isShownOverTheNext = false;
        ASSERT_TRUE(RunUntil(
            [&] {
                observer.Look();
                hasArrived = hasArrived || Dungeon().GetDungeonState() == way.next;
                isShownOverTheNext = isShownOverTheNext || (!hasArrived && IsGiftShown());
                return hasArrived && User().GetHasChestBoxCount(0) > boxes;
            },
            60));
        EXPECT_FALSE(isShownOverTheNext);
        EXPECT_THAT(App().TakeErrors(), testing::IsEmpty());
    }
}

// Whatever was open over a restore that cannot go on belongs to the run that is given up.
TEST_F(RoomPopupsTest, ARestoreThatFailsClosesWhatWasOpenOverIt) {
    StartRun({PlaceOf(Method::Rest)});
    ASSERT_TRUE(Reach(State::MenuSelect));
    App().SetPaused(true);
    // A run that has lost its heroes' records.
    Value run = SaveFile().Load(UserDataDungeon::Name).value();
    run.Find("characters")->AsList().clear();
    SaveFile().Commit({{UserDataDungeon::Name, run}});

    Launch(kWorldScene);
    ASSERT_TRUE(RunUntil([] { return DungeonManager::IsInstance() && Time::Scale() > 1; }, 60));
    Notify(TextHelper::Get("코인부족"));
    ASSERT_TRUE(Reach(State::Title));
    EXPECT_FALSE(User().Dungeon) << "the run was not given up";
    EXPECT_FALSE(UIPopupAlertBox::Popup()->IsOpen());
}

}  // namespace
}  // namespace game
