#pragma once

#include <bit>

#include "game/core/engine.h"

namespace game {

class LayerHelper {
public:
    static void ChangeLayersRecursively(Ref<Transform> transform, Layer layer) {
        transform->GetObject()->SetLayerRecursively(layer);
    }

    /// The index of a one-bit mask's bit; 0 for an empty mask.
    static constexpr int ToLayer(int bitmask) {
        return bitmask > 1 ? std::bit_width(static_cast<unsigned>(bitmask)) - 1 : 0;
    }
};

}  // namespace game
