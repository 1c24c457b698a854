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

/// Where an address's account is kept. The name says nothing that the address does not.
std::string AccountFileName(const std::string& email) {
    return UserIdFor("email:" + email);
}

/// An e-mail account as it is kept, sealed under the folder's key: its user id, which nothing but this record yields,
/// and the password stretched under a salt of its own. An account that was moved off the id its address gives keeps
/// that former id too, so that the game can move its player on the game server as well.
struct EmailAccount {
    static constexpr std::string_view kMark = "email account 2\n";
    static constexpr std::string_view kMovedMark = "email account 3\n";
    static constexpr std::size_t kSaltSize = 16;
    static constexpr std::size_t kStretchedSize = 32;
    static constexpr std::size_t kRecordSize = kMark.size() + kUserIdSize + kSaltSize + kStretchedSize;
    static constexpr std::size_t kMovedRecordSize = kRecordSize + kUserIdSize;

    static EmailAccount New(std::string_view password) {
        std::string salt = SecureRandomBytes(kSaltSize);
        std::string stretched = StretchPassword(password, salt);
        return {ToHex(SecureRandomBytes(kUserIdSize / 2)), std::move(salt), std::move(stretched), std::nullopt};
    }

    /// Accounts made before ids were drawn kept only the password's digest, and their id was the address's, which
    /// anyone who knows the address can work out. At their first sign-in with the right password they are given an id
    /// of their own, and keep the former one.
    static std::optional<EmailAccount> Read(std::string_view record, const std::string& email,
                                            std::string_view password) {
        const bool moved = record.size() == kMovedRecordSize && record.starts_with(kMovedMark);
        if (moved || (record.size() == kRecordSize && record.starts_with(kMark))) {
            record.remove_prefix(kMark.size());
            EmailAccount account{std::string(record.substr(0, kUserIdSize)), {}, {}, std::nullopt};
            record.remove_prefix(kUserIdSize);
            if (moved) {
                account.formerUserId = std::string(record.substr(0, kUserIdSize));
                record.remove_prefix(kUserIdSize);
            }
            account.salt = std::string(record.substr(0, kSaltSize));
            account.stretched = std::string(record.substr(kSaltSize));
            return SecretsEqual(account.stretched, StretchPassword(password, account.salt)) ? std::optional(account)
                                                                                            : std::nullopt;
        }
        if (!SecretsEqual(record, Sha256(password))) return std::nullopt;
        EmailAccount account = New(password);
        account.formerUserId = AccountFileName(email);
        return account;
    }

    std::string Record() const {
        if (!formerUserId) return std::string(kMark) + userId + salt + stretched;
        return std::string(kMovedMark) + userId + *formerUserId + salt + stretched;
    }

    std::string userId;
    std::string salt;
    std::string stretched;
    std::optional<std::string> formerUserId;
};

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
    return SignIn([folder = folder_, email, password]() -> std::optional<SignInUser> {
        const std::filesystem::path file = folder / AccountFileName(email);
        if (password.empty() || ReadWholeFile(file)) return std::nullopt;
        try {
            const EmailAccount account = EmailAccount::New(password);
            ReplaceFile(file, KeyStore(folder).Protect(account.Record()), FileAccess::OwnerOnly);
            return SignInUser{account.userId, email, std::nullopt};
        } catch (const StorageError&) {
            return std::nullopt;
        }
    });
}

SignInService::UserAnswer LocalSignIn::SignInWithEmail(std::string email, std::string password) {
    return SignIn([folder = folder_, email, password]() -> std::optional<SignInUser> {
        const std::filesystem::path file = folder / AccountFileName(email);
        const KeyStore keys(folder);
        const auto record = keys.Recover(ReadWholeFile(file).value_or(""));
        const auto account = record ? EmailAccount::Read(*record, email, password) : std::nullopt;
        if (!account) return std::nullopt;
        if (account->Record() != *record) {
            try {
                ReplaceFile(file, keys.Protect(account->Record()), FileAccess::OwnerOnly);
            } catch (const StorageError&) {
                // Kept as it was, it still signs in, under the id it had.
                return SignInUser{*account->formerUserId, email};
            }
        }
        return SignInUser{account->userId, email, account->formerUserId};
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
