#pragma once

#include <functional>
#include <vector>

#include "engine/ui/fwd.h"
#include "game/core/engine.h"
#include "game/player/user_data_item.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class UIImageGroup;
class UINumber;
class UINumberFloat;

ENUM(TradeKind, Buy, Sell, Donation)
/// From `Weapon` to `Rune` these are the numbers of `EnumDataEquipKind`.
ENUM(InventoryTabCategory, All, Weapon, Shield, Necklace, Ring, Rune, Consumable = 999)

/// The cell that shows a stack of items, a piece of gear or a relic stone, on every screen.
class UIInventoryItem : public Component {
public:
    using OnSelect = std::function<void(Ref<UIInventoryItem>)>;

    /// Resets the cell and shows the record, which it shares with the caller.
    Ref<UIInventoryItem> Setting(InventoryRecord itemData, OnSelect onSelect = {});
    void Init();
    void OnClick();
    void Reflash() { DataSerialize(); }
    void DataSerialize();

    const InventoryRecord& ItemData() const { return itemData_; }
    /// One of these two is null.
    std::shared_ptr<UserDataItem> ItemUserData() const;
    std::shared_ptr<UserDataEquipItem> EquipItemUserData() const;
    int ID() const { return id_; }
    /// 0 for the merchant's stock.
    std::uint64_t CreateId() const { return createId_; }
    std::int64_t Date() const { return date_; }
    /// What the cell shows: less than the record holds while some of it waits in a trade buffer.
    int Count() const { return count_; }
    /// Whether it shows this very record.
    bool IsEqual(const InventoryRecord& data) const;
    bool IsJob(int characterId) const;

    /// Of one unit: coins, or hundredths of a diamond for a donation.
    int CalcPrice(TradeKind tradeKind) const;
    void ShowPrice(TradeKind kind);
    void HidePrice();
    /// Changes only the label.
    void SetCount(int count);
    /// Nothing for equipment.
    void AddCount(int addValue);

    /// Also sets the record's `isEquipped`.
    void ShowEquipMark(bool isActive);
    void SoldoutMark();
    /// These three take units away, and mark and lock the cell when none are left.
    void StoreSell(int count) { GiveUp(TradeKind::Sell, count); }
    void StoreBuy(int count) { GiveUp(TradeKind::Buy, count); }
    void StoreDonation(int count) { GiveUp(TradeKind::Donation, count); }
    void GiveUp(TradeKind kind, int count);
    void StoreUnset(bool useFX);
    void ShowTradeMark(TradeKind kind);
    void SetClickable(bool isClickable);

    Ref<UIImageGroup> frameImageGroup;
    Ref<UIImageGroup> attrImageGroup;
    Ref<UIImageGroup> itemImageGroup;
    Ref<UIImageGroup> equipItemImageGroup;
    Ref<Label> nameText;
    Ref<Label> statText;
    Ref<UINumber> countNumber;
    Ref<UINumber> levelNumber;
    Ref<Image> focusImage;
    Ref<UINumber> storeTradePriceNumber;
    Ref<UINumberFloat> donationTradePriceNumber;
    Ref<Button> storeSellButton;
    Ref<Button> storeBuyButton;
    Ref<Object> storeSellMark;
    Ref<Object> storeBuyMark;
    Ref<Button> storeUnsetButton;
    Ref<ParticleSystem> fxUse;
    Ref<ParticleSystem> fxSell;
    Ref<ParticleSystem> fxBuy;
    Ref<ParticleSystem> fxStoreUnset;
    Ref<Image> usedImage;
    FIELDS(frameImageGroup, attrImageGroup, itemImageGroup, equipItemImageGroup, nameText, statText, countNumber,
           levelNumber, focusImage, storeTradePriceNumber, donationTradePriceNumber, storeSellButton, storeBuyButton,
           storeSellMark, storeBuyMark, storeUnsetButton, fxUse, fxSell, fxBuy, fxStoreUnset, usedImage)

    std::vector<EnumDataClass> EquipItemJobs;
    InventoryTabCategory tabCatagory = InventoryTabCategory::All;
    OnSelect onSelect;

private:
    void OnDisable() override;
    void DrawStack(const UserDataItem& stack);
    void DrawEquipment(const UserDataEquipItem& piece);
    void DrawGear(const UserDataEquipItem& piece);
    void ShowUsedImage(bool isShown);

    InventoryRecord itemData_;
    int id_ = 0;
    std::uint64_t createId_ = 0;
    std::int64_t date_ = 0;
    int count_ = 0;
    bool isAddedButtonListener = false;
};

/// The localised name of a piece of gear or a relic stone.
std::string EquipmentName(int id);

}  // namespace game
