#pragma once

#include <optional>
#include <string>

#include "engine/services/answer.h"

namespace engine {

/// The store's own "rate this game" flow. The store decides whether anything is shown, and never says.
class ReviewService {
public:
    virtual ~ReviewService() = default;

    /// What `LaunchReview` needs; nothing when the request fails.
    virtual Answer<std::optional<std::string>> RequestReview() = 0;
    virtual void LaunchReview(const std::string& reviewInfo) = 0;
};

/// Stands in where there is no store: the flow runs to its end and shows nothing.
class SilentReview final : public ReviewService {
public:
    Answer<std::optional<std::string>> RequestReview() override {
        return AnswerLater([] { return std::optional<std::string>("no store"); });
    }
    void LaunchReview(const std::string& /*reviewInfo*/) override { ++launchCount; }

    int launchCount = 0;
};

}  // namespace engine
