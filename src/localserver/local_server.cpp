#include "localserver/local_server.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <ctime>
#include <iostream>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/data/json.h"
#include "engine/storage/codecs.h"
#include "engine/storage/crypto.h"
#include "engine/storage/folder_lock.h"
#include "localserver/accounts.h"
#include "localserver/game_routes.h"
#include "localserver/ledger.h"
#include "localserver/migration.h"
#include "localserver/receipts.h"
#include "localserver/refusal.h"
#include "localserver/table_shelf.h"

namespace localserver {
namespace {

using engine::Form;
using engine::Value;
using game::RTErrorCode;
using Clock = std::chrono::steady_clock;

/// Longer than any token that the server hands out, with its serial number, and than any table's name.
constexpr std::size_t kLongestToken = 128;
constexpr std::size_t kLongestTableName = 128;
/// Of a request's form the server reads these fields and no other: those of the game routes, then of the data routes.
const std::vector<std::string> kFieldsRead = {"authKey", "token", "requestData", std::string(game::kActIdField),
                                              "id",      "pw",    "key"};

bool Holds(const Form& form, std::string_view field, std::string_view secret) {
    const auto sent = form.Find(field);
    return sent && engine::SecretsEqual(*sent, secret);
}

Value Envelope(RTErrorCode code) {
    return Value::Map{{"errorCode", engine::ToValue(code)}};
}

/// How many values a JSON text holds at most: every one but the first comes after a bracket, a comma or a colon.
std::size_t ValuesIn(std::string_view json) {
    std::size_t values = 1;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\') ++i;
            inString = c != '"';
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == ',' || c == ':') {
            ++values;
        }
    }
    return values;
}

/// A game route's request as far as it can be taken without the lock: read, checked for the access key, its record
/// turned into the route's deed. What the locked part sees of it is the sign-in and the digest.
struct Prepared {
    const GameRoute* route = nullptr;
    std::optional<RTErrorCode> refusal;
    /// The refusal of a record that cannot be read comes only after the token has been checked, as it always has.
    std::optional<RTErrorCode> refusalOfRecord;
    std::string signIn;
    std::string serial;
    std::string digest;
    /// On a route that pays or spends, the id that the device gave the act, if any, and what its resend must repeat.
    std::optional<std::string> actId;
    std::string actDigest;
    GameRoute::Deed deed;
    /// Kept only for the ledger.
    engine::Value record;
};

Prepared Prepare(const GameRoute& route, const Form& form, std::string_view accessKey, bool keepsRecord) {
    Prepared prepared{.route = &route};
    if (!Holds(form, "authKey", accessKey)) {
        prepared.refusal = RTErrorCode::AuthKeyError;
        return prepared;
    }
    if (route.route.needsToken) {
        if (form.Find("token").value_or("").size() > kLongestToken) {
            prepared.refusal = RTErrorCode::TokenError;
            return prepared;
        }
        prepared.signIn = Receipts::SignInOf(form);
        prepared.serial = Receipts::SerialOf(form);
    }
    if (Receipts::Guards(route.route)) prepared.digest = Receipts::DigestOf(route.route, form);
    if (const auto actId = ActReceipts::IdOf(form); actId && ActReceipts::Guards(route.route)) {
        // Of an id too long to be one no more is kept than shows it.
        prepared.actId = actId->substr(0, ActReceipts::kLongestId + 1);
        prepared.actDigest = ActReceipts::DigestOf(route.route, form);
    }
    try {
        const std::string_view record = form.Find("requestData").value_or("null");
        Require(ValuesIn(record) <= kMostRequestValues);
        engine::Value read = engine::ParseJson(record);
        prepared.deed = route.read(read);
        if (keepsRecord) prepared.record = std::move(read);
    } catch (const Refusal& refusal) {
        prepared.refusalOfRecord = refusal.code;
    } catch (const engine::DataError&) {
        prepared.refusalOfRecord = RTErrorCode::ResponseError;
    }
    return prepared;
}

