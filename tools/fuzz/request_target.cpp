#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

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
/// A grown record is its head, its piece repeated, and its tail, split by this byte.
constexpr char kPieceMark = '\x01';
constexpr std::size_t kRepeatsPerCount = 16;
/// Far more than the server keeps for resends, whose replies list a player's boxes, and far longer than the tokens that
/// its locked part reads.
constexpr std::size_t kMostKept = std::size_t{8} << 20;
constexpr std::size_t kMostReadLocked = 256;
/// A request that the game could be waiting behind: no request may take more steps of SQLite's machine while it holds
/// the server's lock than this: twice what the largest takes, an offline history that fills a shelf (some 540,000).
constexpr std::int64_t kMostStepsLocked = 1'100'000;
/// A server that has neither answered nor closed within this has a request stuck in it.
constexpr int kReplyPatienceMs = 15'000;
/// Stands for the server's host and port in a request sent over the wire, which change from one run to the next.
constexpr std::string_view kHostMark = "@HOST@";

/// Records at the edge of what the server takes, longer and larger than any that the game sends, which byte flips
/// within the length limit never reach. A flip of the count takes them over the edge.
struct Shape {
    std::string_view path;
    const char* head;
    const char* piece;
    const char* tail;
    std::uint16_t count;
};

const Shape kShapes[] = {
    {kDonation.path, R"({"items":[],"equipItems":[)", "101,", "101]}", 4095},
    {kOfflineHistory.path, R"({"diamondHistory":1,"addChestBoxes":[)", "1,", R"(1],"removeChestBoxes":[1]})", 624},
    {kSetNickname.path, R"({"nickname":")", "\u202e", R"("})", 1},
    {kSave.path, R"({"savedTicks":1,"userdata":")", "RHVz", R"("})", 4096},
    {kSetSocialAccount.path, R"({"mode":0,"account":{"kind":5,"id":")", "x", R"("},"savedTicks":1,"userdata":""})", 15},
    {kAddScore.path, R"({"newScore":1)", "0", R"(,"languageCode":"English"})", 0},
    {kBuyChestBox.path, R"({"boxId":1,"padding":[)", R"({"a":[1,"b"]},)", "0]}", 100},
};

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
        // Forms that carry fields no route reads, and the same field twice.
        Form padded = FormOf(R"({"boxId":1})");
        padded.Add("padding", std::string(4000, 'p'));
        padded.Add("token", "");
        seeds.push_back(Tagged(kForm, Tagged(RouteOf(kBuyChestBox.path), padded.Encode())));
        for (const std::string_view path : {kBuyChestBox.path, kSave.path, kDataDownloadRoute}) {
            const std::string body = path == kDataDownloadRoute ? download.Encode() : FormOf(R"({"boxId":1})").Encode();
            seeds.push_back(Tagged(kWire, HeadOf(path, body.size()) + body));
        }
        seeds.push_back(Tagged(kWire, HeadOf(kBuyChestBox.path, std::nullopt, "Transfer-Encoding: chunked\r\n") +
                                          "b\r\nauthKey=key\r\n0\r\n\r\n"));
        for (const Shape& shape : kShapes) {
            const std::string count{static_cast<char>(shape.count >> 8), static_cast<char>(shape.count & 0xFF)};
            seeds.push_back(Tagged(kGrown, Tagged(RouteOf(shape.path), count + shape.head + kPieceMark + shape.piece +
                                                                           kPieceMark + shape.tail)));
        }
        return seeds;
    }

    bool Feed(std::string_view input) override {
        server_.SetTime(now_ += kHour);
        const bool accepted = Answer(input);
        const localserver::ServerLoad load = server_.Load();
        Expect(load.keptBytes <= kMostKept, "the server keeps little for resends");
        Expect(load.mostTextReadLocked <= kMostReadLocked, "requests are read before the lock is taken");
        Expect(load.mostStepsLocked <= kMostStepsLocked, "no request does more than a shelf's work under the lock");
        return accepted;
    }

