#pragma once

#include <cstdint>
#include <initializer_list>

#include "engine/base/enum.h"

namespace engine {

class Value;
struct ReadContext;

/// What cameras and ray casts tell objects apart by.
ENUM(Layer, Default, TransparentFX, IgnoreRaycast, Ground, UI, Character, Item, Card, Preview, Thumbnail, Portrait)

/// A set of layers. Content writes it as a list of layer names, or `all`.
class LayerMask {
public:
    constexpr LayerMask() = default;
    constexpr LayerMask(std::initializer_list<Layer> layers) {
        for (const Layer layer : layers) bits_ |= Bit(layer);
    }

    static constexpr LayerMask All() {
        LayerMask mask;
        mask.bits_ = ~0u;
        return mask;
    }

    constexpr bool Contains(Layer layer) const { return (bits_ & Bit(layer)) != 0; }
    constexpr LayerMask Without(Layer layer) const {
        LayerMask mask = *this;
        mask.bits_ &= ~Bit(layer);
        return mask;
    }

    void ReadFrom(const Value& value, ReadContext& context);

private:
    static constexpr std::uint32_t Bit(Layer layer) { return 1u << static_cast<int>(layer); }

    std::uint32_t bits_ = 0;
};

}  // namespace engine
