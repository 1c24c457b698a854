#pragma once

#include <memory>

#include "engine/services/ad_service.h"
#include "engine/services/review_service.h"
#include "engine/services/sign_in_service.h"

namespace engine {

/// The outside services, as `App().Service<PlatformServices>()`. They start as the desktop's stand-ins; a port or a
/// test puts its own in their place before the game first asks.
struct PlatformServices {
    PlatformServices();

    std::unique_ptr<SignInService> signIn;
    std::unique_ptr<AdService> ads;
    std::unique_ptr<ReviewService> review;
};

}  // namespace engine