/// The value of the first field of the name, as it was sent, where the name is written plain.
std::optional<std::string_view> SentField(std::string_view body, std::string_view name) {
    for (std::size_t at = body.find(name); at != std::string_view::npos; at = body.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        if ((at == 0 || body[at - 1] == '&') && end < body.size() && body[end] == '=') {
            const std::size_t next = body.find('&', end);
            return body.substr(end + 1, next == std::string_view::npos ? next : next - end - 1);
        }
    }
    return std::nullopt;
}

/// Who sent a request, as far as the server can tell before reading it: the sign-in of its token, or, on the routes
/// without one, the record, which names the account. The game is one such sender among any others of the machine.
std::string SenderOf(std::string_view path, std::string_view body) {
    constexpr std::size_t kLongestSenderRecord = 512;
    const auto token = SentField(body, "token");
    if (token && !token->empty()) return "token " + std::string(token->substr(0, 3 * kLongestToken));
    return std::string(path) + ' ' +
           std::string(SentField(body, "requestData").value_or("").substr(0, kLongestSenderRecord));
}

/// Two servers on one players' file would each overwrite what the other wrote.
const std::filesystem::path& Held(const engine::FolderLock& lock, const std::filesystem::path& folder) {
    if (lock.IsHeld()) return folder;
    if (lock.Failure() == EWOULDBLOCK) throw engine::Error("another server is running on " + folder.string());
    throw engine::Error("this device refused to write in " + folder.string() + ": " +
                        std::generic_category().message(lock.Failure()));
}

}  // namespace

struct LocalServer::State {
    explicit State(ServerOptions serverOptions)
        : options(std::move(serverOptions)),
          folderLock(options.dataFolder, "server.lock"),
          tables(options.tablesFolder, game::EasySerializer(options.accessKey)),
          rules(Rules::From(tables)),
          database(Held(folderLock, options.dataFolder) / "players.db", kSchema) {
        if (options.ledger) ledger.emplace(*options.ledger);
    }

    bool MayFetchTables(const Form& form) const {
        return form.Find("id") == game::kDataAccountName && Holds(form, "pw", options.dataPassword) &&
               Holds(form, "authKey", options.accessKey);
    }

    /// The list of tables without a key, else the table of that name.
    Reply AnswerDataRoute(std::optional<std::string_view> key) const {
        if (!key) return {kOk, engine::WriteJson(engine::ToValue(tables.List()))};
        const std::string* stream = tables.Find(*key);
        return stream ? Reply{kOk, *stream} : Reply{kNotFound, "no such table"};
    }

    /// The reply as JSON.
    std::string AnswerGameRoute(const Prepared& request) {
        try {
            return Transact(request);
        } catch (const Refusal& refusal) {
            return engine::WriteJson(Envelope(refusal.code));
        } catch (const engine::DataError&) {
            return engine::WriteJson(Envelope(RTErrorCode::ResponseError));
        }
    }

    std::string Transact(const Prepared& request) {
        const game::ServerRoute route = request.route->route;
        if (request.refusal) throw Refusal(*request.refusal);
        if (route.path == game::routes::kSetNickname.path) migration.NoteEveryNickname(database);
        Transaction transaction(database);
        Call call{database, rules, status, options.time.value_or(std::time(nullptr))};
        if (route.needsToken) call.player = HolderOf(database, request.signIn);
        std::optional<ActReceipts> acts;
        if (request.actId) {
            Require(ActReceipts::IsId(*request.actId));
            acts.emplace(database, call.player);
            if (auto earlier = acts->Find(*request.actId)) return Resend(request, *earlier, transaction);
        }
        std::optional<Receipts> receipts;
        if (Receipts::Guards(route)) receipts.emplace(database, SignInDigestOf(request.signIn));
        // An act of an id unknown is a new one, though another act alike came with the same token before.
        if (receipts && !acts) {
            if (auto earlier = receipts->Find(request.digest)) return std::move(*earlier);
            // A resend whose receipt is gone may have been carried out already, so it is not carried out now.
            Require(receipts->Knows(request.serial), RTErrorCode::TokenError);
        }
        if (request.refusalOfRecord) throw Refusal(*request.refusalOfRecord);
        const auto before = ledger ? HoldingsOfEveryone(database) : std::map<PlayerId, Holdings>();
        Value result = request.deed(call);
        const auto after = ledger ? HoldingsOfEveryone(database) : std::map<PlayerId, Holdings>();

        Value reply = Envelope(RTErrorCode::None);
        if (!result.IsNull()) reply.Set("responseData", std::move(result));
        if (call.issuedToken) reply.Set("tokenData", engine::ToValue(game::RTUserLoginTokenData{*call.issuedToken}));
        if (acts) acts->Keep(*request.actId, request.actDigest, reply, call.now);
        if (receipts) receipts->Issue(request.signIn, request.serial, request.digest, reply);
        transaction.Commit();
        if (ledger) {
            const auto holdingsOf = [&](const auto& everyone) {
                const auto found = everyone.find(call.player);
                return found != everyone.end() ? found->second : Holdings();
            };
            ledger->Write(call.now, route.path, call.player, holdingsOf(before), holdingsOf(after), request.record,
                          reply);
        }
        return engine::WriteJson(reply);
    }

