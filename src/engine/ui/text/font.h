#pragma once

#include "engine/base/enum.h"

namespace engine {

/// Each font falls back to others for the characters it lacks, so any of them can show any language.
ENUM(Font, Body, Title)

}  // namespace engine
