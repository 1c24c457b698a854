/*
 * Applies the rules that change one character's own numbers: experience, stats, action gauge,
 * equipment slots, deck and hand. `StatUpdate` rebuilds the derived values and must run again when
 * something they depend on changes, such as upgrades or the reserved card. Cards are counts in the
 * deck entries and ids in `cardHandIds`: drawing lowers a count, putting back raises it, and
 * playing a card only removes it from the hand. Equipment slots hold ids alone; the pieces belong
 * to the run and are reached through `UserDataManager`.
 */
#include "game/player/user_data_character.h"

#include <algorithm>
#include <string>

#include "game/battle/formula_character.h"
#include "game/core/shuffe_utility.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"

namespace game {
namespace {

constexpr float kGaugeGrowthPerTier = 0.2f;
constexpr float kMillisecondsPerSecond = 1000;

int CardCount(int cardId) {
    return GameDataManager::GetData().gameDataCard[cardId].count.value();
}

std::shared_ptr<UserDataDeckCard> NewDeckEntry(int cardId) {
    return std::make_shared<UserDataDeckCard>(UserDataDeckCard{.id = cardId, .size = CardCount(cardId)});
}

}  // namespace

// Raises both counts: `size` makes the copies available at once, `sizeupCount` lets
// `ResetDeckCard` bring them back.
void UserDataDeckCard::SizeUp(int count) {
    sizeupCount += count;
    size += count;
}

UserDataCharacter::UserDataCharacter(int characterId, BattleTeam team)
    : id(characterId), createId(UserDataManager::Instance().CreateItemId()), level(1), team(team) {
    const auto& tables = GameDataManager::GetData();
    const auto& row = tables.gameDataCharacter[characterId];
    for (const int cardId : row.startCards) cardDeck.push_back(NewDeckEntry(cardId));
    // `at` throws for a character whose table row lists no starting cards.
    cardDeck.at(0)->getFirstCard = true;
    if (row.slot) equipItemCreateIds.resize(tables.gameDataCharacterSlot[row.slot.value()].slots.size());
    // Runs while `stats` is still empty, so the old maximum counts as 0 and HP starts full.
    StatUpdate();
}

// The need grows in proportion to the level and always starts from row 1 of the level table: with
// a base of 100, level 3 needs 300.
int UserDataCharacter::MaxExp() const {
    return level * GameDataManager::GetData().gameDataCharacterLevel[1].nextExp.baseValue.value();
}

int UserDataCharacter::AddExp(int addExp) {
    const int oldLevel = level;
    exp += addExp;
    // Surplus carries over, and one gain can bring several levels. With a base of 100, 350 points
    // at level 1 pay 100 and then 200, which leaves level 3 with 50.
    while (exp >= MaxExp()) {
        exp -= MaxExp();
        ++level;
        hp = std::max(hp, stats.at(EnumDataStat::Hp));
    }
    return level - oldLevel;
}

int UserDataCharacter::GetUpgradeCount(EnumDataCharacterUpgradeKind kind) const {
    return static_cast<int>(std::ranges::count(levelUpgrades, kind));
}

void UserDataCharacter::StatUpdate(const StatHook& onCustomEquipItemUpdate, const StatHook& onCustomStatUpdate) {
    // Read before the stats are rebuilt, because HP is rescaled from it at the end.
    const int oldMaxHp = stats.empty() ? 0 : stats.at(EnumDataStat::Hp);

    FormulaCharacter::CalcStatsIn(*this, onCustomEquipItemUpdate);
    const auto gaugeLength = static_cast<float>(GaugeLength());
    // Fixed before the second hook, while the rate is worked out after it. At tier 1, `Speed` 500
    // gives 0.5 seconds and a rate of 1; a hook that doubles `Speed` leaves the 0.5 but makes the
    // rate 2, so the gauge fills in 0.25 seconds.
    cooltimeMax = gaugeLength / kMillisecondsPerSecond;
    if (onCustomStatUpdate) onCustomStatUpdate(stats);
    cooltimeSpeed = static_cast<float>(stats.at(EnumDataStat::Speed)) / gaugeLength;

    const auto& rules = GameDataManager::GetData().gameDataSystem[GameDataSystem::kRowId].character;
    apGetCount = rules.chargeAPCount.value();
    apMaxCount = rules.maxAPCount.value();
    cardHandMax = rules.handCount.value();

    const int newMaxHp = stats.at(EnumDataStat::Hp);
    // A first build or full HP takes the new maximum. Otherwise HP below the new maximum keeps its
    // proportion: 40 of 80 becomes 60 of 120.
    if (oldMaxHp == 0 || hp == oldMaxHp) {
        hp = newMaxHp;
    } else if (hp < newMaxHp) {
        const float growth = static_cast<float>(newMaxHp) / static_cast<float>(oldMaxHp);
        hp = std::min(newMaxHp, static_cast<int>(growth * static_cast<float>(hp)));
    }
}

// A reserved card above tier 1 lengthens the gauge by a fifth of `Speed` per extra tier: `Speed`
// 1000 with a tier 3 card gives 1400. With no card reserved, the tier is 1.
int UserDataCharacter::GaugeLength() const {
    const int speed = stats.at(EnumDataStat::Speed);
    const int tier = reserveUseCardId > 0 ? GameDataManager::GetData().gameDataCard[reserveUseCardId].tiar.value() : 1;
    if (tier <= 1) return speed;
    return static_cast<int>(static_cast<float>(speed) * (static_cast<float>(tier - 1) * kGaugeGrowthPerTier + 1));
}

bool UserDataCharacter::TimeUpdate(float dt) {
    cooltime += cooltimeSpeed * dt;
    return cooltime >= cooltimeMax;
}

void UserDataCharacter::AddAP(int apSize, bool withCooltimeFull) {
    // Noted before AP changes. With a cap of 3 and `withCooltimeFull` set, spending from 2 to 1
    // fills the gauge, but spending from 3 to 2 leaves it as it is.
    const bool wasCapped = apCount >= apMaxCount;
    apCount = std::min(apCount + apSize, apMaxCount);
    if (apCount == apMaxCount || (withCooltimeFull && !wasCapped)) cooltime = cooltimeMax;
}

void UserDataCharacter::SetEquipItem(int index, std::uint64_t createId) {
    if (index >= 0 && index < std::ssize(equipItemCreateIds)) equipItemCreateIds[index] = createId;
}

void UserDataCharacter::SettingBaseEquipItem() {
    const auto& row = GameDataManager::GetData().gameDataCharacter[id];
    if (!row.baseEquipItem) return;

    auto& userData = UserDataManager::Instance();
    const auto weapon = std::make_shared<UserDataEquipItem>(userData.CreateItemId(), row.baseEquipItem.value(), 1);
    weapon->isEquipped = true;
    SetEquipItem(0, weapon->createId);
    userData.Run().AddEquipItem(weapon);
}

EnumDataBattleAttr UserDataCharacter::GetWeaponAttr() const {
    for (const auto slot : equipItemCreateIds) {
        if (slot == 0) continue;
        const auto& piece = UserDataManager::Instance().Run().WornEquipItem(slot);
        // Skips ids that are not equipment before the table lookup, which throws for an id it
        // lacks.
        if (!IsEquipmentId(piece.id)) continue;
        if (GameDataManager::GetData().gameDataEqiupItem[piece.id].kind == EnumDataEquipKind::Weapon) return piece.attr;
    }
    return EnumDataBattleAttr::None;
}

void UserDataCharacter::ResetDeckCard() {
    // Undoes the draws of the last battle: a card with a table count of 3 and one extra copy is
    // back at 4. Clearing `cardGetCount` below makes the first cards come up again.
    for (const auto& entry : cardDeck) entry->size = CardCount(entry->id) + entry->sizeupCount;
    cardHandIds.clear();
    cardDamageCount = 0;
    cardGetCount = 0;
}

void UserDataCharacter::SetFirstCard(int cardId) {
    for (const auto& entry : cardDeck) entry->getFirstCard = entry->id == cardId;
}

void UserDataCharacter::AddDeckCard(int cardId) {
    if (const auto entry = HasDeckCard(cardId)) {
        entry->size += CardCount(cardId);
    } else {
        cardDeck.push_back(NewDeckEntry(cardId));
    }
}

std::shared_ptr<UserDataDeckCard> UserDataCharacter::HasDeckCard(int cardId) const {
    const auto found = std::ranges::find(cardDeck, cardId, &UserDataDeckCard::id);
    return found == cardDeck.end() ? nullptr : *found;
}

UserDataDeckCard& UserDataCharacter::DeckEntry(int cardId) const {
    if (const auto entry = HasDeckCard(cardId)) return *entry;
    throw Error("Character " + std::to_string(id) + " has no card " + std::to_string(cardId) + " in its deck");
}

int UserDataCharacter::GetDeckCardCount() const {
    int count = 0;
    for (const auto& entry : cardDeck) count += entry->size;
    return count;
}

int UserDataCharacter::GetCard(bool isAddHand) {
    UserDataDeckCard* drawn = TakeScriptedDraw();
    if (!drawn) {
        if (isAddHand && std::ssize(cardHandIds) >= cardHandMax) return 0;
        drawn = &PickRandomDraw();
    }
    // A scripted draw, or one from an exhausted deck, can pick an entry without copies, and its
    // count is not lowered further.
    if (drawn->size > 0) --drawn->size;
    if (isAddHand) cardHandIds.push_back(drawn->id);
    return drawn->id;
}

/// The draws that are not left to chance, and that ignore the hand's limit: the cards marked as first, then the second
/// card of the guided first turn.
UserDataDeckCard* UserDataCharacter::TakeScriptedDraw() {
    int marked = 0;
    for (const auto& entry : cardDeck) {
        // Picks the marked entry whose position among the marked ones equals `cardGetCount`. At 1,
        // the first is passed over and the second is drawn.
        if (entry->getFirstCard && marked++ == cardGetCount) {
            ++cardGetCount;
            return entry.get();
        }
    }
    if (cardHandIds.size() == 1 && !UserDataManager::Instance().Player->HasCleared(ControlGuideKind::FirstTurn)) {
        return cardDeck.at(1).get();
    }
    return nullptr;
}

UserDataDeckCard& UserDataCharacter::PickRandomDraw() const {
    const bool isExhausted = !CheckHasDeckCards();
    std::vector<int> pool;
    // A card takes one place in the pool per copy left, so sizes 3 and 1 fill three places and
    // one. In an exhausted deck each entry gets one place, which is how a draw still succeeds.
    // Negative sizes are raised to 0 because `insert` would read them as huge counts.
    for (const auto& entry : cardDeck) pool.insert(pool.end(), isExhausted ? 1 : std::max(entry->size, 0), entry->id);
    return DeckEntry(ShuffeUtility::RandomValue(pool));
}

void UserDataCharacter::AddHandCard(int cardId) {
    if (std::ssize(cardHandIds) >= cardHandMax) return;
    // Takes this very card whatever its count, which can therefore fall below 0. An unknown card
    // throws here, before the hand changes.
    --DeckEntry(cardId).size;
    cardHandIds.push_back(cardId);
}

void UserDataCharacter::HandCardToDeck(int handIndex) {
    ++DeckEntry(cardHandIds.at(handIndex)).size;
    UsedCard(handIndex);
}

void UserDataCharacter::UsedCard(int index) {
    if (index < 0 || index >= std::ssize(cardHandIds)) {
        throw Error("Character " + std::to_string(id) + " holds no card at " + std::to_string(index));
    }
    cardHandIds.erase(cardHandIds.begin() + index);
}

int UserDataCharacter::ChangeHandCard(int index) {
    // The old card goes back before the draw, so it can come straight back. Drawing without adding
    // to the hand bypasses its limit, and the new id takes over the same position.
    ++DeckEntry(cardHandIds.at(index)).size;
    return cardHandIds[index] = GetCard(/*isAddHand=*/false);
}

void UserDataCharacter::ReturnHandCards() {
    for (const int cardId : cardHandIds) ++DeckEntry(cardId).size;
    cardHandIds.clear();
}

}  // namespace game
