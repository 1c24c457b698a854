#pragma once

#include "engine/base/enum.h"

namespace engine {

/// Where a partly filled picture starts from. The round ones start at twelve o'clock.
ENUM(FillMethod, Left, Right, Bottom, Top, Clockwise, CounterClockwise)

}  // namespace engine
