#pragma once

#include "engine/base/enum.h"

namespace engine {

/// How a change is spread over its time. `In` starts slowly, `Out` ends slowly, and `Back` overshoots a little.
ENUM(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InBack,
     OutBack, OutBounce)

/// The share of the change made when the share `t` of the time has passed. Exactly 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);

}  // namespace engine
