#include <algorithm>

#include "engine/ui/button.h"
#include "game/battle/battle_character.h"
#include "game/battle/cards/card.h"
#include "game/battle/cards/card_hand.h"
#include "game/battle/hud/ui_panel_battle.h"
#include "game/dungeon/dungeon_manager.h"
#include "game/player/user_data_manager.h"
#include "pilot/hand.h"
#include "pilot/player.h"
#include "pilot/tactics.h"

namespace pilot {
namespace {

constexpr float kThinkingTime = 0.8f;
constexpr int kFloorToStudyOn = 4;
/// Well past the distance at which a raised card takes a drag for a gesture.
constexpr float kGesture = Card::kGestureDistance * 2;
/// Dearer cards must be this much better, for each AP, to be worth waiting a turn for.
constexpr float kPatienceCost = 0.92f;

bool IsHandAtRest(const DungeonManager& dungeon) {
    const auto isReady = [](Ref<Card> card) {
        return card->GetObject()->IsActiveInHierarchy() && card->state == Card::State::None && !card->IsLocked;
    };
    return dungeon.state() == DungeonManager::State::Turn && std::ranges::all_of(dungeon.cardHand->cards(), isReady);
}

}  // namespace

Routine Player::TakeTurn() {
    const DungeonManager& dungeon = DungeonManager::Instance();
    if (!IsHandAtRest(dungeon)) co_return;
    co_await WaitRealSeconds(kThinkingTime);
    if (!IsHandAtRest(dungeon)) co_return;

    const bool hasLeisure = IsCareful() && UserDataManager::Instance().Run().dungeonLevel == kFloorToStudyOn;
    if (hasLeisure && !std::exchange(knowsBattleScreen_, true)) co_return co_await StudyBattleScreen();

    const Ref<BattleCharacter> hero = dungeon.turnCharacter;
    const auto canPay = [hero](const Move& move) { return move.card->spendAP() <= hero->APCount(); };
    std::vector<Move> moves = LegalMoves(hero);
    for (Move& move : moves) {
        if (!IsCareful()) move.worth = canPay(move) ? 1 + random_.Value() : 0;
        if (!canPay(move)) move.worth *= hero->IsMaxAPCount() ? 0 : kPatienceCost;
        if (move.card->IsMarkedForChange()) move.worth = 0;
    }
    std::ranges::stable_sort(moves, std::greater(), &Move::worth);

    for (const Move& move : moves) {
        // An earlier gesture may have ended the turn, and with it the cards of the hand.
        if (!move.card) continue;
        if (move.worth <= 0 || !canPay(move)) break;
        if (co_await Play(move)) co_return;
    }
    co_await ExchangeUselessCards();
    co_await hand::Tap(dungeon.panelBattle->turnEndButton);
}

Task<bool> Player::Play(Move move) {
    const std::optional<Vec2> grip = hand::PointOn(move.card->GetObject());
    if (!grip || (move.target && !hand::AimPointOn(move.target->GetObject()))) co_return false;

    co_await hand::Press(*grip);
    co_await hand::MoveTo(*grip + Vec2{0, kGesture});
    const Vec2 middle = App().ScreenSize() / 2;
    co_await hand::MoveTo(move.target ? hand::AimPointOn(move.target->GetObject()).value_or(middle) : middle);
    // The gesture takes frames, in which a battle event may end the turn and take the card away.
    const bool wasTaken =
        move.card && move.card->state == Card::State::Using && (!move.target || move.card->targetingCharacter);
    co_await hand::Release();
    co_return wasTaken;
}

Routine Player::ExchangeUselessCards() {
    const Ref<BattleCharacter> hero = DungeonManager::Instance().turnCharacter;
    if (!hero || !hero->characterUserData->CheckHasDeckCards()) co_return;

    const std::vector<Move> moves = LegalMoves(hero);
    const std::vector<Ref<Card>> held = hero->hasCards;
    for (const Ref<Card> card : held) {
        const auto isOfUse = [&](const Move& move) { return move.card == card && (move.worth > 0 || !IsCareful()); };
        if (!card || card->IsMarkedForChange() || std::ranges::any_of(moves, isOfUse)) continue;
        if (const auto grip = hand::PointOn(card->GetObject())) co_await hand::Drag(*grip, *grip - Vec2{0, kGesture});
    }
}

}  // namespace pilot
