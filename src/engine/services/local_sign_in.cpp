#include "engine/services/local_sign_in.h"

#include <mutex>

#include "engine/storage/codecs.h"
#include "engine/storage/crypto.h"
#include "engine/storage/files.h"
#include "engine/storage/key_store.h"

namespace engine {
namespace {

constexpr std::size_t kUserIdSize = 28;
constexpr std::size_t kNameSuffixSize = 4;

std::string UserIdFor(const std::string& identity) {
    return ToHex(Sha256(identity)).substr(0, kUserIdSize);
}

std::string CredentialPrefix(SocialProvider provider) {
    return provider == SocialProvider::Facebook ? "access-token:" : "auth-code:";
}

SignInUser EmailUser(const std::string& email) {
    return {UserIdFor("email:" + email), email};
}

}  // namespace

struct LocalSignIn::Session {
    std::mutex mutex;
    std::optional<SignInUser> user;
};

LocalSignIn::LocalSignIn(std::filesystem::path folder, std::string socialProfile)
    : folder_(std::move(folder)), socialProfile_(std::move(socialProfile)), session_(std::make_shared<Session>()) {}

template <class Identify>
SignInService::UserAnswer LocalSignIn::SignIn(Identify identify) {
    return AnswerLater([identify, session = session_, works = isAvailable && isInitialized_] {
        const std::lock_guard lock(session->mutex);
        const std::optional<SignInUser> user = works ? identify() : std::nullopt;
        if (user) session->user = user;
        return user;
    });
}

Answer<bool> LocalSignIn::CheckDependencies() {
    return AnswerLater([available = isAvailable] { return available; });
}

Answer<std::optional<std::string>> LocalSignIn::RequestCredential(SocialProvider provider) {
    std::optional<std::string> credential;
    if (isAvailable && isInitialized_) credential = CredentialPrefix(provider) + socialProfile_;
    return AnswerLater([credential] { return credential; });
}

SignInService::UserAnswer LocalSignIn::SignInWithCredential(SocialProvider provider, std::string credential) {
    return SignIn([provider, credential]() -> std::optional<SignInUser> {
        if (!credential.starts_with(CredentialPrefix(provider))) return std::nullopt;
        const std::string userId = UserIdFor(credential);
        return SignInUser{userId, "Player " + userId.substr(0, kNameSuffixSize)};
    });
}

SignInService::UserAnswer LocalSignIn::CreateEmailAccount(std::string email, std::string password) {
    return SignIn([folder = folder_, user = EmailUser(email), password]() -> std::optional<SignInUser> {
        if (password.empty() || ReadWholeFile(folder / user.userId)) return std::nullopt;
        try {
            ReplaceFile(folder / user.userId, KeyStore(folder).Protect(Sha256(password)), FileAccess::OwnerOnly);
            return user;
        } catch (const StorageError&) {
            return std::nullopt;
        }
    });
}

SignInService::UserAnswer LocalSignIn::SignInWithEmail(std::string email, std::string password) {
    return SignIn([folder = folder_, user = EmailUser(email), password]() -> std::optional<SignInUser> {
        const auto digest = KeyStore(folder).Recover(ReadWholeFile(folder / user.userId).value_or(""));
        return digest && SecretsEqual(*digest, Sha256(password)) ? std::optional(user) : std::nullopt;
    });
}

std::optional<SignInUser> LocalSignIn::CurrentUser() const {
    const std::lock_guard lock(session_->mutex);
    return session_->user;
}

void LocalSignIn::SignOut() {
    const std::lock_guard lock(session_->mutex);
    session_->user.reset();
}

}  // namespace engine
