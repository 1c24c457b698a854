#pragma once

#include <functional>

#include "engine/ui/fwd.h"
#include "game/core/engine.h"

namespace game {

class UIImageGroup;
class UINumber;

/// A box on sale, and its purchase: with an owned box of that kind if there is one, else with diamonds.
class UIChestBoxBuyItem : public Component {
public:
    using OnBuy = std::function<void(int boxId)>;

    /// Gives an empty parent one row for each box that has a price, and brings the rows up to date.
    static void Stock(Ref<Transform> parent, Ref<UIChestBoxBuyItem> rowTemplate, const OnBuy& onBuy);

    /// Without `onBuy` the row only informs.
    Ref<UIChestBoxBuyItem> Setting(int id, OnBuy onBuy);
    void Reflash();
    void CBButtonBuy();

    Ref<Label> nameText;
    Ref<Label> informationText;
    Ref<UIImageGroup> imageGroup;
    Ref<UINumber> priceNumber;
    Ref<Label> hasCountText;
    FIELDS(nameText, informationText, imageGroup, priceNumber, hasCountText)

    int boxId = 0;

private:
    void BuyFromServer();
    void BuyOffline();

    OnBuy onBuy_;
};

}  // namespace game
