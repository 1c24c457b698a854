#include <fmt/ranges.h>

#include <array>

#include "engine/data/json.h"
#include "engine/net/web_request.h"
#include "engine/storage/save_file.h"
#include "game/battle/battle_character.h"
#include "game/battle/battle_spot.h"
#include "game/battle/cards/card.h"
#include "game/dungeon/guides/control_guide.h"
#include "game/dungeon/guides/tutorial_manager.h"
#include "game/screens/inventory/ui_inventory_item.h"
#include "game/screens/store/ui_popup_donation.h"
#include "game/server/auth_manager.h"
#include "pilot/observer.h"
#include "pilot/options.h"
#include "support/game_test.h"
#include "support/price_list.h"
#include "trial_test.h"

namespace game {
namespace {

using Lines = std::vector<std::string>;
using Method = EnumDataBattleSpotMethod;

constexpr float kLongestPlay = 3 * 3600;
constexpr Ticks kDay = localserver::kSecondsPerDay * kTicksPerSecond;
/// Every other restart comes after a whole season, whose reward a ranked player finds waiting.
constexpr int kSeasonDays = 14;
/// How long a restart must have stood with nothing open and no flow under way before it counts as recovered: long
/// enough for the day's gift and a guide to have come up.
constexpr int kSettlingFrames = 120;

std::string Describe(const UserDataEquipItem& piece) {
    return fmt::format("piece {} level {} {}", piece.id, piece.level, EnumName(piece.attr));
}

Lines Bag(const UserDataDungeon& run) {
    Lines bag{fmt::format("{} coins", run.coin)};
    for (const auto& item : run.items) bag.push_back(fmt::format("{} of item {}", item->count, item->id));
    for (const auto& piece : run.equipItems) bag.push_back(Describe(*piece));
    return bag;
}

/// The bag, and the diamonds beside it, which outlast the run.
Lines Purse() {
    Lines purse = Bag(UserDataManager::Instance().Run());
    purse.push_back(fmt::format("{} diamonds", UserDataManager::Instance().Diamond()));
    return purse;
}

/// A donation asked of the server from its popup, whose answer has not come. The server has paid by then.
bool IsDonating() {
    const auto popup = UIPopupDonation::Popup();
    const auto& acts = UserDataManager::Instance().Player->pendingActs;
    const bool isAsked =
        std::ranges::any_of(acts, [](const UserDataAct& act) { return act.route == routes::kDonation.path; });
    return isAsked && popup && popup->IsOpen();
}

/// Each donation's answer comes this many frames after it was asked, so that pauses and kills fall while it is on its
/// way, as the pilot's `--hold` has it.
constexpr const char* kDonationOnItsWay = "/kvarn/donation:45";

Lines Experience(const UserDataDungeon& run) {
    Lines lines;
    for (const auto& character : run.characters) {
        if (character->team != BattleTeam::My) continue;
        lines.push_back(fmt::format("level {} with {} experience", character->level, character->exp));
    }
    return lines;
}

std::vector<std::string> Routes(const std::vector<UserDataAct>& acts) {
    std::vector<std::string> routes;
    for (const UserDataAct& act : acts) routes.push_back(act.route + " " + act.requestData.value_or(""));
    return routes;
}

/// The bag, and what lies about for the party to take.
Lines Holdings(const UserDataDungeon& run) {
    Lines lines = Bag(run);
    lines.push_back(fmt::format("at spot {} of {}", run.playingDungeonSpotIndex, run.playingBattleSpots.size()));
    for (const auto& spot : run.playingBattleSpots) {
        if (spot->method == Method::Chest) lines.push_back(fmt::format("chests {}", spot->customDatas));
    }
    for (const auto& character : run.characters) {
        for (const auto& drop : character->dropItems) {
            lines.push_back(
                fmt::format("drop {} {}", drop->itemId, drop->equipItemData ? Describe(*drop->equipItemData) : ""));
        }
    }
    return lines;
}

/// What a restart must bring back of a run besides its holdings: whom the party fights, as they stood, and what the
/// seed and the merchant hold in store.
Lines Standing(const UserDataDungeon& run) {
    Lines lines = Holdings(run);
    for (std::string& line : Experience(run)) lines.push_back(std::move(line));
    const Value record = ToValue(run);
    for (const char* field :
         {"dungeonClearSeed", "dungeonClearedBattle", "dungeonStoreItems", "playingSubDungeonSpot"}) {
        lines.push_back(fmt::format("{} {}", field, WriteJson(record.At(field))));
    }
    for (const auto& character : run.characters) {
        if (character->team != BattleTeam::Enemy) continue;
        // A foe met afresh gets a new id at each start; one that was saved keeps its own, and all the rest with it.
        Value foe = ToValue(*character);
        foe.Erase("createId");
        lines.push_back("foe " + WriteJson(foe));
    }
    return lines;
}

/// What a start rolls afresh from the random source as it then stands, which two starts from one disk that showed
/// different popups draw from at different points: the foes of a spot that the party was still walking to, met only on
/// arrival, and the card that a foe reserves when the disk held none for it. The rest must be as the disk has it.
Lines AsTheDiskBinds(Lines standing, const UserDataDungeon& disk) {
    const bool wasWalking = disk.dungeonState <= DungeonState::MoveEnding;
    std::vector<bool> reserving;
    for (const auto& character : disk.characters) {
        if (character->team == BattleTeam::Enemy) reserving.push_back(character->reserveUseCardId != 0);
    }
    Lines bound;
    std::size_t foes = 0;
    for (std::string& line : standing) {
        if (!line.starts_with("foe ")) {
            bound.push_back(std::move(line));
            continue;
        }
        if (wasWalking) continue;
        // A restored battle keeps its foes in the order that the disk has them.
        Value foe = ParseJson(std::string_view(line).substr(4));
        if (foes >= reserving.size() || !reserving[foes]) foe.Erase("reserveUseCardId");
        ++foes;
        bound.push_back("foe " + WriteJson(foe));
    }
    return bound;
}

/// The lines of each that the other lacks, marked with where they come from.
Lines Unlike(const Lines& now, const Lines& unbroken) {
    Lines found;
    for (const std::string& line : now) {
        if (std::ranges::find(unbroken, line) == unbroken.end()) found.push_back("now " + line);
    }
    for (const std::string& line : unbroken) {
        if (std::ranges::find(now, line) == now.end()) found.push_back("unbroken " + line);
    }
    return found;
}

/// The fields of the player record that two plays which hold the same may still differ in: the time and the count of
/// the saves, the next id to hand out, since every start makes the party's records anew and so takes ids of its own,
/// and the acts still on their way to the server, which the next start sends again and settles by their receipts.
constexpr std::array<std::string_view, 4> kMomentaryFields{"lastSaveTicks", "saveCount", "createItemId", "pendingActs"};

/// Each field, by its path, in which the two records differ.
void Differences(const Value& before, const Value& after, const std::string& path, Lines& found) {
    if (std::ranges::find(kMomentaryFields, path) != kMomentaryFields.end()) return;
    if (!before.IsMap() || !after.IsMap()) {
        if (!(before == after))
            found.push_back(fmt::format("{}: {} then {}", path, WriteJson(before), WriteJson(after)));
        return;
    }
    const auto inner = [&path](const std::string& key) { return path.empty() ? key : path + "." + key; };
    for (const auto& [key, value] : before.AsMap()) {
        const Value* other = after.Find(key);
        if (other)
            Differences(value, *other, inner(key), found);
        else
            found.push_back(inner(key) + " is gone");
    }
    for (const auto& [key, value] : after.AsMap()) {
        if (!before.Find(key)) found.push_back(inner(key) + " is new");
    }
}

Lines Differences(const Value& before, const Value& after) {
    Lines found;
    Differences(before, after, "", found);
    return found;
}

/// Where the party stands: in which run, the floor, the spot and what it is, and whether beyond a portal. Two plays may
/// lay out a floor otherwise, as when a restart finds a run's bought boxes not given out; and a restart may play on
/// into a run that the unbroken play never reached, whose spots are named as the first run's are.
std::string SpotKey(const UserDataDungeon& run) {
    const auto index = static_cast<std::size_t>(run.playingDungeonSpotIndex);
    const auto spot = index < run.playingBattleSpots.size() ? run.playingBattleSpots[index] : nullptr;
    return fmt::format("run {} floor {} spot {} ({} {}){}",
                       UserDataManager::Instance().Player->gameSystem.totalDungeonEnteredCount, run.dungeonLevel,
                       run.playingDungeonSpotIndex, spot ? EnumName(spot->method) : "none", spot ? spot->id : 0,
                       run.playingSubDungeonSpot ? " beyond a portal" : "");
}

/// Each hero's deck: the cards, and the copies that each reset brings back.
Lines Decks(const UserDataDungeon& run) {
    Lines lines;
    for (const auto& character : run.characters) {
        if (character->team != BattleTeam::My) continue;
        std::vector<std::string> cards;
        for (const auto& card : character->cardDeck) cards.push_back(fmt::format("{}+{}", card->id, card->sizeupCount));
        std::ranges::sort(cards);
        lines.push_back(fmt::format("hero {}: {}", character->id, fmt::join(cards, " ")));
    }
    return lines;
}

/// What a battle's reward window offers: the cards, each to its hero, and the loot that it lists.
struct Offer {
    Lines cards;
    Lines loot;
};

std::optional<Offer> OfferShown() {
    const auto popup = UIPopupStageClear::Popup();
    if (!popup->IsOpen()) return {};
    Offer offer;
    for (const auto card : popup->cards)
        offer.cards.push_back(fmt::format("card {} for hero {}", card->id, card->battleCharacterRef->ID()));
    for (const auto cell : popup->items) offer.loot.push_back(fmt::format("{} of {}", cell->Count(), cell->ID()));
    return offer;
}

/// The fields of the player record that the wallet, the calendar and the clock change at a restart, apart from any
/// step of the play: the day's gift and a season's reward, the free box's time, the time played.
constexpr std::array<std::string_view, 8> kWalletAndClockFields{"diamondPoint",
                                                                "hasChestBoxes",
                                                                "buyChestBoxes",
                                                                "offlineHistory",
                                                                "openClaim",
                                                                "openedFreeboxTicks",
                                                                "gameSystem.totalPlayTime",
                                                                "accounts"};

/// Of two plays that may have chosen otherwise since a restart (another card, another target), what both must still
/// hold the same.
constexpr std::array<std::string_view, 7> kChoiceFreeFields{"isEnteredDungeon",
                                                            "clearedTutorialCodes",
                                                            "clearedControlGuides",
                                                            "playedStoryIds",
                                                            "gameSystem.totalDungeonEnteredCount",
                                                            "gameSystem.totalGetCardCount",
                                                            "gameSystem.highscoreDungeonLevel"};

/// The differences in the fields that a step of the play changes; with `onlyChoiceFree`, in those that no choice does.
Lines StepDifferences(const Value& unbroken, const Value& now, bool onlyChoiceFree) {
    Lines found;
    for (std::string& line : Differences(unbroken, now)) {
        const auto field = [&line](std::string_view name) {
            return line.starts_with(name) && (line.size() == name.size() || line[name.size()] == ':' ||
                                              line[name.size()] == '.' || line[name.size()] == ' ');
        };
        if (std::ranges::any_of(kWalletAndClockFields, field)) continue;
        if (onlyChoiceFree && std::ranges::none_of(kChoiceFreeFields, field)) continue;
        found.push_back(std::move(line));
    }
    return found;
}

template <class Record>
std::optional<Record> Saved() {
    const auto value = SaveFile().Load(Record::Name);
    return value ? std::optional(FromValue<Record>(*value)) : std::nullopt;
}

/// The run as the disk holds it, to the letter.
std::string SavedRun() {
    const auto value = SaveFile().Load(UserDataDungeon::Name);
    return value ? WriteJson(*value) : "none";
}

/// Plays a run, and then starts the game again from every save that it wrote and from pauses in all of its states.
class KillTest : public TrialTest {
public:
    /// After `OneRun` all guides but the first are still to come, the portal's among them.
    enum class Past { None, OneRun, EveryGuide };