    /// The reply that an act had, to its resend, with a fresh token where each reply renews it. Nothing changes but
    /// the sign-in's serial numbers, so the ledger is not told.
    std::string Resend(const Prepared& request, const ActReceipts::Receipt& earlier, Transaction& transaction) {
        Require(earlier.digest == request.actDigest);
        Value reply = engine::ParseJson(earlier.reply);
        if (Receipts::Guards(request.route->route)) {
            Receipts(database, SignInDigestOf(request.signIn))
                .Issue(request.signIn, request.serial, request.digest, reply);
            transaction.Commit();
        }
        return engine::WriteJson(reply);
    }

    /// Notes what one request did while it held the lock.
    void Count(std::size_t textRead, Clock::time_point lockedAt, std::int64_t scannedBefore, std::int64_t stepsBefore) {
        load.mostRowsScanned = std::max(load.mostRowsScanned, database.ScannedRows() - scannedBefore);
        load.mostStepsLocked = std::max(load.mostStepsLocked, database.Steps() - stepsBefore);
        load.mostTextReadLocked = std::max(load.mostTextReadLocked, textRead);
        load.longestHold = std::max(load.longestHold, std::chrono::nanoseconds(Clock::now() - lockedAt));
    }

    /// Requests are answered one at a time, once they have been read, and before the migration's next step.
    mutable std::mutex mutex;
    /// How many want the lock, and the migration's turn once none does.
    std::atomic<int> waiting = 0;
    std::condition_variable served;
    bool isStopping = false;
    Migration migration;
    ServerOptions options;
    engine::FolderLock folderLock;
    TableShelf tables;
    Rules rules;
    Database database;
    std::optional<Ledger> ledger;
    game::RTCheckServerResultData status;
    ServerLoad load;
};

