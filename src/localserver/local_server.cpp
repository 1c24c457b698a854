#include "localserver/local_server.h"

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

bool Holds(const Form& form, std::string_view field, std::string_view secret) {
    const auto sent = form.Find(field);
    return sent && engine::SecretsEqual(*sent, secret);
}

Value Envelope(RTErrorCode code) {
    return Value::Map{{"errorCode", engine::ToValue(code)}};
}

}  // namespace

struct LocalServer::State {
    explicit State(ServerOptions serverOptions)
        : options(std::move(serverOptions)),
          tables(options.tablesFolder, game::EasySerializer(options.accessKey)),
          rules(Rules::From(tables)),
          database(options.dataFolder / "players.db", kSchema) {}

    Reply AnswerDataRoute(const Request& request) const {
        const Form& form = request.form;
        if (form.Find("id") != game::kDataAccountName || !Holds(form, "pw", options.dataPassword) ||
            !Holds(form, "authKey", options.accessKey)) {
            return {kForbidden, "wrong account, password or access key"};
        }
        if (request.route == game::kDataListRoute) return {kOk, engine::WriteJson(engine::ToValue(tables.List()))};
        const std::string* stream = tables.Find(form.Find("key").value_or(""));
        return stream ? Reply{kOk, *stream} : Reply{kNotFound, "no such table"};
    }

    Value AnswerGameRoute(const GameRoute& route, const Form& form) {
        try {
            return Transact(route, form);
        } catch (const Refusal& refusal) {
            return Envelope(refusal.code);
        } catch (const engine::DataError&) {
            return Envelope(RTErrorCode::ResponseError);
        }
    }

    Value Transact(const GameRoute& route, const Form& form) {
        Require(Holds(form, "authKey", options.accessKey), RTErrorCode::AuthKeyError);
        Transaction transaction(database);
        Call call{database, rules, status, options.time.value_or(std::time(nullptr))};
        if (route.route.needsToken) call.player = HolderOf(database, Receipts::SignInOf(form));
        if (const Value* earlier = receipts.Find(route.route, form)) return *earlier;
        Value result = route.answer(call, engine::ParseJson(form.Find("requestData").value_or("null")));
        transaction.Commit();

        Value reply = Envelope(RTErrorCode::None);
        if (!result.IsNull()) reply.Set("responseData", std::move(result));
        if (call.issuedToken) reply.Set("tokenData", engine::ToValue(game::RTUserLoginTokenData{*call.issuedToken}));
        receipts.Issue(route.route, form, reply);
        return reply;
    }

    /// Requests are answered one at a time.
    std::mutex mutex;
    ServerOptions options;
    TableShelf tables;
    Rules rules;
    Database database;
    Receipts receipts;
    game::RTCheckServerResultData status;
};

ServerOptions ServerOptions::For(const engine::ApplicationOptions& game, std::filesystem::path dataFolder) {
    ServerOptions options{.dataFolder = std::move(dataFolder),
                          .tablesFolder = game.contentFolder / "tables",
                          .accessKey = game.settings.At("accessKey").AsString(),
                          .dataPassword = game.settings.At("dataPassword").AsString()};
    if (game.startTicks) options.time = (*game.startTicks - engine::kUnixEpochTicks) / engine::kTicksPerSecond;
    return options;
}

LocalServer::LocalServer(ServerOptions options) : state_(std::make_unique<State>(options)) {
    listener_ =
        std::make_unique<HttpListener>(options.port, [this, intercept = options.intercept](const Request& request) {
            auto reply = intercept ? intercept(request) : std::nullopt;
            return reply ? std::move(*reply) : Answer(request);
        });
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
    const std::lock_guard lock(state_->mutex);
    if (request.route == game::kDataListRoute || request.route == game::kDataDownloadRoute) {
        return state_->AnswerDataRoute(request);
    }
    const GameRoute* route = FindGameRoute(request.route);
    if (!route) return {kNotFound, "no such route"};
    return {kOk, engine::Gzip(engine::WriteJson(state_->AnswerGameRoute(*route, request.form)))};
}

}  // namespace localserver
