#include "engine/services/platform_services.h"

#include "engine/services/device.h"
#include "engine/services/local_sign_in.h"
#include "engine/services/placeholder_ads.h"

namespace engine {
namespace {

/// Two devices are logged in to the same social accounts when their settings name the same profile.
std::string SocialProfile() {
    const Value* setting = App().Options().settings.Find("socialProfile");
    return setting ? setting->AsString() : App().Service<Device>().UniqueId();
}

}  // namespace

PlatformServices::PlatformServices()
    : signIn(std::make_unique<LocalSignIn>(App().Options().dataFolder / "sign-in", SocialProfile())),
      ads(std::make_unique<PlaceholderAds>()),
      review(std::make_unique<SilentReview>()) {}

}  // namespace engine