    struct Plan {
        std::uint64_t seed = 1;
        Past past = Past::None;
        Link link = Link::Offline;
        std::size_t pauses = 0;
        /// As many more, spread over each window in which the disk holds the run back.
        std::size_t windowPauses = 0;
        /// Where the play ends, if not in the title room after the run.
        std::optional<int> lastSpot;
        /// At most this many pauses again in each restart over its recovery, and as many over the flows after it that
        /// take the world apart and build it again. Each is started a third time. Online, the restarts are then on a
        /// new day.
        std::size_t secondPauses = 0;
        /// Frames between two of them in the same situation; 0 pauses once in each.
        int secondSpacing = 0;
        /// Online, every so many restarts with a run sign in again as the same player once they have recovered, which
        /// reloads the whole game from the server's save; 0 never does.
        int reloadEvery = 0;
        /// Answers held over frames in every start, as the pilot's `--hold` takes them.
        std::vector<std::string> holds{kDonationOnItsWay};
    };

    /// A pause during a restart.
    struct SecondPause {
        Disk disk;
        std::string situation;
        /// Before the restart had come back to where the first kill left it.
        bool isRecovering = false;
        bool isInFlux = false;
    };

    /// When a restart counts as recovered: once it has stood long enough with nothing open and no flow under way. The
    /// run is taken as the flow that built it left it, before anyone played on; the player record as it was when the
    /// last such stretch began, after the day's gift.
    struct Settling {
        int frames = 0;
        std::optional<Lines> run;
        std::optional<Lines> holdings;
        std::optional<Value> player;

        bool Look() {
            if (!run && IsInWorld() && User().isPauseAndSave && Dungeon().IsWorldBuilt()) {
                run = User().Dungeon ? Standing(CurrentRun()) : Lines{};
                holdings = User().Dungeon ? Holdings(CurrentRun()) : Lines{};
            }
            frames = IsSettled() ? frames + 1 : 0;
            if (frames == 1) player = ToValue(Player());
            return frames >= kSettlingFrames;
        }
    };

