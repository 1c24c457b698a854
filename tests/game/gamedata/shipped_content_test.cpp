/*
 * Walks the tables from the places a player visits to the monsters there, the cards they hold and
 * the effects those cards and the items give, then compares what it reached with what the tables
 * and the code define. The fixture's helpers return sets, so repeats vanish and a failed
 * comparison prints the ids or names involved. Monsters feeds Cards and Cards feeds Effects; Ids,
 * Every and KindsInCode supply the other side of the comparisons. NumbersIn and NumbersOf reduce a
 * text and a row to plain numbers, so that one check serves both languages.
 */
#include <regex>

#include "engine/base/files.h"
#include "game/gamedata/asset_data.h"
#include "game/player/user_data_manager.h"
#include "support/game_test.h"

// Whether there is enough of a game in the tables, in the shapes that the code relies on, and whether the words agree
// with the numbers. ShippedTablesTest shows that every weapon, stone and item can be found.

namespace game {
namespace {

using testing::Contains;
using testing::IsSupersetOf;

// Character ids that double as job numbers: a test below demands that a hero's job has the same
// number as his row.
constexpr int kParty[] = {5, 1, 6};
// Cards starts out with this id, so the card counts as reachable even if no holder lists it.
constexpr int kCounterAttackCard = 1;

class ShippedContentTest : public GameTest {
protected:
    /// Of the run's floors and of what lies beyond its portals.
    static std::set<int> Monsters() {
        // May hold a group twice when floors share it; that costs only time, since the monsters
        // end up in a set.
        std::vector<int> groups;
        for (const auto& dungeon : Tables().gameDataDungeon) {
            groups.insert(groups.end(), dungeon.spotGroupIds.begin(), dungeon.spotGroupIds.end());
        }
        for (const auto& beyond : Tables().gameDataDungeonSub) groups.push_back(beyond.spotGroupId);

        std::set<int> ids;
        for (const int group : groups) {
            // The chain is four tables long: a spot group names battle spots, a spot names monster
            // groups, and only the rows of a monster group name characters. So place.id is a key
            // of gameDataMonsterGroup, not a character.
            for (const auto& spot : Tables().gameDataBattleSpotGroup[group].battleSpots) {
                for (const auto& place : Tables().gameDataBattleSpot[spot.id].monsters) {
                    for (const auto& monster : Tables().gameDataMonsterGroup[place.id].group) ids.insert(monster.id);
                }
            }
        }
        return ids;
    }

    /// That a hero, a monster or a locked chest can hold.
    static std::set<int> Cards() {
        std::set<int> holders = Monsters();
        holders.insert(std::begin(kParty), std::end(kParty));
        for (const auto& box : Tables().gameDataChestBox) {
            // battleCharacterId is read only for a box with a key item; on other boxes it is
            // ignored and adds no holder.
            if (box.keyItemId) holders.insert(box.battleCharacterId);
        }
        std::set<int> ids{kCounterAttackCard};
        for (const int id : holders) {
            const GameDataCharacter& holder = Tables().gameDataCharacter[id];
            ids.insert(holder.startCards.begin(), holder.startCards.end());
            ids.insert(holder.getCards.begin(), holder.getCards.end());
        }
        return ids;
    }

    /// That a card or an item gives.
    static std::set<int> Effects() {
        std::set<int> ids;
        // Generic, so that it takes the effect lists of cards and of items. An id of zero means no
        // effect and is left out.
        const auto add = [&ids](const auto& effects) {
            for (const auto& effect : effects) {
                if (effect.id) ids.insert(effect.id);
            }
        };
        for (const int card : Cards()) add(Tables().gameDataCard[card].battleEffect);
        for (const auto& item : Tables().gameDataItem) add(item.battleEffect);
        return ids;
    }

    // Rows may be a table or a plain set of ids, and field a member pointer or a callable, since
    // std::invoke takes both. The cast to int lets id columns and enum columns be compared with
    // the sets from Ids and Every.
    template <class Rows, class Field>
    static std::set<int> Numbers(const Rows& rows, Field field) {
        std::set<int> numbers;
        for (const auto& row : rows) {
            // A value that tests false is left out, so a row that doesn't use the field adds
            // nothing to the comparison.
            if (const auto value = std::invoke(field, row)) numbers.insert(static_cast<int>(value.value()));
        }
        return numbers;
    }