/// The lock, taken before the migration's next step.
class LocalServer::Turn {
public:
    explicit Turn(State& state) : state_(state) {
        ++state.waiting;
        lock_ = std::unique_lock(state.mutex);
        --state.waiting;
    }
    ~Turn() {
        lock_.unlock();
        state_.served.notify_all();
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

private:
    State& state_;
    std::unique_lock<std::mutex> lock_;
};

std::size_t LargestRequestTo(std::string_view route) {
    const bool carriesSave = route == game::routes::kSave.path || route == game::routes::kSetSocialAccount.path;
    return carriesSave ? kLargestSaveRequest : kLargestRequest;
}

ServerOptions ServerOptions::For(const engine::ApplicationOptions& game, std::filesystem::path dataFolder) {
    ServerOptions options{.dataFolder = std::move(dataFolder),
                          .tablesFolder = game.contentFolder / "tables",
                          .accessKey = game.settings.At("accessKey").AsString(),
                          .dataPassword = game.settings.At("dataPassword").AsString()};
    if (game.startTicks) options.time = (*game.startTicks - engine::kUnixEpochTicks) / engine::kTicksPerSecond;
    return options;
}

LocalServer::LocalServer(ServerOptions options) : state_(std::make_unique<State>(options)) {
    listener_ = std::make_unique<HttpListener>(
        options.port,
        [this, intercept = options.intercept](const Request& request) {
            auto reply = intercept ? intercept(request) : std::nullopt;
            return reply ? std::move(*reply) : Answer(request);
        },
        LargestRequestTo,
        // What sees the requests first is shown each form whole, as it was sent.
        options.intercept ? std::vector<std::string>() : kFieldsRead, SenderOf);
    // The server listens before it migrates, and answers between the steps.
    migrating_ = std::thread([this] { Migrate(); });
}

LocalServer::~LocalServer() {
    listener_.reset();
    {
        const std::lock_guard lock(state_->mutex);
        state_->isStopping = true;
    }
    state_->served.notify_all();
    migrating_.join();
}

void LocalServer::Migrate() {
    for (int done = 1;; ++done) {
        bool isLeft = false;
        {
            std::unique_lock lock(state_->mutex);
            state_->served.wait(lock, [&] { return state_->waiting == 0 || state_->isStopping; });
            if (state_->isStopping) return;
            try {
                isLeft = state_->migration.Step(state_->database);
            } catch (const std::exception& error) {
                // The file is sound between any two steps, and the next start takes it up again.
                std::cerr << "duskfall-server: the migration of the players' file stopped: " << error.what() << '\n';
                return;
            }
            state_->load.migrationSteps = done;
            state_->load.isMigrating = isLeft;
        }
        state_->migration.BetweenSteps();
        if (state_->options.afterMigrationStep) state_->options.afterMigrationStep(done, isLeft);
        if (!isLeft) return;
    }
}

std::string LocalServer::Address() const {
    return listener_->Address();
}

void LocalServer::SetTime(UnixTime time) {
    const Turn turn(*state_);
    state_->options.time = time;
}

void LocalServer::SetStatus(game::RTCheckServerResultData status) {
    const Turn turn(*state_);
    state_->status = std::move(status);
}

void LocalServer::SetTable(const std::string& name, std::string_view json) {
    const Turn turn(*state_);
    state_->tables.Put(name, json);
    state_->rules = Rules::From(state_->tables);
}

Reply LocalServer::Answer(const Request& request) {
    // The access key, the password and the record are all checked before the lock is taken.
    if (request.route == game::kDataListRoute || request.route == game::kDataDownloadRoute) {
        if (!state_->MayFetchTables(request.form)) return {kForbidden, "wrong account, password or access key"};
        const bool isList = request.route == game::kDataListRoute;
        const std::string_view key = request.form.Find("key").value_or("");
        if (!isList && key.size() > kLongestTableName) return {kNotFound, "no such table"};
        const Turn turn(*state_);
        const auto lockedAt = Clock::now();
        const std::int64_t scannedBefore = state_->database.ScannedRows(), stepsBefore = state_->database.Steps();
        Reply reply = state_->AnswerDataRoute(isList ? std::nullopt : std::optional(key));
        state_->Count(key.size(), lockedAt, scannedBefore, stepsBefore);
        return reply;
    }
    const GameRoute* route = FindGameRoute(request.route);
    if (!route) return {kNotFound, "no such route"};
    const Prepared prepared =
        Prepare(*route, request.form, state_->options.accessKey, state_->options.ledger.has_value());
    std::string reply;
    {
        const Turn turn(*state_);
        const auto lockedAt = Clock::now();
        const std::int64_t scannedBefore = state_->database.ScannedRows(), stepsBefore = state_->database.Steps();
        reply = state_->AnswerGameRoute(prepared);
        state_->Count(prepared.signIn.size() + prepared.digest.size() + prepared.actId.value_or("").size() +
                          prepared.actDigest.size(),
                      lockedAt, scannedBefore, stepsBefore);
    }
    return {kOk, engine::Gzip(reply)};
}

ServerLoad LocalServer::Load() const {
    const Turn turn(*state_);
    ServerLoad load = state_->load;
    Rows kept = state_->database.Query(
        "SELECT COUNT(*), TOTAL(size) FROM (SELECT length(digest) + length(reply) AS size FROM receipts UNION ALL "
        "SELECT length(act) + length(digest) + length(reply) FROM act_receipts)");
    if (kept.Next()) {
        load.keptReceipts = static_cast<std::size_t>(kept.Int64(0));
        load.keptBytes = static_cast<std::size_t>(kept.Real(1));
    }
    return load;
}

}  // namespace localserver
