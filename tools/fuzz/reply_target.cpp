/*
 * Feeds replies to the game's reply reader, as plain text or as a gzip stream. An input is a layer
 * byte, a result-kind byte and the reply; Feed reads the envelope, writes its response data back
 * as JSON and lets the chosen record type read that. Seeds builds inputs in the same layout.
 */
#include "engine/storage/codecs.h"
#include "fuzz/readers.h"
#include "game/server/reply_reader.h"

namespace fuzz {
namespace {

using namespace engine;
using namespace game;

// Python's notation, not JSON: single quotes, None, True, a call as a value, and an escaped quote
// and bare newline within a string.
constexpr const char* kLooseReply =
    "{'errorCode': 0, 'tokenData': None, 'responseData': {'_id': ObjectId('5f'), 'isNewRecord': True, "
    "'message': 'it\\'s\n\"late\"'}}";

// Hides the record type behind two plain function pointers, so that a byte of the input can choose
// it at run time.
struct ResultKind {
    Value (*sample)();
    bool (*reads)(const std::string& json);
};

template <class Record>
constexpr ResultKind kResult{Sample<Record>,
                             [](const std::string& json) { return ReadResult<Record>(json).has_value(); }};

// The kind byte modulo the 17 entries is the index here: 20 picks entry 3, RTUserCheckResultData.
// Reordering or adding entries changes what saved inputs mean.
constexpr ResultKind kResults[] = {
    kResult<RTCheckServerResultData>,
    kResult<RTUserRegisterResultData>,
    kResult<RTUserLoginResultData>,
    kResult<RTUserCheckResultData>,
    kResult<RTSetSocialAccountResultData>,
    kResult<RTLoadUserDataResult>,
    kResult<RTRankResult>,
    kResult<RTTopRankResult>,
    kResult<RTCheckSeasonResult>,
    kResult<RTDailyLoginRewardResult>,
    kResult<RTClearAchievementResult>,
    kResult<RTBuyChestBoxResult>,
    kResult<RTBuyChestBoxCancelResult>,
    kResult<RTBuyChestBoxUseResult>,
    kResult<RTDonationResult>,
    kResult<RTGoddessGiftResult>,
    kResult<RTOfflineHistoryResult>,
};

class ReplyTarget : public Target {
public:
    std::vector<std::string> Seeds() override {
        std::vector<std::string> seeds = {Tagged(kText, Tagged(0, kLooseReply)),
                                          Tagged(kStream, Tagged(0, Gzip(kLooseReply)))};
        for (std::size_t kind = 0; kind < std::size(kResults); ++kind) {
            const Envelope reply{RTErrorCode::None, RTUserLoginTokenData{"token"}, kResults[kind].sample()};
            seeds.push_back(Tagged(kText, Tagged(kind, WriteJson(ToValue(reply)))));
        }
        return seeds;
    }

    bool Feed(std::string_view input) override {
        const bool isStream = TakeTag(input, kLayerCount) == kStream;
        const ResultKind& kind = kResults[TakeTag(input, std::size(kResults))];
        // A stream that does not unpack is read as an empty reply, not dropped.
        const Envelope reply = ReadEnvelope(isStream ? Gunzip(input).value_or("") : input);
        return reply.errorCode && kind.reads(WriteJson(reply.responseData));
    }

private:
    enum Layer { kText, kStream, kLayerCount };
};

}  // namespace

std::unique_ptr<Target> MakeReplyTarget() {
    return std::make_unique<ReplyTarget>();
}

}  // namespace fuzz