    struct Moment {
        Disk disk;
        std::string situation;
        std::int64_t frame = 0;
        /// Whether a run was going on. Open while one is being ended.
        std::optional<bool> hasRun;
        bool isBattleWon = false;
        /// After a won battle: the run with which the unbroken play came to the open door.
        std::optional<Value> runAtDoor;
        /// Taken while a donation's answer was on its way: the bag and the diamonds of the unbroken play once it came.
        bool isDonating = false;
        std::optional<Lines> purseAfterDonation;
    };

    void Try(const Plan& plan) {
        plan_ = plan;
        options.seed = plan.seed;
        const Disk start = DiskAfter(plan.past);
        SeedTableCache();

        std::map<std::string, std::vector<std::int64_t>> framesBySituation;
        std::map<std::string, std::vector<std::int64_t>> framesByWindow;
        Play(start, /*keepsSaves=*/true, [&] {
            if (User().isPauseAndSave) framesBySituation[Situation()].push_back(Time::FrameCount());
            if (const std::string window = Window(); !window.empty())
                framesByWindow[window].push_back(Time::FrameCount());
        });
        const std::size_t written = moments_.size();

        // The same play once more, now that it is known which frames are the rare ones.
        std::set<std::int64_t> pauses = Spread(framesBySituation, plan.pauses);
        const std::set<std::int64_t> inWindows = Spread(framesByWindow, plan.windowPauses);
        pauses.insert(inWindows.begin(), inWindows.end());
        Play(start, /*keepsSaves=*/false, [&] {
            if (!pauses.contains(Time::FrameCount())) return;
            // All that the app's pause does to the disk; its other effects would change the play.
            EXPECT_TRUE(User().SaveLocalData());
            Keep();
        });
        EXPECT_EQ(moments_.size(), written + pauses.size());

        for (const Moment& moment : moments_) {
            SCOPED_TRACE(fmt::format("killed in {} at frame {}", moment.situation, moment.frame));
            Revive(moment);
            fmt::print("restarted in {}\n", moment.situation);
            Shutdown();
        }
        fmt::print(
            "kill: seed {}: {} saves, {} pauses in {} situations, {} restarts paused again, {} reloads ({} as another "
            "account, paused {} times in the wait for its save), {} rewards compared, {} purses compared after a kill "
            "under a donation's answer, {} defeats\n",
            plan.seed, written, moments_.size() - written, framesBySituation.size(), secondRestarts_, reloads_,
            reloadsPaused_, reloadPauses_, rewardsCompared_, pursesCompared_, defeats_);
        fmt::print("kill: paused again in {}\n", fmt::join(secondSituations_, ", "));
        Lines windows;
        for (const auto& [window, frames] : framesByWindow) {
            const auto paused = std::ranges::count_if(frames, [&](auto frame) { return inWindows.contains(frame); });
            windows.push_back(fmt::format("{} ({} of {} frames)", window, paused, frames.size()));
        }
        fmt::print("kill: paused in the windows {}\n", fmt::join(windows, ", "));
        fmt::print(
            "kill: {} offers compared; {} restarts compared at the next open door, {} of them whole, {} not after a "
            "portal; {} finds\n",
            offersCompared_, restsComparedWhole_ + restsComparedInPart_, restsComparedWhole_, throughAPortal_,
            finds_.size());
        for (const std::string& find : finds_) fmt::print("kill: find {}\n", find);
    }

private:
    Disk DiskAfter(Past past) {
        if (past != Past::None) WealthyVeteran({kWoodenBox, kArmoryBox});
        if (past == Past::OneRun) {
            Player().clearedControlGuides = {ControlGuideKind::FirstTurn};
            EXPECT_TRUE(User().SaveLocalData());
        }
        return Snapshot();
    }

    static bool IsAtOpenDoor() { return IsIn(State::MenuSelect) && CurrentRun().dungeonClearedBattle; }
    static bool HasArrivedAt(int spot) {
        return User().Dungeon && CurrentRun().playingDungeonSpotIndex >= spot &&
               (IsIn(State::Turn) || IsIn(State::MenuSelect));
    }

    static std::string Situation() {
        if (!IsInWorld()) return "the start";
        Lines parts;
        for (const State state : Dungeon().stateStack) parts.push_back(EnumName(state));
        if (const auto popup = pilot::TopPopup()) parts.push_back(TypeInfo::Of(*popup).Name());
        if (const auto guide = TutorialManager::Instance().RunningGuide()) {
            parts.push_back(EnumName(guide->kind));
        }
        if (User().Dungeon && CurrentRun().playingSubDungeonSpot) parts.emplace_back("beyond a portal");
        // The guided run is held back whole until its battle is won, and so is a window of its own.
        if (!Player().HasCleared(TutorialCode::CheckFirstBattle)) parts.emplace_back("guided");
        return fmt::format("{}", fmt::join(parts, " "));
    }

    /// A window in which the disk holds the run back, as the save before the window left it, and in which a pause
    /// once wrote the player record alone; empty elsewhere.
    static std::string Window() {
        if (!IsInWorld() || !User().isPauseAndSave || !User().Dungeon) return {};
        if (IsDonating()) return "a donation's answer on its way";
        // Lost or completed: no restart resumes the run in memory.
        if (!Player().isEnteredDungeon) return "a run that is over";
        if (!Player().HasCleared(TutorialCode::CheckFirstBattle)) {
            return Dungeon().IsBattleDecided() ? "the guided battle decided" : "the guided run";
        }
        if (!Dungeon().IsWorldBuilt()) return "the world taken apart or built";
        if (Dungeon().CheckState(State::FarmingItem)) {
            const auto spot = CurrentRun().GetPlayingBattleSpot();
            return fmt::format("the rewards of a {}", EnumName(spot->method));
        }
        return {};
    }

    /// Each situation gets the same share, as far as its frames last, spaced evenly over them.
    static std::set<std::int64_t> Spread(const std::map<std::string, std::vector<std::int64_t>>& framesBySituation,
                                         std::size_t count) {
        std::vector<std::vector<std::int64_t>> groups;
        for (const auto& [situation, frames] : framesBySituation) groups.push_back(frames);
        std::ranges::stable_sort(groups, {}, [](const auto& frames) { return frames.size(); });

        std::set<std::int64_t> chosen;
        std::size_t groupsLeft = groups.size();
        for (const auto& frames : groups) {
            const std::size_t share = std::min(frames.size(), (count - chosen.size()) / groupsLeft--);
            for (std::size_t i = 0; i < share; ++i) chosen.insert(frames[(2 * i + 1) * frames.size() / (2 * share)]);
        }
        return chosen;
    }

    /// A start with the plan's answers held.
    void SwitchOnHolding(const Disk& disk, Ticks later = kTicksPerSecond) {
        SwitchOn(disk, plan_.link, later);
        std::map<std::string, HeldReplies::Hold> holds;
        for (const std::string& hold : plan_.holds) holds.insert(pilot::ParseHold(hold));
        pilot::HoldAnswers(holds);
    }

