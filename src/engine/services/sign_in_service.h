#pragma once

#include <optional>
#include <string>

#include "engine/services/answer.h"

namespace engine {

struct SignInUser {
    /// The same at every sign-in with the same account.
    std::string userId;
    std::string displayName;
    /// The id that an account had before it was given the present one, which a game server may still know it by.
    std::optional<std::string> formerUserId;
};

enum class SocialProvider { GooglePlayGames, Facebook };

/// The outside service that vouches for e-mail and social accounts. An empty answer is a failure or a refusal.
class SignInService {
public:
    using UserAnswer = Answer<std::optional<SignInUser>>;

    virtual ~SignInService() = default;

    /// Whether this device has what the service needs.
    virtual Answer<bool> CheckDependencies() = 0;
    /// Readies the service and its social providers.
    virtual void Initialize() = 0;

    /// Runs the provider's own login, which yields a server auth code or an access token.
    virtual Answer<std::optional<std::string>> RequestCredential(SocialProvider provider) = 0;
    virtual UserAnswer SignInWithCredential(SocialProvider provider, std::string credential) = 0;
    virtual UserAnswer CreateEmailAccount(std::string email, std::string password) = 0;
    virtual UserAnswer SignInWithEmail(std::string email, std::string password) = 0;

    virtual std::optional<SignInUser> CurrentUser() const = 0;
    virtual void SignOut() = 0;
};

}  // namespace engine
