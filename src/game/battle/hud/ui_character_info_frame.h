/*
 * Declares a component whose widgets are wired up through its fields and filled from a hero's
 * shared record, which it reads but doesn't keep.
 */
#pragma once

#include <memory>

#include "engine/ui/fwd.h"
#include "game/core/engine.h"

namespace game {

class UIBar;
class UICharacterStatusBar;
class UICooltimeBar;
class UIImageGroup;
class UINumber;
struct UserDataCharacter;

/// A hero's frame at the side of the screen.
class UICharacterInfoFrame : public Component {
public:
    using Record = std::shared_ptr<UserDataCharacter>;

    // Call it before the others when the frame gets a hero: it also resets the slide and the
    // effect timers.
    Ref<UICharacterInfoFrame> Setting(const Record& data);
    void StatUpdate(const Record& data);
    /// Slides out for the hero whose turn it is.
    void Select(bool isSelect);

    void SetExp(const Record& data);
    void AddExp(float value);
    void SetHP(const Record& data);
    // Takes a change to the bar's value, while SetHP reads the total and the maximum from the
    // record.
    void AddHP(float value);
    void SetCooltimeValue(float value);
    void SetAPCount(int count, int max);

    Ref<RectTransform> pivot;
    Ref<UIImageGroup> bgImageGroup;
    Ref<RawImage> characterThumbnailImage;
    Ref<UINumber> levelNumber;
    Ref<UIBar> expBar;
    Ref<UIBar> hpBar;
    Ref<UICooltimeBar> cooltimeBar;
    Ref<UICharacterStatusBar> statusBar;
    FIELDS(pivot, bgImageGroup, characterThumbnailImage, levelNumber, expBar, hpBar, cooltimeBar, statusBar)

private:
    void OnUpdate() override;
};

}  // namespace game
