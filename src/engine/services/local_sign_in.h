#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/services/sign_in_service.h"

namespace engine {

/// Stands in for the sign-in service on a desktop. It answers from other threads, as the real one does.
class LocalSignIn final : public SignInService {
public:
    /// `socialProfile` is whoever is logged in to the social providers: the same text gives the same users anywhere.
    /// E-mail accounts are kept under `folder`.
    LocalSignIn(std::filesystem::path folder, std::string socialProfile);

    Answer<bool> CheckDependencies() override;
    void Initialize() override { isInitialized_ = true; }
    Answer<std::optional<std::string>> RequestCredential(SocialProvider provider) override;
    UserAnswer SignInWithCredential(SocialProvider provider, std::string credential) override;
    UserAnswer CreateEmailAccount(std::string email, std::string password) override;
    UserAnswer SignInWithEmail(std::string email, std::string password) override;
    std::optional<SignInUser> CurrentUser() const override;
    void SignOut() override;

    /// While false, every operation fails.
    bool isAvailable = true;

private:
    struct Session;

    /// Runs `identify` on another thread and makes the user it finds the current one.
    template <class Identify>
    UserAnswer SignIn(Identify identify);

    std::filesystem::path folder_;
    std::string socialProfile_;
    std::shared_ptr<Session> session_;
    bool isInitialized_ = false;
};

}  // namespace engine
