#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "engine/ui/fwd.h"
#include "engine/ui/pointer.h"
#include "game/core/engine.h"
#include "game/gamedata/enum_data.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace game {

class AssetDataIdToTemplate;
class BattleCharacter;
class UIImageGroup;
struct GameDataCard;

/// What is printed on a card: its name, its rules and its cost, in a frame of its owner's colour.
class CardFrame : public Component {
public:
    void Setting(Ref<BattleCharacter> character, const GameDataCard& cardDP, bool useAttrDamage);
    void PrintAP(int ap, bool isUseable);

    Ref<Label> nameText;
    Ref<Label> effectText;
    Ref<Label> spendAPText;
    Color colorUseable;
    Color colorNotUse;
    FIELDS(nameText, effectText, spendAPText, colorUseable, colorNotUse)
};

/// One card on the screen: in a hero's hand, hidden in a monster's, offered for choice, or only on view.
/// The template is /ui/battle/card, 600 x 840 units: scale it after spawning.
class Card : public Component, public PressHandler, public DragHandler, public HoverHandler {
public:
    /// `Getting` is flying in from the deck, `Selecting` is raised, `Using` is being dragged or aimed.
    NESTED_ENUM(State, None, Getting, Selecting, Canceled, Using, Used)
    using Callback = std::function<void(Ref<Card>)>;

    /// How far a raised card is dragged, in pixels: up to use it, down to exchange it.
    static constexpr float kGestureDistance = 20;
    /// A card that needs no aiming is played when it is let go at least this many pixels up the screen.
    static constexpr float kPlayHeight = 200;

    /// Each of these three resets all that an earlier use of the object left behind.
    Ref<Card> Setting(Ref<BattleCharacter> battleCharacter, int cardId);
    /// A card on offer, which only reports a tap, even while it is locked.
    Ref<Card> GetModeSetting(Ref<BattleCharacter> battleCharacter, int cardId, Callback onSelected);
    /// A locked card with its tags and its number of copies.
    void ViewModeSetting(Ref<BattleCharacter> battleCharacter, int cardId);
    void ViewCharacterThumbnailAndHasInfo();
    /// Unlocked and at rest.
    void Reset();

    /// At least 1, whatever the discount.
    int spendAP() const;
    /// Whether it is played by dragging it up, rather than by aiming it.
    bool IsDragable() const;
    void SetAPBonus(int bonus);
    void APUpdate();

    /// Plays it. `target` may be empty.
    void Use(Ref<BattleCharacter> target);
    void SetChangeMark(bool active);
    bool IsMarkedForChange() const { return changeReserveMark->IsActiveSelf(); }
    void Selecting();
    void Unselect();
    /// Ends whatever the finger is doing with it, without playing it.
    void CancelGesture();

    void OnPress(PointerEvent& event) override;
    void OnRelease(PointerEvent& event) override;
    bool WantsDrag() const override { return !IsLocked && !IsGetMode; }
    void OnDrag(PointerEvent& event) override;
    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerLeave(PointerEvent& event) override;

    /// The face, which is raised while the card itself stays under the finger.
    Ref<RectTransform> pivot;
    Ref<UIImageGroup> cardImageGroup;
    Ref<Transform> rootFrame;
    /// `CardFrame` templates by hero id.
    Ref<AssetDataIdToTemplate> assetDataCardFrame;
    Ref<Object> newMark;
    Ref<Object> rootCharacterThumbnail;
    Ref<ParticleSystem> fxActive;
    Ref<ParticleSystem> fxCasting;
    Ref<ParticleSystem> fxUsed;
    Ref<ParticleSystem> fxChange;
    Ref<ParticleSystem> fxSelected;
    Ref<Object> mouseOverMark;
    Ref<Object> changeReserveMark;
    Ref<Label> tagText;
    Ref<Label> sizeText;
    Ref<AudioSource> audioChangeMark;
    Ref<AudioSource> audioUnchangeMark;
    FIELDS(pivot, cardImageGroup, rootFrame, assetDataCardFrame, newMark, rootCharacterThumbnail, fxActive, fxCasting,
           fxUsed, fxChange, fxSelected, mouseOverMark, changeReserveMark, tagText, sizeText, audioChangeMark,
           audioUnchangeMark)

    int id = 0;
    const GameDataCard* cardDP = nullptr;
    int apBonus = 0;
    Ref<BattleCharacter> battleCharacterRef;
    /// Hears the card when its use starts, and nothing when it is put back.
    Callback onUsing;
    State state = State::None;
    Ref<RectTransform> rectTransform;
    Ref<CardFrame> cardFrame;
    bool IsLocked = false;
    /// Its place in the fan.
    Vec3 savePosition;
    Quat saveRotation;
    int saveSiblingIndex = 0;
    Vec3 arrowStartPosition;
    std::vector<Ref<BattleCharacter>> targetBattleCharacters;
    std::vector<Ref<ParticleSystem>> targetingMarks;
    EnumDataTargetTeam targetTeam{};
    EnumDataTargetMethod targetMethod{};
    EnumDataMOS targetMos{};
    Ref<BattleCharacter> targetingCharacter;
    bool IsGetMode = false;
    Callback onSelected;
    Ticks clickTime = 0;
    Vec2 clickPosition;

private:
    void Bind(Ref<BattleCharacter> battleCharacter, int cardId, bool isGetMode);
    void PrintFace();
    std::string Tags() const;
    void ShowTagsAndCount();
    void HideMouseOverMark();

    void Lower();
    void Exchange();
    void Using(PointerEvent& event);
    void SetWorldPosition(Vec2 screenPoint, bool isSmooth);
    void Aim(Vec2 screenPoint);
    void SetTargetingCharacter(Ref<BattleCharacter> character);
    bool IsLegalTarget(Ref<BattleCharacter> character) const;
    void Use(Vec2 releasePoint);
    void StopTargeting();
    void PutBack();

    Tween dragSmoothItr;
    bool isExchangeRefused_ = false;
};

}  // namespace game