    void Play(const Disk& start, bool keepsSaves, const std::function<void()>& afterFrame) {
        SwitchOnHolding(start);
        if (keepsSaves) App().Service<SaveWatch>().onWritten = [this] { Keep(); };
        const auto player = JoinPilot(plan_.seed);
        pilot::Observer observer;
        std::size_t rewarded = moments_.size(), donated = moments_.size();
        const auto isOver = [&] {
            observer.Look();
            afterFrame();
            if (keepsSaves) NoteUnbroken();
            for (; IsAtOpenDoor() && rewarded < moments_.size(); ++rewarded) {
                if (moments_[rewarded].isBattleWon) moments_[rewarded].runAtDoor = ToValue(CurrentRun());
            }
            for (; IsInWorld() && !IsDonating() && donated < moments_.size(); ++donated) {
                if (moments_[donated].isDonating) moments_[donated].purseAfterDonation = Purse();
            }
            player->startsRuns = observer.runs.empty();
            return plan_.lastSpot ? HasArrivedAt(*plan_.lastSpot)
                                  : !player->startsRuns && player->IsRestingInTitleRoom();
        };
        do {
            RunFrames();
            ASSERT_FALSE(observer.IsStalled()) << pilot::Observer::Whereabouts();
        } while (!isOver());
        Shutdown();
    }

    /// What the unbroken play offers after each battle, and the player and decks as it first rests at each open door.
    void NoteUnbroken() {
        if (!IsInWorld() || !User().Dungeon) return;
        if (ComesToTheDoorFromAClear(unbrokenDoor_)) {
            unbrokenRests_[SpotKey(CurrentRun())].push_back(Rest{ToValue(Player()), Decks(CurrentRun())});
        }
        if (auto offer = OfferShown()) unbrokenOffers_.try_emplace(SpotKey(CurrentRun()), std::move(*offer));
    }

    /// Whether the party has just come to an open door by clearing the spot: not as a run begins, nor as a restart
    /// restores one that was there already.
    struct Door {
        bool wasAtDoor = true;
        bool hasCleared = false;
    };
    static bool ComesToTheDoorFromAClear(Door& door) {
        const bool isAtDoor = IsAtOpenDoor();
        if (Dungeon().isCleared() || Dungeon().CheckState(State::FarmingItem)) door.hasCleared = true;
        const bool arrives = isAtDoor && !door.wasAtDoor && door.hasCleared;
        door.wasAtDoor = isAtDoor;
        if (isAtDoor) door.hasCleared = false;
        return arrives;
    }

    /// After a restart, its first offer against the unbroken play's at the same spot, and the player record and decks
    /// at the first open door that the restart comes to after a clear of its own, against the unbroken play's there.
    void CompareWithUnbroken() {
        if (!comparing_.isArmed || !IsInWorld() || !User().Dungeon) return;
        const std::string spot = SpotKey(CurrentRun());
        // A portal is the pilot's choice, and its way back comes to a door twice: a restart that goes beyond one has
        // only its offer compared.
        if (CurrentRun().playingSubDungeonSpot) comparing_.hasGoneBeyond = true;
        if (!comparing_.hasOffer) {
            if (const auto offer = OfferShown(); offer && unbrokenOffers_.contains(spot)) {
                comparing_.hasOffer = true;
                const Offer& unbroken = unbrokenOffers_.at(spot);
                SCOPED_TRACE("offered at " + spot);
                const bool isSeeded = comparing_.seededSpot == spot;
                if (isSeeded || comparing_.isFixedOffer) {
                    EXPECT_EQ(offer->cards, unbroken.cards);
                    if (offer->cards != unbroken.cards) finds_.insert(fmt::format("{}: another offer", spot));
                    ++offersCompared_;
                }
                if (isSeeded) EXPECT_EQ(offer->loot, unbroken.loot);
                if (isSeeded && offer->loot != unbroken.loot) finds_.insert(fmt::format("{}: other loot", spot));
            }
        }
        if (!ComesToTheDoorFromAClear(comparing_.door) || !unbrokenRests_.contains(spot)) return;
        comparing_.isArmed = false;
        if (comparing_.hasGoneBeyond) {
            ++throughAPortal_;
            return;
        }
        SCOPED_TRACE("resting at " + spot);
        // A spot whose portal leads beyond comes to its door again on the way back: the restart is at one of them.
        // Only where the restart played no part of a battle again, and took the cards that the unbroken play took,
        // must every step's field be the same; otherwise those that no choice changes.
        const Lines decks = Decks(CurrentRun());
        const Value now = ToValue(Player());
        bool isSamePlay = false;
        std::optional<Lines> found;
        for (const Rest& unbroken : unbrokenRests_.at(spot)) {
            const bool isSame = comparing_.isPastTheBattle && decks == unbroken.decks;
            Lines differences = StepDifferences(unbroken.player, now, /*onlyChoiceFree=*/!isSame);
            if (!found || differences.size() < found->size())
                std::tie(found, isSamePlay) = std::pair(differences, isSame);
        }
        EXPECT_EQ(*found, Lines{});
        if (!found->empty()) finds_.insert(fmt::format("{}: {}", spot, fmt::join(*found, "; ")));
        ++(isSamePlay ? restsComparedWhole_ : restsComparedInPart_);
    }

    void Keep() {
        Moment& moment = moments_.emplace_back(Moment{Snapshot(), Situation(), Time::FrameCount()});
        if (!IsInWorld() || Dungeon().CheckState(State::Ending)) return;
        moment.isDonating = IsDonating();
        // As the disk has it, which holds the guided run back whole until its battle's clear is saved.
        const auto saved = Saved<UserDataPlayer>();
        moment.hasRun = saved && saved->isEnteredDungeon && saved->HasCleared(TutorialCode::CheckFirstBattle) &&
                        SaveFile().KeyExists(UserDataDungeon::Name);
        moment.isBattleWon = *moment.hasRun && Dungeon().IsBattleDecided() &&
                             Dungeon().nowBattleSpot->GetLiveCharacterCount(BattleTeam::Enemy) == 0;
    }

    bool IsSecondOrder() const { return plan_.secondPauses > 0; }
    bool IsOnANewDay() const { return IsSecondOrder() && plan_.link == Link::Online; }

