#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "engine/data/json.h"
#include "engine/storage/codecs.h"
#include "game/server/protocol.h"
#include "localserver/database.h"
#include "localserver/local_server.h"
#include "localserver/schema.h"
#include "pilot/crowded_server.h"

// The largest request of each route that spends, earns or signs in, by a player with full shelves, on a players' file
// of a million players. DUSKFALL_CROWD sets how many players the file holds, and DUSKFALL_CROWD_FULL how many of them
// have full shelves.

namespace game {
namespace {

using Clock = std::chrono::steady_clock;
using namespace routes;

pilot::Crowd CrowdOfTheBench() {
    pilot::Crowd crowd;
    if (const char* players = std::getenv("DUSKFALL_CROWD")) crowd.players = std::atoi(players);
    if (const char* full = std::getenv("DUSKFALL_CROWD_FULL")) crowd.fullPlayers = std::atoi(full);
    return crowd;
}

/// One server on the crowded file, for every benchmark of the run.
class Crowded {
public:
    static Crowded& Instance() {
        static Crowded crowded;
        return crowded;
    }

    struct Answer {
        RTErrorCode code = RTErrorCode::None;
        double milliseconds = 0;
    };

    /// Sends the request with the client's token, and takes the token that the reply renews.
    Answer Post(std::string& token, ServerRoute route, std::optional<std::string> json = {}) {
        engine::Form form{{{"authKey", options_.settings.At("accessKey").AsString()}, {"token", token}}};
        if (json) form.Add("requestData", std::move(*json));
        const auto start = Clock::now();
        const localserver::Reply reply = server_->Answer({std::string(route.path), std::move(form)});
        const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const engine::Value envelope = engine::ParseJson(engine::Gunzip(reply.body).value_or("{}"));
        if (const auto* tokenData = envelope.Find("tokenData")) token = tokenData->At("token").AsString();
        const auto* code = envelope.Find("errorCode");
        return {code ? static_cast<RTErrorCode>(code->AsInt()) : RTErrorCode::ServerError, milliseconds};
    }

    /// A token of the crowd's player `n`.
    std::string SignIn(int n) {
        std::string token;
        Post(token, kLogin, engine::WriteJson(engine::ToValue(RTUserLoginRequestData{pilot::CrowdAccount(n)})));
        return token;
    }

    const pilot::Crowd crowd = CrowdOfTheBench();
    /// Full players that a benchmark has used up, and that no other may take.
    int nextFullPlayer = 0;

private:
    Crowded() {
        options_.dataFolder = std::filesystem::temp_directory_path() / ("duskfall-crowd-" + std::to_string(getpid()));
        const auto start = Clock::now();
        pilot::FillCrowd(options_.dataFolder, crowd);
        NameTheCrowd();
        const auto filled = Clock::now();
        // The first start on a file also does what it does once for a file that an earlier server left, a step at a
        // time, while the requests of a player who signs in again and again are answered.
        std::mutex mutex;
        std::condition_variable migrated;
        std::optional<Clock::time_point> migratedAt;
        int steps = 0;
        auto firstOptions = localserver::ServerOptions::For(options_, options_.dataFolder);
        firstOptions.afterMigrationStep = [&](int done, bool isLeft) {
            const std::lock_guard lock(mutex);
            steps = done;
            if (!isLeft) migratedAt = Clock::now();
            migrated.notify_all();
        };
        server_.emplace(firstOptions);
        const auto opened = Clock::now();
        double longest = 0;
        int answered = 0;
        for (std::string token;; ++answered) {
            {
                const std::lock_guard lock(mutex);
                if (migratedAt) break;
            }
            const Answer answer =
                Post(token, kLogin, engine::WriteJson(engine::ToValue(RTUserLoginRequestData{pilot::CrowdAccount(1)})));
            if (answer.code != RTErrorCode::None) std::fprintf(stderr, "a sign-in during the migration was refused\n");
            longest = std::max(longest, answer.milliseconds);
        }
        const auto migratedIn = std::chrono::duration<double>(*migratedAt - opened).count();
        server_.reset();
        const auto stopped = Clock::now();
        server_.emplace(localserver::ServerOptions::For(options_, options_.dataFolder));
        server_->SetTable("GameDataChestBox", R"([{"id":1,"buyPoint":1}])");
        std::fprintf(stderr,
                     "filled in %.1f s, first start %.3f s, migrated in %.1f s in %d steps, the longest of %d sign-ins "
                     "meanwhile %.0f ms, next start %.3f s\n",
                     std::chrono::duration<double>(filled - start).count(),
                     std::chrono::duration<double>(opened - filled).count(), migratedIn, steps, answered, longest,
                     std::chrono::duration<double>(Clock::now() - stopped).count());
    }

    /// Players have names, which an earlier server kept without their looks.
    void NameTheCrowd() {
        localserver::Database database(options_.dataFolder / "players.db", localserver::kSchema);
        localserver::Transaction transaction(database);
        database.Execute("UPDATE players SET nickname = 'Crowd' || id");
        database.Execute("DELETE FROM nickname_skeletons");
        transaction.Commit();
    }
    ~Crowded() {
        server_.reset();
        std::filesystem::remove_all(options_.dataFolder);
    }

