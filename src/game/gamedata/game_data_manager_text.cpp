/*
 * Builds the text that players see for characters, cards, stones and equipment, and keeps the
 * nation dictionaries. Rows from GetData supply text keys and numbers, TextHelper turns the keys
 * into the current language, and the numbers are scaled and formatted here. The text and stat
 * methods therefore need the tables loaded, and GetData throws before that. The nation lookups
 * read dictionaries that MakeNationDict must have filled; until then they give the fallback.
 */
#include <fmt/format.h>

#include <charconv>

#include "game/battle/formula_character.h"
#include "game/core/shuffe_utility.h"
#include "game/core/text_helper.h"
#include "game/dungeon/weather/weather_manager.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_character.h"
#include "game/player/user_data_item.h"

namespace game {
namespace {

constexpr const char* kFallbackNation = "US";
// The one stone whose options GetVornStoneOption can put into words.
constexpr int kLowHpStoneId = 10018;
constexpr std::string_view kValueToken = "attack";
constexpr const char* kRaisedColor = "00FF00FF";
constexpr const char* kLoweredColor = "FF0000FF";

// Multiplies the character's bonus by that of the weather: 1.5 and 0.5 give 0.75. A missing
// character counts as 1, a missing weather manager leaves the character's bonus alone, and a card
// without an attribute is never scaled.
float AttributeFactor(EnumDataBattleAttr cardAttr, const UserDataCharacter* character) {
    if (cardAttr == EnumDataBattleAttr::None) return 1;
    const float own = character ? FormulaCharacter::GetAttackBounsForCharacterAttr(character->nowAttr, cardAttr) : 1;
    if (!WeatherManager::IsInstance()) return own;
    return own * FormulaCharacter::GetAttackBonusForWeather(cardAttr, WeatherManager::Instance().nowWeatherCategory);
}

/// What stands in a card's description for "[attack]", "[attack1]" and so on. Any other token is dropped.
std::string CardValueText(const GameDataCard& card, std::string_view token, float factor) {
    if (token.find(kValueToken) == std::string_view::npos) return {};
    const std::string_view digits = token.substr(kValueToken.size());
    // The index stays 0 when no digits follow, so "[attack]" means the first value and "[attack1]"
    // the second.
    std::size_t index = 0;
    const auto parsed = std::from_chars(digits.begin(), digits.end(), index);
    // Parsing an empty string reports an error too, which is why that error counts only when there
    // are digits. The other two tests reject trailing characters, as in "1x", and an index past
    // the card's values.
    if ((!digits.empty() && parsed.ec != std::errc{}) || parsed.ptr != digits.end() || index >= card.data.size()) {
        throw Error(fmt::format("card {} has no value for [{}]", card.id.value(), token));
    }

    const float base = card.data[index].value;
    const float value = base * factor;
    const std::string percent = FormatText("{0:0}%", value * 100);
    // The exact comparison works because a factor of 1 gives the base back unchanged. A base of
    // 1.5 with a factor of 1.2 gives 1.8, shown as "180%" in the raised colour.
    if (value == base) return percent;
    return FormatText("<color=#{0}>{1}</color>", value > base ? kRaisedColor : kLoweredColor, percent);
}

std::string Tag(const std::string& nameKey) {
    return FormatText("#{0} ", TextHelper::Get(nameKey));
}

}  // namespace

std::string GameDataManager::GetCharacterName(int id) {
    return TextHelper::Get(GetData().gameDataCharacter[id].name);
}

std::string GameDataManager::GetCardName(int id) {
    return TextHelper::Get(GetData().gameDataCard[id].name);
}

std::string GameDataManager::GetCardInformation(int cardId, const UserDataCharacter* character, bool useAttrDamage) {
    const GameDataCard& card = GetData().gameDataCard[cardId];
    const float factor = useAttrDamage ? AttributeFactor(card.attr, character) : 1;

    std::string text = TextHelper::Get(card.infomation);
    // The search resumes where the replacement begins. That ends because CardValueText never
    // returns a '['.
    for (auto open = text.find('['); open != std::string::npos; open = text.find('[', open)) {
        const auto close = text.find(']', open);
        if (close == std::string::npos) throw Error(fmt::format("card {}'s description never closes a '['", cardId));
        // For "[attack1]" at position 0, `close` is 8: nine characters are replaced, and the token
        // passed on is the seven between the brackets.
        text.replace(open, close + 1 - open, CardValueText(card, text.substr(open + 1, close - open - 1), factor));
    }
    return text;
}

std::string GameDataManager::GetVornStoneInformation(int stoneId) {
    return TextHelper::Get(GetData().gameDataVornStone[stoneId].infomation);
}

std::string GameDataManager::GetVornStoneOption(int stoneId) {
    const std::vector<float>& options = GetData().gameDataVornStone[stoneId].options;
    if (stoneId != kLowHpStoneId) return TextHelper::Get("보른스톤-옵션없음");
    // The loop below steps back by two and stops at exactly 0, so an odd count would make the
    // unsigned `end` wrap around.
    if (options.size() % 2 != 0) throw Error(fmt::format("the options of stone {} are not whole pairs", stoneId));

    std::string lines;
    // Runs from the last pair to the first. Options of 0.5, 1.2, 0.3 and 1.5 give a line with
    // about 30 and 50, then one with about 50 and 20: the first of a pair is a share, the second a
    // factor whose excess over 1 is shown.
    for (std::size_t end = options.size(); end > 0; end -= 2) {
        if (!lines.empty()) lines += '\n';
        lines += TextHelper::Get("처절한보른석-옵션", options[end - 2] * 100, (options[end - 1] - 1) * 100);
    }
    return lines;
}

std::string GameDataManager::GetEquipItemInformation(
    const UserDataEquipItem& itemData,
    const std::function<void(const std::string&, const std::string&, const std::string&)>& onResult) {
    const GameDataEqiupItem& row = GetData().gameDataEqiupItem[itemData.id];

    std::string stats;
    for (const auto& stat : row.stat) {
        if (!stats.empty()) stats += "  |  ";
        stats += FormatText("{0} {1}", TextHelper::Get(GetData().gameDataStat[stat.kind].key),
                            GetEquipItemStatString(row.grade, row.upgradeId, itemData.level, stat));
    }

    std::string tags = itemData.attr == EnumDataBattleAttr::None ? "" : Tag(GetData().gameDataAttr[itemData.attr].name);
    std::string optionText;
    // Without an option the middle line stays empty, but its line break remains, so the stats and
    // tags keep their places.
    if (row.optionId) {
        const GameDataEquipItemOption& option = GetData().gameDataEquipItemOption[row.optionId];
        tags += Tag(option.name);
        optionText = TextHelper::Get(option.infomation, FormatArguments(option.options.begin(), option.options.end()));
    }

    if (onResult) onResult(stats, optionText, tags);
    return FormatText("{0}\n{1}\n{2}", stats, optionText, tags);
}

float GameDataManager::GetRealStatValue(EnumDataStat stat, int statValue) {
    // Tables hold stats as whole numbers in units of 1/baseValue: 150 with a base of 100 is 1.5.
    // The casts come first, since an integer division would drop the fraction.
    return static_cast<float>(statValue) / static_cast<float>(GetData().gameDataStat[stat].baseValue);
}

std::string GameDataManager::GetStatValueString(EnumDataStat stat, int statValue) {
    const float value = GetRealStatValue(stat, statValue);
    // Shares are shown as percentages, so 0.125 becomes "12.5%". Speed keeps up to two decimals
    // and gets a unit, and the rest are rounded to whole numbers with digit grouping.
    switch (stat) {
        case EnumDataStat::Armor:
        case EnumDataStat::Resistance:
        case EnumDataStat::Evel: return FormatText("{0:0.##}%", value * 100);
        case EnumDataStat::Speed: return FormatText("{0:0.##}{1}", value, TextHelper::Get("초"));
        default: return FormatText("{0:n0}", value);
    }
}

std::string GameDataManager::GetEquipItemStatString(Nullable<EnumDataGrade> grade, Nullable<int> upgradeId, int level,
                                                    const GameDataEqiupItem::_stat& statData,
                                                    const std::function<void(bool, const std::string&)>& onReslut) {
    // A missing grade is passed as 0, which lies below the first real grade, Common = 1.
    const float value = FormulaCharacter::CalcEquipItemUpgrade(static_cast<int>(grade.value_or(EnumDataGrade{})),
                                                               upgradeId, statData.kind, statData.value, level);
    bool isIncrease = true;
    std::string text;
    if (statData.kind == EnumDataStat::Speed) {
        // Speed is a factor around 1: 1.2 reads as 20% with the word for an increase, and 0.8 as
        // -20% with the word for a decrease. Exactly 1 counts as an increase.
        isIncrease = value >= 1;
        text = FormatText("{0:0}% {1}", FormulaCharacter::Nearest((value - 1) * 100),
                          isIncrease ? TextHelper::Get("증가") : TextHelper::Get("감소"));
    } else if (statData.kind == EnumDataStat::Attack) {
        // The cast cuts the fraction off and does not round: 12.9 is shown as 12.
        text = FormatText("{0}", static_cast<int>(value));
    }
    if (onReslut) onReslut(isIncrease, text);
    return text;
}

void GameDataManager::MakeNationDict() {
    MakeNationDict(GetData().gameDataNation);
}

void GameDataManager::MakeNationDict(const Table<GameDataNation>& nations) {
    std::map<std::string, std::string> names;
    std::map<std::string, std::vector<std::string>> byLanguage;
    // Relies on the row ids running from 1 to Count() without a gap.
    for (int id = 1; id <= nations.Count(); ++id) {
        const GameDataNation& nation = nations[id];
        if (!names.emplace(nation.code, nation.name).second) {
            throw Error(fmt::format("{}, row {}: the code {} is taken", nations.Name(), id, nation.code));
        }
        // A nation without a language code can be found by its code but is never drawn for a
        // language.
        if (!nation.languageCode.empty()) byLanguage[nation.languageCode].push_back(nation.code);
    }
    nationDict = std::move(names);
    languageToNationDict = std::move(byLanguage);
}

std::string GameDataManager::GetNationNameByCode(const std::string& code) const {
    const auto found = nationDict.find(code);
    return found == nationDict.end() ? kFallbackNation : found->second;
}

std::string GameDataManager::GetNationNameByLanguage(const std::string& language) const {
    const auto found = languageToNationDict.find(language);
    // A list exists only because a nation was added to it, so there is always at least one code to
    // draw from.
    return found == languageToNationDict.end() ? kFallbackNation : ShuffeUtility::RandomValue(found->second);
}

}  // namespace game