    void Revive(const Moment& moment) {
        const Ticks later = !IsOnANewDay() ? kTicksPerSecond : ++revives_ % 2 == 0 ? kSeasonDays * kDay : kDay;
        SwitchOnHolding(moment.disk, later);
        auto firstRun = SavedRun();
        auto savedPlayer = Saved<UserDataPlayer>().value_or(UserDataPlayer());
        auto savedRun = Saved<UserDataDungeon>();
        const bool isPastFirstBattle = savedPlayer.HasCleared(TutorialCode::CheckFirstBattle);
        const bool hasRun = moment.hasRun.value_or(isPastFirstBattle && savedPlayer.isEnteredDungeon && savedRun);
        const int nextSpot = hasRun ? savedRun->playingDungeonSpotIndex + 1 : isPastFirstBattle ? 0 : 1;
        restart_ = Restart{.isWatched = IsSecondOrder()};

        const auto player = JoinPilot(plan_.seed);
        player->startsRuns = false;
        ASSERT_TRUE(RunUntil(Watching(IsInWorld), 60));
        if (AsTheBoxesAskedForOpenTheRun(savedPlayer, savedRun)) {
            // The start stored the run with the boxes, as it did the player record that no longer waits for them.
            const auto stored = Saved<UserDataDungeon>();
            ASSERT_TRUE(stored);
            EXPECT_EQ(Holdings(*stored), Holdings(*savedRun));
            firstRun = SavedRun();
        }
        ExpectWalletOf(savedPlayer,
                       /*mayHaveGift=*/plan_.link == Link::Online &&
                           (IsOnANewDay() || moment.situation == "Title" || moment.situation == "EnteredDungen"));
        ASSERT_TRUE(RunUntil(Watching([] { return User().isPauseAndSave; }), 60)) << pilot::Observer::Whereabouts();
        if (isPastFirstBattle) ASSERT_EQ(User().Dungeon != nullptr, hasRun);
        if (hasRun) {
            EXPECT_EQ(Holdings(CurrentRun()), Holdings(savedRun.value()));
            EXPECT_EQ(Experience(CurrentRun()), Experience(*savedRun));
        }
        // The server had been asked: what it paid is paid, and what was given stays given.
        if (moment.purseAfterDonation && User().Dungeon) {
            EXPECT_EQ(Purse(), *moment.purseAfterDonation) << "killed while a donation's answer was on its way";
            ++pursesCompared_;
        }

        // Until a watched restart has recovered, the pilot only answers what the game shows: the record that a third
        // start is held to is then the one that the start made, with nothing of the pilot's own play in it.
        if (restart_.isWatched) {
            player->takesSteps = false;
            ASSERT_TRUE(RunUntil(Watching([this] { return restart_.isRecovered; }), 300))
                << pilot::Observer::Whereabouts();
            player->takesSteps = true;
        }
        if (plan_.reloadEvery > 0 && plan_.link == Link::Online && hasRun && ++runsRevived_ % plan_.reloadEvery == 0) {
            ReloadAsTheSamePlayer();
            ++reloads_;
        }
        player->startsRuns = true;
        // The rewards of a clear that the disk holds under way come from its seed.
        const bool isSeeded = hasRun && savedRun && savedRun->dungeonClearSeed != 0 &&
                              (savedRun->dungeonState == State::Clear || savedRun->dungeonState == State::Clearing);
        comparing_ = Comparing{
            .isArmed = !isPastFirstBattle || hasRun,
            .isPastTheBattle = moment.isBattleWon,
            .seededSpot = isSeeded ? SpotKey(*savedRun) : "",
            .isFixedOffer = !isPastFirstBattle,
        };
        PlayOn(nextSpot, moment.runAtDoor, /*toTheDoor=*/true);
        comparing_ = {};
        Restart unbroken = std::exchange(restart_, {});
        for (const SecondPause& pause : unbroken.pauses) {
            SCOPED_TRACE("paused again " + pause.situation);
            ReviveAgain(pause, unbroken, firstRun, pause.isRecovering ? moment.runAtDoor : std::nullopt, nextSpot);
        }
    }

    /// As after signing in to this player's own account from the settings: the server's save, which is now this one,
    /// replaces everything. Then a sign-in to another account that the server holds with its own save, wallet and
    /// name, paused over its wait for that save: the disk must keep this player whole until the save has come. Back
    /// to this player after it, the play goes on.
    void ReloadAsTheSamePlayer() {
        ASSERT_TRUE(RunUntil(Watching([this] { return restart_.isRecovered; }), 300)) << pilot::Observer::Whereabouts();
        const auto isUploaded = std::make_shared<bool>(false);
        User().Save(/*showNoticePopup=*/false, /*forceToServer=*/true, [isUploaded] { *isUploaded = true; });
        ASSERT_TRUE(RunUntil(Watching([isUploaded] { return *isUploaded; }), 60));
        const ServerDataAccount mine{User().Device->kind, User().Device->id};
        Reload(mine, Reloading::Watched);

        const ServerDataAccount other{RTUserKind::Custom, "another-player"};
        ServerClient them = OwnServersClient();
        them.SignIn(other);
        them.Grant(kOtherDiamonds);
        ASSERT_EQ(them.Post(routes::kSetNickname, RTSetNicknameRequest{"Another"}), RTErrorCode::None);
        ASSERT_EQ(
            them.Post(routes::kSave, RTSaveUserDataRequest{.savedTicks = 1, .userdata = {User().SaveFileBytes()}}),
            RTErrorCode::None);
        Reload(other, Reloading::PausedInTheWait);
        ASSERT_EQ(Player().nickname, "Another") << "the other account's save has come";
        // Not paused again: a restart from there would rightly be the other account's.
        Reload(mine, Reloading::Plain);
        ASSERT_NE(Player().nickname, "Another");
    }

    static constexpr int kOtherDiamonds = 7000;
    /// Paused again as the restart's later flows are, paused at every frame until the account's save has come, or not
    /// at all.
    enum class Reloading { Watched, PausedInTheWait, Plain };

    void Reload(const ServerDataAccount& account, Reloading reloading) {
        // As the sign-in popup does: the reload takes the currencies of this sign-in's answer.
        const auto isSignedIn = std::make_shared<std::optional<RTErrorCode>>();
        RestAPI::Instance().UserLogin({account}, [isSignedIn](RTErrorCode code, const auto&) { *isSignedIn = code; });
        ASSERT_TRUE(RunUntil([isSignedIn] { return isSignedIn->has_value(); }, 60));
        ASSERT_EQ(**isSignedIn, RTErrorCode::None);
        const auto before = SaveFile().Load(UserDataPlayer::Name);
        ASSERT_TRUE(before);
        const auto leftPlayer = User().Player;
        AuthManager::Instance().StartRoutine(Dungeon().ReloadRoutine(account.kind, account.id));
        const auto isBuilt = [] { return IsInWorld() && Dungeon().IsWorldBuilt(); };
        if (reloading != Reloading::PausedInTheWait) {
            ASSERT_TRUE(RunUntil(reloading == Reloading::Watched ? Watching(isBuilt) : isBuilt, 120))
                << pilot::Observer::Whereabouts();
            return;
        }
        int frame = 0;
        int pausesInTheWait = 0;
        ASSERT_TRUE(RunUntil(
            [&] {
                // Until the other account's save has come, a pause writes this player as the reload found it.
                if (User().Player == leftPlayer) {
                    ++frame;
                    EXPECT_TRUE(User().SaveLocalData());
                    ++reloadPauses_;
                    // Past the fade that takes the run apart, the request for the account's save is under way.
                    if (Dungeon().stateStack.front() == State::Init) ++pausesInTheWait;
                    const auto saved = SaveFile().Load(UserDataPlayer::Name);
                    EXPECT_EQ(saved ? Differences(*before, *saved) : Lines{"no player record"}, Lines{})
                        << "paused at frame " << frame << " of the wait for another account's save";
                }
                return isBuilt();
            },
            120))
            << pilot::Observer::Whereabouts();
        EXPECT_GT(pausesInTheWait, 0);
        ++reloadsPaused_;
    }

    /// What the unbroken restart was like, and where it was paused again.
    struct Restart {
        bool isWatched = false;
        Settling settling;
        bool isRecovered = false;
        std::map<std::string, int> framesBySituation;
        std::vector<SecondPause> pauses;
    };

    std::function<bool()> Watching(std::function<bool()> condition) {
        return [this, condition = std::move(condition)] {
            WatchRestart();
            return condition();
        };
    }