    engine::ApplicationOptions options_ = engine::ApplicationOptions::Installed();
    std::optional<localserver::LocalServer> server_;
};

std::string HistoryJson(int diamonds, std::vector<int> owned, std::vector<int> bought, bool adds) {
    RTOfflineHistoryReqeust history{.diamondHistory = diamonds};
    if (adds) {
        history.addChestBoxes = std::move(owned);
        history.addBuyChestBoxes = std::move(bought);
    } else {
        history.removeChestBoxes = std::move(owned);
        history.removeBuyChestBoxes = std::move(bought);
    }
    return engine::WriteJson(engine::ToValue(history));
}

void Report(benchmark::State& state, const Crowded::Answer& answer) {
    if (answer.code != RTErrorCode::None) state.SkipWithError("the server refused the request");
    state.SetIterationTime(answer.milliseconds / 1000);
}

/// A player with full shelves takes a player in a form where they hold no box.
void TakeAndPutBack(benchmark::State& state, bool timeTheTaking) {
    Crowded& crowded = Crowded::Instance();
    std::string token = crowded.SignIn(crowded.nextFullPlayer++);
    const std::vector<int> shelf(static_cast<std::size_t>(crowded.crowd.boxesPerShelf), crowded.crowd.box);
    int turn = 0;
    for (auto _ : state) {
        const auto taken = crowded.Post(token, kOfflineHistory, HistoryJson(--turn, shelf, shelf, false));
        const auto put = crowded.Post(token, kOfflineHistory, HistoryJson(--turn, shelf, shelf, true));
        Report(state, timeTheTaking ? taken : put);
    }
}

/// A route that names the first crowded player's account, asked with no token.
template <class Request>
void AskForTheAccount(benchmark::State& state, game::ServerRoute route) {
    Crowded& crowded = Crowded::Instance();
    const std::string account = engine::WriteJson(engine::ToValue(Request{pilot::CrowdAccount(0)}));
    for (auto _ : state) {
        std::string token;
        Report(state, crowded.Post(token, route, account));
    }
}

/// Buying into the slot that a full shelf has left, and taking it out again.
void BuyAndCancel(benchmark::State& state, bool timeTheBuy) {
    Crowded& crowded = Crowded::Instance();
    std::string token = crowded.SignIn(crowded.nextFullPlayer++);
    crowded.Post(token, kOfflineHistory, HistoryJson(0, {}, {crowded.crowd.box}, false));
    const std::string box = R"({"boxId":)" + std::to_string(crowded.crowd.box) + "}";
    for (auto _ : state) {
        const auto bought = crowded.Post(token, kBuyChestBox, box);
        const auto cancelled = crowded.Post(token, kCancelChestBox, box);
        Report(state, timeTheBuy ? bought : cancelled);
    }
}

void UseChestBoxes(benchmark::State& state) {
    Crowded& crowded = Crowded::Instance();
    std::string token = crowded.SignIn(crowded.nextFullPlayer++);
    const std::vector<int> shelf(static_cast<std::size_t>(crowded.crowd.boxesPerShelf), crowded.crowd.box);
    int turn = 0;
    for (auto _ : state) {
        Report(state, crowded.Post(token, kUseChestBoxes));
        crowded.Post(token, kOfflineHistory, HistoryJson(++turn, {}, shelf, true));
    }
}

/// A fresh start on a device whose player holds full shelves deletes that player.
void RegisterWithReset(benchmark::State& state) {
    Crowded& crowded = Crowded::Instance();
    for (auto _ : state) {
        const RTUserRegisterRequestData request{pilot::CrowdAccount(crowded.nextFullPlayer++), /*reset=*/true};
        std::string token;
        Report(state, crowded.Post(token, kRegister, engine::WriteJson(engine::ToValue(request))));
    }
}

void DailyLoginAndTokenCheck(benchmark::State& state) {
    Crowded& crowded = Crowded::Instance();
    std::string token = crowded.SignIn(crowded.nextFullPlayer++);
    for (auto _ : state) {
        const auto daily = crowded.Post(token, kDailyLogin);
        const auto check = crowded.Post(token, kCheckToken);
        Report(state,
               {check.code == RTErrorCode::None ? daily.code : check.code, daily.milliseconds + check.milliseconds});
    }
}

constexpr int kIterations = 20;

/// Each request is timed by hand, on a players' file filled once, and a few iterations are enough.
void Register(const char* name, void (*bench)(benchmark::State&)) {
    benchmark::RegisterBenchmark(name, bench)->Iterations(kIterations)->UseManualTime()->Unit(benchmark::kMillisecond);
}

[[maybe_unused]] const bool kRegistered = [] {
    Register("Server/SignIn", [](benchmark::State& state) { AskForTheAccount<RTUserLoginRequestData>(state, kLogin); });
    Register("Server/CheckAccount",
             [](benchmark::State& state) { AskForTheAccount<RTUserCheckRequestData>(state, kCheckAccount); });
    Register("Server/OfflineHistory/Take20000", [](benchmark::State& state) { TakeAndPutBack(state, true); });
    Register("Server/OfflineHistory/Put20000", [](benchmark::State& state) { TakeAndPutBack(state, false); });
    Register("Server/BuyChestBox", [](benchmark::State& state) { BuyAndCancel(state, true); });
    Register("Server/CancelChestBox", [](benchmark::State& state) { BuyAndCancel(state, false); });
    Register("Server/UseChestBoxes", UseChestBoxes);
    Register("Server/RegisterWithReset", RegisterWithReset);
    Register("Server/DailyLoginAndTokenCheck", DailyLoginAndTokenCheck);
    return true;
}();

}  // namespace
}  // namespace game
