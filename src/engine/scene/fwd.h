/*
 * Lets headers name these classes without including their definitions, which avoids include
 * cycles.
 */
#pragma once

#include "engine/base/ref.h"

namespace engine {

class Application;
class Asset;
class Component;
class Content;
class Input;
class Object;
class Scene;
class Scenes;
class Transform;
class World;

}  // namespace engine