    /// Pauses again on the first frame of each situation of the recovery or of a flow that takes the world apart, and
    /// then every so many frames of it.
    void WatchRestart() {
        if (!restart_.isWatched) return;
        const bool isRecovering = !restart_.isRecovered;
        if (isRecovering && restart_.settling.Look()) restart_.isRecovered = true;
        if (!User().isPauseAndSave) return;
        const bool isInFlux = IsInWorld() && !Dungeon().IsWorldBuilt();
        if (!isRecovering && !isInFlux) return;
        // The recovery and the flows after it have a share each.
        const auto share = std::ranges::count(restart_.pauses, isRecovering, &SecondPause::isRecovering);
        if (static_cast<std::size_t>(share) >= plan_.secondPauses) return;

        const std::string situation = (isRecovering ? "recovering in " : "") + Situation();
        const int frame = restart_.framesBySituation[situation]++;
        if (frame != 0 && (plan_.secondSpacing == 0 || frame % plan_.secondSpacing != 0)) return;
        const auto runBefore = SavedRun();
        const Lines progressBefore = SavedProgress();
        // A lost run is over from its defeat, and a first one counts as finished from then on.
        const bool isRunOver = User().Dungeon && !Player().isEnteredDungeon;
        EXPECT_TRUE(User().SaveLocalData());
        if (isInFlux) {
            EXPECT_EQ(SavedRun(), runBefore) << "paused again in " << situation;
            // Beside the run that stays, the player must not look as if it had been left behind already.
            if (!isRunOver) EXPECT_EQ(SavedProgress(), progressBefore) << "paused again in " << situation;
        }
        restart_.pauses.push_back({Snapshot(), situation, isRecovering, isInFlux});
        secondSituations_.insert(situation);
    }

    /// The third start. After a pause in the recovery, the run and the player record must be those of the unbroken
    /// restart; a run that was being taken apart or built must still be on the disk as the first kill left it.
    void ReviveAgain(const SecondPause& pause, const Restart& unbroken, const std::string& firstRun,
                     std::optional<Value> runAtDoor, int nextSpot) {
        ++secondRestarts_;
        SwitchOnHolding(pause.disk);
        auto savedPlayer = Saved<UserDataPlayer>().value_or(UserDataPlayer());
        auto savedRun = Saved<UserDataDungeon>();
        if (pause.isRecovering && pause.isInFlux) {
            EXPECT_EQ(SavedRun(), firstRun) << "the run was written before it was rebuilt";
        }

        const auto player = JoinPilot(plan_.seed);
        player->startsRuns = false;
        player->takesSteps = false;
        ASSERT_TRUE(RunUntil(IsInWorld, 60));
        std::ignore = AsTheBoxesAskedForOpenTheRun(savedPlayer, savedRun);
        ExpectWalletOf(savedPlayer, /*mayHaveGift=*/plan_.link == Link::Online);
        Settling settling;
        ASSERT_TRUE(RunUntil([&] { return settling.Look(); }, 300)) << pilot::Observer::Whereabouts();
        // Once the world was built, what the pilot did meanwhile was saved with it, and only the disk tells what to
        // expect.
        // Until the first battle is won, every start makes the tutorial's run anew.
        const bool keepsRun = Player().HasCleared(TutorialCode::CheckFirstBattle);
        if (!pause.isInFlux) {
            if (keepsRun && savedRun && User().Dungeon) EXPECT_EQ(settling.holdings, Holdings(*savedRun));
        } else if (pause.isRecovering && unbroken.isRecovered) {
            if (keepsRun && savedRun) {
                const Lines now = AsTheDiskBinds(*settling.run, *savedRun);
                const Lines before = AsTheDiskBinds(*unbroken.settling.run, *savedRun);
                EXPECT_EQ(Unlike(now, before), Lines{});
                EXPECT_EQ(now, before) << "the same, in another order";
            }
            EXPECT_EQ(Differences(*unbroken.settling.player, *settling.player), Lines{});
        }
        if (!runAtDoor) return;
        player->startsRuns = true;
        player->takesSteps = true;
        PlayOn(nextSpot, std::move(runAtDoor));
    }

    static Lines SavedProgress() {
        const auto player = Saved<UserDataPlayer>();
        if (!player) return {};
        return {WriteJson(ToValue(player->clearedTutorialCodes)), WriteJson(ToValue(player->clearedControlGuides))};
    }

    /// Nothing open, no guide under way, and no flow that takes the world apart or builds it.
    static bool IsSettled() {
        if (!IsInWorld() || !User().isPauseAndSave || !Dungeon().IsWorldBuilt() || pilot::TopPopup()) return false;
        if (TutorialManager::Instance().RunningGuide()) return false;
        const State state = Dungeon().state();
        return state != State::Popup && state != State::ControlGuide && state != State::Dialog;
    }

    /// A run's start asked the server for the boxes bought for it and had no word when the game ended: an online
    /// restart hears the word, and the run opens with them, once.
    bool AsTheBoxesAskedForOpenTheRun(UserDataPlayer& saved, std::optional<UserDataDungeon>& run) const {
        const bool isAsked = std::ranges::any_of(
            saved.pendingActs, [](const UserDataAct& act) { return act.route == routes::kUseChestBoxes.path; });
        if (plan_.link != Link::Online || !isAsked || saved.buyChestBoxes.empty()) return false;
        if (!run || run->dungeonState != State::EnteredDungen) return false;
        run->AddChestSpotAtFirst(saved.buyChestBoxes);
        saved.buyChestBoxes.clear();
        return true;
    }

    /// The server holds the day's gift, and a season's reward, a moment before the game shows them.
    static void ExpectWalletOf(UserDataPlayer saved, bool mayHaveGift) {
        // An offline history that was sent and not yet heard of is still the saved player's, and the restart tells it.
        for (const UserDataAct& act : saved.pendingActs) {
            if (act.route != routes::kOfflineHistory.path || !act.requestData) continue;
            const auto told = FromValue<RTOfflineHistoryReqeust>(ParseJson(*act.requestData));
            saved.diamondPoint += told.diamondHistory;
            const auto apply = [](std::vector<int>& boxes, const std::vector<int>& added,
                                  const std::vector<int>& taken) {
                boxes.insert(boxes.end(), added.begin(), added.end());
                for (const int box : taken) {
                    if (const auto found = std::ranges::find(boxes, box); found != boxes.end()) boxes.erase(found);
                }
            };
            apply(saved.hasChestBoxes, told.addChestBoxes, told.removeChestBoxes);
            apply(saved.buyChestBoxes, told.addBuyChestBoxes, told.removeBuyChestBoxes);
        }
        // The unbroken play carried out the acts that the disk holds on their way, so a start that signs in hears them
        // paid: a donation at its price, a claim by its reward, a continue at its price, a box bought with one owned or
        // at its price.
        for (const UserDataAct& act :
             RestAPI::Instance().IsConnected ? saved.pendingActs : std::vector<UserDataAct>()) {
            if (act.route == routes::kDonation.path && act.requestData) {
                const auto told = FromValue<RTDonationReqeust>(ParseJson(*act.requestData));
                saved.diamondPoint += static_cast<int>(PriceList::OfContent().Donation(told.items, told.equipItems));
            } else if (act.route == routes::kClearAchievement.path && act.requestData) {
                const int id = FromValue<RTClearAchievementRequest>(ParseJson(*act.requestData)).achievementId;
                const PriceList::Reward& reward = PriceList::OfContent().AchievementReward(id);
                saved.diamondPoint += static_cast<int>(reward.diamonds);
                saved.hasChestBoxes.insert(saved.hasChestBoxes.end(), reward.boxes.begin(), reward.boxes.end());
            } else if (act.route == routes::kContinue.path) {
                saved.diamondPoint -= static_cast<int>(PriceList::OfContent().ContinuePrice());
            } else if (act.route == routes::kBuyChestBox.path && act.requestData) {
                const int box = FromValue<RTBuyChestBoxRequest>(ParseJson(*act.requestData)).boxId;
                if (const auto owned = std::ranges::find(saved.hasChestBoxes, box);
                    owned != saved.hasChestBoxes.end()) {
                    saved.hasChestBoxes.erase(owned);
                } else {
                    saved.diamondPoint -= static_cast<int>(PriceList::OfContent().BoxPrice(box));
                }
                saved.buyChestBoxes.push_back(box);
            }
        }
        EXPECT_EQ(User().Diamond() + Player().openClaim.amount, saved.diamondPoint + saved.openClaim.amount)
            << "acts on their way: " << fmt::format("{}", fmt::join(Routes(saved.pendingActs), ", "));
        EXPECT_EQ(Sorted(Player().buyChestBoxes), Sorted(saved.buyChestBoxes));
        std::vector<int> owned = Player().hasChestBoxes;
        if (mayHaveGift && owned.size() > saved.hasChestBoxes.size()) owned.resize(saved.hasChestBoxes.size());
        EXPECT_EQ(Sorted(owned), Sorted(saved.hasChestBoxes));
    }

