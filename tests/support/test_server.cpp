/*
 * Runs a local server whose intercept hook records each request and can answer it with a canned
 * reply, or hold it, before the server handles it. The mutex guards the recorded requests and the
 * canned replies, which the hook and the test both use. A client posts the same forms as the game
 * would, carrying its token from one reply to the next. The fixture restarts the application
 * against this server or against an address meant to have no listener.
 */
#include "support/test_server.h"

#include "engine/services/device.h"
#include "engine/storage/codecs.h"
#include "game/app/launch_options.h"

namespace game {
namespace {

using localserver::Reply;

constexpr const char* kNobodyListens = "http://127.0.0.1:1";

// No reply stands for silence: Intercept then holds the request until the faults are mended.
std::optional<Reply> ReplyFor(ServerFault fault) {
    switch (fault) {
        case ServerFault::Status500: return Reply{500, "<html>Internal Server Error</html>"};
        case ServerFault::Status502: return Reply{502, "<html>Bad Gateway</html>"};
        case ServerFault::Status503: return Reply{503, "the server is busy with this sender's requests"};
        case ServerFault::HtmlPage: return Reply{404, "<html>Not Found</html>"};
        case ServerFault::Garbage: return Reply{200, "\x1f\x8b\x07 garbage \xff"};
        // The compression is sound and only the JSON inside is cut off, so a reader gets past
        // unzipping and fails at parsing.
        case ServerFault::NotJson: return Reply{200, engine::Gzip("{errorCode: ")};
        case ServerFault::Silence: break;
    }
    return std::nullopt;
}

}  // namespace

TestServer::TestServer(const engine::ApplicationOptions& game)
    : options_(localserver::ServerOptions::For(game, folder_.Path())) {
    // The hook must be in the options before Restart, which builds the server from them.
    options_.intercept = [this](const localserver::Request& request) { return Intercept(request); };
    Restart();
}

TestServer::~TestServer() {
    // Wakes the requests held in silence while the mutex and the condition they wait on still
    // exist.
    Mend();
}

void TestServer::Restart() {
    // Lets held requests go before the old server is replaced. Canned replies are dropped too, so
    // a fault has to be set after a restart, while the recorded requests stay.
    Mend();
    server_.emplace(options_);
}

void TestServer::KeepLedger(std::filesystem::path file) {
    options_.ledger = std::move(file);
    Restart();
}

void TestServer::Break(std::string_view route, ServerFault fault, int times) {
    const std::lock_guard lock(mutex_);
    // One entry is kept for a route, so a new fault replaces an earlier one along with its count.
    canned_[std::string(route)] = {ReplyFor(fault), times};
}

void TestServer::Can(std::string_view route, Reply reply, int times) {
    const std::lock_guard lock(mutex_);
    canned_[std::string(route)] = {std::move(reply), times};
}

void TestServer::CanJson(std::string_view route, std::string_view text, int times) {
    Can(route, {localserver::kOk, engine::Gzip(text)}, times);
}

void TestServer::Mend() {
    const std::lock_guard lock(mutex_);
    canned_.clear();
    mended_.notify_all();
}

std::vector<engine::Form> TestServer::Forms(std::string_view route) {
    const std::lock_guard lock(mutex_);
    std::vector<engine::Form> forms;
    for (const auto& request : requests_) {
        if (request.route == route) forms.push_back(request.form);
    }
    return forms;
}

std::vector<std::string> TestServer::Routes() {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> routes;
    for (const auto& request : requests_) routes.push_back(request.route);
    return routes;
}

void TestServer::ForgetRequests() {
    const std::lock_guard lock(mutex_);
    requests_.clear();
}

std::optional<Reply> TestServer::Intercept(const localserver::Request& request) {
    std::unique_lock lock(mutex_);
    // Recorded before any fault is applied, so requests that were broken or held are listed as
    // well.
    requests_.push_back(request);
    const auto found = canned_.find(request.route);
    // With a count of 2, two requests get the canned reply and the third goes on to the server.
    if (found == canned_.end() || found->second.times == 0) return std::nullopt;

    --found->second.times;
    if (found->second.reply) return found->second.reply;
    // Waiting gives up the lock, so other requests and Mend can go on. The entry may be erased
    // meanwhile, so the route is looked up again and the iterator is not used after this.
    mended_.wait(lock, [&] { return !canned_.contains(request.route); });
    // A held request never reaches the server's own handling; once mended it ends with an internal
    // error.
    return Reply{localserver::kInternalError};
}

// Goes through the test server on every call, so the client keeps working after a restart. The
// test server has to outlive it.
ServerClient::ServerClient(TestServer& server, const engine::ApplicationOptions& game)
    : ServerClient([&server](const localserver::Request& request) { return server->Answer(request); }, game) {}

ServerClient::ServerClient(Answering answer, const engine::ApplicationOptions& game)
    : accessKey(game.settings.At("accessKey").AsString()), answer_(std::move(answer)) {}

ServerDataPlayer ServerClient::SignIn(const ServerDataAccount& account, int timezone) {
    // The answer to the registration is not checked, so the login decides whether signing in
    // worked.
    Post(routes::kRegister, RTUserRegisterRequestData{account, /*reset=*/false, timezone});
    return Ask<RTUserLoginResultData>(routes::kLogin, RTUserLoginRequestData{account}).playerData;
}

void ServerClient::Grant(int diamonds, std::vector<int> boxes) {
    Ask<RTOfflineHistoryResult>(routes::kOfflineHistory, RTOfflineHistoryReqeust{diamonds, std::move(boxes)});
}

// Sends the current token and takes over a new one when the reply brings it, so the order of calls
// matters. The result is overwritten each time and is empty when the reply has no data. The body
// has to be gzipped JSON with an error code.
RTErrorCode ServerClient::Post(ServerRoute route, std::optional<std::string> requestJson) {
    engine::Form form{{{"authKey", accessKey}, {"token", token}}};
    if (requestJson) form.Add("requestData", std::move(*requestJson));
    if (actId) form.Add(std::string(kActIdField), *actId);
    const Reply reply = answer_({std::string(route.path), std::move(form)});

    const engine::Value envelope = engine::ParseJson(engine::Gunzip(reply.body).value());
    if (const auto* tokenData = envelope.Find("tokenData")) token = tokenData->At("token").AsString();
    const auto* responseData = envelope.Find("responseData");
    result = responseData ? *responseData : engine::Value();
    return engine::FromValue<RTErrorCode>(envelope.At("errorCode"));
}

ServerTest::ServerTest() {
    RestartOnline();
}

void ServerTest::RestartOnline() {
    // The address goes into the options first, since the restart starts the application with them.
    UseServer(options, server->Address());
    Restart();
}

void ServerTest::RestartOffline() {
    UseServer(options, kNobodyListens);
    Restart();
}

ServerDataAccount ServerTest::DeviceAccount() {
    // The id comes from the running application's device service, so it names the account this
    // game itself would use.
    return {RTUserKind::UniqueId, engine::App().Service<engine::Device>().UniqueId()};
}

}  // namespace game
