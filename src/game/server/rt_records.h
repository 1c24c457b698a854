#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/fields.h"
#include "game/server/protocol.h"

// What the game and its server say to each other. Diamonds are hundredths and dates are Unix seconds throughout.

namespace game {

/// The raw bytes of a save file, which travel as base64 text. Empty is sent as null.
struct SaveBytes {
    void ReadFrom(const engine::Value& value, engine::ReadContext& context);
    engine::Value ToValue() const;

    std::string bytes;
};

/// Chest box ids, one per box. A server may send null, which says nothing about the player's boxes.
using ChestBoxList = std::optional<std::vector<int>>;

struct ServerDataAccount {
    RTUserKind kind = RTUserKind::None;
    std::string id;
    std::optional<std::string> displayName;
    FIELDS(kind, id, displayName)
};

struct ServerDataPlayer {
    /// True when any account is not the device's own.
    bool IsSocialLogined() const;

    std::int64_t regDate = 0;
    /// The last sign-in.
    std::int64_t joinDate = 0;
    std::vector<ServerDataAccount> accounts;
    std::string nickname;
    int dailyLoginCount = 0;
    int diamondPoint = 0;
    ChestBoxList hasChestBoxes = std::vector<int>{};
    ChestBoxList buyChestBoxes = std::vector<int>{};
    SaveBytes userdata;
    /// Below 1 when the server holds no save.
    std::int64_t savedTicks = 0;
    /// The achievements whose rewards the server has paid, wherever they were claimed.
    std::vector<int> claimedAchievementIds;
    FIELDS(regDate, joinDate, accounts, nickname, dailyLoginCount, diamondPoint, hasChestBoxes, buyChestBoxes, userdata,
           savedTicks, claimedAchievementIds)
};

struct RTUserLoginTokenData {
    std::string token;
    FIELDS(token)
};

struct RTTokenReflashData {
    bool renew = true;
    FIELDS(renew)
};

struct RTCheckServerRequestData {
    RTPlatform platform{};
    std::string mode;
    std::string clientVersion;
    FIELDS(platform, mode, clientVersion)
};

struct RTCheckServerResultData {
    RTServerState state = RTServerState::None;
    std::string newVersion;
    /// A localisation key.
    std::string message;
    std::string url;
    std::string dataVersion;
    FIELDS(state, newVersion, message, url, dataVersion)
};

struct RTUserRegisterRequestData {
    ServerDataAccount account;
    /// Discard whatever the server holds for the account.
    bool reset = false;
    /// Whole hours ahead of UTC.
    int timezone = 0;
    FIELDS(account, reset, timezone)
};

struct RTUserRegisterResultData {
    ServerDataPlayer playerData;
    FIELDS(playerData)
};

struct RTUserLoginRequestData {
    ServerDataAccount account;
    FIELDS(account)
};

struct RTUserLoginResultData {
    ServerDataPlayer playerData;
    FIELDS(playerData)
};

struct RTUserCheckRequestData {
    ServerDataAccount account;
    FIELDS(account)
};

struct RTUserCheckResultData {
    ServerDataPlayer playerData;
    FIELDS(playerData)
};

struct RTSetSocialAccountRequestData {
    RTSocialMode mode = RTSocialMode::Setting;
    ServerDataAccount account;
    std::int64_t savedTicks = 0;
    SaveBytes userdata;
    FIELDS(mode, account, savedTicks, userdata)
};

struct RTSetSocialAccountResultData {
    ServerDataPlayer playerData;
    FIELDS(playerData)
};

struct RTSaveUserDataRequest {
    std::int64_t savedTicks = 0;
    SaveBytes userdata;
    FIELDS(savedTicks, userdata)
};

struct RTLoadUserDataResult {
    SaveBytes userdata;
    FIELDS(userdata)
};

struct RTSetNicknameRequest {
    std::string nickname;
    FIELDS(nickname)
};

struct RTRankData {
    int rank = 0;
    /// The player's name, an underscore, and a country code or a language name.
    std::string nickname;
    float score = 0;
    FIELDS(rank, nickname, score)
};

struct RTRankRequest {
    float newScore = 0;
    std::string languageCode;
    FIELDS(newScore, languageCode)
};

struct RTRankResult {
    /// The place that the score just sent takes.
    int rank = 0;
    /// The entry one place above.
    std::optional<RTRankData> nextRank;
    bool isNewRecord = false;
    FIELDS(rank, nextRank, isNewRecord)
};

struct RTTopRankRequest {
    /// 0 asks for the current season.
    int season = 0;
    int topCount = 0;
    FIELDS(season, topCount)
};

struct RTTopRankResult {
    int season = 0;
    std::vector<RTRankData> topRankDatas;
    std::optional<RTRankData> myRankData;
    std::int64_t startDate = 0;
    std::int64_t endDate = 0;
    FIELDS(season, topRankDatas, myRankData, startDate, endDate)
};

struct RTCheckSeasonResult {
    struct SeasonData {
        int season = 0;
        int rank = 0;
        /// Absent when the entry only reports a rank.
        ChestBoxList rewardIds;
        FIELDS(season, rank, rewardIds)
    };