    /// To that spot, or through the run's end to the title room.
    void PlayOn(int spot, std::optional<Value> runAtDoor, bool toTheDoor = false) {
        // Who gets the experience is open until the rewards have their seed.
        const bool isSeeded =
            runAtDoor && CurrentRun().dungeonClearSeed == FromValue<UserDataDungeon>(*runAtDoor).dungeonClearSeed;
        pilot::Observer observer;
        const auto isThere = [&] {
            WatchRestart();
            observer.Look();
            CompareWithUnbroken();
            if (runAtDoor && IsAtOpenDoor()) {
                const auto unbroken = FromValue<UserDataDungeon>(*std::exchange(runAtDoor, {}));
                EXPECT_EQ(Bag(CurrentRun()), Bag(unbroken));
                if (isSeeded) EXPECT_EQ(Experience(CurrentRun()), Experience(unbroken));
                ++rewardsCompared_;
            }
            // A restart that is to be compared goes on to the open door after that spot, if the run leads there.
            const bool isThereYet = HasArrivedAt(spot) && (!toTheDoor || !comparing_.isArmed ||
                                                           !unbrokenRests_.contains(SpotKey(CurrentRun())));
            return observer.IsStalled() || (observer.runs.empty() ? isThereYet : IsIn(State::Title));
        };
        EXPECT_TRUE(RunUntil(isThere, kLongestPlay) && !observer.IsStalled()) << pilot::Observer::Whereabouts();
        if (!observer.runs.empty() && !observer.runs.front().won) ++defeats_;
    }

    struct Rest {
        Value player;
        Lines decks;
    };
    /// What is still to be compared after a restart, and how.
    struct Comparing {
        bool isArmed = false;
        /// The kill came after the battle was won, so the restart plays no part of it again.
        bool isPastTheBattle = false;
        /// Where the disk holds a clear under way, whose rewards come from the seed that it holds.
        std::string seededSpot;
        /// The first battle's, which never changes.
        bool isFixedOffer = false;
        Door door;
        bool hasOffer = false;
        bool hasGoneBeyond = false;
    };

    Plan plan_;
    Restart restart_;
    Comparing comparing_;
    Door unbrokenDoor_;
    std::map<std::string, std::vector<Rest>> unbrokenRests_;
    std::map<std::string, Offer> unbrokenOffers_;
    int throughAPortal_ = 0;
    int offersCompared_ = 0;
    int restsComparedWhole_ = 0;
    int restsComparedInPart_ = 0;
    std::set<std::string> finds_;
    int secondRestarts_ = 0;
    int runsRevived_ = 0;
    int reloads_ = 0;
    int reloadsPaused_ = 0;
    int reloadPauses_ = 0;
    int revives_ = 0;
    std::set<std::string> secondSituations_;
    std::vector<Moment> moments_;
    int rewardsCompared_ = 0;
    int pursesCompared_ = 0;
    int defeats_ = 0;
};

TEST_F(KillTest, ANewPlayerComesBackFromEverySaveOfTheGuidedFirstBattle) {
    Try({.link = Link::Online, .pauses = 4, .windowPauses = 6, .lastSpot = 2, .secondPauses = 3});
}

TEST_F(KillTest, AVeteranComesBackWholeFromPausesOverEachRestartOnANewDay) {
    Try({.past = Past::OneRun,
         .link = Link::Online,
         .pauses = 3,
         .windowPauses = 4,
         .lastSpot = 2,
         .secondPauses = 5,
         .secondSpacing = 60,
         .reloadEvery = 3});
}

using KillFindTest = MetaTest;

TEST_F(KillFindTest, APauseWhileTheFirstRunFadesOutFindsItUnfinishedAfterARestart) {
    StartFirstRunAtATurn();
    App().SetPaused(true);
    App().SetPaused(false);
    Dungeon().GoTitle();
    RunFrames(5);
    ASSERT_TRUE(Dungeon().CheckState(State::Ending) && User().Dungeon);
    App().SetPaused(true);

    Boot();
    ASSERT_TRUE(User().Dungeon);
    EXPECT_FALSE(Player().HasCleared(TutorialCode::CheckFirstDungeon));
}

TEST_F(KillFindTest, TheFirstBattleBegunAgainAfterAKillCountsAsOneRunAndTheStartCardsOnce) {
    Boot(Link::Online);
    ASSERT_TRUE(Reach(State::Title));
    ASSERT_EQ(Player().gameSystem.totalDungeonEnteredCount, 1);
    const std::vector<int> cards = Player().gameSystem.gettedCardIds;
    ASSERT_FALSE(cards.empty());
    App().SetPaused(true);

    Boot(Link::Online);
    ASSERT_TRUE(Reach(State::Title));
    EXPECT_EQ(Player().gameSystem.totalDungeonEnteredCount, 1);
    EXPECT_EQ(Player().gameSystem.gettedCardIds, cards) << "the start cards were collected again";
}

TEST_F(KillFindTest, APauseAtAnyMomentOfAReloadLeavesTheRunOnTheDiskAsItWas) {
    Register();
    EnterTitleRoom(Link::Online);
    StartRun({BattleAt(kSpotWithFiveFoes)}, Link::Online);
    ASSERT_TRUE(Reach(State::Turn));
    bool isUploaded = false;
    User().Save(/*showNoticePopup=*/false, /*forceToServer=*/true, [&] { isUploaded = true; });
    ASSERT_TRUE(RunUntil([&] { return isUploaded; }));
    const auto run = SavedRun();

    AuthManager::Instance().StartRoutine(Dungeon().ReloadRoutine(User().Device->kind, User().Device->id));
    int pauses = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (Dungeon().IsWorldBuilt()) return true;
            EXPECT_TRUE(User().SaveLocalData());
            ++pauses;
            return SavedRun() != run;
        },
        60));
    EXPECT_EQ(SavedRun(), run) << "paused in " << EnumName(Dungeon().state());
    EXPECT_GT(pauses, 30);
    EXPECT_TRUE(Reach(State::Turn));
}

