#pragma once

// The part of the engine that nearly all game code uses, under the game's own namespace.

#include "engine/base/log.h"
#include "engine/content/asset.h"
#include "engine/scene/application.h"
#include "engine/scene/object.h"

namespace game {

using namespace engine;

}  // namespace game
