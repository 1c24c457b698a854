#pragma once

#include <map>
#include <memory>

#include "engine/base/enum.h"

namespace engine {

class Texture;

/// The white shapes that particles are made of. Those with a direction point up.
ENUM(ParticleSprite, Glow, Dot, Spark, Star, Burst, Ring, Wave, Bubble, Smoke, Flame, Shard, Snowflake, Bolt, Slash,
     Sigil, Reticle, Swirl, Beam, Cross, Chevron, Sleep, Anger, Frame)

/// Paints each shape when it is first drawn. A service.
class ParticleSprites {
public:
    const std::shared_ptr<const Texture>& Get(ParticleSprite sprite);

private:
    std::map<ParticleSprite, std::shared_ptr<const Texture>> textures_;
};

}  // namespace engine