TEST_F(KillFindTest, APauseUnderTheDaysGiftOfARestoredBattleKeepsTheBattle) {
    Register();
    EnterTitleRoom(Link::Online);
    StartRun({BattleAt(kSpotWithFiveFoes)}, Link::Online);
    ASSERT_TRUE(Reach(State::Turn));
    Strike(Foes().front(), 3);
    App().SetPaused(true);
    const auto foes = [] {
        Lines lines;
        for (const auto& record : CurrentRun().characters) {
            if (record->team == BattleTeam::Enemy)
                lines.push_back(fmt::format("#{} hp {}", record->createId, record->hp));
        }
        return lines;
    };
    const Lines before = foes();

    SetDay(1);
    Launch(kWorldScene, Link::Online);
    Shown<UIPopupDailyLogin>();
    ASSERT_EQ(Dungeon().stateStack, (std::vector{State::Init, State::Popup}));
    App().SetPaused(true);
    Boot(Link::Online);
    ASSERT_TRUE(Reach(State::Turn));
    EXPECT_EQ(foes(), before);
}

TEST_F(KillFindTest, LootIsSettledAtDeathAndCollectedInAnOrderThatARestartKeeps) {
    StartRun({BattleAt(kSpotWithFiveFoes)});
    ASSERT_TRUE(Reach(State::Turn));
    std::ranges::reverse(Dungeon().nowBattleSpot->characters);
    for (const auto foe : Foes()) {
        foe->dropId = foe->characterUserData->dropId = Tables().gameDataChestBox[TrialTest::kArmoryBox].dropId;
    }
    KillAll();
    EXPECT_TRUE(User().SaveLocalData());
    const std::string beforeLootAppears = User().SaveFileBytes();
    const auto isCollected = [] { return UIPopupStageClear::Popup()->IsOpen(); };
    TrialTest::JoinPilot();
    ASSERT_TRUE(RunUntil(isCollected, 200)) << pilot::Observer::Whereabouts();
    const Lines bag = Bag(CurrentRun());
    ASSERT_GE(CurrentRun().equipItems.size(), 8u);

    ASSERT_TRUE(User().ReplaceSaveFile(beforeLootAppears));
    Boot();
    TrialTest::JoinPilot();
    ASSERT_TRUE(RunUntil(isCollected, 200)) << pilot::Observer::Whereabouts();
    EXPECT_EQ(Bag(CurrentRun()), bag);
}

TEST_F(KillFindTest, BoxesAskedForAtARunsStartAreThereOnceWhetherOrNotTheServerHeard) {
    Register(/*diamonds=*/5000);
    // Heard, the server gave the boxes out and its answer was lost; unheard, it gives them out when the next start
    // sends the act again under its id. Either way the run opens with them, once.
    for (const bool isHeard : {false, true}) {
        SCOPED_TRACE(isHeard ? "heard" : "unheard");
        Me().Post(routes::kBuyChestBox, RTBuyChestBoxRequest{TrialTest::kArmoryBox});
        EnterTitleRoom(Link::Online);
        if (isHeard) {
            App().Service<HeldReplies>().byPath[std::string(routes::kUseChestBoxes.path)] = {.frames = 1'000'000};
        } else {
            server.Break(routes::kUseChestBoxes.path, ServerFault::Status500);
        }
        StartRun();

        server.Mend();
        Boot(Link::Online);
        if (!User().Dungeon) {
            // The disk never took the run: the boxes wait on the shelf for the next one.
            Boot(Link::Online);
            EXPECT_THAT(Player().buyChestBoxes, testing::ElementsAre(TrialTest::kArmoryBox));
            Dungeon().GoTitle();
            continue;
        }
        EXPECT_EQ(CurrentRun().GetPlayingBattleSpot()->method, Method::Chest);
        EXPECT_TRUE(Player().buyChestBoxes.empty());
        Dungeon().GoTitle();
        ASSERT_TRUE(Reach(State::Title));
    }
}

// The disk as a kill leaves it while a donation's answer is on its way: the donation's own save, pauses, and the frames
// between them. The server has paid by then, so every restart must find the gift given and its diamonds there, once.
TEST_F(KillFindTest, AKillWhileADonationsAnswerIsOnItsWayFindsTheGiftGivenAndPaidOnce) {
    constexpr int kHeartStone = 20, kPauseEvery = 15;
    Register();
    EnterTitleRoom(Link::Online);
    StartRun({PlaceOf(EnumDataBattleSpotMethod::Village, {})}, Link::Online);
    ASSERT_TRUE(Reach(State::MenuSelect)) << pilot::Observer::Whereabouts();
    User().AddItem(kHeartStone, 1, /*isCallUpdate=*/true);
    pilot::HoldAnswers({pilot::ParseHold(kDonationOnItsWay)});
    std::vector<std::string> disks;
    App().Service<SaveWatch>().onWritten = [&disks] {
        if (IsDonating()) disks.push_back(User().SaveFileBytes());
    };
    TrialTest::JoinPilot();
    int frames = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!IsDonating()) return frames > 0;
            if (++frames % kPauseEvery == 0) {
                EXPECT_TRUE(User().SaveLocalData());
            } else if (frames % kPauseEvery == kPauseEvery / 2) {
                disks.push_back(User().SaveFileBytes());
            }
            return false;
        },
        120))
        << pilot::Observer::Whereabouts();
    App().Service<SaveWatch>().onWritten = {};
    const Lines paid = Purse();
    ASSERT_EQ(User().GetItem(kHeartStone), nullptr) << "the pilot gave the stones";
    ASSERT_GE(disks.size(), 4u);

    for (std::size_t index = 0; index < disks.size(); ++index) {
        SCOPED_TRACE(fmt::format("disk {} of {}", index + 1, disks.size()));
        ASSERT_TRUE(User().ReplaceSaveFile(disks[index]));
        Boot(Link::Online);
        ASSERT_TRUE(Reach(State::MenuSelect));
        EXPECT_EQ(Purse(), paid);
    }
}

class LongKillTest : public KillTest, public testing::WithParamInterface<int> {};

TEST_P(LongKillTest, EverySaveOfARunAndTwoHundredPausesComeBackWhole) {
    const int seed = GetParam();
    Try({.seed = static_cast<std::uint64_t>(seed),
         .past = seed <= 2   ? Past::None
                 : seed <= 6 ? Past::OneRun
                             : Past::EveryGuide,
         .link = seed % 2 == 1 ? Link::Online : Link::Offline,
         .pauses = 200,
         .windowPauses = 60,
         .secondPauses = 6,
         .secondSpacing = 40,
         .reloadEvery = 10});
}

INSTANTIATE_TEST_SUITE_P(, LongKillTest, testing::Range(1, 11), testing::PrintToStringParamName());

}  // namespace
}  // namespace game
