/*
 * Sends a form as an HTTP POST through libcurl, without blocking the caller. The constructor sets
 * the request up, and each Advance moves it on until curl reports an outcome or the peer has been
 * silent for too long; Finish repeats this until the end. Everything passes through State, which
 * owns the curl handles along with the upload and response buffers that curl points into. Once
 * done is set, Advance does nothing more.
 */
#include "engine/net/http_transfer.h"

#include <curl/curl.h>

#include <algorithm>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxBodySize = std::size_t{96} << 20;
constexpr long kBufferSize = 512L << 10;
constexpr int kWaitSliceMs = 20;
/// A game that was suspended between two polls must not hold that time against the peer.
constexpr Clock::duration kLongestCountedGap = std::chrono::milliseconds(250);

std::size_t AppendToBody(char* bytes, std::size_t /*itemSize*/, std::size_t count, void* target) {
    auto& body = *static_cast<std::string*>(target);
    // Taking fewer bytes than offered makes curl end the transfer with an error, so a body over 96
    // MiB counts as failed.
    if (body.size() + count > kMaxBodySize) return 0;
    body.append(bytes, count);
    return count;
}

bool IsLoopback(const std::string& url) {
    // The colon means that a port must be given; other addresses keep the usual proxy settings.
    return url.starts_with("http://127.0.0.1:") || url.starts_with("http://localhost:");
}

}  // namespace

struct HttpTransfer::State {
    ~State() {
        // The easy handle must leave the multi handle before either is freed, and the header list
        // must outlast the handle using it. The buffers are members, so they go after all of
        // these.
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        curl_multi_cleanup(multi);
        curl_slist_free_all(headers);
    }

    // Takes only the keys that yield a curl_off_t, as curl writes through the pointer unchecked.
    curl_off_t Counter(CURLINFO which) const {
        curl_off_t bytes = 0;
        curl_easy_getinfo(easy, which, &bytes);
        return bytes;
    }

    bool HasPeerGoneSilent() {
        const auto now = Clock::now();
        const curl_off_t moved = Counter(CURLINFO_SIZE_UPLOAD_T) + Counter(CURLINFO_SIZE_DOWNLOAD_T);
        // Any byte in either direction starts the count anew. After ten seconds of suspension only
        // 250 ms are added, so a patience of one second takes at least four silent polls. The
        // patience must be above zero, or the first poll without an outcome ends the transfer.
        silence = moved == bytesMoved ? silence + std::min(now - lastPoll, kLongestCountedGap) : Clock::duration{};
        bytesMoved = moved;
        lastPoll = now;
        return silence >= patience;
    }

    void End(bool failed) {
        long status = 0;
        // Stays 0 when no response came. A failed transfer can still have a status, if it broke
        // off within the body.
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        response.isNetworkError = failed;
        done = true;
    }

    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    /// Without this a large form waits a second for a "100 Continue" that few servers send.
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    std::string upload;
    HttpResponse response;
    bool done = false;

    Clock::duration patience{};
    Clock::duration silence{};
    Clock::time_point lastPoll = Clock::now();
    curl_off_t bytesMoved = 0;
};

HttpTransfer::HttpTransfer(const std::string& url, const Form& form, std::chrono::milliseconds patience)
    : state_(std::make_unique<State>()) {
    // Must be filled before its address goes to curl below: curl does not copy the bytes, so the
    // string may not change during the transfer.
    state_->upload = form.Encode();
    state_->patience = patience;

    CURL* easy = state_->easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for its timeouts, which does not go well with threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    if (IsLoopback(url)) curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, state_->headers);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, state_->upload.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(state_->upload.size()));
    curl_easy_setopt(easy, CURLOPT_UPLOAD_BUFFERSIZE, kBufferSize);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kBufferSize);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendToBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &state_->response.body);
    // Ends at once, so that Finish does not wait for a transfer that never started.
    if (curl_multi_add_handle(state_->multi, easy) != CURLM_OK) state_->End(/*failed=*/true);
}

HttpTransfer::~HttpTransfer() = default;

void HttpTransfer::Advance() {
    if (state_->done) return;
    int count = 0;
    const bool broken = curl_multi_perform(state_->multi, &count) != CURLM_OK;
    // An outcome is looked for first, so a response completed in this very step wins over patience
    // that has run out.
    if (const CURLMsg* outcome = curl_multi_info_read(state_->multi, &count)) {
        state_->End(outcome->data.result != CURLE_OK);
    } else if (broken || state_->HasPeerGoneSilent()) {
        state_->End(/*failed=*/true);
    }
}

void HttpTransfer::Finish() {
    // Wakes early when the connection has something to do. The slice must stay below
    // kLongestCountedGap, or silence would be counted short.
    for (Advance(); !state_->done; Advance()) curl_multi_poll(state_->multi, nullptr, 0, kWaitSliceMs, nullptr);
}

bool HttpTransfer::IsDone() const {
    return state_->done;
}

float HttpTransfer::UploadProgress() const {
    // Also avoids dividing by zero for an empty form. A transfer that failed halfway reports 1
    // too.
    if (state_->done || state_->upload.empty()) return 1.0f;
    return static_cast<float>(state_->Counter(CURLINFO_SIZE_UPLOAD_T)) / static_cast<float>(state_->upload.size());
}

// Before IsDone the body may still be growing and the status is not set. The reference ends with
// the transfer.
HttpResponse& HttpTransfer::Response() {
    return state_->response;
}

}  // namespace engine