    std::vector<SeasonData> seasonDatas;
    FIELDS(seasonDatas)
};

struct RTDailyLoginRewardResult {
    /// The day of the series that this login earned; 0 when it earned none.
    int newLoginCount = 0;
    int dailyLoginCount = 0;
    ChestBoxList hasChestBoxes;
    FIELDS(newLoginCount, dailyLoginCount, hasChestBoxes)
};

struct RTClearAchievementRequest {
    int achievementId = 0;
    FIELDS(achievementId)
};

struct RTClearAchievementResult {
    int diamondPoint = 0;
    ChestBoxList hasChestBoxes;
    FIELDS(diamondPoint, hasChestBoxes)
};

struct RTBuyChestBoxRequest {
    int boxId = 0;
    FIELDS(boxId)
};

struct RTBuyChestBoxResult {
    int diamondPoint = 0;
    ChestBoxList hasChestBoxes;
    ChestBoxList buyChestBoxes;
    FIELDS(diamondPoint, hasChestBoxes, buyChestBoxes)
};

struct RTBuyChestBoxCancelRequest {
    int boxId = 0;
    FIELDS(boxId)
};

struct RTBuyChestBoxCancelResult {
    ChestBoxList hasChestBoxes;
    ChestBoxList buyChestBoxes;
    FIELDS(hasChestBoxes, buyChestBoxes)
};

struct RTBuyChestBoxUseResult {
    /// The boxes that were just used up.
    std::vector<int> buyChestBoxes;
    FIELDS(buyChestBoxes)
};

struct RTDonationReqeust {
    /// An item's id once for every piece given.
    std::vector<int> items;
    /// The table id of every piece of gear and relic stone given.
    std::vector<int> equipItems;
    FIELDS(items, equipItems)
};

struct RTDonationResult {
    int getDiamondCount = 0;
    FIELDS(getDiamondCount)
};

struct RTGoddessGiftResult {
    std::vector<int> itemIds;
    FIELDS(itemIds)
};

struct RTOfflineHistoryReqeust {
    int diamondHistory = 0;
    std::vector<int> addChestBoxes;
    std::vector<int> removeChestBoxes;
    std::vector<int> addBuyChestBoxes;
    std::vector<int> removeBuyChestBoxes;
    FIELDS(diamondHistory, addChestBoxes, removeChestBoxes, addBuyChestBoxes, removeBuyChestBoxes)
};

struct RTOfflineHistoryResult {
    int diamondPoint = 0;
    ChestBoxList hasChestBoxes = std::vector<int>{};
    ChestBoxList buyChestBoxes = std::vector<int>{};
    FIELDS(diamondPoint, hasChestBoxes, buyChestBoxes)
};

}  // namespace game