    template <class Record>
    static std::set<int> Ids(const Table<Record>& table) {
        return Numbers(table, &Record::id);
    }

    // Reads the enumerators from the enum itself. A newly added one therefore fails the
    // comparisons below until some row uses it.
    template <class Enum>
    static std::set<int> Every() {
        std::set<int> numbers;
        for (const Enumerator& kind : Enumerators<Enum>()) numbers.insert(static_cast<int>(kind.value));
        return numbers;
    }

    /// The components on the templates of those rows.
    static std::set<std::string> Kinds(AssetPackageKey package, const std::set<int>& ids) {
        const auto templates = GameDataManager::Instance().GetAssetData(package).As<AssetDataIdToTemplate>();
        std::set<std::string> names;
        for (const int id : ids) {
            // Takes the dynamic type of each component. A template can carry components of other
            // families too, which is why the callers ask for a superset and not for equality.
            for (const auto& component : templates->GetData(id)->templateObject->Components()) {
                names.insert(TypeInfo::Of(*component).Name());
            }
        }
        return names;
    }

    /// The classes registered in that folder of src/game/ with that prefix, leaving out those that others build on.
    static std::set<std::string> KindsInCode(const std::string& folder, const std::string& prefix) {
        // Group 1 is the registered class and group 2 its base. With the prefix VornStone,
        // "REGISTER_TYPE(VornStoneX, VornStone" gives VornStoneX and VornStone. A registration
        // whose base lacks the prefix doesn't match at all.
        const std::regex registration("REGISTER_TYPE\\((" + prefix + "\\w+), (" + prefix + "\\w*)");
        std::set<std::string> kinds;
        std::set<std::string> bases;
        for (const auto& file : std::filesystem::directory_iterator(ProjectFolder() / "src/game" / folder)) {
            // Has to be a named string: the regex iterators point into it and would dangle after a
            // temporary.
            const std::string code = ReadWholeFile(file).value();
            for (std::sregex_iterator at(code.begin(), code.end(), registration), end; at != end; ++at) {
                kinds.insert((*at)[1]);
                bases.insert((*at)[2]);
            }
        }
        // Done only after all files are read, because a class may be registered before or after
        // the ones that build on it.
        std::erase_if(kinds, [&](const std::string& kind) { return bases.contains(kind); });
        // An empty set is a subset of anything, so a moved folder or a renamed macro would
        // otherwise let the superset checks pass unnoticed.
        EXPECT_FALSE(kinds.empty()) << folder;
        return kinds;
    }

    static std::set<float> NumbersIn(const std::string& text) {
        // Takes no sign and no thousands separator: "-12.5%" gives 12.5, and "1,000" gives 1 and
        // 0.
        const std::regex number(R"(\d+(\.\d+)?)");
        std::set<float> numbers;
        for (std::sregex_iterator at(text.begin(), text.end(), number), end; at != end; ++at) {
            numbers.insert(std::stof(at->str()));
        }
        return numbers;
    }

