/*
 * Turns account kinds and server player records into texts for the screens, with the wording taken
 * from the text table by key. SocialText relies on SocialName for the service's name, and the
 * player texts share DateText for their dates.
 */
#include "game/app/social_accounts.h"

#include "game/core/text_helper.h"
#include "game/core/time_helper.h"
#include "game/screens/widgets/currency_numbers.h"

namespace game {
namespace {

std::string DateText(std::int64_t unixSeconds, std::string_view format) {
    return TimeHelper::ConvertFromUnixTimestamp(static_cast<double>(unixSeconds)).ToString(format);
}

}  // namespace

bool IsSocialKindOffered(RTUserKind kind) {
    return kind == RTUserKind::GooglePlaygame || kind == RTUserKind::Facebook;
}

// Throws for a kind that SocialName does not know, so it must not be called with RTUserKind::None.
std::string SocialText(std::string_view key, RTUserKind kind) {
    return TextHelper::Get(key, SocialName(kind));
}

std::string SocialName(RTUserKind kind) {
    switch (kind) {
        case RTUserKind::GooglePlaygame: return TextHelper::Get("GooglePlaygame");
        case RTUserKind::AppleGamecenter: return TextHelper::Get("AppleGamecenter");
        case RTUserKind::Facebook: return TextHelper::Get("Facebook");
        default: throw Error("that kind of account belongs to no outside service");
    }
}

std::string PlayerTitleText(std::string_view key, const ServerDataPlayer& player) {
    // An empty nickname is replaced by the text table's name for a nameless player, so the title
    // never has a gap.
    return TextHelper::Get(key, player.nickname.empty() ? TextHelper::Get("이름없는모험가") : player.nickname);
}

std::string PlayerInfoText(const ServerDataPlayer& player) {
    // A registration date of 0 counts as not set; the join date then stands in for it.
    const std::int64_t began = player.regDate != 0 ? player.regDate : player.joinDate;
    // The list of boxes may be absent, which counts as 0 boxes.
    const auto boxCount = player.hasChestBoxes ? player.hasChestBoxes->size() : 0;
    return TextHelper::Get("유저정보내용", DateText(began, "yyyy-MM-dd hh:mm:ss"), ToDiamonds(player.diamondPoint),
                           boxCount);
}

std::string PlayerLastLoginText(const ServerDataPlayer& player) {
    return TextHelper::Get("유저정보마지막로그인", DateText(player.joinDate, "yyyy-MM-dd"));
}

}  // namespace game
