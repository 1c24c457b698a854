/*
 * Turns the name of the graphics chip into a preset, applies it through the asset data and writes
 * it into the player record. DeviceDefault feeds the reported name through QualityForGpu and hands
 * the result to SetQualitySetting, which raises the change event. NowQuality reads the applied
 * preset back from the asset data, so this class keeps no copy that could drift from it.
 */
#include "game/app/quality_manager.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>
#include <string>
#include <system_error>

#include "engine/render/screen.h"
#include "game/gamedata/game_data_manager.h"
#include "game/player/user_data_manager.h"

namespace game {
namespace {

// Compared whole with one piece of the chip's name, not as a prefix or a range.
constexpr std::array kFastAdrenos{"530", "540", "620", "630", "640", "650", "660", "670", "680", "685", "690"};
constexpr std::array kFastMalis{"G71", "G72", "G76", "G78"};
constexpr int kFirstFastAppleChip = 10;

/// Empty when the text has fewer parts.
std::string_view Piece(std::string_view text, char separator, int index) {
    // Each round drops one part and its separator: for index 2, "Adreno (TM) 640" becomes "(TM)
    // 640", then "640".
    for (; index > 0; --index) {
        const auto end = text.find(separator);
        if (end == std::string_view::npos) return {};
        text.remove_prefix(end + 1);
    }
    return text.substr(0, text.find(separator));
}

bool IsFastAppleChip(std::string_view chip) {
    std::string digits(chip);
    // Letters go, so "A9" reads as 9 and is slow, while "A12X" reads as 12 and is fast. A piece
    // without digits, as in "Apple GPU", counts as fast, and so does a name starting with M,
    // whatever its number.
    std::erase_if(digits, [](char c) { return c < '0' || c > '9'; });
    int generation = 0;
    // A number too large to read is a late chip all the same.
    const bool isTooLarge =
        std::from_chars(digits.data(), digits.data() + digits.size(), generation).ec == std::errc::result_out_of_range;
    return digits.empty() || isTooLarge || chip.starts_with('M') || generation >= kFirstFastAppleChip;
}

bool IsListedOrUnreadable(std::span<const char* const> fastChips, std::string_view chip) {
    return chip.empty() || std::ranges::count(fastChips, chip) > 0;
}

bool IsFastGpu(std::string_view name) {
    const auto mentions = [name](std::string_view maker) { return name.find(maker) != std::string_view::npos; };
    if (mentions("Adreno")) return IsListedOrUnreadable(kFastAdrenos, Piece(name, ' ', 2));
    if (mentions("Mali")) return IsListedOrUnreadable(kFastMalis, Piece(name, '-', 1));
    if (mentions("Apple")) return IsFastAppleChip(Piece(name, ' ', 1));
    return true;
}

}  // namespace

REGISTER_TYPE(QualityManager, Component)

Quality QualityManager::QualityForGpu(std::string_view gpuName) {
    return IsFastGpu(gpuName) ? Quality::High : Quality::Low;
}

void QualityManager::Init() {
    screenWidth = Screen::Get().Width();
    screenHeight = Screen::Get().Height();
}

void QualityManager::DeviceDefault() {
    SetQualitySetting(QualityForGpu(Screen::Get().graphicsDeviceName));
}

void QualityManager::SetQualitySetting(Quality quality) {
    // Even when the preset stays: the record may have been replaced since it was applied.
    UserDataManager::Instance().Player->graphicQuality = quality;
    const auto assets = GameDataManager::Instance().assetData;
    // Stops before the preset is applied again, so listeners hear only of a real change.
    if (assets->AppliedQualityData && assets->AppliedQualityData->quality == quality) return;
    assets->SetQualitySetting(quality);
    onChangedQuality.Raise(quality);
}

Quality QualityManager::NowQuality() const {
    const auto& applied = GameDataManager::Instance().assetData->AppliedQualityData;
    return applied ? applied->quality : Quality::High;
}

}  // namespace game