    /// What a text must say of a status effect: how long, how likely, and how strong in percent.
    static std::set<float> NumbersOf(int effectId, float seconds, float chance, float value) {
        // A duration up to this length needs no mention in the text.
        constexpr float kMoment = 0.1f;
        std::set<float> numbers;
        if (seconds > kMoment) numbers.insert(seconds);
        // A certain effect needs no mention either; a chance of 0.25 asks for 25.
        if (chance < 1) numbers.insert(std::round(chance * 100));
        const auto& stats = Tables().gameDataBattleEffect[effectId].stat;
        // Only the first stat is looked at. Without one, or when it isn't a stat, has applyValue
        // set or has no strength, the text owes just the time and the chance gathered so far.
        if (stats.empty() || !stats[0].kind.IsStat() || stats[0].applyValue || value == 0) return numbers;

        const bool isThousandths = stats[0].kind == EnumDataStat::Armor || stats[0].kind == EnumDataStat::Resistance;
        const bool isFactor = stats[0].operation == EnumDataOperation::Mult;
        // A factor of 1.3 asks for 30 and one of 0.8 for 20; an added 150 on Armor asks for 15,
        // and an added 12 on other stats for 12. A factor on Armor is still read as a factor. The
        // sign goes because NumbersIn never yields one, and rounding removes the float error that
        // an exact comparison would trip over.
        numbers.insert(std::round(std::abs(isFactor ? (value - 1) * 100 : isThousandths ? value / 10 : value)));
        return numbers;
    }
};

TEST_F(ShippedContentTest, ThereIsEnoughOfEverything) {
    const DataContainers& tables = Tables();
    std::size_t floors = 0;
    for (const auto& dungeon : tables.gameDataDungeon) floors += dungeon.spotGroupIds.size();
    // Name, actual count and lowest allowed count. Tables may grow without a change here.
    const std::tuple<const char*, std::size_t, std::size_t> amounts[] = {
        {"monsters and bosses", Monsters().size(), 21},
        {"dungeons", tables.gameDataDungeon.Count(), 3},
        {"floors", floors, 15},
        {"portals", tables.gameDataDungeonSub.Count(), 5},
        {"weapons, with the base ones", tables.gameDataEqiupItem.Count(), 27},
        {"options", tables.gameDataEquipItemOption.Count(), 8},
        {"stones", tables.gameDataVornStone.Count(), 14},
        {"items", tables.gameDataItem.Count(), 14},
        {"chest boxes", tables.gameDataChestBox.Count(), 5},
        {"missions", tables.gameDataMission.Count(), 10},
        {"achievements", tables.gameDataAchievement.Count(), 14},
        {"login days", tables.gameDataDailyLoginReward.Count(), 7},
        {"season tiers", tables.gameDataSeasonReward.Count(), 5},
        {"alarms", tables.gameDataSituationAlram.Count(), 12},
        {"help pages", tables.gameDataHelpPopup.Count(), 8},
        {"little humans", tables.gameDataLittleHuman.Count(), 2},
    };
    for (const auto& [what, count, least] : amounts) EXPECT_GE(count, least) << what;
}

TEST_F(ShippedContentTest, EachHeroHasTheCardsAndGearThatTheGuidesAndGiftsCountOn) {
    // Hero id to a card that must be among those the hero can get. A new member of kParty needs an
    // entry, as at() throws without one.
    const std::map<int, int> firstOffers = {{5, 23}, {1, 5}, {6, 19}};
    for (const int id : kParty) {
        const GameDataCharacter& hero = Tables().gameDataCharacter[id];
        EXPECT_EQ(static_cast<int>(hero.job.value()), id);
        EXPECT_GE(hero.startCards.size(), 3u);
        EXPECT_GE(hero.getCards.size(), 10u);
        EXPECT_THAT(hero.getCards, Contains(firstOffers.at(id)));
        EXPECT_EQ(Tables().gameDataEqiupItem[hero.baseEquipItem].price.sell, 0);
        // One rare piece of gear is enough. Only the first entry of its job list is compared, so a
        // hero named further down doesn't count.
        EXPECT_TRUE(std::ranges::any_of(Tables().gameDataEqiupItem, [&](const GameDataEqiupItem& gear) {
            return gear.job.at(0) == hero.job.value() && gear.grade == EnumDataGrade::Rare;
        })) << id;
    }
}

TEST_F(ShippedContentTest, APlayerCanMeetEveryRowAndEveryKindThatTheCodeHas) {
    const DataContainers& tables = Tables();
    const std::set<int> options = Numbers(tables.gameDataEqiupItem, &GameDataEqiupItem::optionId);
    // Equality works both ways: a card in the table that no holder lists fails, and so does a
    // listed card that has no row.
    EXPECT_EQ(Cards(), Ids(tables.gameDataCard));
    EXPECT_EQ(Effects(), Ids(tables.gameDataBattleEffect));
    EXPECT_EQ(options, Ids(tables.gameDataEquipItemOption));

    // Generic, because missions and achievements have different row types, with a different enum
    // for the kind.
    const auto conditionKind = [](const auto& row) { return row.condition.kind; };
    const auto creatureKind = [&](int id) { return tables.gameDataCharacter[id].kind; };
    const auto targetMethod = [](const GameDataCard& card) { return card.target.method; };
    // Starts from the monsters alone, so a kind found only on a hero or a chest doesn't satisfy
    // it.
    EXPECT_EQ(Numbers(Monsters(), creatureKind), Every<EnumDataCharacterKind>());
    EXPECT_EQ(Numbers(tables.gameDataCard, targetMethod), Every<EnumDataTargetMethod>());
    EXPECT_EQ(Numbers(tables.gameDataItem, &GameDataItem::kind), Every<EnumDataItemKind>());
    EXPECT_EQ(Numbers(tables.gameDataMission, conditionKind), Every<EnumDataMissionKind>());
    EXPECT_EQ(Numbers(tables.gameDataAchievement, conditionKind), Every<EnumDataAchiKind>());
    EXPECT_EQ(Numbers(tables.gameDataBattleEffect, &GameDataBattleEffect::effectType),
              Every<EnumDataBattleEffectType>());

    using enum AssetPackageKey;
    EXPECT_THAT(Kinds(BattleEffect, Effects()), IsSupersetOf(KindsInCode("battle/effects", "BattleEffect")));
    EXPECT_THAT(Kinds(VornStoneEffect, Ids(tables.gameDataVornStone)),
                IsSupersetOf(KindsInCode("battle/stones", "VornStone")));
    EXPECT_THAT(Kinds(EquipItemOption, options), IsSupersetOf(KindsInCode("battle/options", "EquipItemOption")));
    EXPECT_THAT(Kinds(Achievement, Ids(tables.gameDataAchievement)),
                IsSupersetOf(KindsInCode("screens/achievements", "Achievement")));
}

TEST_F(ShippedContentTest, TextsGiveTheTimesChancesAndStrengthsOfTheirRowsInBothLanguages) {
    for (const SystemLanguage language : {SystemLanguage::English, SystemLanguage::Korean}) {
        // LoadLocalLanguageData takes no argument, so the language has to be in the device data
        // before the call.
        UserDataManager::Instance().Device->language = static_cast<int>(language);
        // Stops the test on failure, since the loops below would otherwise judge texts of another
        // language.
        ASSERT_TRUE(GameDataManager::Instance().LoadLocalLanguageData());
        const auto expect = [](const std::string& key, const std::set<float>& numbers) {
            // The text may hold further numbers, and an empty set of numbers is met by whatever it
            // says.
            EXPECT_THAT(NumbersIn(TextHelper::Raw(key)), IsSupersetOf(numbers)) << key;
        };
        for (const auto& card : Tables().gameDataCard) {
            // A card of several hits needs its effects only for the attribute that each leaves.
            if (card.data.size() > 1) continue;
            for (const auto& effect : card.battleEffect) {
                expect(card.infomation, NumbersOf(effect.id, effect.usingTime, effect.rate, effect.value));
            }
        }
        for (const auto& item : Tables().gameDataItem) {
            for (const auto& effect : item.battleEffect) {
                // Zero seconds and a chance of 1 switch those two demands off, which leaves the
                // strength.
                if (effect.id) expect(item.infomation, NumbersOf(effect.id, 0, 1, effect.value));
            }
        }
        for (const auto& stone : Tables().gameDataVornStone) {
            if (stone.useRate < 1) expect(stone.infomation, {std::round(stone.useRate * 100)});
            if (stone.battleEffect.id) expect(stone.infomation, {stone.battleEffect.usingTime.value()});
            // The stat is a factor here: 1.25 asks for 25.
            if (stone.stat.kind.IsAttr()) expect(stone.infomation, {std::round((stone.stat.value - 1) * 100)});
        }
    }
}

}  // namespace
}  // namespace game
