#include "engine/storage/codecs.h"
#include "fuzz/readers.h"
#include "game/gamedata/data_file_list.h"
#include "game/server/reply_reader.h"

namespace fuzz {
namespace {

using namespace engine;
using namespace game;
using namespace game::routes;

constexpr localserver::UnixTime kStartTime = 1'748'736'000;
constexpr localserver::UnixTime kHour = 3600;
constexpr const char* kNewPlayer = R"({"account": {"kind": 2, "id": "fuzzer"}, "reset": true})";

struct Route {
    std::string_view path;
    Value (*sample)() = [] { return Value(); };
};

/// Only a social service's account is linked.
Value LinkSample() {
    auto link = FromValue<RTSetSocialAccountRequestData>(Sample<RTSetSocialAccountRequestData>());
    link.account.kind = RTUserKind::Facebook;
    return ToValue(link);
}

const Route kRoutes[] = {
    {kCheckServer.path, Sample<RTCheckServerRequestData>},
    {kRegister.path, Sample<RTUserRegisterRequestData>},
    {kLogin.path, Sample<RTUserLoginRequestData>},
    {kCheckAccount.path, Sample<RTUserCheckRequestData>},
    {kCheckToken.path},
    {kSetSocialAccount.path, LinkSample},
    {kSave.path, Sample<RTSaveUserDataRequest>},
    {kLoad.path},
    {kSetNickname.path, Sample<RTSetNicknameRequest>},
    {kAddScore.path, Sample<RTRankRequest>},
    {kTopRanks.path, Sample<RTTopRankRequest>},
    {kCheckSeason.path},
    {kDailyLogin.path},
    {kClearAchievement.path, Sample<RTClearAchievementRequest>},
    {kBuyChestBox.path, Sample<RTBuyChestBoxRequest>},
    {kCancelChestBox.path, Sample<RTBuyChestBoxCancelRequest>},
    {kUseChestBoxes.path},
    {kDonation.path, Sample<RTDonationReqeust>},
    {kOfflineHistory.path, Sample<RTOfflineHistoryReqeust>},
    {kContinue.path},
    {kGoddessGift.path},
    {kSetTestbot.path},
    {kDataListRoute},
    {kDataDownloadRoute},
};

/// One server takes every input, from a signed-in player and an hour apart, so that its database fills and seasons
/// pass.
class RequestTarget : public Target {
public:
    explicit RequestTarget(const localserver::ServerOptions& installation)
        : installation_(installation), server_(installation) {}

    std::vector<std::string> Seeds() override {
        Form download = FormOf("{}");
        download.Add("id", std::string(kDataAccountName));
        download.Add("pw", installation_.dataPassword);
        download.Add("key", "GameDataItem");

        std::vector<std::string> seeds;
        for (std::size_t route = 0; route < std::size(kRoutes); ++route) {
            const bool isDataRoute = kRoutes[route].path == kDataListRoute || kRoutes[route].path == kDataDownloadRoute;
            seeds.push_back(isDataRoute ? Tagged(kForm, Tagged(route, download.Encode()))
                                        : Tagged(kRecord, Tagged(route, WriteJson(kRoutes[route].sample()))));
        }
        return seeds;
    }

    bool Feed(std::string_view input) override {
        server_.SetTime(now_ += kHour);
        const bool isForm = TakeTag(input, kLayerCount) == kForm;
        const std::string path(kRoutes[TakeTag(input, std::size(kRoutes))].path);
        if (isForm) {
            const std::optional<Form> form = Form::Decode(input);
            return form && server_.Answer({path, *form}).status == localserver::kOk;
        }
        if (path == kDataListRoute || path == kDataDownloadRoute) return false;
        if (token_.empty()) Ask(kRegister.path, kNewPlayer);
        return Ask(path, input) != RTErrorCode::ResponseError;
    }

private:
    enum Layer { kRecord, kForm, kLayerCount };

    Form FormOf(std::string_view record) const {
        return {{{"authKey", installation_.accessKey}, {"token", token_}, {"requestData", std::string(record)}}};
    }

    RTErrorCode Ask(std::string_view path, std::string_view record) {
        const std::string body = server_.Answer({std::string(path), FormOf(record)}).body;
        const Envelope reply = ReadEnvelope(Gunzip(body).value_or(""));
        Expect(reply.errorCode.has_value(), "the game can read every reply");
        if (reply.tokenData) token_ = reply.tokenData->token;
        if (reply.errorCode == RTErrorCode::TokenError || reply.errorCode == RTErrorCode::TokenOtherLogined)
            token_ = "";
        return *reply.errorCode;
    }

    localserver::ServerOptions installation_;
    localserver::LocalServer server_;
    localserver::UnixTime now_ = kStartTime;
    std::string token_;
};

}  // namespace

std::unique_ptr<Target> MakeRequestTarget(const localserver::ServerOptions& installation) {
    return std::make_unique<RequestTarget>(installation);
}

}  // namespace fuzz
