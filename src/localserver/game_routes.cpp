/*
 * Finds the handler for a request path and wraps the conversion of its records around it. `Serve`
 * deduces the record types from the handler's signature and splits the work in two: `read` parses
 * the request without a `Call`, and the deed it returns runs the handler and turns its result into
 * a `Value`.
 */
#include "localserver/game_routes.h"

#include <algorithm>

#include "localserver/accounts.h"
#include "localserver/economy.h"
#include "localserver/refusal.h"
#include "localserver/seasons.h"

namespace localserver {
namespace {

using engine::Value;

template <class Record>
Record ReadRequest(const Value& request) {
    // Checked before `FromValue`, so that a null or a list is refused as a malformed request.
    Require(request.IsMap());
    return engine::FromValue<Record>(request);
}

/// A handler takes no request record or one, and returns no result record or one.
template <class Result, class... Record>
GameRoute Serve(game::ServerRoute route, Result (*handler)(Call&, const Record&...)) {
    return {route, [handler]([[maybe_unused]] const Value& request) -> GameRoute::Deed {
                // Captures the records and not `request`, a reference that may no longer be valid
                // when the deed runs. For a handler without a record, such as `ContinueRun`, the
                // pack is empty and the request is not looked at, so even null passes.
                return [handler, ... records = ReadRequest<Record>(request)](Call& call) -> Value {
                    if constexpr (std::is_void_v<Result>) {
                        handler(call, records...);
                        return {};
                    } else {
                        return engine::ToValue(handler(call, records...));
                    }
                };
            }};
}

game::RTCheckServerResultData CheckServer(Call& call, const game::RTCheckServerRequestData& /*request*/) {
    return call.status;
}

/// Reaching any handler of a token route means that the token holds.
void CheckToken(Call& /*call*/) {}

}  // namespace

const GameRoute* FindGameRoute(std::string_view path) {
    using namespace game::routes;
    // Built once, on the first call, and never changed afterwards, so the pointers handed out stay
    // valid until the program exits.
    static const std::vector<GameRoute> kRoutes = {
        Serve(kCheckServer, CheckServer),
        Serve(kRegister, Register),
        Serve(kLogin, Login),
        Serve(kCheckAccount, CheckAccount),
        Serve(kCheckToken, CheckToken),
        Serve(kSetSocialAccount, SetSocialAccount),
        Serve(kSave, Save),
        Serve(kLoad, Load),
        Serve(kSetNickname, SetNickname),
        Serve(kAddScore, AddScore),
        Serve(kTopRanks, TopRanks),
        Serve(kCheckSeason, CheckSeason),
        Serve(kDailyLogin, DailyLogin),
        Serve(kClearAchievement, ClearAchievement),
        Serve(kBuyChestBox, BuyChestBox),
        Serve(kCancelChestBox, CancelChestBox),
        Serve(kUseChestBoxes, UseChestBoxes),
        Serve(kDonation, Donate),
        Serve(kOfflineHistory, ReplayOfflineHistory),
        Serve(kContinue, ContinueRun),
        Serve(kGoddessGift, RollGoddessGift),
        Serve(kSetTestbot, SetTestbot),
    };
    const auto found = std::ranges::find(kRoutes, path, [](const GameRoute& entry) { return entry.route.path; });
    return found != kRoutes.end() ? &*found : nullptr;
}

}  // namespace localserver