private:
    /// A record within the game's form, a form, a grown record, or the bytes of a whole HTTP request on a socket.
    enum Layer { kRecord, kForm, kGrown, kWire, kLayerCount };

    static std::size_t RouteOf(std::string_view path) {
        return static_cast<std::size_t>(std::ranges::find(kRoutes, path, &Route::path) - std::begin(kRoutes));
    }

    /// The head, the piece `count` times over and the tail, from "COUNT COUNT HEAD 1 PIECE 1 TAIL".
    static std::optional<std::string> Grow(std::string_view input) {
        if (input.size() < 2) return std::nullopt;
        const std::size_t count =
            (std::size_t{static_cast<unsigned char>(input[0])} << 8) | static_cast<unsigned char>(input[1]);
        input.remove_prefix(2);
        const std::size_t first = input.find(kPieceMark);
        const std::size_t second = input.find(kPieceMark, first + 1);
        if (second == std::string_view::npos) return std::nullopt;
        const std::string_view piece = input.substr(first + 1, second - first - 1);
        std::string record(input.substr(0, first));
        for (std::size_t i = 0; i < count * kRepeatsPerCount && record.size() <= localserver::kLargestSaveRequest; ++i)
            record += piece;
        return record.append(input.substr(second + 1));
    }

    /// A request's head as the game's client sends it, with more lines if any.
    static std::string HeadOf(std::string_view path, std::optional<std::size_t> bodySize,
                              std::string_view moreLines = "") {
        const std::string length = bodySize ? "Content-Length: " + std::to_string(*bodySize) + "\r\n" : "";
        return "POST " + std::string(path) + " HTTP/1.1\r\nHost: " + std::string(kHostMark) +
               "\r\nContent-Type: application/x-www-form-urlencoded\r\n" + length + std::string(moreLines) + "\r\n";
    }

    /// Sends the bytes, with the server's host and port in place of the mark, and no more, and reads until the server
    /// closes. Whether it answered 200.
    bool SendOverTheWire(std::string_view input) {
        std::string bytes(input);
        if (const std::size_t mark = bytes.find(kHostMark); mark != std::string::npos)
            bytes.replace(mark, kHostMark.size(), server_.Address().substr(std::string_view("http://").size()));
        const int port = std::stoi(server_.Address().substr(server_.Address().rfind(':') + 1));
        const int peer = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in address{.sin_family = AF_INET,
                                  .sin_port = htons(static_cast<std::uint16_t>(port)),
                                  .sin_addr = {htonl(INADDR_LOOPBACK)}};
        Expect(::connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0,
               "the server takes connections");
        for (std::string_view left = bytes; !left.empty();) {
            const ssize_t sent = ::send(peer, left.data(), left.size(), MSG_NOSIGNAL);
            if (sent <= 0) break;
            left.remove_prefix(static_cast<std::size_t>(sent));
        }
        ::shutdown(peer, SHUT_WR);
        std::string reply;
        for (char chunk[16384];;) {
            pollfd ready{.fd = peer, .events = POLLIN};
            const bool answered = ::poll(&ready, 1, kReplyPatienceMs) > 0;
            if (!answered) ::close(peer);
            Expect(answered, "the server answers or closes once the request has ended");
            const ssize_t count = ::recv(peer, chunk, sizeof chunk, 0);
            if (count <= 0) break;
            reply.append(chunk, static_cast<std::size_t>(count));
        }
        ::close(peer);
        return reply.starts_with("HTTP/1.1 200");
    }

    bool Answer(std::string_view input) {
        const Layer layer = static_cast<Layer>(TakeTag(input, kLayerCount));
        if (layer == kWire) return SendOverTheWire(input);
        const std::string path(kRoutes[TakeTag(input, std::size(kRoutes))].path);
        if (layer == kForm) {
            const std::optional<Form> form = Form::Decode(input);
            return form && WithinLimit(path, *form) && server_.Answer({path, *form}).status == localserver::kOk;
        }
        if (path == kDataListRoute || path == kDataDownloadRoute) return false;
        const std::optional<std::string> grown = layer == kGrown ? Grow(input) : std::nullopt;
        if (layer == kGrown && !grown) return false;
        const std::string_view record = grown ? std::string_view(*grown) : input;
        if (token_.empty()) Ask(kRegister.path, kNewPlayer);
        if (!WithinLimit(path, FormOf(record))) return false;
        return Ask(path, record) != RTErrorCode::ResponseError;
    }

    /// The listener refuses a larger form before the server sees it.
    static bool WithinLimit(std::string_view path, const Form& form) {
        return form.Encode().size() <= localserver::LargestRequestTo(path);
    }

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
