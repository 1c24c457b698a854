/*
 * Reads a layer mask from content: `all` sets every bit, a list one bit per named layer.
 */
#include "engine/scene/layer.h"

#include "engine/data/fields.h"

namespace engine {

void LayerMask::ReadFrom(const Value& value, ReadContext& context) {
    if (value == "all") {
        *this = All();
        return;
    }
    bits_ = 0;
    for (const Layer layer : FromValue<std::vector<Layer>>(value, context)) bits_ |= Bit(layer);
}

}  // namespace engine
