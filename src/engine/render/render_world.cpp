/*
 * Finds the application's shared `RenderWorld`, and computes its soft disc on the first request
 * and keeps it for later ones.
 */
#include "engine/render/render_world.h"

#include "engine/render/texture.h"
#include "engine/scene/application.h"

namespace engine {

RenderWorld& RenderWorld::Get() {
    return App().Service<RenderWorld>();
}

const std::shared_ptr<const Texture>& RenderWorld::SoftDisc() {
    constexpr int kSize = 64;
    constexpr float kRadius = (kSize - 1) / 2.0f;
    if (!softDisc_) {
        std::vector<std::uint8_t> coverage;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Pixels 0 to 63 lie around a centre at 31.5, so `outward` is about 0.02 in the
                // middle and 1.41 at a corner, where `SmoothStep` gets a negative value.
                const float outward = std::hypot(x - kRadius, y - kRadius) / kRadius;
                coverage.push_back(RoundToInt(255 * SmoothStep(1.0f - outward)));
            }
        }
        softDisc_ = std::make_shared<Texture>(kSize, kSize, Texture::Format::Alpha, std::move(coverage));
    }
    return softDisc_;
}

}  // namespace engine
