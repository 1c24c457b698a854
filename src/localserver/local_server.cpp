#include "localserver/local_server.h"

#include <algorithm>
#include <ctime>
#include <mutex>

#include "engine/data/json.h"
#include "engine/storage/codecs.h"
#include "engine/storage/crypto.h"
#include "localserver/accounts.h"
#include "localserver/game_routes.h"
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
const std::vector<std::string> kFieldsRead = {"authKey", "token", "requestData", "id", "pw", "key"};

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
    std::string digest;
    GameRoute::Deed deed;
};

Prepared Prepare(const GameRoute& route, const Form& form, std::string_view accessKey) {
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
    }
    if (Receipts::Guards(route.route)) prepared.digest = Receipts::DigestOf(route.route, form);
    try {
        const std::string_view record = form.Find("requestData").value_or("null");
        Require(ValuesIn(record) <= kMostRequestValues);
        prepared.deed = route.read(engine::ParseJson(record));
    } catch (const Refusal& refusal) {
        prepared.refusalOfRecord = refusal.code;
    } catch (const engine::DataError&) {
        prepared.refusalOfRecord = RTErrorCode::ResponseError;
    }
    return prepared;
}

}  // namespace

struct LocalServer::State {
    explicit State(ServerOptions serverOptions)
        : options(std::move(serverOptions)),
          tables(options.tablesFolder, game::EasySerializer(options.accessKey)),
          rules(Rules::From(tables)),
          database(options.dataFolder / "players.db", kSchema) {}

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
        Transaction transaction(database);
        Call call{database, rules, status, options.time.value_or(std::time(nullptr))};
        if (route.needsToken) call.player = HolderOf(database, request.signIn);
        if (const std::string* earlier = receipts.Find(request.digest)) return *earlier;
        if (request.refusalOfRecord) throw Refusal(*request.refusalOfRecord);
        Value result = request.deed(call);
        transaction.Commit();

        Value reply = Envelope(RTErrorCode::None);
        if (!result.IsNull()) reply.Set("responseData", std::move(result));
        if (call.issuedToken) reply.Set("tokenData", engine::ToValue(game::RTUserLoginTokenData{*call.issuedToken}));
        receipts.Issue(route, request.signIn, request.digest, reply);
        return engine::WriteJson(reply);
    }

    /// Notes what one request did while it held the lock.
    void Count(std::size_t textRead, Clock::time_point lockedAt) {
        load.mostTextReadLocked = std::max(load.mostTextReadLocked, textRead);
        load.longestHold = std::max(load.longestHold, std::chrono::nanoseconds(Clock::now() - lockedAt));
    }

    /// Requests are answered one at a time, once they have been read.
    mutable std::mutex mutex;
    ServerOptions options;
    TableShelf tables;
    Rules rules;
    Database database;
    Receipts receipts;
    game::RTCheckServerResultData status;
    ServerLoad load;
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
        options.intercept ? std::vector<std::string>() : kFieldsRead);
}

LocalServer::~LocalServer() = default;

std::string LocalServer::Address() const {
    return listener_->Address();
}

void LocalServer::SetTime(UnixTime time) {
    const std::lock_guard lock(state_->mutex);
    state_->options.time = time;
}

void LocalServer::SetStatus(game::RTCheckServerResultData status) {
    const std::lock_guard lock(state_->mutex);
    state_->status = std::move(status);
}

void LocalServer::SetTable(const std::string& name, std::string_view json) {
    const std::lock_guard lock(state_->mutex);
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
        const std::lock_guard lock(state_->mutex);
        const auto lockedAt = Clock::now();
        Reply reply = state_->AnswerDataRoute(isList ? std::nullopt : std::optional(key));
        state_->Count(key.size(), lockedAt);
        return reply;
    }
    const GameRoute* route = FindGameRoute(request.route);
    if (!route) return {kNotFound, "no such route"};
    const Prepared prepared = Prepare(*route, request.form, state_->options.accessKey);
    std::string reply;
    {
        const std::lock_guard lock(state_->mutex);
        const auto lockedAt = Clock::now();
        reply = state_->AnswerGameRoute(prepared);
        state_->Count(prepared.signIn.size() + prepared.digest.size(), lockedAt);
    }
    return {kOk, engine::Gzip(reply)};
}

ServerLoad LocalServer::Load() const {
    const std::lock_guard lock(state_->mutex);
    ServerLoad load = state_->load;
    load.keptBytes = state_->receipts.KeptBytes();
    load.keptReceipts = state_->receipts.KeptCount();
    return load;
}

}  // namespace localserver
